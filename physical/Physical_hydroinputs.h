// Physical: the 600-month input record (record month 1 = January 1948) and the per-year plan
// of release patterns — the diurnal pattern list, the experimental release sequence (.exp),
// the monthly release volumes and spike months, and the observed temperature and sediment.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "platform/inputs/parameter_file.h"

#include <string>

namespace Physical {

// ReadReleaseVolumes, telling whether the sheet was read: false when it could not be (the
// reason has been shown and RelVol, AnnRelVol and the warm-up volumes are as they were).
bool ReadReleaseRecord(const std::string& workbook, const std::string& sheet,
                       basic::Integer column = 0);
// The same without the message: "" when the sheet was read, else the whole message of why not
// (a sheet that cannot be read, or holds only its heading row). Start-up ends on it.
std::string ReleaseRecordRefusal(const std::string& workbook, const std::string& sheet,
                                 basic::Integer column = 0);

// Spike months of the trace in use (column TraceNo of a spike sheet).
void ReadSpikeFlags(const std::string& workbook, const std::string& sheet);

// The experimental release sequence as its reader, its writer, the dam outflow temperature
// editor and the bounds test take it: the monthly temperatures, then each calendar year's
// diurnal code and whether it takes them.
const inputs::ParameterFile& ExpSequenceFile();

// Record month 1..600 of a two-digit year and month, 0 outside the record.
int recordMonth(double year, double month);

} // namespace Physical
