// Physical: the 600-month input record (record month 1 = January 1948) and the per-year plan
// of release patterns — the diurnal pattern list, the experimental release sequence (.exp),
// the monthly release volumes and spike months, and the observed temperature and sediment.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/basic.h"

#include <string>

namespace Physical {

// Experimental monthly dam outflow temperature (0 To 12), deg C.
extern basic::Array<float> ExpTemp;
// By two-digit calendar year (48 To 148, used 48..147): the year uses ExpTemp.
extern basic::Array<basic::Boolean> ExpTempYear;
// By year (48 To 148): the index into DiurnalScenario of the year's release pattern; 0 when
// the sequence named no pattern for the year.
extern basic::Array<basic::Integer> DiurnalCode;
// By year (48 To 148): the sum of the year's monthly release volumes, acre-feet.
extern basic::Array<float> AnnRelVol;

// ReadReleaseVolumes, telling whether the sheet was read: false when it could not be (the
// reason has been shown and RelVol, AnnRelVol and the warm-up volumes are as they were).
bool ReadReleaseRecord(const std::string& workbook, const std::string& sheet,
                       basic::Integer column = 0);

// Spike months of the trace in use (column TraceNo of a spike sheet).
void ReadSpikeFlags(const std::string& workbook, const std::string& sheet);

// Record month 1..600 of a two-digit year and month, 0 outside the record.
int recordMonth(double year, double month);

} // namespace Physical
