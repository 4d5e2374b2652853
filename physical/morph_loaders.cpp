/*
 * Reads the physical workbook's sheets row by row into the shared morph tables, finding the reach
 * of most rows from a river mile. Each loader fills local tables, skips and notes rows it can't
 * use, and moves the tables into the shared state only after the sheet has been read, so a failed
 * read leaves those tables as they were. In the row callbacks, true goes on to the next row and
 * false ends the reading. Tributary inflows are then summed downstream, and substrate is averaged
 * by reach and spread over the stage slices, which needs the hydraulic tables filled beforehand.
 */
#include "physical/morph_loaders.h"

#include "platform/inputs/input_report.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Physical_hydraulics.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <limits>

namespace morph {

using basic::Array;
using basic::Bnd;
using basic::Integer;
using Main::FirstReach;
using Main::LastReach;

// Searches from reach 1 down and takes the first match. A NaN mile fails both comparisons in every
// reach and so gives 0, which is how an unusable mile cell ends up as "no reach".
Integer ReachOfMile(float mile) {
    for (int i = 1; i <= Main::NReaches; ++i)
        if (Main::ReachMiles(i).StartRM <= mile && mile <= Main::ReachMiles(i).EndRM)
            return static_cast<Integer>(i);
    return 0;
}

namespace {

const char* const NoReach = "at a mile that lies in no reach";
const char* const Unsimulated = "of a reach the model does not simulate";
// The limit of 600 is written out here and again in the loaders' month checks and in
// SumTribInflows; they must change together.
const char* const OutsideRecord = "whose record month lies outside 1..600";

// The reach of a sheet's rows: looked up at the first row and again whenever the mile
// changes, since a sheet lists the rows of one site together.
class SiteReach {
public:
    // The reach of a row of a sheet whose tables cover the simulated reaches only and whose
    // rows end with the sites below them: -1 stops the reading there, 0 skips the row (noted).
    int simulated(float mile, int row, inputs::RowProblems& problems) {
        const int r = of(mile);
        // Tested before the skip cases because it ends the whole sheet. With reaches 2 to 3
        // simulated, a mile in reach 4 gives -1, one in reach 1 is noted and gives 0, and one in
        // reach 3 gives 3.
        if (r > LastReach)
            return -1;
        if (r == 0 || r < FirstReach) {
            problems.add(r == 0 ? NoReach : Unsimulated, row);
            return 0;
        }
        return r;
    }

    int of(float mile) {
        // A NaN mile never equals the one kept, so it is looked up afresh each time and gives 0
        // again.
        if (first_ || mile != mile_) {
            reach_ = ReachOfMile(mile);
            mile_ = mile;
            first_ = false;
        }
        return reach_;
    }

private:
    // Needed because mile_ starts at 0: without it, a sheet whose first row is at mile 0 would
    // match and return the initial reach_ of 0 without any look-up.
    bool first_ = true;
    float mile_ = 0;
    int reach_ = 0;
};

// A river mile as single precision holds it; one beyond the river lies in no reach, one past
// what single precision holds too.
float mileOf(const wb::Recordset& rs) {
    const double mile = rs.field("MVD_Mile").num();
    // The range is tested on the double first, since converting a value outside the range of float
    // is undefined in C++.
    return inputs::AnySingle.holds(mile) ? static_cast<float>(mile)
                                         : std::numeric_limits<float>::quiet_NaN();
}

// A whole number of a sheet that the model converts to 16 bits (a record month, a count).
constexpr inputs::Domain Whole16 = inputs::within(-32768, 32767);
// A tributary's monthly mean inflow, cfs: far above any flood of the side canyons, and summed
// down the reaches into the river's flow without overflow.
constexpr inputs::Domain TribInflow = inputs::within(0, 1e6);
// A suspended sediment concentration, mg/L: a million is water that is all sediment.
constexpr inputs::Domain Concentration = inputs::within(0, 1e6);
// A share of a transect's bed, percent.
constexpr inputs::Domain Percent = inputs::within(0, 100);
// A discharge of a substrate level, cfs, converted to 32 bits.
constexpr inputs::Domain LevelDischarge = inputs::within(0, 1e7);
// The discharge levels of every substrate transect.
constexpr inputs::Domain LevelCount = inputs::within(1, 1000);
// A fan's drainage basin, sq mi; summed per reach in sq ft it stays within single precision.
constexpr inputs::Domain BasinArea = inputs::within(0, 1e6);

std::string where(const std::string& workbook, const std::string& sheet) {
    return workbook + ", sheet " + sheet;
}

} // namespace

void LoadSpateEvents(const std::string& workbook, const std::string& sheet) {
    // Works on a copy, so months the sheet does not name keep their present number.
    Array<Integer> spate = SpateNum;
    inputs::RowProblems problems(where(workbook, sheet));
    int rows = 0;
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            ++rows;
            const double cm = rs.field("cmonth").num(), cn = rs.field("SpateNum").num();
            // The range is checked before CInt narrows the value. The tests short-circuit, so a
            // row is dropped at its first bad cell.
            if (!problems.check(row, "cmonth", cm, Whole16) ||
                !problems.check(row, "SpateNum", cn, inputs::within(0, 1000)))
                return true;
            const Integer m = basic::CInt(cm);
            const Integer n = basic::CInt(cn);
            // Whole16 lets through months such as 0 or 601, which would index outside the record.
            // When a month occurs twice, the later row wins.
            if (m < 1 || m > 600)
                problems.add(OutsideRecord, row);
            else
                spate(m) = n;
            return true;
        });
    if (!read)
        return;
    SpateNum = std::move(spate);
    problems.report();
    // Shown only for a sheet with no rows and nothing noted; otherwise the report has already told
    // the user what happened.
    if (rows == 0 && problems.empty())
        inputs::showInputMessage(
            inputs::noRecords(workbook, sheet, "No month of the run has a spate of sediment."));
}

void LoadTribInflows(const std::string& workbook, const std::string& sheet) {
    ReadTribInflows(workbook, sheet);
}

// Each reach adds its own inflow to the sum just stored for the reach above, so reaches must run
// in ascending order. Inflows of 10, 5 and 2 give 10, 15 and 17. The sum starts afresh at
// FirstReach, leaving out anything that enters further up, and a lastMonth below 1 sums nothing.
void SumTribInflows(int lastMonth) {
    // Inflow accumulated down the simulated reaches.
    for (int m = 1; m <= std::min(lastMonth, 600); ++m)
        for (int r = FirstReach; r <= LastReach; ++r)
            CumTribFlow(r, m) = (r > FirstReach ? CumTribFlow(r - 1, m) : 0.0f) + TribFlow(r, m);
}

bool ReadTribInflows(const std::string& workbook, const std::string& sheet) {
    // A cubic foot is 28.317 litres, so 1 g per cubic foot is 1000 / 28.317, about 35.31 mg/L.
    // Dividing a sheet's mg/L by this gives grams per cubic foot: 353.1 mg/L becomes about 10.
    MgLPerGFt3 = static_cast<float>(1000.0 / 28.317);
    Array<float> flow = TribFlow, flowOrig = TribFlowOrig;
    Array<float> conc = TribSedConc, concOrig = TribSedConcOrig;
    inputs::RowProblems problems(where(workbook, sheet));
    SiteReach site;
    int lastMonth = 0, rows = 0;
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            ++rows;
            const float mile = mileOf(rs);
            const double cells[4] = {rs.field("CMONTH").num(), rs.field("AVGQW").num(),
                                     rs.field("SandMGL").num(), rs.field("FineMGL").num()};
            if (!problems.check(row, "CMONTH", cells[0], Whole16) ||
                !problems.check(row, "AVGQW", cells[1], TribInflow) ||
                !problems.check(row, "SandMGL", cells[2], Concentration) ||
                !problems.check(row, "FineMGL", cells[3], Concentration))
                return true;
            const Integer m = basic::CInt(cells[0]);
            const float q = static_cast<float>(cells[1]);
            const float sand = static_cast<float>(cells[2]);
            const float fines = static_cast<float>(cells[3]);
            // Taken from each row whose cells pass, before its reach and month are tested, so the
            // last such row decides how far the sums run, not the largest month seen.
            lastMonth = m;
            // Uses of() and not simulated(): inflows of reaches outside the simulated range are
            // stored too, and no row ends the reading early.
            const int r = site.of(mile);
            if (r == 0) {
                problems.add(NoReach, row);
                return true;
            }
            if (m < 1 || m > 600) {
                problems.add(OutsideRecord, row);
                return true;
            }
            // The working table and its Orig twin receive the same value, so both must be written
            // together. In the concentration tables the first index is 1 for sand and 2 for fines.
            flow(r, m) = flowOrig(r, m) = q;
            conc(1, r, m) = concOrig(1, r, m) = sand / MgLPerGFt3;
            conc(2, r, m) = concOrig(2, r, m) = fines / MgLPerGFt3;
            return true;
        });
    if (!read)
        return false;
    if (rows == 0 && problems.empty()) {
        inputs::showInputMessage(inputs::noRecords(
            workbook, sheet,
            "The tributaries bring no water or sediment to the river; their inflows in use are "
            "unchanged (none, when the program has just started)."));
        // An empty sheet counts as not read, so the caller gets false and the existing flows and
        // sums stay in use.
        return false;
    }
    TribFlow = std::move(flow);
    TribFlowOrig = std::move(flowOrig);
    TribSedConc = std::move(conc);
    TribSedConcOrig = std::move(concOrig);
    // Must follow the moves above, because it sums the shared TribFlow and not the local copy.
    SumTribInflows(lastMonth); // to the last month of the sheet
    problems.report();
    return true;
}

void LoadReachCharacteristics(const std::string& workbook, const std::string& sheet) {
    // Rows add to the counts already in these tables, so the result is a count of this sheet alone
    // only if they are zero beforehand.
    Array<Integer> backwaters = NBackwaters, margins = NChanMargins, eddies = NEddies;
    inputs::RowProblems problems(where(workbook, sheet));
    SiteReach site;
    int rows = 0;
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            ++rows;
            const int r = site.simulated(mileOf(rs), row, problems);
            // 0 has been noted and goes on to the next row; -1 makes this false and ends the
            // reading.
            if (r <= 0)
                return r == 0;
            const wb::Value& rc = rs.field("RCCHAR");
            // Judged apart from the deposit type below, so one row can count both as a backwater
            // and as a margin or eddy.
            if (!rc.isEmpty() && rc.text() != "NRC")
                backwaters(r) = basic::I16(backwaters(r) + 1);
            const std::string dep = rs.field("Dep_Type").text();
            // The part before the slash decides: CM/UP is a margin, while R/CM and S/CM are
            // eddies. Codes are matched whole, and one in neither list counts as nothing, without
            // a note.
            if (dep == "CM" || dep == "CM/PB" || dep == "CM/UP") {
                margins(r) = basic::I16(margins(r) + 1);
            } else if (dep == "R" || dep == "S" || dep == "R/CM" || dep == "TFE" || dep == "R/UP" ||
                       dep == "S/CM" || dep == "TFE/UP") {
                const std::string size = rs.field("BE_Size").text();
                int cls = 0;
                if (size == "VS" || size == "S")
                    cls = 1;
                else if (size == "M")
                    cls = 2;
                else if (size == "L")
                    cls = 3;
                // Class 0 is not a valid eddy size, so the row is noted instead of being counted.
                // A backwater counted from the same row stands.
                if (cls == 0)
                    problems.add("of an eddy whose BE_Size is none of VS, S, M, L (not counted)",
                                 row);
                else
                    eddies(cls, r) = basic::I16(eddies(cls, r) + 1);
            }
            return true;
        });
    if (!read)
        return;
    NBackwaters = std::move(backwaters);
    NChanMargins = std::move(margins);
    NEddies = std::move(eddies);
    problems.report();
    if (rows == 0 && problems.empty())
        inputs::showInputMessage(inputs::noRecords(
            workbook, sheet,
            "The reaches have no backwaters, channel margins or eddies, and store no sand in "
            "eddies or margins."));
}

void LoadFanBasinAreas(const std::string& workbook, const std::string& sheet) {
    Array<float> area = state::Fresh(FanBasinArea);
    inputs::RowProblems problems(where(workbook, sheet));
    SiteReach site;
    int rows = 0;
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            ++rows;
            const int r = site.simulated(mileOf(rs), row, problems);
            if (r <= 0)
                return r == 0;
            const double basin = rs.field("Basin_Area").num();
            // Several fans in one reach add up; a row with an unusable area adds nothing.
            if (problems.check(row, "Basin_Area", basin, BasinArea))
                area(r) = static_cast<float>(area(r) + basin * 1000000.0);
            return true;
        });
    if (!read)
        return;
    FanBasinArea = std::move(area);
    problems.report();
    if (rows == 0 && problems.empty())
        inputs::showInputMessage(inputs::noRecords(
            workbook, sheet,
            "No reach has a debris fan: the spates bring the reaches no detritus."));
}

void LoadTribAttributes(const std::string& workbook, const std::string& sheet) {
    Array<Integer> reach = state::Fresh(TribReach);
    Array<std::string> names = TribName;
    int n = 0;
    inputs::RowProblems problems(where(workbook, sheet));
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            const Integer r = ReachOfMile(mileOf(rs));
            const std::string name = rs.field("TribName").text();
            if (r == 0) {
                problems.add(NoReach, row);
            } else if (n == reach.UBound()) {
                // TribReach's upper bound is the capacity. Later rows are noted and dropped, so
                // the first ones in the sheet are kept.
                problems.add("past the two tributaries the model holds", row);
            } else {
                // The two tables are indexed differently: names by reach, reaches by order in the
                // sheet. Tributaries in reaches 5 and 8 give TribReach(1) = 5 and TribReach(2) =
                // 8, with their names at TribName(5) and TribName(8). Two in the same reach share
                // one name, the later.
                names(r) = name;
                reach(++n) = r;
            }
            return true;
        });
    if (!read)
        return;
    TribReach = std::move(reach);
    TribName = std::move(names);
    NTribs = static_cast<Integer>(n);
    problems.report();
    if (n == 0 && problems.empty())
        inputs::showInputMessage(
            inputs::noRecords(workbook, sheet, "The river has no tributaries in the run."));
}

void LoadSubstrate(const std::string& workbook, const std::string& sheet) {
    static const char* const classColumn[6] = {"", "Fines", "Sand", "Grav_Cob", "Talus", "Bedrock"};
    // Numbered in the same order as classColumn, which supplies the class index of the fractions.
    // They are set before the reading, so they hold even if it fails.
    SubstrateName(1) = "fines";
    SubstrateName(2) = "sand";
    SubstrateName(3) = "gravel/cobble";
    SubstrateName(4) = "talus";
    SubstrateName(5) = "bedrock";
    Array<float> count(Bnd(FirstReach, LastReach));
    Integer levels = 0;
    Array<basic::Long> q;
    Array<float> frac;
    inputs::RowProblems problems(where(workbook, sheet));
    SiteReach site;
    int level = 0;
    const bool read = inputs::readSheetRows(
        workbook, sheet, problems,
        [&](const wb::Recordset& rs, int row) {
            if (levels == 0) {
                // Only the first row's count of levels counts.
                const double n = rs.field("MaxQLevels").num();
                // Thrown instead of noted as a row problem, because the count sizes both tables
                // and is the divisor that places every later row.
                if (const std::string why = LevelCount.why("MaxQLevels", n); !why.empty())
                    throw wb::Error(wb::ErrBadWorkbook, "row " + std::to_string(row) + ": " + why +
                                                            " (a transect needs one level at "
                                                            "least)");
                levels = basic::CInt(n);
                frac = state::Fresh(SubstrateFrac, MaxQLevels, levels);
                q = state::Fresh(SubstrateQ, MaxQLevels, levels);
            }
            // One transect after another, each of `levels` rows in level order.
            level = level % levels + 1;
            const double discharge = rs.field("Discharge").num();
            // The level has already moved on, so a row skipped here or below still takes up its
            // place. With 3 levels, rows 1 to 7 fall on levels 1, 2, 3, 1, 2, 3, 1.
            if (!problems.check(row, "Discharge", discharge, LevelDischarge))
                return true;
            // Stored before the reach is looked up, so a row outside the simulated reaches still
            // sets its level's discharge. All transects share one list of discharges, and the
            // latest row of a level wins.
            q(level) = basic::CLng(discharge);
            const int r = site.of(mileOf(rs));
            if (r == 0) {
                problems.add(NoReach, row);
                return true;
            }
            if (r < FirstReach || r > LastReach) {
                problems.add(Unsimulated, row);
                return true;
            }
            float pct[6] = {};
            // All five shares are read and checked before any is added, so a bad cell can't leave
            // a row partly counted.
            for (int c = 1; c <= 5; ++c) {
                const double v = rs.field(classColumn[c]).num();
                if (!problems.check(row, classColumn[c], v, Percent))
                    return true;
                pct[c] = static_cast<float>(v);
            }
            for (int c = 1; c <= 5; ++c)
                frac(r, level, c) += pct[c] / 100.0f;
            count(r) += 1;
            return true;
        },
        // The level is the record's place in its transect, an empty record's too.
        inputs::EmptyRecords::Read);
    if (!read)
        return;
    problems.report();
    if (levels == 0) {
        inputs::showInputMessage(where(workbook, sheet) +
                                 " holds no substrate transect; the substrate of every reach is "
                                 "unchanged.");
        return;
    }
    for (int r = FirstReach; r <= LastReach; ++r) {
        // The rows of a reach over the levels of a transect: its number of transects.
        count(r) /= static_cast<float>(levels);
        // Without a transect the average below would divide by zero. The reach is reported and the
        // others are still worked out.
        if (count(r) == 0) {
            inputs::showInputMessage("There is no substrate transect in reach " + basic::Str(r) +
                                     ". Add one (or system average) in Substrate sheet in "
                                     "physical.xls for this reach.");
            continue;
        }
        // Turns sums into means over the reach's transects: sand shares of 0.2 and 0.4 at one
        // level, from two transects, become 0.3.
        for (int l = 1; l <= levels; ++l)
            for (int c = 1; c <= 5; ++c)
                frac(r, l, c) /= count(r);
    }
    // The level count and both tables must be in place before ComputeSliceSubstrate, which reads
    // the shared ones.
    MaxQLevels = levels;
    SubstrateQ = std::move(q);
    SubstrateFrac = std::move(frac);
    ComputeSliceSubstrate();
}

void ComputeSliceSubstrate() {
    using Physical::SliceThick;
    if (MaxQLevels < 1)
        return; // no substrate has been loaded
    for (int r = FirstReach; r <= LastReach; ++r)
        for (int s = 1; s <= Physical::NSlices; ++s) {
            // Mid-height of the slice above the zero-flow surface: with slices 2 ft thick, slice 1
            // is taken at 1 ft and slice 3 at 5 ft.
            const float h = static_cast<float>(s) * SliceThick - SliceThick / 2;
            // Reads the stage table in reverse, from stage to discharge, so it must be loaded for
            // every simulated reach by now.
            const float q = Physical::Interpolate(Physical::StageTab, Physical::QTab, r, h);
            // A discharge equal to a level's takes the next level.
            int level = MaxQLevels;
            // Takes the first level whose discharge lies above q, which relies on levels in rising
            // order. With levels of 5000, 8000 and 12000 cfs, 2500 takes level 1 and 8000 takes
            // level 3; 20000 is above them all and keeps the last level.
            for (int j = 1; j <= MaxQLevels; ++j)
                if (static_cast<double>(q) < static_cast<double>(SubstrateQ(j))) {
                    level = j;
                    break;
                }
            // The chosen level's shares are copied as they are, with no blending between
            // neighbouring levels.
            for (int c = 1; c <= 5; ++c)
                SliceSubstrate(r, s, c) = SubstrateFrac(r, level, c);
        }
}

} // namespace morph
