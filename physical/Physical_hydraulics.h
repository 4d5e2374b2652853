// Physical: the reach hydraulic tables — the stage table (discharge, stage, wetted width) and
// the 2-foot stage slices of every reach, and the one table look-up every submodel uses.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "state/Physical_caches.h"

#include <string>

namespace Physical {

// Piecewise-linear look-up of x in xTable(reach, row) giving yTable(reach, row), rows
// 1..UBound(xTable, 2): linear between the rows around x (a table with a row 0 uses it below
// row 1), extrapolated along the last two rows above the table. Below row 1 of a table
// without a row 0 (a negative flow or stage) the first row's value is taken.
float Interpolate(const basic::Array<float>& xTable, const basic::Array<float>& yTable, int reach,
                  float x);

// "Reaches.qsvw" / "Reaches.hab" beside the reach-breaks file "Reaches.csv".
std::string hydraulicTableFile(const std::string& reachBreaksFile, const std::string& ext);

} // namespace Physical
