/*
 * Turns discharge tables, slice geometry and parameters into the grams of sand each slice can
 * hold, for storage types 1 (eddies), 2 (margins) and 3 (pools and bed). ComputeStorageCapacities
 * runs the steps in order: it sizes the shared arrays afresh, lets the three capacity methods fill
 * SandStoreCap, refills SandStore from it if asked, and last sums the eddy capacities of the beach
 * band. The bed step reads PoolVol and PoolVolQ, so LoadPoolStorageTable must have run before it.
 * Types 1 and 2 also add up into ZoneStoreCap; type 3 does not.
 */
#include "physical/Sediment_capacity.h"

#include "physical/morph.h"
#include "physical/Physical.h"
#include "platform/inputs/input_report.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Sediment {

using basic::Array;
using basic::Long;
using Main::FirstReach;
using Main::LastReach;
using Physical::NSlices;
using Physical::SliceQ;

namespace {

constexpr float SandDensity = 48775; // grams per cubic foot of deposited sand
constexpr float FeetPerMile = 5280;
constexpr float Pi = 3.1415927f;
constexpr Long PoolClassQ[12] = {5000,  8000,  10000, 15000, 18000, 20000,
                                 25000, 30000, 35000, 40000, 45000, 100000};

// Bed area of each reach the budget holds (sq ft); reach 13 is backwater with no bed.
float bedArea(int reach) {
    static const float area[] = {17930000, 11930000, 15610000, 41650000, 29700000, 42790000,
                                 10060000, 16210000, 19950000, 77970000, 14950000, 0};
    // Outside the budget's reaches the area is 0, which leaves ComputeBedCapacity with the pool
    // room alone.
    if (reach < BudgetFirstReach || reach > BudgetLastReach)
        return 0;
    return area[reach - BudgetFirstReach];
}

std::string where(const std::string& workbook, const std::string& sheet) {
    return workbook + ", sheet " + sheet;
}

// A discharge of the eddy table, cfs: at least 1, so that a deposit's volume spread over the
// discharges between two rows stays within single precision.
constexpr inputs::Domain EddyDischarge = inputs::within(1, 1e7);
// A volume of sand an eddy deposit or a reach's pools hold, cu ft: in grams and summed over
// the deposits of a reach it stays within single precision.
constexpr inputs::Domain DepositVolume = inputs::within(0, 1e12);

// One row of the eddy volume sheet: discharge and the volume of one deposit of each size.
struct EddyRow {
    float q = 0;
    // Entries 1 to 3 match the size numbers of morph::NEddies; entry 0 stays unused.
    float vol[4] = {0, 0, 0, 0};
};

// The eddy sheet in sheet order behind the zero row; empty when it cannot serve (reported).
std::vector<EddyRow> readEddyRows() {
    const std::string book = "physical.xls", sheet = "Eddy_Storage$";
    // The zero row starts the volume curve at 0 cu ft for 0 cfs and gives the first sheet row
    // something to be compared with.
    std::vector<EddyRow> rows(1);
    inputs::RowProblems problems(where(book, sheet));
    bool ascending = true;
    const bool read =
        inputs::readSheetRows(book, sheet, problems, [&](const wb::Recordset& rs, int row) {
            static const char* const columns[4] = {"Discharge", "Vol_S", "Vol_M", "Vol_L"};
            double cells[4];
            for (int i = 0; i < 4; ++i) {
                cells[i] = rs.field(columns[i]).num();
                if (!problems.check(row, columns[i], cells[i],
                                    i == 0 ? EddyDischarge : DepositVolume))
                    return true;
            }
            EddyRow e;
            e.q = static_cast<float>(cells[0]);
            for (int i = 1; i < 4; ++i)
                e.vol[i] = static_cast<float>(cells[i]);
            // ComputeEddyCapacity divides by the difference of neighbouring discharges, so 8000
            // after 8000 would divide by zero; one such row condemns the whole table, not just
            // itself.
            if (!(e.q > rows.back().q)) {
                problems.add("a discharge not above the row before it", row);
                ascending = false;
            }
            rows.push_back(e);
            return true;
        });
    if (read && rows.size() < 2) {
        // One message: the rows left out, if any, and what the run does without them.
        inputs::showInputMessage(
            problems.empty() ? "The sheet " + where(book, sheet) +
                                   " holds no eddy volumes; the eddies hold no sand."
                             : problems.text() + "\nNo row is left; the eddies hold no sand.");
        return {};
    }
    problems.report();
    if (!read)
        return {};
    if (!ascending) {
        inputs::showInputMessage("The discharges of " + where(book, sheet) +
                                 " must rise from row to row; the eddies hold no sand.");
        return {};
    }
    return rows;
}

} // namespace

// Zones are tried from 1 up and the first index stage above the slice wins: with index slices 3.5,
// 6, 9 and 12, slice 5 is in zone 2 and slice 6 in zone 3. A slice in zone 0 counts in
// SandStoreCap but in no zone total.
int SliceZone(int reach, int slice) {
    for (int z = 1; z <= 4; ++z)
        if (static_cast<float>(slice) < Physical::IndSlice(reach, z))
            return z;
    return 0;
}

// Collects the volumes in a local array that replaces PoolVol after the reading; PoolVolQ is
// filled first because the row handler matches discharges against it.
void LoadPoolStorageTable(const std::string& workbook, const std::string& sheet) {
    Array<float> vol = state::Fresh(PoolVol);
    state::SizeAfresh(PoolVolQ);
    for (int c = 1; c <= 12; ++c)
        PoolVolQ(c) = PoolClassQ[c - 1];
    inputs::RowProblems problems(where(workbook, sheet));
    double lastQ = -1;
    int cls = 0, rows = 0;
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            ++rows;
            const double q = rs.field("Discharge").num();
            const double reach = rs.field("ReachNum").num();
            const double v = rs.field("V_Coarse").num();
            if (!problems.check(row, "V_Coarse", v, DepositVolume))
                return true;
            // The class is looked up only when the discharge differs from the last one seen; cls
            // stays 0 when none of the twelve matches exactly, which the next test reports.
            if (q != lastQ) {
                lastQ = q;
                cls = 0;
                for (int c = 1; c <= 12; ++c)
                    if (PoolVolQ(c) == q)
                        cls = c;
            }
            if (cls == 0) {
                problems.add("a discharge that is none of the twelve pool classes", row);
            } else if (reach != std::floor(reach) || reach < 1 || reach > Main::NReaches) {
                problems.add("a reach number the reach-breaks file does not hold", row);
            } else if (reach >= FirstReach && reach <= LastReach) {
                // Rows for reaches outside FirstReach..LastReach are passed over without a
                // message; a repeated reach and class keeps the later volume.
                vol(static_cast<int>(reach), cls) = static_cast<float>(v);
            }
            return true;
        });
    PoolVol = std::move(vol);
    problems.report();
    if (read && rows == 0 && problems.empty())
        inputs::showInputMessage(
            inputs::noRecords(workbook, sheet, "The pools of every reach store no coarse sand."));
}

// The arrays must be fresh because the zone totals are built with +=, and the beach step must
// follow the eddy step whose capacities it sums. Without initialise the stored sand is left as it
// was, even where a capacity has shrunk.
void ComputeStorageCapacities(basic::Boolean initialise) {
    const float angle = AngleOfRepose * Pi / 180;
    state::SizeAfresh(ZoneStoreCap, SandStoreCap);
    ComputeEddyCapacity(1, SandDensity);
    ComputeMarginCapacity(2, SandDensity, angle);
    ComputeBedCapacity(3, SandDensity);
    if (initialise != basic::False)
        InitializeStorage();
    ComputeBeachCapacity();
}

// Reads the reach's total eddy volume off a curve at each slice's discharge and credits the slice
// only with the gain over the slice before it. Without usable rows it returns early and adds no
// capacity.
void ComputeEddyCapacity(int type, float density) {
    const std::vector<EddyRow> rows = readEddyRows();
    if (rows.empty())
        return;
    const int n = static_cast<int>(rows.size()) - 1;
    for (int r = FirstReach; r <= LastReach; ++r) {
        // Eddy volume of the whole reach at each row's discharge.
        std::vector<float> V(rows.size(), 0.0f);
        for (int k = 1; k <= n; ++k)
            for (int size = 1; size <= 3; ++size)
                V[k] += morph::NEddies(size, r) * rows[k].vol[size];
        float previous = 0;
        for (int s = 1; s <= NSlices; ++s) {
            const float Q = SliceQ(r, s);
            int k = 1;
            while (k <= n && !(Q < rows[k].q))
                ++k;
            int j = k - 1;
            // Past the last row the last segment's slope is carried on. With rows at 0, 5000 and
            // 10000 cfs and V of 0, 100 and 300, a Q of 12000 gives j = 2, lo = 1 and slope 0.04,
            // so v = 300 + 2000 * 0.04 = 380.
            const int lo = j < n ? j : n - 1;
            const float slope = (V[lo + 1] - V[lo]) / (rows[lo + 1].q - rows[lo].q);
            const float v = V[j] + (Q - rows[j].q) * slope;
            SandStoreCap(type, r, s) = std::max(0.0f, v - previous) * density;
            previous = v;
            if (const int z = SliceZone(r, s))
                ZoneStoreCap(type, r, z) += SandStoreCap(type, r, s);
        }
    }
}

// Multiplies one margin's cross-section by the number of margins and their average length in feet.
// Unlike the eddies, each slice is worked out on its own, not as a difference.
void ComputeMarginCapacity(int type, float density, float angle) {
    const float thick = Physical::SliceThick;
    const float tanAngle = static_cast<float>(std::tan(angle));
    for (int r = FirstReach; r <= LastReach; ++r) {
        const float length = Main::ReachLength(r) * FeetPerMile;
        for (int s = 1; s <= NSlices; ++s) {
            // A reach of no length has no margins to fill.
            const float w = length > 0 ? Physical::SliceArea(r, s) * 0.5f / length : 0.0f;
            // Above the first slice the sand's height is w * tanAngle, but no more than the
            // slice's thickness: at 45 degrees with 2 ft slices, w = 1 gives 1 * 1 = 1 sq ft and w
            // = 5 gives 2 * 5 = 10.
            const float A = s == 1 ? w * 2 * thick : std::min(w * tanAngle, thick) * w;
            const float cap =
                density * (morph::NChanMargins(r) * A * AvgCMLengthInMiles * FeetPerMile);
            SandStoreCap(type, r, s) = std::max(0.0f, cap);
            if (const int z = SliceZone(r, s))
                ZoneStoreCap(type, r, z) += SandStoreCap(type, r, s);
        }
    }
}

// Adds the pool room, interpolated between the discharge classes, to a bed layer that thins as the
// flow grows. Each slice gets the full capacity at its discharge, not a share to be summed over
// slices.
void ComputeBedCapacity(int type, float density) {
    for (int r = FirstReach; r <= LastReach; ++r) {
        for (int s = 1; s <= NSlices; ++s) {
            const float Q = SliceQ(r, s);
            int c = 1;
            while (c <= 12 && !(Q < PoolVolQ(c)))
                ++c;
            // c becomes the last class not above Q, but at least 1: 9000 cfs gives class 2 and the
            // slope from 8000 to 10000, while 3000 cfs extends the line from 5000 to 8000
            // downwards.
            c = std::max(1, c - 1);
            const int lo = c < 12 ? c : 11;
            const float slope = (PoolVol(r, lo + 1) - PoolVol(r, lo)) /
                                static_cast<float>(PoolVolQ(lo + 1) - PoolVolQ(lo));
            // The pool room is extrapolated beyond the classes; a steep low end cannot make
            // the pools hold less than nothing.
            const float P = std::max(0.0f, PoolVol(r, c) + (Q - PoolVolQ(c)) * slope);
            // At Q equal to BedThickHalfSat the fraction is one half, so T is half of BedThickMax.
            // With both at 0 and a positive slope it is 0/0, which the isfinite test below turns
            // into a capacity of 0.
            const double qs = std::pow(static_cast<double>(Q), BedThickSlope);
            const double T =
                (1 - qs / (std::pow(static_cast<double>(BedThickHalfSat), BedThickSlope) + qs)) *
                BedThickMax;
            const float cap = static_cast<float>((P + bedArea(r) * T * 0.2) * density);
            SandStoreCap(type, r, s) = std::isfinite(cap) ? std::max(0.0f, cap) : 0.0f;
            if (Q < 20000)
                BedCap20K(r) = SandStoreCap(type, r, s);
        }
    }
}

// The band starts one slice below the first slice above the low limit and ends before the first
// above the high limit. For limits 8000 and 25000 and slices at 5000, 7000, 12000, 20000 and 30000
// cfs it is slices 2 to 4.
void ComputeBeachCapacity() {
    state::SizeAfresh(BeachStoreCap);
    for (int r = FirstReach; r <= LastReach; ++r) {
        int lo = NSlices;
        for (int s = 1; s <= NSlices; ++s)
            if (static_cast<double>(SliceQ(r, s)) > CFSLowBeachLimit) {
                lo = s - 1;
                break;
            }
        int hi = NSlices;
        for (int s = lo; s <= NSlices; ++s)
            if (static_cast<double>(SliceQ(r, s)) > CFSHighBeachLimit) {
                hi = s - 1;
                break;
            }
        BeachSliceLo(r) = static_cast<basic::Integer>(lo);
        BeachSliceHi(r) = static_cast<basic::Integer>(hi);
        float cap = 0;
        // lo is 0 when the first slice already exceeds the low limit, so the sum starts at 1; a
        // band with hi below lo sums to 0.
        for (int s = std::max(lo, 1); s <= hi; ++s)
            cap += SandStoreCap(1, r, s) * BaseBeachRelFull;
        BeachStoreCap(r) = cap;
    }
}

void InitializeStorage() {
    // Before the reaches are read and their capacities computed there is no storage to fill.
    if (!SandStoreCap.IsDimensioned() || !SandStore.IsDimensioned())
        return;
    for (int t = 1; t <= 3; ++t)
        for (int r = FirstReach; r <= LastReach; ++r) {
            StoreTotal(t, r) = 0;
            if (t < 3) {
                for (int s = 1; s <= NSlices; ++s) {
                    SandStore(t, r, s) =
                        SandStoreCap(t, r, s) * std::max(0.0f, IniPropSliceFull(t));
                    StoreTotal(t, r) += SandStore(t, r, s);
                }
            } else {
                // The bed keeps one store for the whole reach, in slice 0, filled from the
                // capacity at slice 1.
                SandStore(3, r, 0) = SandStoreCap(3, r, 1) * std::max(0.0f, IniPropSliceFull(3));
                StoreTotal(3, r) = SandStore(3, r, 0);
            }
        }
}

basic::Integer BeachCurvePoint(int reach, float bandSand) {
    const float cap = BeachStoreCap(reach);
    if (!(cap > 0) || !(BaseBeachRelFull > 0))
        return 0;
    // BeachStoreCap already contains BaseBeachRelFull, so multiplying by it cancels it out: eddy
    // capacity 1000 and base 0.5 give cap 500, and 250 of sand gives 50 * 0.5 * 0.5 = 12.5, hence
    // point 12. The clamp holds overfull bands at 50.
    const double p = std::floor(50.0 * BaseBeachRelFull * (bandSand / cap));
    return static_cast<basic::Integer>(std::clamp(p, 0.0, 50.0));
}

} // namespace Sediment
