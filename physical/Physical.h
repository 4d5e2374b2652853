// Physical: the monthly hydrology of the river below the dam — flows, stages, widths and
// hourly stage patterns per reach, the release record and the reach hydraulic tables.
#pragma once
#include "platform/basic/basic.h"
#include "state/Physical_state.h"

#include <string>

namespace Physical {

using basic::Boolean;
using basic::Integer;

// ---- procedures -----------------------------------------------------------------------------
// Reads the experimental release sequence; a file that cannot be read is reported and the
// sequence in use kept.
void ReadExpSequence(const std::string& path);
// The same without that message: "" when the file was applied, else why it was not, to follow
// "The experimental release sequence <path> ". Start-up ends on it.
std::string ReadExpSequenceFile(const std::string& path);
void WriteExpSequence(const std::string& path);
// column 0: the sheet's own volume column (no trace position given).
void ReadReleaseVolumes(const std::string& workbook, const std::string& sheet, Integer column = 0);
// The stage table and slice files of the reach-breaks file. A damaged one (it cannot be read,
// or holds a value no stage table can) is made again from its workbook, as a missing one is,
// the analyst told once; "" when the tables were read, else the whole message of why not (the
// shared tables then stand as they were). A missing file raises error 53.
std::string ReadQsvwFile(const std::string& reachBreaksFile);
std::string ReadHabFile(const std::string& reachBreaksFile);
void ReadMainTemp(const std::string& workbook, const std::string& sheet);
void ReadMainSed(const std::string& workbook, const std::string& sheet);
// False when the file could not be taken: a damaged file, or one written for other reaches, is
// reported and the scenario tables keep what they held; a missing file raises error 53.
bool ReadScenarioFile(const std::string& path);
void SetReferenceSlices();
void MonthlyStep(Integer& year, Integer& month);

} // namespace Physical
