/*
 * Turns a table of river cross-sections into a chain of segments that meet end to end. Rows are
 * grouped by mile in an ordered map, so the table may list them in any order, and each mile then
 * gives one segment reaching halfway to its neighbours. Cells are checked while they are grouped,
 * repeated discharges and falling areas once a group is sorted, and the first fault found ends the
 * work with an InputError.
 */
#include "caddqd.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"
#include "platform/workbook/workbook.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace usflow {

namespace {

struct Row {
    double discharge, velocity, width;
    std::size_t row; // 1-based row of the table, the column names being row 1
};

// Default stream formatting keeps six significant digits, so a message says 5000 where
// std::to_string would give 5000.000000.
std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

std::vector<Segment> riverFromCrossSections(const std::string& csvFile) {
    std::string csv;
    try {
        csv = basic::ReadWholeFile(csvFile);
    } catch (const basic::Error& e) {
        throw InputError(
            csvFile + ": " +
            (e.number() == basic::ErrFileNotFound ? "cannot be opened" : basic::messageOf(e)));
    }
    wb::Sheet sheet = wb::sheetFromCsv("StarsOut", csv);
    // Row 0 means the fault concerns the whole table. It throws on each call, so the code after a
    // failed check relies on the check having held.
    auto fail = [&](std::size_t row, const std::string& what) -> void {
        throw InputError(csvFile + (row ? ": row " + std::to_string(row) : std::string()) + ": " +
                         what);
    };
    if (sheet.rowCount() == 0)
        fail(0, "is empty");

    const char* names[] = {"MILE", "DISCHARGE", "VELOCITY", "WIDTH"};
    std::size_t column[4] = {};
    for (int c = 0; c < 4; ++c) {
        bool found = false;
        for (std::size_t j = 0; j < sheet.colCount() && !found; ++j) {
            std::string name = sheet.at(0, j).text();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            if (name == names[c]) {
                column[c] = j;
                found = true;
            }
        }
        if (!found)
            fail(0, std::string("has no column ") + names[c]);
    }

    std::map<double, std::vector<Row>> sections;
    for (std::size_t r = 1; r < sheet.rowCount(); ++r) {
        double v[4];
        for (int c = 0; c < 4; ++c) {
            const wb::Value& cell = sheet.at(r, column[c]);
            if (!cell.isNumber())
                fail(r + 1,
                     std::string("the ") + names[c] + " \"" + cell.text() + "\" is not a number");
            v[c] = cell.num();
        }
        // Velocity is a divisor below, and a discharge of 0 would clash with the zero row that
        // starts each rating.
        if (v[1] <= 0 || v[2] <= 0 || v[3] <= 0)
            fail(r + 1, "discharge, velocity and width must be above 0");
        sections[v[0]].push_back({v[1], v[2], v[3], r + 1});
    }
    if (sections.size() < 2)
        fail(0, "needs cross-sections at two miles at least");

    std::vector<Segment> river;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        double mile = it->first;
        std::vector<Row>& rows = it->second;
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.discharge < b.discharge; });
        Segment s;
        // The first segment reaches up to the dam, or further if its section lies above it. Later
        // ones start exactly where the last ended, which leaves no gap.
        s.upMile = river.empty() ? std::min(mile, kDamMile) : river.back().downMile;
        auto next = std::next(it);
        s.downMile = next == sections.end() ? mile : (mile + next->first) / 2.0;
        s.slope = kRiverGradient;
        s.rows.push_back({0, 0, 0});
        for (const Row& r : rows) {
            RatingRow rr{r.discharge, r.discharge / r.velocity, r.width};
            const RatingRow& below = s.rows.back();
            // After sorting, equal discharges are neighbours, so comparing with the row below
            // finds each repeat.
            if (rr.discharge == below.discharge)
                fail(r.row,
                     "a second row for " + text(rr.discharge) + " cfs at mile " + text(mile));
            // For example, 5000 cfs at 2.5 ft/s gives 2000 sq ft, so 8000 at 5 ft/s, 1600 sq ft,
            // is refused.
            if (rr.area <= below.area)
                fail(r.row, "at mile " + text(mile) + " the wetted area DISCHARGE / VELOCITY (" +
                                text(rr.area) + " sq ft) is not above the area at " +
                                text(below.discharge) + " cfs (" + text(below.area) + ")");
            s.rows.push_back(rr);
        }
        river.push_back(std::move(s));
    }
    return river;
}

} // namespace usflow
