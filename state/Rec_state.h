// Rec: the rafting trips, camps and their use, the economic values and the trout angling
// parameters and results.
#pragma once
#include "platform/basic/basic.h"
#include "state/state.h"

#include <string>

namespace Rec {

inline constexpr const char* StateModule = "Rec";
using basic::Boolean;
using basic::Integer;
using basic::Long;

// Camps of the camping-beach inventory: the camp tables hold exactly this many.
constexpr int NCamps = 127;
// River miles every rafting trip covers below external mile 0.
constexpr float TripMiles = 226.0f;
// Fixed sizes of the angling tables.
constexpr int MaxFishedSpecies = 20;
constexpr int MaxVulAges = 10;

// ---- per-reach arrays, sized by the reach table -----------------------------
KESTRAVA_ARRAY(float, ReachEffort, state::Plain, state::SimReaches); // (FirstReach To LastReach) share of the effort
KESTRAVA_ARRAY(float, AngCatchByReach, state::RunResult, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(float, AngCPUEByReach, state::RunResult, state::SimReaches); // (FirstReach To LastReach)
KESTRAVA_ARRAY(float, AngEffortByReach, state::RunResult, state::SimReaches); // (FirstReach To LastReach)

// ---- rafting trip types (the rafting section of the parameter file) -----------------------
KESTRAVA_VAR(Integer, NTripTypes, state::Plain);
KESTRAVA_ARRAY(std::string, TripName, state::Plain); // (1 To NTripTypes)
KESTRAVA_ARRAY(Integer, NParties, state::Plain); // (1 To NTripTypes) parties launched a year
KESTRAVA_ARRAY(Integer, TripNights, state::Plain); // (1 To NTripTypes) camps of one trip
KESTRAVA_ARRAY(Integer, PartySize, state::Plain); // (1 To NTripTypes) people per party
KESTRAVA_ARRAY(float, PartySizeClass, state::Plain); // (1 To NTripTypes) 1 large, 2 medium, 3 small
KESTRAVA_ARRAY(float, MilesPerNight, state::Plain); // (1 To NTripTypes)
KESTRAVA_ARRAY(float, MonPref, state::Plain); // (1 To NTripTypes, 1 To 12) weight 0..1
KESTRAVA_ARRAY(float, LaunchPolicy, state::Plain); // (1 To NTripTypes, 1 To 12) most launches a day
KESTRAVA_ARRAY(float, LaunchSched, state::Plain); // (1 To NTripTypes, 1 To 12) launches a day
KESTRAVA_ARRAY(std::string, RecHeadings, state::Plain, basic::Bnd(1, 6)); // (1 To 6) heading lines of the rafting section
KESTRAVA_VAR(Integer, MaxNights, state::Plain); // longest trip seen since start-up: raised, never lowered
KESTRAVA_ARRAY(Integer, PeoplePerCamp, state::Plain, basic::Bnd(1, 3)); // (1 To 3) largest party a small, medium, large camp takes

// ---- camps and their use (the rafting set-up) ----------------------------------------------
KESTRAVA_ARRAY(float, CampMile, state::Plain); // (1 To 127) reach-file mile
KESTRAVA_ARRAY(std::string, CampSizeCode, state::Plain); // (1 To 127) "L", "M" or "S"
KESTRAVA_ARRAY(Integer, CampSizeClass, state::Plain); // (1 To 127) 1 L, 2 M, 3 S, 0 bad code
KESTRAVA_ARRAY(Integer, CampReach, state::Plain); // (1 To 127) 0 when in no reach
KESTRAVA_ARRAY(Integer, NCampCand, state::Plain); // (1 To NTripTypes, 1 To MaxNights)
KESTRAVA_ARRAY(float, CampCand, state::Plain); // (1 To 2 PREF/INDEX, trip, night, candidate)
KESTRAVA_ARRAY(float, CampUse, state::Plain); // (1 To 3 size, 1 To 127, 1 To 12) parties a night
KESTRAVA_ARRAY(float, ReachCampUse, state::Plain); // (1 To 3, 1 To NReaches, 1 To 12) campsite-days
KESTRAVA_ARRAY(float, ReachCampCount, state::Plain); // (1 To 3, 1 To NReaches) camps
KESTRAVA_ARRAY(float, ReachCampCap, state::Plain); // (1 To 3, 1 To NReaches) usable campsites

// ---- month step and economic values ---------------------------------------------------------
KESTRAVA_VAR(Integer, RecMonth, state::Plain); // month last given to MonthStep, 0 before
KESTRAVA_ARRAY(Integer, DolDayAng, state::Plain, basic::Bnd(0, 12)); // (0 To 12) dollars per angler-day
KESTRAVA_ARRAY(Integer, TripEconValue, state::Plain, basic::Bnd(0, 2), basic::Bnd(0, 12)); // (0 To 2, 0 To 12) 1 commercial, 2 private

// ---- trout angling ---------------------------------------------------------------------------
KESTRAVA_ARRAY(Boolean, Fished, state::Plain, basic::Bnd(1, MaxFishedSpecies)); // (1 To 20) the species is angled
KESTRAVA_ARRAY(float, QMax, state::Plain, basic::Bnd(1, MaxFishedSpecies)); // (1 To 20) catchability per angler-day
// (1 To 20, 1 To 10) vulnerability to angling of each juvenile age class; the population
// year step reads it too (0: no juvenile harvest).
KESTRAVA_ARRAY(float, AgeVul, state::Plain, basic::Bnd(1, MaxFishedSpecies), basic::Bnd(1, MaxVulAges));
KESTRAVA_ARRAY(float, MonthRelQ, state::Plain, basic::Bnd(1, 12)); // (1 To 12)
KESTRAVA_ARRAY(float, MonthEffort, state::Plain, basic::Bnd(1, 12)); // (1 To 12) share of the year's effort
KESTRAVA_VAR(Long, TotalMaxEffort, state::Plain); // angler-days a year over all reaches
KESTRAVA_VAR(Boolean, DynamicEffort, state::Plain);
KESTRAVA_VAR(float, DyEffort50, state::Plain);
KESTRAVA_VAR(float, DyEffortSlope, state::Plain);
KESTRAVA_VAR(float, DyEffortMax, state::Plain);
KESTRAVA_ARRAY(float, VulBiomass0, state::Plain, basic::Bnd(1, MaxFishedSpecies)); // (1 To 20) reference of the dynamic effort
KESTRAVA_VAR(Long, AngEconValue, state::RunResult); // the year's local dollars of angling

} // namespace Rec
