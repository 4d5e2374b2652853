// What the Select Graphics window reads from its boxes and lists, and its Apply.
#include "display/frmSetGraphics_logic.h"

#include "display/graphics_setup.h"
#include "platform/basic/basic_files.h"
#include "state/Main_state.h"

#include <cctype>
#include <cmath>

namespace Graphs {

Integer SlotFromRow(bool visible, int listIndex, int entries) {
    if (!visible || listIndex < 0 || listIndex >= entries)
        return 0;
    return Integer(listIndex + 1);
}

bool HoldsNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

bool CheckMinMax(const std::string& minText, std::string& maxText) {
    if (!HoldsNumber(minText) || !HoldsNumber(maxText))
        return false;
    const float lo = float(basic::Val(minText)), hi = float(basic::Val(maxText));
    if (!(hi - lo < 0.0001f))
        return false;
    maxText = basic::CStr(lo + 0.0001f);
    return true;
}

namespace {
// The box's number rounded to a whole number as the setup file takes `setting` back; false
// when the file would refuse it.
bool integerOf(const std::string& text, const void* setting, Integer& out) {
    const double v = std::nearbyint(basic::Val(text));
    if (!inputs::editRefusal(GraphicsSetupFile(), setting, {}, v).empty())
        return false;
    out = static_cast<Integer>(v);
    return true;
}
} // namespace

bool TimeWindowFromText(const std::string& text, Integer& years) {
    Integer n = 0;
    if (!integerOf(text, &Main::TimeWindow, n) || n < 1)
        return false;
    years = n;
    return true;
}

bool ProfileMonthFromText(const std::string& text, Integer& month) {
    return integerOf(text, &Main::ProfileMonth, month);
}

std::string YLimitRefusal(const std::string& text, const basic::Array<float>& limits, int slot) {
    // The limits stand second and third on their slot's line.
    return inputs::editRefusal(GraphicsSetupFile(), &limits,
                               {slot, 0, &limits == &Main::YMin ? 2 : 3}, basic::Val(text));
}

bool LabelsAreReachBreaks(const std::string& labelFile) {
    return basic::FileNameOf(labelFile).find("Reach") != std::string::npos;
}

void ApplyGraphicsSelection() {
    RefreshDisplay(true, true);
}

} // namespace Graphs
