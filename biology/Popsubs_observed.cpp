// The observed animal data of population.xls: the standardised catch per species, reach and
// year, whose long-term mean is the base density the populations start from, and the trout
// angling survey that replaces the trout's series.
#include "biology/Popsubs.h"
#include "platform/inputs/input_report.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace Popsubs {

using basic::Array;
using basic::Bnd;

namespace {

const char* const NegativeOrHuge = "with a catch that is negative or beyond single precision";

std::string where(const std::string& workbook, const std::string& sheet) {
    return workbook + ", sheet " + sheet;
}

// A whole number cell, or nothing when it holds a fraction.
bool wholeNumber(const wb::Value& v, int& out) {
    const double d = v.num(); // empty or text: the row is skipped by the sheet reader
    if (d != std::floor(d) || d < -32768 || d > 32767)
        return false;
    out = static_cast<int>(d);
    return true;
}

} // namespace

void LoadObservedCatch(const std::string& workbook, const std::string& sheet, Integer firstYear,
                       Integer lastYear) {
    // Dimensioned first, so that the results store and the set-up find the tables even when
    // the workbook cannot be read.
    state::SizeAfresh(StdCatch, HasYear47Row);
    Array<Integer> count{Bnd(1, MaxModelIndex), Bnd(Main::FirstReach, Main::LastReach)};

    std::vector<std::pair<std::string, int>> lookup; // code, model index
    inputs::RowProblems lookupProblems(where(workbook, "Lookup$"));
    if (!inputs::readSheetRows(
            workbook, "Lookup$", lookupProblems, [&](const wb::Recordset& rs, int) {
                const std::string code = rs.field("SPCODE").text();
                // An index no model species has (beyond an int, too) is told with the rows
                // of its species.
                const double index = rs.field("ModelIndex").num();
                lookup.emplace_back(
                    code, index >= 1 && index <= MaxModelIndex ? static_cast<int>(index) : 0);
                return true;
            }))
        return;
    lookupProblems.report();

    inputs::RowProblems problems(where(workbook, sheet));
    const bool read = inputs::readSheetRows(
        workbook, sheet, problems,
        [&](const wb::Recordset& rs, int row) {
            const std::string code = rs.field("SPECIES").text();
            const auto it = std::find_if(lookup.begin(), lookup.end(),
                                         [&](const auto& e) { return e.first == code; });
            if (it == lookup.end())
                return true; // a species the model does not follow
            const int m = it->second;
            int r = 0, y = 0;
            const bool whole = wholeNumber(rs.field("REACH"), r) && wholeNumber(rs.field("YR"), y);
            const double catchValue = rs.field("STDCATCH").num();
            const float v = static_cast<float>(catchValue);
            if (const std::string bad = inputs::badAmount("STDCATCH", catchValue); !bad.empty()) {
                problems.add(NegativeOrHuge, row, bad);
            } else if (m < 1 || m > MaxModelIndex) {
                problems.add("whose species has a model index outside 1 to 20 in Lookup$", row);
            } else if (!whole || r < Main::FirstReach || r > Main::LastReach) {
                problems.add("of a reach outside the simulated reaches " +
                                 std::to_string(Main::FirstReach) + " to " +
                                 std::to_string(Main::LastReach),
                             row);
            } else if (y < FirstYearSlot || y > LastYearSlot) {
                problems.add("of a year outside 47 to 98", row);
            } else if (const bool summed = y >= firstYear && y <= lastYear;
                       summed && !std::isfinite(StdCatch(m, r, FirstYearSlot) + v)) {
                // The catches of the years asked for are summed for their mean: a row that
                // would carry that sum beyond single precision is left out, like a catch that
                // is.
                problems.add("whose catch summed with the other years of its species and reach "
                             "goes beyond single precision",
                             row,
                             code + " in reach " + std::to_string(r) + ", YR " + std::to_string(y));
            } else {
                StdCatch(m, r, y) = v;
                if (summed) {
                    StdCatch(m, r, FirstYearSlot) += v;
                    count(m, r) = basic::I16(count(m, r) + 1);
                }
                if (y == FirstYearSlot)
                    HasYear47Row(m) = basic::True;
            }
            return true;
        },
        // An empty record names no species the model follows: passed over as such.
        inputs::EmptyRecords::Read);
    if (!read)
        return;
    // Every species with in-range rows gets its mean, whatever row of the lookup named it.
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int k = 1; k <= MaxModelIndex; ++k)
            if (count(k, r) > 0)
                StdCatch(k, r, FirstYearSlot) /= count(k, r);
    problems.report();
}

void LoadTroutAngling(const std::string& workbook, const std::string& sheet, Integer firstYear,
                      Integer lastYear) {
    struct Survey {
        int year;
        float cpue, hours, catchCount;
    };
    std::vector<Survey> rows;
    const auto inRange = [&](int y) { return y >= firstYear && y <= lastYear; };
    // Each series' slot 47 as fill below makes it, row by row: a row that would carry it beyond
    // single precision is left out, like a value that is.
    float slot47[3] = {0, 0, 0};
    inputs::RowProblems problems(where(workbook, sheet));
    const bool read =
        inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
            int y = 0;
            const bool whole = wholeNumber(rs.field("YR"), y);
            const double cpue = rs.field("CPUE").num(), hours = rs.field("ANGHR_1000").num();
            const double caught = rs.field("Catch").num();
            const Survey s{y, static_cast<float>(cpue), static_cast<float>(hours * 1000 / 6),
                           static_cast<float>(caught)};
            std::string bad = inputs::badAmount("CPUE", cpue);
            if (bad.empty() && !inputs::badAmount("", hours * 1000 / 6).empty())
                bad = "ANGHR_1000 " + basic::GenD(hours);
            if (bad.empty())
                bad = inputs::badAmount("Catch", caught);
            if (!bad.empty())
                problems.add(NegativeOrHuge, row, bad);
            else if (!whole || y < FirstYearSlot || y > LastYearSlot)
                problems.add("of a year outside 47 to 98", row);
            else {
                const float values[3] = {s.cpue, s.hours, s.catchCount};
                float next[3];
                for (int i = 0; i < 3; ++i) {
                    next[i] = y == FirstYearSlot ? values[i] : slot47[i];
                    if (inRange(y))
                        next[i] += values[i];
                    if (!std::isfinite(next[i])) {
                        problems.add("whose survey summed with the other years goes beyond single "
                                     "precision",
                                     row, "YR " + std::to_string(y));
                        return true;
                    }
                }
                std::copy(next, next + 3, slot47);
                rows.push_back(s);
            }
            return true;
        });
    if (!read)
        return;
    problems.report();

    const int r1 = Main::FirstReach;
    int troutIndex = 0;
    const long n =
        std::count_if(rows.begin(), rows.end(), [&](const Survey& s) { return inRange(s.year); });
    if (n == 0) {
        inputs::showInputMessage(where(workbook, sheet) + " has no survey row in the years " +
                                 std::to_string(firstYear) + " to " + std::to_string(lastYear) +
                                 ": the angler hours, the trout catch and the trout's catch "
                                 "index are left as they were.");
        return;
    }
    // Each series takes its yearly values in the first simulated reach, and slot 47 the mean
    // of the rows in the year range (a year-47 row stands for the mean when it is met).
    const auto fill = [&](Array<float>& table, int reachDim, float Survey::*value) {
        const auto at = [&](int y) -> float& {
            return reachDim == 1 ? table(r1, y) : table(troutIndex, r1, y);
        };
        at(FirstYearSlot) = 0;
        for (const Survey& s : rows) {
            at(s.year) = s.*value;
            if (inRange(s.year))
                at(FirstYearSlot) += s.*value;
        }
        at(FirstYearSlot) /= static_cast<float>(n);
    };
    fill(AnglerHours, 1, &Survey::hours);
    fill(TroutCatch, 1, &Survey::catchCount);

    int trout = 0;
    for (int s = 1; s <= NSpecies && trout == 0; ++s) {
        std::string head = SpeciesName(s).substr(0, 7);
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (head == "rainbow")
            trout = s;
    }
    if (trout == 0 || !StdCatch.IsDimensioned() || StdCatch.UBound(1) < trout) {
        inputs::showInputMessage(where(workbook, sheet) +
                                 ": no species of the population parameters is named "
                                 "\"Rainbow...\", so the survey's catch per effort replaces no "
                                 "species' catch index.");
        return;
    }
    const float old = StdCatch(trout, r1, FirstYearSlot);
    if (old == 0) {
        inputs::showInputMessage(where(workbook, sheet) + ": " + SpeciesName(trout) +
                                 " has no observed catch in reach " + std::to_string(r1) +
                                 " to scale the other reaches by, so its catch index is left "
                                 "as it was.");
        return;
    }
    Array<float> index = StdCatch;
    for (int y = FirstYearSlot; y <= LastYearSlot; ++y)
        index(trout, r1, y) = 0;
    troutIndex = trout;
    fill(index, 3, &Survey::cpue);
    // The other reaches' index follows the survey's level in the first reach; an index that
    // the scaling carries beyond single precision leaves the trout's index as it was.
    const float scale = index(trout, r1, FirstYearSlot) / old;
    for (int r = r1 + 1; r <= Main::LastReach; ++r)
        for (int y = FirstYearSlot; y <= LastYearSlot; ++y) {
            index(trout, r, y) *= scale;
            if (!std::isfinite(index(trout, r, y))) {
                inputs::showInputMessage(
                    where(workbook, sheet) + ": the survey's catch per effort, " +
                    basic::GenD(index(trout, r1, FirstYearSlot)) + " in reach " +
                    std::to_string(r1) + " against an observed " + basic::GenD(old) + ", scales " +
                    SpeciesName(trout) + "'s catch index of reach " + std::to_string(r) +
                    ", year " + std::to_string(y) +
                    " beyond single precision, so its catch index is left as it was.");
                return;
            }
        }
    StdCatch = std::move(index);
}

} // namespace Popsubs
