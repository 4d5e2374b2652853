#include "physical/Processor_hydraulics.h"

#include "platform/inputs/input_report.h"
#include "physical/Physical.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Processor.h"
#include "physical/stage_tables.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <cmath>
#include <stdexcept>

namespace Processor {

using basic::Array;
using basic::Integer;

namespace {

// Reaches of the hydraulic model's rows: a mile at a reach's downstream end belongs to the
// reach below.
int starsReachOfMile(float mile) {
    for (int j = 1; j <= Main::NReaches; ++j)
        if (Main::ReachMiles(j).StartRM <= mile && mile < Main::ReachMiles(j).EndRM)
            return j;
    return 0;
}

// A reach without rows at a class would get a stage-table row of zeros, which puts a
// zero-length step in the table and divides by zero in every later look-up: no table is
// built then, and the message names every reach and class at fault.
void requireEveryClass(const std::string& workbook, const std::string& sheet) {
    std::string missing;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        std::string classes;
        for (int c = 1; c <= 12; ++c)
            if (StarsCount(r, c) == 0)
                classes += (classes.empty() ? " " : ", ") + std::to_string(DischargeClass[c - 1]);
        if (!classes.empty())
            missing += "\nreach " + std::to_string(r) + " (" + Main::ReachName(r) +
                       ") has no rows at" + classes + " cfs";
    }
    if (!missing.empty())
        throw inputs::Refused("Sheet " + sheet + " of " + workbook +
                              " lacks discharge classes:" + missing);
}

// The month step looks stages up by discharge and widths by stage: a reach whose mean stage
// does not rise from class to class would put a step of no rise in the width look-up, which
// divides by zero. No table is built then.
void requireRisingStages(const std::string& workbook, const std::string& sheet) {
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int c = 2; c <= 12; ++c)
            if (const std::string why = inputs::notAscending(
                    "the mean stage at " + std::to_string(DischargeClass[c - 1]) + " cfs",
                    StarsStage(r, c - 1), StarsStage(r, c), true);
                !why.empty())
                throw inputs::Refused("Sheet " + sheet + " of " + workbook + ", reach " +
                                      std::to_string(r) + " (" + Main::ReachName(r) + "): " + why +
                                      " (at " + std::to_string(DischargeClass[c - 2]) +
                                      " cfs); the stages must rise with the discharge");
}

// Adds one sheet row to the sums of its reach and discharge class.
void addStarsRow(const wb::Recordset& rs, int row, int& cls, inputs::RowProblems& problems) {
    const double cells[5] = {rs.field("DISCHARGE").num(), rs.field("STAGE").num(),
                             rs.field("VELOCITY").num(), rs.field("WIDTH").num(),
                             rs.field("MILE").num()};
    static const char* const columns[5] = {"DISCHARGE", "STAGE", "VELOCITY", "WIDTH", "MILE"};
    static const inputs::Domain domains[5] = {stagetables::Discharge, stagetables::Stage,
                                              stagetables::Velocity, stagetables::Width,
                                              stagetables::Mile};
    for (int i = 0; i < 5; ++i)
        if (!problems.check(row, columns[i], cells[i], domains[i]))
            return;
    const float q = static_cast<float>(cells[0]);
    const float stage = static_cast<float>(cells[1]);
    const float velocity = static_cast<float>(cells[2]);
    const float width = static_cast<float>(cells[3]);
    const float sheetMile = static_cast<float>(cells[4]);
    // The hydraulic model counts miles from another origin than the reach file.
    const float mile = static_cast<float>(std::fabs(static_cast<double>(sheetMile) + 15.62));
    // A discharge that is none of the classes is averaged into the class of the row
    // before it.
    for (int c = 1; c <= 12; ++c)
        if (static_cast<float>(DischargeClass[c - 1]) == q) {
            cls = c;
            break;
        }
    if (cls == 0) {
        // Averaged into the origin row it would lift the zero stage of every slice.
        problems.add("before the first row at a class discharge", row);
        return;
    }
    const int r = starsReachOfMile(mile);
    if (r == 0)
        return; // hydraulic model sections outside the modelled river
    StarsCount(r, cls) = basic::I16(StarsCount(r, cls) + 1);
    StarsStage(r, cls) += stage;
    StarsWidth(r, cls) += width;
    StarsVelocity(r, cls) += velocity;
}

} // namespace

void ReadStarsOutput(const std::string& workbook, const std::string& sheet) {
    state::SizeAfresh(StarsStage, StarsWidth, StarsVelocity, StarsCount);

    wb::Workbook book = wb::Workbook::open(workbook);
    auto rs = book.openSheet(sheet);
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    int cls = 0;
    int row = 1;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        ++row;
        try {
            addStarsRow(*rs, row, cls, problems);
        } catch (const basic::Error& e) {
            throw inputs::Refused(workbook + ", sheet " + sheet + ", row " + std::to_string(row) +
                                  ": " + e.what());
        }
    }
    rs->Close();
    book.Close();
    if (row == 1)
        throw inputs::Refused("Sheet " + sheet + " of " + workbook +
                              " holds only its heading row: the stage tables are built from "
                              "its rows");
    bool placed = false;
    for (int r = 1; r <= Main::NReaches && !placed; ++r)
        for (int c = 1; c <= 12 && !placed; ++c)
            placed = StarsCount(r, c) > 0;
    if (!placed && !problems.empty())
        throw inputs::Refused(problems.text() + "\nNo row is left to build the tables from.");
    for (int r = 1; r <= Main::NReaches; ++r)
        for (int c = 1; c <= 12; ++c)
            if (StarsCount(r, c) > 0) {
                const float n = StarsCount(r, c);
                StarsStage(r, c) /= n;
                StarsWidth(r, c) /= n;
                StarsVelocity(r, c) /= n;
            }
    problems.report();
}

void WriteHabFile(const std::string& reachBreaksFile) {
    if (reachBreaksFile.empty())
        return;
    using Physical::NSlices;
    using Physical::SliceThick;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        float previous = 0;
        const float length = Main::ReachMiles(r).EndRM - Main::ReachMiles(r).StartRM;
        for (int s = 1; s <= NSlices; ++s) {
            const float w = Physical::Interpolate(StarsStage, StarsWidth, r,
                                                  static_cast<float>(s) * SliceThick);
            // A narrower slice above a wider one adds no area; the next slice is measured
            // from the narrower width.
            float area = (w - previous) * length * 5280.0f;
            if (area < 0)
                area = 0;
            Physical::SliceArea(r, s) = area;
            previous = w;
        }
    }
    inputs::writeFileReplacing(Physical::hydraulicTableFile(reachBreaksFile, "hab"),
                               [&](basic::TextOut& out) {
                                   out.write({"Number of slices = ", NSlices});
                                   out.write({"Thickness of slice = ", SliceThick});
                                   for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                                       out.write({r}, true);
                                       for (int s = 1; s <= NSlices; ++s)
                                           out.write({Physical::SliceArea(r, s)}, s < NSlices);
                                   }
                               });
}

void WriteQsvwFile(const std::string& reachBreaksFile) {
    inputs::writeFileReplacing(Physical::hydraulicTableFile(reachBreaksFile, "qsvw"),
                               [&](basic::TextOut& out) {
                                   out.write({"Q", "STAGE", "VELOCITY", "WIDTH", "REACH"});
                                   for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                                       out.write({0, 0, 0, 0, r});
                                       for (int c = 1; c <= 12; ++c)
                                           out.write({DischargeClass[c - 1], StarsStage(r, c),
                                                      StarsVelocity(r, c), StarsWidth(r, c), r});
                                   }
                               });
    StarsStage.Erase();
    StarsWidth.Erase();
    StarsVelocity.Erase();
    StarsCount.Erase();
    Physical::NQClass = 13;
}

basic::Boolean EnsureHydraulicTables(const std::string& reachBreaksFile, std::string* failure,
                                     bool rebuild) {
    if (reachBreaksFile.empty())
        return basic::False;
    // A stage table without its slice file is the trace of an interrupted build: both are
    // built again.
    if (!rebuild && basic::FileExists(Physical::hydraulicTableFile(reachBreaksFile, "qsvw")) &&
        basic::FileExists(Physical::hydraulicTableFile(reachBreaksFile, "hab")))
        return basic::True;
    try {
        Physical::NQClass = 12;
        ReadStarsOutput("physical.xls", "StarsOut$");
        requireEveryClass("physical.xls", "StarsOut$");
        requireRisingStages("physical.xls", "StarsOut$");
        WriteHabFile(reachBreaksFile);
        WriteQsvwFile(reachBreaksFile);
    } catch (const std::exception& e) {
        // Names the tables it could not build, where it builds them from, and why.
        const std::string text = "Failed to make file " +
                                 Physical::hydraulicTableFile(reachBreaksFile, "qsvw") + " (and " +
                                 Physical::hydraulicTableFile(reachBreaksFile, "hab") +
                                 ") from the sheet StarsOut$ of physical.xls in " +
                                 basic::CurDir() + ":\n" + inputs::errorDescription(e);
        if (failure)
            *failure = text;
        else
            inputs::showInputMessage(text);
        return basic::False;
    }
    return basic::True;
}

} // namespace Processor
