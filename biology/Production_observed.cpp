// The observed oxygen, Secchi depth, algae, benthos and drift of the sampling stations, by
// reach and record month, which the graphs show beside the model's values.
#include "biology/Production.h"

#include "physical/morph_loaders.h"
#include "physical/Physical_hydroinputs.h"
#include "platform/inputs/input_report.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace Production {

using basic::Array;
using basic::Bnd;

namespace {

// Observed miles are external miles: the model's miles start 15.62 miles upstream, at the dam.
constexpr float ExternalMileOffset = 15.62f;

struct Column {
    int slot;
    std::vector<const char*> names; // summed into the slot
};
const Column BenthosColumns[] = {{1, {"DO"}}, {2, {"SECCHI"}}, {3, {"ALGAE"}}, {4, {"TOTMASM"}}};
const Column DriftColumns[] = {{5, {"DETRITUS"}}, {6, {"DETRITUS", "INVERTS", "ALGAE"}}};
// A row's sums are kept in place, not in storage taken for every row.
constexpr std::size_t MostColumns = std::max(std::size(BenthosColumns), std::size(DriftColumns));

const char* const NegativeOrHuge =
    "with an observation that is negative or beyond single precision";

bool isBenthosSheet(const std::string& sheet) {
    std::string s = basic::LCase(sheet);
    if (!s.empty() && s.back() == '$')
        s.pop_back();
    return s == "benthos";
}

} // namespace

void LoadObservedProduction(const std::string& workbook, const std::string& sheet,
                            Integer firstYear, Integer lastYear) {
    const bool benthos = isBenthosSheet(sheet);
    const std::span<const Column> columns =
        benthos ? std::span<const Column>(BenthosColumns) : std::span<const Column>(DriftColumns);
    const int first = Main::FirstReach, last = Main::LastReach;
    // The sheet's slots are read afresh, so loading a sheet again does not add to its sums.
    Array<float> obs = ObsProduction;
    for (const Column& c : columns)
        for (int r = first; r <= last; ++r)
            for (int k = 0; k <= 600; ++k)
                obs(c.slot, r, k) = 0;
    Array<Integer> count(Bnd(first, last), Bnd(0, 600));
    inputs::RowProblems problems(workbook + ", sheet " + sheet);
    float previousMile = -99;
    int reach = 0;
    try {
        const bool read =
            inputs::readSheetRows(workbook, sheet, problems, [&](const wb::Recordset& rs, int row) {
                // Every cell is read before anything is added, so a row with an empty cell
                // adds nothing.
                const float mile =
                    static_cast<float>(rs.field("USGS_Mile").num()) + ExternalMileOffset;
                const double year = rs.field("YR").num();
                const double month = rs.field("MNTH").num();
                std::array<double, MostColumns> sums{};
                std::string bad; // the first observation the series cannot hold
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    double v = 0;
                    for (const char* name : columns[c].names) {
                        const double x = rs.field(name).num();
                        if (bad.empty())
                            bad = inputs::badAmount(name, x);
                        v += x;
                    }
                    if (bad.empty() && !std::isfinite(static_cast<float>(v)))
                        bad = "the sum of DETRITUS, INVERTS and ALGAE " + basic::GenD(v);
                    sums[c] = v;
                }
                if (!bad.empty()) {
                    problems.add(NegativeOrHuge, row, bad);
                    return true;
                }
                if (mile != previousMile) {
                    reach = morph::ReachOfMile(mile);
                    previousMile = mile;
                }
                if (reach < first || reach > last) {
                    problems.add(reach == 0 ? "at a mile that lies in no reach"
                                            : "at a mile outside the simulated reaches",
                                 row);
                    return true;
                }
                const int k = Physical::recordMonth(year, month);
                if (k == 0) {
                    problems.add("whose year and month give no record month 1..600 (years "
                                 "48..97, months 1..12)",
                                 row);
                    return true;
                }
                // The samples of a reach and month are summed for their mean: a row that would
                // carry that sum beyond single precision is left out, like a value that is.
                std::array<float, MostColumns> next{};
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    next[c] = obs(columns[c].slot, reach, k) + static_cast<float>(sums[c]);
                    if (!std::isfinite(next[c])) {
                        problems.add("whose observations summed with the others of their reach "
                                     "and month go beyond single precision",
                                     row,
                                     "reach " + std::to_string(reach) + ", YR " +
                                         basic::GenD(year) + " MNTH " + basic::GenD(month));
                        return true;
                    }
                }
                for (std::size_t c = 0; c < columns.size(); ++c)
                    obs(columns[c].slot, reach, k) = next[c];
                ++count(reach, k);
                return true;
            });
        if (!read)
            return;
    } catch (const std::exception& e) {
        if (!inputs::isMissingFile(e))
            throw;
        inputs::showInputMessage("The observed production workbook " + workbook +
                                 " is missing (looked for in " + basic::CurDir() +
                                 "); the observed series of sheet " + sheet + " stay 0.");
        return;
    }
    // Each month's samples give their mean; index 0 the mean of the months with data within
    // the years asked for.
    for (const Column& c : columns)
        for (int r = first; r <= last; ++r) {
            double sum = 0;
            int months = 0;
            for (int k = 1; k <= 600; ++k) {
                if (count(r, k) < 1) {
                    obs(c.slot, r, k) = 0;
                    continue;
                }
                obs(c.slot, r, k) /= count(r, k);
                const int year = 48 + (k - 1) / 12;
                if (year >= firstYear && year <= lastYear) {
                    sum += obs(c.slot, r, k);
                    ++months;
                }
            }
            obs(c.slot, r, 0) = months > 0 ? static_cast<float>(sum / months) : 0.0f;
        }
    ObsProduction = std::move(obs);
    problems.report();
}

} // namespace Production
