#include "physical/Physical_hydraulics.h"

#include "platform/inputs/input_report.h"
#include "physical/Physical.h"
#include "physical/Processor.h"
#include "physical/stage_tables.h"
#include "platform/ui/Util_forms.h"
#include "state/Main_state.h"

#include <cstring>

namespace Physical {

using basic::Array;
using basic::Bnd;
using basic::Integer;

float Interpolate(const Array<float>& xTable, const Array<float>& yTable, int reach, float x) {
    const int last = xTable.UBound(2);
    int k = 1;
    while (k <= last && !(x < xTable(reach, k)))
        ++k;
    int lo, hi;
    if (k > last) {
        lo = last - 1;
        hi = last;
    } else if (k == 1 && xTable.LBound(2) > 0) {
        return yTable(reach, 1);
    } else {
        lo = k - 1;
        hi = k;
    }
    // The slope is rounded to single precision before it is applied, as the tables were
    // always interpolated.
    const float slope =
        basic::DivS(yTable(reach, hi) - yTable(reach, lo), xTable(reach, hi) - xTable(reach, lo));
    return yTable(reach, lo) + slope * (x - xTable(reach, lo));
}

namespace {
std::vector<int> boundsOf(const Array<float>& a) {
    std::vector<int> b;
    for (int d = 1; d <= a.Rank(); ++d) {
        b.push_back(a.LBound(d));
        b.push_back(a.UBound(d));
    }
    return b;
}
} // namespace

bool TableLookup::Seen::same(const Array<float>& a) const {
    return a.size() == values.size() && boundsOf(a) == bounds &&
           (values.empty() ||
            std::memcmp(a.data(), values.data(), values.size() * sizeof(float)) == 0);
}

void TableLookup::Seen::take(const Array<float>& a) {
    bounds = boundsOf(a);
    values.assign(a.data(), a.data() + a.size());
}

void TableLookup::Set(const Array<float>& xTable, const Array<float>& yTable) {
    if (plain_ && x_ == &xTable && y_ == &yTable && first_ == Main::FirstReach &&
        last_ == Main::LastReach && seenX_.same(xTable) && seenY_.same(yTable))
        return;
    x_ = &xTable;
    y_ = &yTable;
    first_ = Main::FirstReach;
    last_ = Main::LastReach;
    // Rows from 1, the same in both tables, at least two, and every simulated reach in both.
    plain_ = xTable.Rank() == 2 && yTable.Rank() == 2 && xTable.LBound(2) == 1 &&
             yTable.LBound(2) == 1 && xTable.UBound(2) == yTable.UBound(2) &&
             xTable.UBound(2) >= 2 && first_ <= last_ && xTable.LBound(1) <= first_ &&
             yTable.LBound(1) <= first_ && xTable.UBound(1) >= last_ && yTable.UBound(1) >= last_;
    if (!plain_)
        return;
    rows_ = xTable.UBound(2);
    const std::size_t n = static_cast<std::size_t>(last_ - first_ + 1) * rows_;
    xs_.resize(n);
    ys_.resize(n);
    slopes_.assign(n, 0.0f);
    divides_.assign(n, 0);
    for (int r = first_; r <= last_; ++r) {
        const std::size_t at = static_cast<std::size_t>(r - first_) * rows_;
        const basic::Line<const float> x = xTable.line(r), y = yTable.line(r);
        for (int k = 0; k < rows_; ++k) {
            xs_[at + k] = x[k + 1];
            ys_[at + k] = y[k + 1];
        }
        for (int k = 1; k < rows_; ++k) {
            const float dy = ys_[at + k] - ys_[at + k - 1], dx = xs_[at + k] - xs_[at + k - 1];
            try {
                slopes_[at + k] = basic::DivS(dy, dx);
            } catch (const basic::Error&) {
                divides_[at + k] = 1;
            }
        }
    }
    seenX_.take(xTable);
    seenY_.take(yTable);
}

float TableLookup::operator()(int reach, float x) const {
    if (!plain_ || reach < first_ || reach > last_)
        return Interpolate(*x_, *y_, reach, x);
    const std::size_t at = static_cast<std::size_t>(reach - first_) * rows_;
    const float* xt = &xs_[at];
    int k = 0;
    while (k < rows_ && !(x < xt[k]))
        ++k;
    if (k == 0)
        return ys_[at];                        // below the first row
    const int hi = k == rows_ ? rows_ - 1 : k; // above the table: along its last two rows
    if (divides_[at + hi])
        basic::DivS(ys_[at + hi] - ys_[at + hi - 1], xt[hi] - xt[hi - 1]); // raises
    return ys_[at + hi - 1] + slopes_[at + hi] * (x - xt[hi - 1]);
}

std::string hydraulicTableFile(const std::string& reachBreaksFile, const std::string& ext) {
    return Util::CutExtension(reachBreaksFile) + ext;
}

} // namespace Physical

namespace Physical {

namespace {

// A reach number of a table file, which must be a reach of the reach-breaks file.
Integer readReach(basic::TextIn& in) {
    const int line = in.lineNumber();
    const Integer r = in.inputInteger();
    if (r < 1 || r > Main::NReaches)
        throw inputs::Refused("line " + std::to_string(line) + " names reach " + std::to_string(r) +
                              ", which the reach-breaks file does not hold");
    return r;
}

// The stage table read whole before it replaces the shared one.
struct StageTables {
    Array<float> q, stage, width;
};

[[noreturn]] void badRow(int line, const std::string& what) {
    throw inputs::Refused("line " + std::to_string(line) + ": " + what);
}

// Every simulated reach has its `what` in a table file, or the file is damaged.
void requireEveryReach(const Array<Integer>& seen, const char* what) {
    std::string missing;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        if (!seen(r)) {
            if (!missing.empty())
                missing += ',';
            missing += basic::Str(r);
        }
    if (!missing.empty())
        throw inputs::Refused(std::string("it holds no ") + what + " for reach" + missing);
}

// A value of a table file outside its field's domain: the file is damaged.
void requireIn(const inputs::Domain& domain, int line, const std::string& what, double v) {
    if (const std::string why = domain.why(what, v); !why.empty())
        badRow(line, why);
}

void readQsvw(const std::string& path, StageTables& t) {
    basic::TextIn in(path);
    for (int i = 0; i < 5; ++i)
        in.inputString();
    Array<Integer> seen(Bnd(1, Main::NReaches));
    while (!in.eof()) {
        Integer tableReach = 0;
        float lastQ = 0, lastStage = 0;
        for (int k = 1; k <= 13; ++k) {
            const float q = in.inputSingle();
            const int line = in.lastItemLine();
            const float stage = in.inputSingle();
            const float velocity = in.inputSingle(); // checked, not kept
            const float width = in.inputSingle();
            const Integer r = readReach(in);
            // The stages are interpolated between rows by discharge: the 13 rows of a table
            // belong to one reach and their discharges rise.
            if (k == 1)
                tableReach = r;
            else if (r != tableReach)
                badRow(line, "a row of reach " + std::to_string(r) +
                                 " stands in the 13 rows of the table of reach " +
                                 std::to_string(tableReach));
            const std::string of = " of reach " + std::to_string(r);
            requireIn(stagetables::Discharge, line, "the discharge" + of, q);
            if (k > 1 && !(q > lastQ))
                badRow(line, "the discharge " + basic::GenS(q) + of +
                                 " does not rise above the row before (" + basic::GenS(lastQ) +
                                 ")");
            requireIn(stagetables::Stage, line, "the stage" + of, stage);
            // Widths are looked up by stage: the class rows' stages rise too.
            if (k > 2)
                if (const std::string why =
                        inputs::notAscending("the stage" + of, lastStage, stage, true);
                    !why.empty())
                    badRow(line, why);
            requireIn(stagetables::Velocity, line, "the velocity" + of, velocity);
            // The zero row has no width; every class row has water in it.
            requireIn(k == 1 ? inputs::within(0, stagetables::Width.hi) : stagetables::Width, line,
                      "the width" + of, width);
            lastQ = q;
            lastStage = stage;
            t.q(r, k) = q;
            t.stage(r, k) = stage;
            t.width(r, k) = width;
            seen(r) = basic::True;
        }
    }
    requireEveryReach(seen, "stage table");
}

// Makes the reach hydraulic tables again from their workbook after `damage` (the sentence
// naming the damaged file and what is wrong with it), telling it once: "" when they were
// made again, else the whole message of the failure.
std::string rebuildTables(const std::string& reachBreaksFile, const std::string& damage) {
    std::string failure;
    Processor::EnsureHydraulicTables(reachBreaksFile, &failure, true);
    NQClass = 13; // a build that failed part way leaves the read tables' row count
    if (!failure.empty())
        return damage + "\nMaking the stage tables again did not succeed:\n" + failure;
    inputs::showInputMessage(damage + "\nThe stage tables " +
                             hydraulicTableFile(reachBreaksFile, "qsvw") + " and " +
                             hydraulicTableFile(reachBreaksFile, "hab") +
                             " have been made again from the sheet StarsOut$ of physical.xls.");
    return {};
}

// Reads a table file with `read`: "" when it was read, else what is wrong with it. A missing
// file raises its error for the caller.
template <class Tables>
std::string faultOf(void (*read)(const std::string&, Tables&), const std::string& path, Tables& t) {
    try {
        read(path, t);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        // The message that tells the fault names the file already.
        return inputs::errorDescription(e, path);
    }
    return {};
}

std::string readQsvwChecked(const std::string& path, StageTables& t) {
    return faultOf(readQsvw, path, t);
}

} // namespace

std::string ReadQsvwFile(const std::string& reachBreaksFile) {
    NQClass = 13;
    // A file that cannot be read leaves tables of zeros, dimensioned for the reaches.
    state::SizeAfresh(QTab, StageTab, WidthTab);
    StageTables t{QTab, StageTab, WidthTab};
    const std::string path = hydraulicTableFile(reachBreaksFile, "qsvw");
    // A damaged table is made again from its workbook, as a missing one is, and read again.
    if (const std::string why = readQsvwChecked(path, t); !why.empty()) {
        const std::string damage = "The stage table file " + path + " could not be read: " + why;
        if (std::string failure = rebuildTables(reachBreaksFile, damage + "."); !failure.empty())
            return failure;
        t = StageTables{QTab, StageTab, WidthTab};
        if (const std::string again = readQsvwChecked(path, t); !again.empty())
            return "The stage table file " + path + " made again could not be read: " + again;
    }
    QTab = std::move(t.q);
    StageTab = std::move(t.stage);
    WidthTab = std::move(t.width);
    return {};
}

namespace {

// The slice areas, flows and widths read whole before they replace the shared ones.
struct SliceTables {
    Array<float> area, q, width;
};

void readHab(const std::string& path, SliceTables& t) {
    basic::TextIn in(path);
    in.inputString();
    const Integer n = in.inputInteger();
    in.inputString(); // the thickness written there is not used: slices keep SliceThick
    in.inputString();
    if (n < 1 || n > NSlices)
        throw inputs::Refused("it holds " + std::to_string(n) +
                              " slices per reach; the model uses " + std::to_string(NSlices));
    Array<Integer> seen(Bnd(1, Main::NReaches));
    while (!in.eof()) {
        const Integer r = readReach(in);
        for (int s = 1; s <= n; ++s) {
            t.area(r, s) = in.inputSingle();
            requireIn(stagetables::SliceArea, in.lastItemLine(),
                      "the area of slice " + std::to_string(s) + " of reach " + std::to_string(r),
                      t.area(r, s));
            // The discharge whose stage is the middle of the slice.
            t.q(r, s) =
                Interpolate(StageTab, QTab, r, static_cast<float>(s) * SliceThick - SliceThick / 2);
        }
        seen(r) = basic::True;
    }
    requireEveryReach(seen, "slices");
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int s = 1; s <= n; ++s)
            t.width(r, s) = basic::DivS(t.area(r, s), Main::ReachLength(r) * 5280.0f);
}

std::string readHabChecked(const std::string& path, SliceTables& t) {
    return faultOf(readHab, path, t);
}

} // namespace

std::string ReadHabFile(const std::string& reachBreaksFile) {
    const std::string path = hydraulicTableFile(reachBreaksFile, "hab");
    SliceTables t{SliceArea, SliceQ, SliceWidth};
    if (const std::string why = readHabChecked(path, t); !why.empty()) {
        const std::string damage = "The stage slice file " + path + " could not be read: " + why;
        if (std::string failure = rebuildTables(reachBreaksFile, damage + "."); !failure.empty())
            return failure;
        // Both tables were made again from the same rows: the slices' flows come from the
        // stage table made with them.
        StageTables stages{QTab, StageTab, WidthTab};
        std::string again = readQsvwChecked(hydraulicTableFile(reachBreaksFile, "qsvw"), stages);
        if (again.empty()) {
            QTab = std::move(stages.q);
            StageTab = std::move(stages.stage);
            WidthTab = std::move(stages.width);
            t = SliceTables{SliceArea, SliceQ, SliceWidth};
            again = readHabChecked(path, t);
        }
        if (!again.empty())
            return "The stage tables made again from physical.xls could not be read: " + again;
    }
    SliceArea = std::move(t.area);
    SliceQ = std::move(t.q);
    SliceWidth = std::move(t.width);
    return {};
}

} // namespace Physical
