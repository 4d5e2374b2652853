#include "biology/Production_shared.h"

#include "physical/Sediment_parfile.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"

#include <set>
#include <utility>

namespace Production {

namespace {
std::set<std::pair<std::string, std::string>>& shown() {
    static std::set<std::pair<std::string, std::string>> s;
    return s;
}
} // namespace

void RunNotice(const std::string& kind, const std::string& item, const std::string& text) {
    if (shown().insert({kind, item}).second)
        ui::MsgBox(text, ui::vbOKOnly);
}

void ResetRunNotices() {
    shown().clear();
}

bool NaturalSystemYear() {
    return Sediment::HistMVDSSConc != basic::False && Main::CurYear < 63;
}

} // namespace Production
