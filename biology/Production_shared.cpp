#include "biology/Production_shared.h"

#include "biology/Popsubs.h"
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

float ConsumptionFactor(int reach, int type) {
    const float base = Popsubs::BaseFoodConsRatio(reach, type);
    if (!(base > 0))
        return 1;
    const float other = Popsubs::OtherMortProp(type);
    return other + (1 - other) * Popsubs::FoodConsRatio(reach, type) / base;
}

} // namespace Production
