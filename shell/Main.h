// Main: the state the whole river model shares (run mode, model clock, month tables, reach
// table, default file names, display and results tables) and the run's start-up and driver.
#pragma once
#include "platform/basic/basic.h"

#include <stdexcept>
#include <string>

namespace Main {

using basic::Boolean;
using basic::Integer;

// ---- run mode and run flags -------------------------------------------------------------
extern Boolean PhysicalOnly;     // "Run Physical Model Only" was chosen on the start window
extern Boolean SplashChoiceMade; // one of the two start-window buttons has been pressed
extern Integer NPhysGraphs;      // leading catalogue graphs a physical-only run stores
// Indexed by the catalogue time type (1 "W", 2 monthly, 3 annual): the kind of value the
// current store or drawing step handles.
extern basic::Array<Integer> StepFlags;
extern Boolean StopRun;
extern Boolean Paused;
extern Boolean PauseAtYearEnd;
// A run is in progress: from Start until the panel is back to Idle, paused or stopping
// included. Editors opened during a run read it to keep their previews off the run's state.
extern Boolean RunInProgress;

// ---- model clock (two-digit calendar years; 98 and later reuse the record from 48) -------
extern Integer StartYear;
extern Integer NYears;
extern Integer CurYear;
extern Integer HydYear;
extern Integer HydMonth;    // record month 1..600 of the monthly input tables
extern Integer RunHydMonth; // the clock's own copy of HydMonth; editors never write it
extern Integer CumMonth;    // month of the run, the results store's month index
extern Integer YearsDone;

// ---- month tables, months 1..12 (0 unused) ----------------------------------------------
extern basic::Array<float> DaysInMonth;
extern basic::Array<std::string> MonthName;
extern basic::Array<Integer> FirstSunday;
extern basic::Array<Integer> DayHours; // (1, m) first and (2, m) last daylight hour

// ---- reach table ------------------------------------------------------------------------
struct ReachRange {
    float StartRM = 0; // river mile at the upstream end of the reach
    float EndRM = 0;   // river mile at the downstream end
};
extern Integer NReaches;
extern Integer FirstReach;
extern Integer LastReach;
extern basic::Array<std::string> ReachName;
extern basic::Array<ReachRange> ReachMiles;
extern basic::Array<float> ReachLength;

// ---- default file names -----------------------------------------------------------------
extern std::string GraphLegFile;
extern std::string GraphSetFile;
extern std::string LegendFile;
extern std::string RiverMapFile;
extern std::string ReachBreaksFile;
extern std::string ReachLabelFile;
extern std::string LakesMapFile;
extern std::string TribsMapFile;
extern std::string ScenFile;
extern std::string ExpFile;
extern std::string PhysParFile;
extern std::string ProdParFile;
extern std::string RecParFile;
extern std::string PopParFile;
extern std::string TribHabFile;
extern std::string DumpFile;
extern std::string HydSheet;

// ---- display-variable catalogue (filled by the catalogue reader) -------------------------
extern Integer NGraphs;
extern Integer MaxSets;
extern basic::Array<Integer> NSets;          // (1 To NGraphs)
extern basic::Array<Integer> GraphStep;      // (0 To NGraphs)
extern basic::Array<std::string> GraphNames; // (1 To NGraphs, 0 To MaxSets)
extern basic::Array<Integer> GraphStyleA;    // (1 To NGraphs)
extern basic::Array<Integer> GraphStyleB;    // (1 To NGraphs)
extern basic::Array<Integer> GraphMapId;     // (1 To NGraphs)
extern basic::Array<basic::Long> SetColors;  // (1 To 2 * MaxSets)

// ---- graphics settings (graphics setup file) ---------------------------------------------
extern basic::Array<Integer> VisForms;   // (1 To 4) graphs, maps, profiles, reach-by-depth
extern basic::Array<Integer> TSGraph;    // (1 To 6)
extern basic::Array<Integer> MapSel;     // (1 To 6)
extern basic::Array<Integer> ProfileSel; // (1 To 6)
extern basic::Array<Integer> CXProfile;  // (1 To 3)
extern basic::Array<float> YMin;         // (1 To 2, 1 To 6)
extern basic::Array<float> YMax;         // (1 To 2, 1 To 6); 0 means automatic scaling
extern Integer TimeWindow;
extern Integer ProfileMonth; // 0: maps and profiles every month, else in that month only
extern Boolean PlotObsAvg;

// ---- legend keys, index reach, results store, dump selections ---------------------------
extern basic::Array<Integer> LegGraphId; // (1 To N legends)
extern basic::Array<Integer> LegSet;     // (1 To N legends)
extern Integer IndexReach;               // reach the time-series graphs show
extern basic::Array<float> Results;      // (slot, graph, series, reach, month of run)
extern Integer RunSlot;
extern Boolean OverlayOn;
extern basic::Array<Integer> DumpVarSel;   // (0 To N legends - 1)
extern basic::Array<Boolean> DumpReachSel; // (1 To NReaches)

// ---- model clock --------------------------------------------------------------------------
// Sets the clock for month `month` of simulation (or warm-up) year `year`.
void SetSimDate(Integer year, Integer month);
// Shows the clock on the run-control panel.
void ShowSimDate(Integer month);
// Dimensions every per-reach array of every submodel afresh for the current reach table.
void AllocReachArrays();

// ---- start-up -----------------------------------------------------------------------------
// An input that start-up cannot go on without is missing or unusable; the text names the file
// and what is wrong.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The whole start-up; false when it could not be completed (the reason has been shown, and
// the program is to end).
bool Initialize();
// The start message: the file's lines joined without line breaks; empty when there is none.
std::string ReadStartMessage(const std::string& path);
// The start window's message, from start_message.txt in the application directory whatever
// the current folder; a missing file is told and the message is empty.
std::string StartMessage();
// Reads the diurnal pattern names (at most 10 are kept; more are reported).
void ReadDiurnalScenarioList(const std::string& path);
void LoadReaches(const std::string& path);
void HideBiologicalMenus();
void RefreshStatusPanel();

// ---- run ----------------------------------------------------------------------------------
// Why the panel's start year and year count cannot make a run, or "" when they can: every
// year of the run must have its record months (calendar years 48..147).
std::string CheckRunYears(const std::string& startYearText, const std::string& nYearsText);
void PrepareRun();
void RunSimulation();
void RunWarmUp();
// The paused run's wait inside the Pause handler: it takes events until Continue or Stop.
void WaitWhilePaused();

// ---- results store (its own module files) ------------------------------------------------
// Months each run slot's run has stored (0 To 1): every reader reads months 1..this of a slot,
// so a shorter run kept beside a longer overlay is not read past its end.
extern basic::Array<Integer> SlotMonths;
// The start year of each run slot's run (0 To 1), so an overlaid earlier run's years can be
// told on the time axis beside the current run's.
extern basic::Array<Integer> SlotStartYear;
// Dimensions the catalogue tables and the store for NGraphs, MaxSets and NReaches.
void AllocGraphTables();
// Series the store writes for graph g (0 for a graph number it does not fill); the catalogue
// must declare at least that many.
Integer StoredSeriesCount(Integer g);
void StoreMonthResults(Integer& year, Integer& month);
void NextResultSet();
// Writes the marked variables and reaches of the current slot's stored months to a
// comma-separated text file.
void DumpResults(const std::string& path);

} // namespace Main
