// Physical: the reach hydraulic tables — the stage table (discharge, stage, wetted width) and
// the 2-foot stage slices of every reach, and the one table look-up every submodel uses.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"

#include <string>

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

// "Reaches.qsvw" / "Reaches.hab" beside the reach-breaks file "Reaches.csv".
std::string hydraulicTableFile(const std::string& reachBreaksFile, const std::string& ext);

} // namespace Physical
