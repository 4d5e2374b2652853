// Main: the state the whole river model shares (run mode, model clock, month tables, reach
// table, default file names, display and results tables) and the run's start-up and driver.
#pragma once
#include "platform/basic/basic.h"
#include "state/Main_state.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Main {

using basic::Boolean;
using basic::Integer;

// ---- start-up -----------------------------------------------------------------------------
// An input that start-up cannot go on without is missing or unusable; the text names the file
// and what is wrong.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The whole start-up; false when it could not be completed (the reason has been shown, and
// the program is to end). It begins by binding the model's hooks.
bool Initialize();
// Binds every procedure a lower floor's step borrows from a higher floor (a step that meets one
// unbound raises error 51 naming it): for harnesses and tests that run steps without start-up.
void BindModelHooks();
// The calendar of the record year, as start-up sets it: each month's days, name, first Sunday
// and hours of daylight.
void SetMonthTables();
// The start message: the file's lines joined without line breaks; empty when there is none.
std::string ReadStartMessage(const std::string& path);
// The start window's message, from start_message.txt in the application directory whatever
// the current folder; a missing file is told and the message is empty.
std::string StartMessage();
// Reads the diurnal pattern names (at most 10 are kept; more are reported).
void ReadDiurnalScenarioList(const std::string& path);
// Reads the reach-breaks file: the reach counts, names and miles, every per-reach table sized
// by them. A file the model cannot run on ends start-up naming it (StartupError).
void ReadReachBreaks(const std::string& path);
// The loads that hang on the reaches read from `reachFile`, in their fixed order: the stage
// tables built from it, then every per-reach input.
void LoadReachInputs(const std::string& reachFile);
// The menu items that only a whole-model run uses, and their hiding in a physical-only run.
const std::vector<std::string>& BiologicalMenuItems();
void HideBiologicalMenus();

// ---- run ----------------------------------------------------------------------------------
// Why the panel's start year and year count cannot make a run, or "" when they can: every
// year of the run must have its record months (calendar years 48..147).
std::string CheckRunYears(const std::string& startYearText, const std::string& nYearsText);
// What Start refuses before a run, as the panel tells it: the start year and number of years
// typed on the panel, then in a whole-model run the population parameters. Empty when the run
// can start. The panel and the headless harnesses both ask it.
std::string CheckRunStart();
void PrepareRun();
void RunSimulation();
// Shows the clock on the run-control panel.
void ShowSimDate(Integer month);
void RunWarmUp();
// The paused run's wait inside the Pause handler: it takes events until Continue or Stop.
void WaitWhilePaused();

// ---- results store (its own module files) ------------------------------------------------
// Sizes the current run slot for NYears of months and the graphs the run stores (the physical
// ones in a physical-only run), each with its catalogue series; the slot's earlier run is gone.
void PrepareResults();
// Series the store writes for graph g (0 for a graph number it does not fill); the catalogue
// must declare at least that many.
Integer StoredSeriesCount(Integer g);
void StoreMonthResults(Integer& year, Integer& month);
void NextResultSet();
// Writes the marked variables and reaches of the current slot's stored months to a
// comma-separated text file.
void DumpResults(const std::string& path);

} // namespace Main
