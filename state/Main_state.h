// Main: the run mode and flags, the model clock, the month and reach tables, the default
// file names, the display catalogue and settings, the results store and the dump selections.
#pragma once
#include "platform/basic/basic.h"
#include "state/results_store.h"
#include "state/state.h"

#include <string>

namespace Main {

KESTRAVA_STATE_MODULE(Main);

// ---- run mode and run flags -------------------------------------------------------------
KESTRAVA_VAR(Boolean, PhysicalOnly, state::Plain); // "Run Physical Model Only" was chosen on the start window
KESTRAVA_VAR(Boolean, SplashChoiceMade, state::Plain); // one of the two start-window buttons has been pressed
KESTRAVA_VAR(Integer, NPhysGraphs, state::Plain); // leading catalogue graphs a physical-only run stores
// Indexed by the catalogue time type (1 "W", 2 monthly, 3 annual): the kind of value the
// current store or drawing step handles.
KESTRAVA_ARRAY(Integer, StepFlags, state::Plain, basic::Bnd(1, 3));
KESTRAVA_VAR(Boolean, StopRun, state::Plain);
KESTRAVA_VAR(Boolean, Paused, state::Plain);
KESTRAVA_VAR(Boolean, PauseAtYearEnd, state::Plain);
// A run is in progress: from Start until the panel is back to Idle, paused or stopping
// included. Editors opened during a run read it to keep their previews off the run's state.
KESTRAVA_VAR(Boolean, RunInProgress, state::Plain);

// ---- model clock (two-digit calendar years; 98 and later reuse the record from 48) -------
KESTRAVA_VAR(Integer, StartYear, state::Plain);
KESTRAVA_VAR(Integer, NYears, state::Plain);
KESTRAVA_VAR(Integer, CurYear, state::Preview);
KESTRAVA_VAR(Integer, HydYear, state::Preview);
KESTRAVA_VAR(Integer, HydMonth, state::Preview); // record month 1..600 of the monthly input tables
KESTRAVA_VAR(Integer, RunHydMonth, state::Plain); // the clock's own copy of HydMonth; editors never write it
KESTRAVA_VAR(Integer, CumMonth, state::Plain); // month of the run, the results store's month index
KESTRAVA_VAR(Integer, YearsDone, state::Plain);

// ---- month tables, months 1..12 (0 unused) ----------------------------------------------
KESTRAVA_ARRAY(float, DaysInMonth, state::Plain, basic::Bnd(0, 12));
KESTRAVA_ARRAY(std::string, MonthName, state::Plain, basic::Bnd(0, 12));
KESTRAVA_ARRAY(Integer, FirstSunday, state::Plain, basic::Bnd(0, 12));
KESTRAVA_ARRAY(Integer, DayHours, state::Plain, basic::Bnd(0, 2), basic::Bnd(0, 12)); // (1, m) first and (2, m) last daylight hour

// ---- reach table ------------------------------------------------------------------------
struct ReachRange {
    float StartRM = 0; // river mile at the upstream end of the reach
    float EndRM = 0;   // river mile at the downstream end
};
KESTRAVA_VAR(Integer, NReaches, state::Plain);
KESTRAVA_VAR(Integer, FirstReach, state::Preview);
KESTRAVA_VAR(Integer, LastReach, state::Preview);
KESTRAVA_ARRAY(std::string, ReachName, state::Plain, state::Reaches);
KESTRAVA_ARRAY(ReachRange, ReachMiles, state::Plain, state::Reaches);
KESTRAVA_ARRAY(float, ReachLength, state::Plain, state::Reaches);

// ---- default file names -----------------------------------------------------------------
KESTRAVA_VAR(std::string, GraphLegFile, state::Plain);
KESTRAVA_VAR(std::string, GraphSetFile, state::Plain);
KESTRAVA_VAR(std::string, LegendFile, state::Plain);
KESTRAVA_VAR(std::string, RiverMapFile, state::Plain);
KESTRAVA_VAR(std::string, ReachBreaksFile, state::Plain);
KESTRAVA_VAR(std::string, ReachLabelFile, state::Plain);
KESTRAVA_VAR(std::string, LakesMapFile, state::Plain);
KESTRAVA_VAR(std::string, TribsMapFile, state::Plain);
KESTRAVA_VAR(std::string, ScenFile, state::Plain);
KESTRAVA_VAR(std::string, ExpFile, state::Plain);
KESTRAVA_VAR(std::string, PhysParFile, state::Plain);
KESTRAVA_VAR(std::string, ProdParFile, state::Plain);
KESTRAVA_VAR(std::string, RecParFile, state::Plain);
KESTRAVA_VAR(std::string, PopParFile, state::Plain);
KESTRAVA_VAR(std::string, TribHabFile, state::Plain);
// The reach loading refused the tributary habitat file: start-up reads it again, and a second
// reading of the same file for the same reaches could only tell the refusal twice.
KESTRAVA_VAR(Boolean, TribHabitatRefused, state::Plain);
KESTRAVA_VAR(std::string, DumpFile, state::Plain);
KESTRAVA_VAR(std::string, HydSheet, state::Plain);

// ---- display-variable catalogue (filled by the catalogue reader, sized by its counts) ----
KESTRAVA_VAR(Integer, NGraphs, state::Plain);
KESTRAVA_VAR(Integer, MaxSets, state::Plain);
KESTRAVA_ARRAY(Integer, NSets, state::Plain, state::Counted(1, NGraphs));
KESTRAVA_ARRAY(Integer, GraphStep, state::Plain, state::Counted(0, NGraphs));
KESTRAVA_ARRAY(std::string, GraphNames, state::Plain, state::Counted(1, NGraphs),
               state::Counted(0, MaxSets));
KESTRAVA_ARRAY(Integer, GraphStyleA, state::Plain, state::Counted(1, NGraphs));
KESTRAVA_ARRAY(Integer, GraphStyleB, state::Plain, state::Counted(1, NGraphs));
KESTRAVA_ARRAY(Integer, GraphMapId, state::Plain, state::Counted(1, NGraphs));
KESTRAVA_ARRAY(basic::Long, SetColors, state::Plain, state::Counted(1, MaxSets, 2));

// ---- graphics settings (graphics setup file) ---------------------------------------------
// Graphs, maps, profiles, reach-by-depth
KESTRAVA_ARRAY(Integer, VisForms, state::Plain, basic::Bnd(1, 4));
KESTRAVA_ARRAY(Integer, TSGraph, state::Plain, basic::Bnd(1, 6));
KESTRAVA_ARRAY(Integer, MapSel, state::Plain, basic::Bnd(1, 6));
KESTRAVA_ARRAY(Integer, ProfileSel, state::Plain, basic::Bnd(1, 6));
KESTRAVA_ARRAY(Integer, CXProfile, state::Plain, basic::Bnd(1, 3));
KESTRAVA_ARRAY(float, YMin, state::Plain, basic::Bnd(1, 2), basic::Bnd(1, 6));
// 0 means automatic scaling
KESTRAVA_ARRAY(float, YMax, state::Plain, basic::Bnd(1, 2), basic::Bnd(1, 6));
KESTRAVA_VAR(Integer, TimeWindow, state::Plain);
KESTRAVA_VAR(Integer, ProfileMonth, state::Plain); // 0: maps and profiles every month, else in that month only
KESTRAVA_VAR(Boolean, PlotObsAvg, state::Plain);

// ---- legend keys, index reach, results store, dump selections ---------------------------
// The legends read or added (Legend::Legends), and the catalogue graph and series each keys.
KESTRAVA_VAR(Integer, NLegends, state::Plain);
KESTRAVA_ARRAY(Integer, LegGraphId, state::Plain, state::Counted(1, NLegends));
KESTRAVA_ARRAY(Integer, LegSet, state::Plain, state::Counted(1, NLegends));
KESTRAVA_VAR(Integer, IndexReach, state::Plain); // reach the time-series graphs show
KESTRAVA_VAR(ResultsStore, Results, state::Plain); // (slot, graph, series, reach, month of run)
KESTRAVA_VAR(Integer, RunSlot, state::Plain);
KESTRAVA_VAR(Boolean, OverlayOn, state::Plain);
// The dump writes the series of legend k + 1 when entry k is set.
KESTRAVA_ARRAY(Integer, DumpVarSel, state::Plain, state::Counted(0, NLegends, 1, -1));
KESTRAVA_ARRAY(Boolean, DumpReachSel, state::Plain, state::Reaches);

// Months each run slot's run has stored: every reader reads months 1..this of a slot,
// so a shorter run kept beside a longer overlay is not read past its end.
KESTRAVA_ARRAY(Integer, SlotMonths, state::Plain, basic::Bnd(0, 1));
// The start year of each run slot's run, so an overlaid earlier run's years can be
// told on the time axis beside the current run's.
KESTRAVA_ARRAY(Integer, SlotStartYear, state::Plain, basic::Bnd(0, 1));

// ---- model clock and the tables' dimensions ---------------------------------------------
// Sets the clock for month `month` of simulation (or warm-up) year `year`.
void SetSimDate(Integer year, Integer month);
// Dimensions every per-reach array of every submodel afresh for the current reach table.
void AllocReachArrays();
// Dimensions the catalogue tables for NGraphs and MaxSets; the store holds nothing until a run
// starts.
void AllocGraphTables();
// Lent by the results store, a floor above the catalogue reader: the series it keeps of graph
// g, which the catalogue must declare at least.
KESTRAVA_HOOK(Integer(Integer g), SeriesKeptByStore);

} // namespace Main
