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
    return inputs::typedNumber(text, "").taken();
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
// The box's number rounded to a whole number as the setup file takes `setting` back: refused
// when the file would refuse it or, with `least`, below that.
inputs::Typed wholeOf(const std::string& text, const void* setting, const std::string& caption,
                      int least) {
    inputs::Typed t = inputs::typedValue(GraphicsSetupFile(), setting, {}, text, caption);
    if (!t.taken())
        return t;
    t.value = std::nearbyint(t.value);
    if (t.value < least)
        t.refusal =
            caption + " is " + basic::Trim(text) + "; it must be at least " + std::to_string(least);
    return t;
}

bool storeWhole(const inputs::Typed& t, Integer& into) {
    if (t.taken())
        into = static_cast<Integer>(t.value);
    return t.taken();
}
} // namespace

inputs::Typed TypedTimeWindow(const std::string& text) {
    return wholeOf(text, &Main::TimeWindow, "Number of Years to Display in Time Series Graphs", 1);
}

bool TimeWindowFromText(const std::string& text, Integer& years) {
    return storeWhole(TypedTimeWindow(text), years);
}

inputs::Typed TypedProfileMonth(const std::string& text) {
    return wholeOf(text, &Main::ProfileMonth, "The index month of maps and profiles", 0);
}

bool ProfileMonthFromText(const std::string& text, Integer& month) {
    return storeWhole(TypedProfileMonth(text), month);
}

inputs::Typed TypedYLimit(const std::string& text, const basic::Array<float>& limits, int slot,
                          const std::string& caption) {
    // The limits stand second and third on their slot's line; an empty box is 0, the
    // maximum of an axis scaled to the values.
    return inputs::typedValue(GraphicsSetupFile(), &limits,
                              {slot, 0, &limits == &Main::YMin ? 2 : 3},
                              basic::Trim(text).empty() ? "0" : text, caption);
}

bool LabelsAreReachBreaks(const std::string& labelFile) {
    return basic::FileNameOf(labelFile).find("Reach") != std::string::npos;
}

void ApplyGraphicsSelection() {
    RefreshDisplay(true, true);
}

} // namespace Graphs
