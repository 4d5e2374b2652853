// Physical: the reach hydraulic tables — the stage table (discharge, stage, wetted width) and
// the 2-foot stage slices of every reach, and the one table look-up every submodel uses.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"

#include <string>
#include <vector>

namespace Physical {

// Rows of the stage table: 12 while the hydraulic-model sheet is read and the slices are
// built, 13 once the stage table is written or read (the zero row and the twelve classes).
extern basic::Integer NQClass;
// Stage table by reach and row (1 To NReaches, 1 To 13); row 1 is the zero row.
extern basic::Array<float> QTab;     // discharge, cfs
extern basic::Array<float> StageTab; // stage, ft
extern basic::Array<float> WidthTab; // wetted width, ft

// Piecewise-linear look-up of x in xTable(reach, row) giving yTable(reach, row), rows
// 1..UBound(xTable, 2): linear between the rows around x (a table with a row 0 uses it below
// row 1), extrapolated along the last two rows above the table. Below row 1 of a table
// without a row 0 (a negative flow or stage) the first row's value is taken.
float Interpolate(const basic::Array<float>& xTable, const basic::Array<float>& yTable, int reach,
                  float x);

// The rows of a pair of tables (reach, row) set out for the many look-ups of a month step:
// each simulated reach's x and y rows and the slopes of its segments, found once. A look-up
// gives what Interpolate gives, bit for bit, and raises the same error where Interpolate
// would (a segment of no rise divides only when a look-up falls in it). Tables of another
// shape, and reaches outside the simulated ones, are looked up by Interpolate itself.
class TableLookup {
public:
    // Takes the tables as they stand; a later change to them is seen at the next Set.
    void Set(const basic::Array<float>& xTable, const basic::Array<float>& yTable);
    float operator()(int reach, float x) const;

private:
    const basic::Array<float>* x_ = nullptr;
    const basic::Array<float>* y_ = nullptr;
    bool plain_ = false;
    int first_ = 0, last_ = -1, rows_ = 0;
    // By reach index and row index 0..rows-1; the slope of the segment ending at a row.
    std::vector<float> xs_, ys_, slopes_;
    std::vector<unsigned char> divides_; // the segment's division raises an error
    // The tables as they stood at the last Set: the month step sets the look-up out every
    // month, and tables that stand unchanged give the same rows and slopes again.
    struct Seen {
        std::vector<int> bounds;
        std::vector<float> values;
        bool same(const basic::Array<float>& a) const;
        void take(const basic::Array<float>& a);
    };
    Seen seenX_, seenY_;
};

// "Reaches.qsvw" / "Reaches.hab" beside the reach-breaks file "Reaches.csv".
std::string hydraulicTableFile(const std::string& reachBreaksFile, const std::string& ext);

} // namespace Physical
