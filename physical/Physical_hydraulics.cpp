#include "physical/Physical_hydraulics.h"

#include "physical/input_report.h"
#include "physical/Physical.h"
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
             yTable.LBound(1) <= first_ && xTable.UBound(1) >= last_ &&
             yTable.UBound(1) >= last_;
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
        return ys_[at]; // below the first row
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
        throw std::runtime_error("line " + std::to_string(line) + " names reach " +
                                 std::to_string(r) + ", which the reach-breaks file does not hold");
    return r;
}

// The stage table read whole before it replaces the shared one.
struct StageTables {
    Array<float> q, stage, width;
};

[[noreturn]] void badRow(int line, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

void readQsvw(const std::string& path, StageTables& t) {
    basic::TextIn in(path);
    for (int i = 0; i < 5; ++i)
        in.inputString();
    Array<Integer> seen(Bnd(1, Main::NReaches));
    while (!in.eof()) {
        Integer tableReach = 0;
        float lastQ = 0;
        for (int k = 1; k <= 13; ++k) {
            const float q = in.inputSingle();
            const int line = in.lastItemLine();
            const float stage = in.inputSingle();
            in.inputSingle(); // the velocity is not kept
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
            if (q < 0 || (k > 1 && !(q > lastQ)))
                badRow(line, "the discharge " + basic::GenS(q) + " of reach " +
                                 std::to_string(r) +
                                 (q < 0 ? " is negative"
                                        : " does not rise above the row before (" +
                                              basic::GenS(lastQ) + ")"));
            if (stage < 0 || width < 0)
                badRow(line, "reach " + std::to_string(r) + " has a negative stage or width");
            lastQ = q;
            t.q(r, k) = q;
            t.stage(r, k) = stage;
            t.width(r, k) = width;
            seen(r) = basic::True;
        }
    }
    std::string missing;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        if (!seen(r))
            missing += (missing.empty() ? "" : ",") + basic::Str(r);
    if (!missing.empty())
        inputs::showInputMessage("The stage table file " + path +
                                 " holds no stage table for reach" + missing +
                                 "; those reaches keep a table of zeros.");
}

} // namespace

void ReadQsvwFile(const std::string& reachBreaksFile) {
    NQClass = 13;
    const Bnd reaches(1, Main::NReaches), rows(1, 13);
    // A file that cannot be read leaves tables of zeros, dimensioned for the reaches.
    QTab.ReDim(reaches, rows);
    StageTab.ReDim(reaches, rows);
    WidthTab.ReDim(reaches, rows);
    StageTables t{QTab, StageTab, WidthTab};
    const std::string path = hydraulicTableFile(reachBreaksFile, "qsvw");
    try {
        readQsvw(path, t);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        inputs::showInputMessage("The stage table file " + path + " could not be read:\n" +
                                 inputs::errorDescription(e));
        return;
    }
    QTab = std::move(t.q);
    StageTab = std::move(t.stage);
    WidthTab = std::move(t.width);
}

void ReadHabFile(const std::string& reachBreaksFile) {
    const std::string path = hydraulicTableFile(reachBreaksFile, "hab");
    Array<float> area = SliceArea, sliceQ = SliceQ, width = SliceWidth;
    try {
        basic::TextIn in(path);
        in.inputString();
        const Integer n = in.inputInteger();
        in.inputString(); // the thickness written there is not used: slices keep SliceThick
        in.inputString();
        if (n < 1 || n > NSlices)
            throw std::runtime_error("it holds " + std::to_string(n) +
                                     " slices per reach; the model uses " +
                                     std::to_string(NSlices));
        while (!in.eof()) {
            const Integer r = readReach(in);
            for (int s = 1; s <= n; ++s) {
                area(r, s) = in.inputSingle();
                if (area(r, s) < 0)
                    badRow(in.lastItemLine(), "reach " + std::to_string(r) + " has the negative "
                                              "area " + basic::GenS(area(r, s)) + " in slice " +
                                              std::to_string(s));
                // The discharge whose stage is the middle of the slice.
                sliceQ(r, s) = Interpolate(StageTab, QTab, r,
                                           static_cast<float>(s) * SliceThick - SliceThick / 2);
            }
        }
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            for (int s = 1; s <= n; ++s)
                width(r, s) = basic::DivS(area(r, s), Main::ReachLength(r) * 5280.0f);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        inputs::showInputMessage("The stage slice file " + path + " could not be read:\n" +
                                 inputs::errorDescription(e));
        return;
    }
    SliceArea = std::move(area);
    SliceQ = std::move(sliceQ);
    SliceWidth = std::move(width);
}

} // namespace Physical
