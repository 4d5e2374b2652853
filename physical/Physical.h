// Physical: the monthly hydrology of the river below the dam — flows, stages, widths and
// hourly stage patterns per reach, the release record and the reach hydraulic tables.
#pragma once
#include "platform/basic/basic.h"

#include <string>

namespace Physical {

using basic::Boolean;
using basic::Integer;

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<float> MonWidth;        // (1 To NReaches)
extern basic::Array<float> WidthAtMaxStage; // (1 To NReaches)
extern basic::Array<float> WidthAtMinStage; // (1 To NReaches)
extern basic::Array<float> HourlyStage;     // (0 To 2 day type, 1 To NReaches, 0 To 24)
extern basic::Array<float> MainSed;         // (1 To NReaches, 0 To 600 record month)
extern basic::Array<float> MainTemp;        // (1 To NReaches, 0 To 600)
extern basic::Array<float> SliceArea;       // (1 To NReaches, 1 To NSlices)
extern basic::Array<float> SliceWidth;      // (1 To NReaches, 0 To NSlices)
extern basic::Array<float> SliceQ;          // (1 To NReaches, 0 To NSlices)
extern basic::Array<float> MonFlow;         // (1 To NReaches)
extern basic::Array<float> MonMaxFlow;      // (1 To NReaches)
extern basic::Array<float> MonMinFlow;      // (1 To NReaches)
extern basic::Array<float> MonMaxStage;     // (1 To NReaches)
extern basic::Array<float> MonMinStage;     // (1 To NReaches)
extern basic::Array<float> MonSedConc;      // (0 To 2 size class, 1 To NReaches)
extern basic::Array<float> IndSlice;        // (1 To NReaches, 0 To 4 index discharge)

// ---- state that start-up, the warm-up and the run-control panel set ----------------------
extern Integer NSlices;  // stage slices per reach (50)
extern float SliceThick; // feet per slice (2)
// Release record by record month (0 To 600) and the historical volumes of years 93 and 94,
// which the warm-up of a whole-model run puts in place of the scenario's.
extern basic::Array<float> RelVol;
extern basic::Array<Boolean> SpikeMonth;
extern basic::Array<float> WarmUpRelVol;
// Names of the diurnal release patterns (1 To 10).
extern basic::Array<std::string> DiurnalScenario;
extern Integer NDiurnalScenarios;
extern basic::Array<float> IndSliceKCFS; // (1 To 4) index discharges, cfs
extern float SpikeMag;                   // spike flow, cfs
extern Integer SpikeDur;                 // spike days
extern Integer SpikeStDay;               // first day of the spike
extern Integer TraceNo;                  // column of the hydrology trace in use

// ---- procedures -----------------------------------------------------------------------------
void ReadExpSequence(const std::string& path);
void WriteExpSequence(const std::string& path);
// column 0: the sheet's own volume column (no trace position given).
void ReadReleaseVolumes(const std::string& workbook, const std::string& sheet,
                        Integer column = 0);
void ReadQsvwFile(const std::string& reachBreaksFile);
void ReadHabFile(const std::string& reachBreaksFile);
void ReadMainTemp(const std::string& workbook, const std::string& sheet);
void ReadMainSed(const std::string& workbook, const std::string& sheet);
// False when the file could not be taken: a damaged file, or one written for other reaches, is
// reported and the scenario tables keep what they held; a missing file raises error 53.
bool ReadScenarioFile(const std::string& path);
void SetReferenceSlices();
void MonthlyStep(Integer& year, Integer& month);

} // namespace Physical
