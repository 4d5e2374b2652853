/*
 * Builds the storage table and draws the budget's curves from the shared arrays of Main, morph,
 * Physical and Sediment, on pictures that the caller owns. StageSlice turns a discharge into a
 * stage slice, and both the table and the storage pictures take their capacities up to or at that
 * slice. The beach functions also write: SetBeachMax changes a curve's top and BeachSketch::move
 * its points. ShowBeachData sets the picture's scale, which DrawTicks and a sketch then rely on,
 * so it has to run before them. A sketch goes through down, any number of moves, and up.
 */
#include "physical/frmSed_logic.h"

#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "physical/Sediment_parfile.h"
#include "state/Main_state.h"
#include "state/Rec_state.h"

#include <algorithm>
#include <cmath>

namespace SedEditor {

using basic::Format;
using Main::FirstReach;
using Main::LastReach;

namespace {

// Sediment::SandStoreCap is divided by this to give metric tons.
constexpr double GramsPerTon = 1000000;
constexpr ui::Color Red = ui::RGB(255, 0, 0);
constexpr ui::Color Black = ui::RGB(0, 0, 0);

// A polyline in user coordinates that leaves out points it cannot place (a curve parameter of
// 0 makes 0 / 0 at its first point).
void polyline(ui::Picture& pic, const std::vector<std::pair<double, double>>& pts, ui::Color c) {
    // True while the picture's current position is the previous point of the line. A point left
    // out resets it, so the line starts afresh after the gap instead of bridging it.
    bool have = false;
    for (const auto& [x, y] : pts) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            have = false;
            continue;
        }
        if (have)
            pic.LineTo(x, y, c);
        pic.CurrentX = x;
        pic.CurrentY = y;
        have = true;
    }
}

// 1 - q^S / (q^S + H^S): what is left of a capacity at a discharge (or discharge excess) q.
double remaining(double q, double slope, double halfSat) {
    // At q = halfSat half is left, whatever the slope. With slope 1 and halfSat 10000, a q of
    // 30000 leaves 1 - 30000 / 40000 = 0.25.
    const double qs = std::pow(q, slope);
    return 1 - qs / (qs + std::pow(halfSat, slope));
}

} // namespace

ui::Color ReachColor(int reach) {
    if (reach == 7)
        return ui::QBColor(1);
    if (reach == 8)
        return ui::QBColor(15);
    return ui::QBColor(reach);
}

ui::Color ReachEdgeOn(int reach, ui::Color back) {
    return ui::EdgeFor(ReachColor(reach), back);
}

int StageSlice(int reach, float cfs) {
    // The discharge is first turned into a stage by interpolation in the reach's rating table,
    // then the stage into a slice, so both tables must be filled beforehand.
    return Sediment::HighestStageSlice(
        Physical::Interpolate(Physical::QTab, Physical::StageTab, reach, cfs));
}

Table GridTable(bool standardise, bool storeMode, float cfs) {
    Table t;
    if (!storeMode)
        t.push_back({"Reach", "Length (mi)", "Eddy_Small", "Eddy_Medium", "Eddy_Large",
                     "Eddy_Total", "Chan. Marg."});
    else
        t.push_back({"Reach", "Length (mi)", "Eddy", "Chan. Marg.", "Bed&Pools"});
    // The first two columns are the reach's name and length, which leaves five values for
    // morphology and three for storage. Each row's `v` must have exactly that many.
    const std::size_t nValues = t[0].size() - 2;
    const char* fmt = storeMode ? "###,###,##0" : (standardise ? "0.00" : "0");
    std::vector<double> total(nValues, 0);
    double totalLength = 0;
    for (int r = FirstReach; r <= LastReach; ++r) {
        std::vector<double> v;
        if (!storeMode) {
            double eddies = 0;
            for (int size = 1; size <= 3; ++size) {
                v.push_back(morph::NEddies(size, r));
                eddies += morph::NEddies(size, r);
            }
            v.push_back(eddies);
            v.push_back(morph::NChanMargins(r));
        } else {
            const int k = StageSlice(r, cfs);
            double eddy = 0, margin = 0;
            // Eddy and margin capacities are held slice by slice and are added up to slice k. The
            // bed's is read at slice k alone.
            for (int s = 1; s <= k; ++s) {
                eddy += Sediment::SandStoreCap(1, r, s);
                margin += Sediment::SandStoreCap(2, r, s);
            }
            v = {eddy / GramsPerTon, margin / GramsPerTon,
                 Sediment::SandStoreCap(3, r, k) / GramsPerTon};
        }
        const double divisor = standardise ? Main::ReachLength(r) : 1.0;
        std::vector<std::string> row{Main::ReachName(r), Format(Main::ReachLength(r), "0")};
        for (std::size_t i = 0; i < nValues; ++i) {
            row.push_back(Format(v[i] / divisor, fmt));
            // Totals gather the undivided values, so a standardised sum row is the mean weighted
            // by length. Ten deposits on 5 miles (2.00) and ten on 20 miles (0.50) give 20 / 25 =
            // 0.80, not 2.50.
            total[i] += v[i];
        }
        totalLength += Main::ReachLength(r);
        t.push_back(row);
    }
    const double divisor = standardise ? totalLength : 1.0;
    std::vector<std::string> sum{"Sum", Format(totalLength, "0")};
    for (double v : total)
        sum.push_back(Format(v / divisor, fmt));
    t.push_back(sum);
    return t;
}

std::array<std::string, 3> DrawStorage(const std::array<ui::Picture*, 3>& pictures) {
    constexpr float LowQ = 5000, HighQ = 45000;
    // Element 0 is unused, so that the index is the storage type 1..3.
    std::array<double, 4> largest{0, 0, 0, 0}, smallest{1e20, 1e20, 1e20, 1e20};
    auto capacityTo = [](int type, int r, int top) {
        double sum = 0;
        for (int s = 1; s <= top; ++s)
            sum += Sediment::SandStoreCap(type, r, s);
        return sum / GramsPerTon;
    };
    for (int r = FirstReach; r <= LastReach; ++r) {
        const int high = StageSlice(r, HighQ), low = StageSlice(r, LowQ);
        for (int type = 1; type <= 2; ++type) {
            const double v = capacityTo(type, r, high);
            largest[type] = std::max(largest[type], v);
            smallest[type] = std::min(smallest[type], v);
        }
        // The bed's top value comes from the low slice and its bottom from the high one, which
        // suits a capacity that falls as the stage rises.
        largest[3] = std::max(largest[3], Sediment::SandStoreCap(3, r, low) / GramsPerTon);
        smallest[3] = std::min(smallest[3], Sediment::SandStoreCap(3, r, high) / GramsPerTon);
    }
    std::array<std::string, 3> labels;
    for (int type = 1; type <= 3; ++type) {
        labels[type - 1] = Format(largest[type], "###,###,###,###");
        ui::Picture& pic = *pictures[type - 1];
        pic.Cls();
        // Equal limits would give a scale of no height. The negated test also catches a limit that
        // is not a number.
        if (!(largest[type] > smallest[type])) {
            pic.Refresh();
            continue;
        }
        pic.Scale(LowQ, largest[type], HighQ, smallest[type]);
        const int width = pic.DrawWidth;
        pic.DrawWidth = 2;
        for (int r = FirstReach; r <= LastReach; ++r) {
            const int high = StageSlice(r, HighQ), low = StageSlice(r, LowQ);
            std::vector<std::pair<double, double>> pts;
            // Starts with everything below the first slice drawn. With low = 4 it holds slices
            // 1..3, and the loop's first step adds slice 4, so the first point is already the full
            // capacity to that stage.
            double running = type == 3 ? 0 : capacityTo(type, r, low - 1);
            for (int s = low; s <= high; ++s) {
                double v;
                if (type == 3) {
                    v = Sediment::SandStoreCap(3, r, s) / GramsPerTon;
                } else {
                    running += Sediment::SandStoreCap(type, r, s) / GramsPerTon;
                    v = running;
                }
                pts.push_back({Physical::SliceQ(r, s), v});
            }
            // The rim is the same line drawn wider and first. The reach's own colour, 2 wide, then
            // covers its middle and leaves a border; in the other order the rim would hide the
            // colour.
            if (const ui::Color edge = ReachEdgeOn(r, pic.BackColor); edge != -1) {
                pic.DrawWidth = 4;
                polyline(pic, pts, edge);
                pic.DrawWidth = 2;
            }
            polyline(pic, pts, ReachColor(r));
        }
        pic.DrawWidth = width;
        pic.Refresh();
    }
    return labels;
}

void DrawRelStore(ui::Picture& pic, int xMaxKcfs, double slope, double halfSat) {
    pic.Cls();
    if (xMaxKcfs < 1) {
        pic.Refresh();
        return;
    }
    // The x axis counts thousands of cfs, while remaining() takes cfs, hence the factor 1000
    // below. The bottom lies slightly under 0 so that the zero line falls inside the picture.
    pic.Scale(0, 1, xMaxKcfs, -0.01);
    std::vector<std::pair<double, double>> pts{{0, 1}};
    for (int x = 0; x <= xMaxKcfs; ++x)
        pts.push_back({x, remaining(1000.0 * x, slope, halfSat)});
    polyline(pic, pts, Red);
    for (int x = 0; x <= xMaxKcfs; x += 10)
        pic.Line(x, 1, x, -0.01, Black);
    for (double y : {0.0, 0.25, 0.5, 0.75, 1.0})
        pic.Line(0, y, xMaxKcfs, y, Black);
    pic.Refresh();
}

void PlotBedThickCurve(ui::Picture& pic, double slope, double halfSat, double maxThick) {
    pic.Cls();
    pic.Scale(0, maxThick, 75000, -0.01);
    std::vector<std::pair<double, double>> pts{{0, maxThick}};
    // Starts at 1 because the point at no discharge is already given as the full thickness, which
    // avoids a 0 / 0 when halfSat is 0.
    for (int q = 1; q <= 75; ++q)
        pts.push_back({1000.0 * q, remaining(1000.0 * q, slope, halfSat) * maxThick});
    polyline(pic, pts, Red);
    pic.Refresh();
}

float CampCount(int size, int reach) {
    const basic::Array<float>& count = Rec::ReachCampCount;
    // The array is tested for having dimensions before its bounds are asked for. The size comes
    // first here, unlike in IsBeachCell.
    if (!count.IsDimensioned() || size < count.LBound(1) || size > count.UBound(1) ||
        reach < count.LBound(2) || reach > count.UBound(2))
        return 0;
    return count(size, reach);
}

bool IsBeachCell(int reach, int size) {
    return reach >= FirstReach && reach <= LastReach && size >= 1 && size <= 3;
}

bool SetBeachMax(int reach, int size, double value) {
    // The range is tested before rounding, so CInt cannot overflow a 16-bit Integer. Written as a
    // negation, the test also refuses a value that is not a number.
    if (!IsBeachCell(reach, size) || !(value >= 0.5 && value < 32767.5))
        return false;
    const basic::Integer top = basic::CInt(value);
    // A scale of no camps draws no curve; any other the physical parameter file must take.
    if (top < 1 || !inputs::editRefusal(Sediment::PhysicalParameterFile(), &Sediment::BeachMax,
                                        {reach, size, 1}, top)
                        .empty())
        return false;
    Sediment::BeachMax(reach, size) = top;
    return true;
}

void ShowBeachData(ui::Picture& pic, int reach, int size, double baseFull, float campCount) {
    if (!IsBeachCell(reach, size))
        return;
    pic.Cls();
    // A top of 0 would give a scale of no height, so at least 1 is used.
    pic.Scale(0, std::max<int>(1, Sediment::BeachMax(reach, size)), 50, 0);
    for (int i = 1; i <= 50; ++i)
        pic.BoxFilled(i - 1, 0, i, Sediment::BeachCurve(reach, size, i), Red);
    DrawTicks(pic, reach, size, baseFull, campCount);
}

void DrawTicks(ui::Picture& pic, int reach, int size, double baseFull, float campCount) {
    if (!IsBeachCell(reach, size))
        return;
    // The point of ratio 1: where the band's fullness equals the base fullness.
    const double step = baseFull > 0 ? 50 / (1 / baseFull) : 0;
    // A baseFull of 0.2 gives ticks at 0, 10, 20 and so on to 50, the one at 10 marking ratio 1. A
    // step too large for an Integer counts as 0, and the test for a >= 1 keeps the loop below from
    // running forever.
    const int a = step < 32767 ? basic::CInt(step) : 0;
    if (a >= 1) {
        const double tick = Sediment::BeachMax(reach, size) / 10.0;
        for (int i = 0; i <= 50; i += a) {
            if (i == a && campCount != 0) {
                pic.Line(i, 0, i, campCount);
                pic.Line(0, campCount, a, campCount);
            } else {
                pic.Line(i, 0, i, tick);
            }
        }
    }
    pic.Refresh();
}

void BeachSketch::down(double x) {
    Sketching = true;
    // Pressing stores no point; it only sets where the first move starts from.
    SketchX = basic::CInt(std::clamp(x, -1.0, 51.0));
}

void BeachSketch::move(ui::Picture& pic, int reach, int size, double x, double y, double baseFull,
                       float campCount) {
    if (!Sketching || !IsBeachCell(reach, size) || !std::isfinite(x) || !std::isfinite(y))
        return;
    // Points beyond either end are never stored, so the sketch is followed only to just past
    // them.
    const int a = static_cast<int>(std::floor(std::clamp(x, -1.0, 50.0)));
    const int lo = std::min<int>(SketchX, a), hi = std::max<int>(SketchX, a);
    // The strip between the last and the new position is wiped over its full height before the new
    // bar is drawn, as the old bar may have been taller. That also wipes ticks, so they are drawn
    // again at the end.
    pic.BoxFilled(lo, pic.ScaleTop(), hi, pic.ScaleTop() + pic.ScaleHeight(), pic.BackColor);
    pic.BoxFilled(lo, y, hi, 0, Red);
    if (a != SketchX) {
        // The camps drawn are what the physical parameter file holds for a curve's point.
        const inputs::Domain d = inputs::domainOf(
            inputs::describedValueOf(Sediment::PhysicalParameterFile(), &Sediment::BeachCurve,
                                     {reach, size, 1}, "beach curve"));
        const float camps = static_cast<float>(std::clamp(y, std::max(0.0, d.lo), d.hi));
        const int dir = a > SketchX ? 1 : -1;
        // Both ends are included, so a fast drag leaves no gaps: from 10 to 14 it sets curve
        // points 11..15, as points count from 1. The exit test follows the store, so the last
        // point is written in either direction.
        for (int e = SketchX;; e += dir) {
            if (e >= 0 && e < 50)
                Sediment::BeachCurve(reach, size, e + 1) = camps;
            if (e == a)
                break;
        }
    }
    SketchX = static_cast<basic::Integer>(a);
    DrawTicks(pic, reach, size, baseFull, campCount);
}

} // namespace SedEditor
