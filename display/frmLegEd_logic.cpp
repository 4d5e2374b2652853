// Categories and limits of a legend as the legend editor sets them.
#include "display/frmLegEd_logic.h"

#include "display/VectorMap.h"
#include "platform/basic/basic_error.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cmath>

namespace Legend {

// Both limits are tested before the conversion, so a huge number never reaches CInt. The negated
// comparisons also settle NaN, which fails the first test and gives 10.
Integer CategoryCount(double typed) {
    if (!(typed < 9.5))
        return MaxEditCategories;
    if (!(typed >= 1.5))
        return 2;
    return basic::CInt(typed);
}

// Needs n of at least 2, since the step divides by n - 1. With limits 0 and 100 and n = 5 the step
// is 25 and the breakpoints are 0, 25, 50, 75, 100. From category 16 on the colour stays 0.
void SetCategoryCount(LegendRec& L, Integer n) {
    L.NCat = n;
    L.Colors.ReDimPreserve(basic::Bnd(1, n));
    L.Breaks.ReDimPreserve(basic::Bnd(1, n));
    const float step = (L.Upper - L.Lower) / float(n - 1);
    for (int i = 1; i <= n; ++i) {
        L.Colors(i) = ui::QBColor(std::max(0, 16 - i));
        if (L.ScaleType == 1)
            L.Breaks(i) = L.Lower + float(i - 1) * step;
    }
}

bool GetMinMax(Integer g, Integer s, float& lower, float& upper) {
    using Main::Results;
    if (g < 1 || g > Main::NGraphs || s < 1 || s > Main::MaxSets)
        return false;
    const Integer type = Main::GraphStep(g);
    if (type != 2 && type != 3)
        return false;
    // An annual graph is read at slots 13, 25, 37 and so on, so a run of only 12 months yields
    // nothing for it.
    const int first = type == 2 ? 1 : 13, step = type == 2 ? 1 : 12;
    // Before any run the table has no dimensions; last = 0 then skips the loops and the result is
    // false.
    int last = Main::SlotMonths.IsDimensioned() ? Main::SlotMonths(0) : 0;
    const int r0 = std::max(int(Main::FirstReach), 1);
    const int r1 = std::min(int(Main::LastReach), int(Main::NReaches));
    // Starting from the opposite ends of the single range lets the first finite value replace
    // both.
    float lo = 3.402823E+38f, hi = -3.402823E+38f;
    bool any = false;
    for (int t = first; t <= last; t += step)
        for (int r = r0; r <= r1; ++r) {
            const float v = Results(0, g, s, r, t);
            if (!std::isfinite(v))
                continue;
            lo = VectorMap::MinSingle(lo, v);
            hi = VectorMap::MaxSingle(hi, v);
            any = true;
        }
    if (!any)
        return false;
    lower = lo;
    upper = hi;
    return true;
}

// A std::exception from the save ends here as a message and a false result, so callers must check
// the result.
bool SaveEditedLegends() {
    try {
        SaveLegendFile(Main::LegendFile);
        return true;
    } catch (const std::exception& e) {
        // The reason as the other editors' saves give it: a full disk, a protected file or
        // folder, something other than a file in the legend file's place.
        ui::MsgBox("The Legend File " + Main::LegendFile + " could not be saved:\r\n" +
                       inputs::errorDescription(e) + "\r\nThe file is left as it was.",
                   ui::vbOKOnly);
        return false;
    }
}

} // namespace Legend
