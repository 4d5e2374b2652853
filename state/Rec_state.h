// Rec: the rafting trips, camps and their use, the economic values and the trout angling
// parameters and results.
#pragma once
#include "platform/basic/basic.h"
#include "state/Main_state.h"
#include "state/state.h"

#include <string>
#include <vector>

namespace Rec {

KESTRAVA_STATE_MODULE(Rec);

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(float, ReachEffort, state::Plain, state::SimReaches); // share of the effort
KESTRAVA_ARRAY(float, AngCatchByReach, state::RunResult, state::SimReaches);
KESTRAVA_ARRAY(float, AngCPUEByReach, state::RunResult, state::SimReaches);
KESTRAVA_ARRAY(float, AngEffortByReach, state::RunResult, state::SimReaches);

// ---- rafting trip types (the rafting section of the parameter file) -----------------------
// River miles every rafting trip covers below external mile 0.
constexpr float TripMiles = 226.0f;
KESTRAVA_VAR(Integer, NTripTypes, state::Plain);
KESTRAVA_ARRAY(std::string, TripName, state::Plain, state::Counted(1, NTripTypes));
// Parties launched a year
KESTRAVA_ARRAY(Integer, NParties, state::Plain, state::Counted(1, NTripTypes));
// Camps of one trip
KESTRAVA_ARRAY(Integer, TripNights, state::Plain, state::Counted(1, NTripTypes));
KESTRAVA_ARRAY(Integer, PartySize, state::Plain, state::Counted(1, NTripTypes)); // people per party
// 1 large, 2 medium, 3 small
KESTRAVA_ARRAY(float, PartySizeClass, state::Plain, state::Counted(1, NTripTypes));
KESTRAVA_ARRAY(float, MilesPerNight, state::Plain, state::Counted(1, NTripTypes));
// Weight 0..1
KESTRAVA_ARRAY(float, MonPref, state::Plain, state::Counted(1, NTripTypes), basic::Bnd(1, 12));
// Most launches a day
KESTRAVA_ARRAY(float, LaunchPolicy, state::Plain, state::Counted(1, NTripTypes), basic::Bnd(1, 12));
// Launches a day
KESTRAVA_ARRAY(float, LaunchSched, state::Plain, state::Counted(1, NTripTypes), basic::Bnd(1, 12));
// Heading lines of the rafting section
KESTRAVA_ARRAY(std::string, RecHeadings, state::Plain, basic::Bnd(1, 6));
KESTRAVA_VAR(Integer, MaxNights, state::Plain); // longest trip seen since start-up: raised, never lowered
// Largest party a small, medium, large camp takes
KESTRAVA_ARRAY(Integer, PeoplePerCamp, state::Plain, basic::Bnd(1, 3));

// ---- camps and their use (the rafting set-up) ----------------------------------------------
// Camps of the camping-beach inventory: the camp tables hold exactly this many.
constexpr int NCamps = 127;
// By camp: the set-up starts them afresh, then fills the camps read.
KESTRAVA_ARRAY(float, CampMile, state::Plain, basic::Bnd(1, NCamps));           // reach-file mile
KESTRAVA_ARRAY(std::string, CampSizeCode, state::Plain, basic::Bnd(1, NCamps)); // "L", "M" or "S"
// 1 L, 2 M, 3 S, 0 bad code
KESTRAVA_ARRAY(Integer, CampSizeClass, state::Plain, basic::Bnd(1, NCamps));
KESTRAVA_ARRAY(Integer, CampReach, state::Plain, basic::Bnd(1, NCamps)); // 0 when in no reach
// Rows of the camps table read into them by the last set-up
KESTRAVA_VAR(int, RowsRead, state::Plain);
// By trip type and night, at least one of each: the candidate camps of the night's stretch.
KESTRAVA_ARRAY(Integer, NCampCand, state::Plain, state::Counted(1, NTripTypes, 1, 0, 1),
               state::Counted(1, MaxNights, 1, 0, 1));
// The most camps the stretch of any night holds, and the candidates' PREF (1) and INDEX (2) by
// (PREF or INDEX, trip type, night, candidate).
KESTRAVA_VAR(Integer, MaxCampCand, state::Plain);
KESTRAVA_ARRAY(float, CampCand, state::Plain, basic::Bnd(1, 2),
               state::Counted(1, NTripTypes, 1, 0, 1), state::Counted(1, MaxNights, 1, 0, 1),
               state::Counted(1, MaxCampCand));
// (size, camp, month) parties a night
KESTRAVA_ARRAY(float, CampUse, state::Plain, basic::Bnd(1, 3), basic::Bnd(1, NCamps),
               basic::Bnd(1, 12));
// By camp size and reach (at least one reach); the camp set-up sizes them.
// (.., month) campsite-days
KESTRAVA_ARRAY(float, ReachCampUse, state::Plain, basic::Bnd(1, 3),
               state::Counted(1, Main::NReaches, 1, 0, 1), basic::Bnd(1, 12));
// Camps
KESTRAVA_ARRAY(float, ReachCampCount, state::Plain, basic::Bnd(1, 3),
               state::Counted(1, Main::NReaches, 1, 0, 1));
// Usable campsites
KESTRAVA_ARRAY(float, ReachCampCap, state::Plain, basic::Bnd(1, 3),
               state::Counted(1, Main::NReaches, 1, 0, 1));
// The last camp message shown, so that start-up's two set-ups of the same table tell it once.
KESTRAVA_VAR(std::string, LastReport, state::Plain);

// ---- month step and economic values ---------------------------------------------------------
KESTRAVA_VAR(Integer, RecMonth, state::Plain); // month last given to MonthStep, 0 before
KESTRAVA_ARRAY(Integer, DolDayAng, state::Plain, basic::Bnd(0, 12)); // dollars per angler-day
// By (trip kind, month): 1 commercial, 2 private
KESTRAVA_ARRAY(Integer, TripEconValue, state::Plain, basic::Bnd(0, 2), basic::Bnd(0, 12));

// ---- trout angling ---------------------------------------------------------------------------
// Fixed sizes of the angling tables.
constexpr int MaxFishedSpecies = 20;
constexpr int MaxVulAges = 10;
// The species is angled
KESTRAVA_ARRAY(Boolean, Fished, state::Plain, basic::Bnd(1, MaxFishedSpecies));
// Catchability per angler-day
KESTRAVA_ARRAY(float, QMax, state::Plain, basic::Bnd(1, MaxFishedSpecies));
// By (species, age class): vulnerability to angling of each juvenile age class; the population
// year step reads it too (0: no juvenile harvest).
KESTRAVA_ARRAY(float, AgeVul, state::Plain, basic::Bnd(1, MaxFishedSpecies), basic::Bnd(1, MaxVulAges));
KESTRAVA_ARRAY(float, MonthRelQ, state::Plain, basic::Bnd(1, 12));
KESTRAVA_ARRAY(float, MonthEffort, state::Plain, basic::Bnd(1, 12)); // share of the year's effort
KESTRAVA_VAR(Long, TotalMaxEffort, state::Plain); // angler-days a year over all reaches
KESTRAVA_VAR(Boolean, DynamicEffort, state::Plain);
KESTRAVA_VAR(float, DyEffort50, state::Plain);
KESTRAVA_VAR(float, DyEffortSlope, state::Plain);
KESTRAVA_VAR(float, DyEffortMax, state::Plain);
// Reference of the dynamic effort
KESTRAVA_ARRAY(float, VulBiomass0, state::Plain, basic::Bnd(1, MaxFishedSpecies));
KESTRAVA_VAR(Long, AngEconValue, state::RunResult); // the year's local dollars of angling
// The species lines of a parameter file read while no species were loaded (a physical-only
// session): written back unchanged, so that saving does not drop the anglers' species.
KESTRAVA_VAR(std::vector<std::string>, KeptSpeciesLines, state::Plain);

// ---- the rafting window ----------------------------------------------------------------------
KESTRAVA_VAR(Boolean, RaftingShown, state::Plain); // the window is on screen: the month step draws

} // namespace Rec
