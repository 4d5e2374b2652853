// Physical: the dam's base and equilibrium outflow temperatures written back into the physical
// workbook's temperature sheet, from which start-up reads them.
#pragma once
#include <string>

namespace Physical {

// Writes BaseTemp(1..12) into column "MVDOut" and EquilTemp(1..12) into column "EQUILIB" of
// the sheet's twelve month rows, in one rewrite of the workbook; every other sheet and cell is
// kept. False when the workbook cannot take them (missing, read-only, no such sheet or column,
// not twelve data rows, a failed write): a message naming the workbook, the sheet and the
// column has been shown, and the workbook is as it was.
bool SaveDamTemperatures(const std::string& workbook, const std::string& sheet);

} // namespace Physical
