/*
 * Draws and edits the vegetation tables in place: the pictures show the model's own arrays, and a
 * sketch or a click writes straight into them before the touched bar or cell is painted again.
 * Mouse positions arrive in picture units, so flooring them gives the table index directly. The
 * succession test runs the real yearly step on the shared reach tables. It therefore first checks
 * that they hold the test slice, then narrows the global reach range and slice count through a
 * scope object that puts them back before the picture is refreshed.
 */
#include "biology/VegPars_logic.h"

#include "biology/Production.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "state/Main_state.h"
#include "state/preview_guard.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace VegEdit {

using namespace Production;

namespace {

constexpr int SubstrateClasses = 5;

ui::Color cellColor(bool present) {
    return ui::QBColor(present ? 2 : 4);
}

// The reach range and slice count the test narrows to its slice, and the clock, as they
// were; put back however the test ends.
class TestSliceScope {
public:
    // The initialiser list copies the globals before the body overwrites them. First and last
    // reach both become TestReach, so a loop over the reach range visits that reach alone.
    explicit TestSliceScope(const Main::PreviewGuard* guard)
        : guard_(guard), first_(Main::FirstReach), last_(Main::LastReach),
          slices_(Physical::NSlices), year_(Main::CurYear) {
        Main::FirstReach = Main::LastReach = static_cast<basic::Integer>(TestReach);
        Physical::NSlices = static_cast<basic::Integer>(TestSlice);
    }
    ~TestSliceScope() {
        Main::FirstReach = first_;
        Main::LastReach = last_;
        Physical::NSlices = slices_;
        Main::CurYear = year_;
        // The guard is optional. It restores after the four saved values are back, so what it kept
        // has the last word.
        if (guard_)
            guard_->Restore();
    }
    TestSliceScope(const TestSliceScope&) = delete;
    TestSliceScope& operator=(const TestSliceScope&) = delete;

private:
    const Main::PreviewGuard* guard_;
    basic::Integer first_, last_, slices_, year_;
};

// IsDimensioned and the rank are tested ahead of the bounds, and && stops at the first failure, so
// bounds are not asked of an array that lacks that dimension.
bool holdsTestSlice() {
    const auto holds = [](const basic::Array<float>& a, int rank) {
        return a.IsDimensioned() && a.Rank() == rank && a.LBound(1) <= TestReach &&
               a.UBound(1) >= TestReach && a.LBound(2) <= TestSlice && a.UBound(2) >= TestSlice;
    };
    return Main::NReaches >= TestReach && holds(VegCover, 3) && holds(Physical::SliceArea, 2);
}

} // namespace

void DrawMortality(ui::Picture& pic, int type) {
    pic.Cls();
    pic.Scale(1, 1, NVegMortPoints + 1, 0);
    for (int k = 1; k <= NVegMortPoints; ++k)
        pic.BoxFilled(k, 0, k + 1, VegMortCurve(type, k), ui::QBColor(3));
    pic.Refresh();
}

int SketchMortality(ui::Picture& pic, int type, double x, double y) {
    if (!(type >= 1 && type <= NVegTypes))
        return 0;
    const double point = std::floor(x);
    // Written as a negated range test so that a NaN position fails it too; the cast to int below
    // needs a finite number in range.
    if (!(point >= 1 && point <= NVegMortPoints))
        return 0;
    const int k = static_cast<int>(point);
    // A mortality above 1 would make a flooded cover negative.
    const float m = static_cast<float>(std::isnan(y) ? 0.0 : std::clamp(y, 0.0, 1.0));
    VegMortCurve(type, k) = m;
    pic.BoxFilled(k, 0, k + 1, 1, pic.BackColor);
    pic.BoxFilled(k, 0, k + 1, m, ui::QBColor(3));
    pic.Refresh();
    return k;
}

void DrawClimaxTable(ui::Picture& names, ui::Picture& types, ui::Picture& table) {
    const int n = NVegTypes;
    // The larger y is given as the top edge, so class 1 is the bottom row and class 5 the top one.
    // Row s spans s to s + 1, and text starting at s + 0.75 sits a quarter row below its upper
    // edge.
    names.Scale(0, SubstrateClasses + 1, 100, 1);
    types.Scale(1, 100, n + 1, 0);
    table.Scale(1, SubstrateClasses + 1, n + 1, 1);
    names.Cls();
    types.Cls();
    table.Cls();
    for (int s = 1; s <= SubstrateClasses; ++s) {
        names.CurrentX = 1;
        names.CurrentY = s + 0.75;
        names.Print(morph::SubstrateName(s));
        names.Line(0, s, 100, s);
        for (int t = 1; t <= n; ++t) {
            // Type names do not depend on the class, so they are printed during the first row's
            // pass alone.
            if (s == 1) {
                types.CurrentX = t + 0.05;
                types.CurrentY = 75;
                types.Print(VegTypeName(t).substr(0, 7));
                types.Line(t, 100, t, 0);
            }
            table.BoxFilled(t, s, t + 1, s + 1, cellColor(VegSubstrateOK(t, s) != basic::False));
            table.Line(t, s, t + 1, s);
            table.Line(t, s, t, s + 1);
        }
    }
    names.Refresh();
    types.Refresh();
    table.Refresh();
}

bool PaintClimaxCell(ui::Picture& table, double x, double y, bool brush) {
    // A press at (2.4, 3.9) floors to type 2, class 3, the cell drawn from (2, 3) to (3, 4).
    const double type = std::floor(x), cls = std::floor(y);
    if (!(type >= 1 && type <= NVegTypes && cls >= 1 && cls <= SubstrateClasses))
        return false;
    const int t = static_cast<int>(type), s = static_cast<int>(cls);
    VegSubstrateOK(t, s) = basic::CBool(brush);
    table.BoxFilled(t, s, t + 1, s + 1, cellColor(brush));
    // The fill covers the cell's grid lines, so its outline is drawn again.
    table.Box(t, s, t + 1, s + 1, ui::QBColor(0));
    table.Refresh();
    return true;
}

bool SuccessionTest(ui::Picture& pic, const Main::PreviewGuard* guard) {
    pic.Scale(0, 1, TestYears, 0);
    pic.Cls();
    if (!holdsTestSlice()) {
        pic.Refresh();
        return false;
    }
    const int n = NVegTypes;
    std::vector<float> before(static_cast<size_t>(n) + 1);
    {
        // The inner block ends the scope, and so restores the globals, before the final refresh.
        const TestSliceScope scope(guard);
        for (int t = 1; t <= n; ++t)
            VegCover(TestReach, TestSlice, t) = MinVegCover;
        for (int year = 1; year <= TestYears; ++year) {
            basic::Integer y = static_cast<basic::Integer>(year);
            StepVegetationYear(y);
            for (int t = 1; t <= n; ++t) {
                const float now = VegCover(TestReach, TestSlice, t);
                // Year 1 has no earlier point, so it just fills `before`; each type ends up with
                // 99 segments for 100 years.
                if (year >= 2)
                    pic.Line(year - 1, before[t], year, now, ui::QBColor(t));
                before[t] = now;
            }
        }
    }
    pic.Refresh();
    return true;
}

} // namespace VegEdit
