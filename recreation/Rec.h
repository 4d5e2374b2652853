// Rec: river recreation — rafting trips and launches, campsites on the sand bars, trout
// angling effort and catch, and their economic values.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_chart.h"
#include "platform/ui/ui_control.h"

#include <functional>
#include <string>

namespace Rec {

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

// ---- per-reach arrays, dimensioned by Main::AllocReachArrays -----------------------------
extern basic::Array<float> ReachEffort;      // (FirstReach To LastReach) share of the effort
extern basic::Array<float> AngCatchByReach;  // (FirstReach To LastReach)
extern basic::Array<float> AngCPUEByReach;   // (FirstReach To LastReach)
extern basic::Array<float> AngEffortByReach; // (FirstReach To LastReach)

// ---- rafting trip types (the rafting section of the parameter file) -----------------------
extern Integer NTripTypes;
extern basic::Array<std::string> TripName;    // (1 To NTripTypes)
extern basic::Array<Integer> NParties;        // (1 To NTripTypes) parties launched a year
extern basic::Array<Integer> TripNights;      // (1 To NTripTypes) camps of one trip
extern basic::Array<Integer> PartySize;       // (1 To NTripTypes) people per party
extern basic::Array<float> PartySizeClass;    // (1 To NTripTypes) 1 large, 2 medium, 3 small
extern basic::Array<float> MilesPerNight;     // (1 To NTripTypes)
extern basic::Array<float> MonPref;           // (1 To NTripTypes, 1 To 12) weight 0..1
extern basic::Array<float> LaunchPolicy;      // (1 To NTripTypes, 1 To 12) most launches a day
extern basic::Array<float> LaunchSched;       // (1 To NTripTypes, 1 To 12) launches a day
extern basic::Array<std::string> RecHeadings; // (1 To 6) heading lines of the rafting section
extern Integer MaxNights; // longest trip seen since start-up: raised, never lowered
extern basic::Array<Integer>
    PeoplePerCamp; // (1 To 3) largest party a small, medium, large camp takes

// ---- camps and their use (the rafting set-up) ----------------------------------------------
extern basic::Array<float> CampMile;           // (1 To 127) reach-file mile
extern basic::Array<std::string> CampSizeCode; // (1 To 127) "L", "M" or "S"
extern basic::Array<Integer> CampSizeClass;    // (1 To 127) 1 L, 2 M, 3 S, 0 bad code
extern basic::Array<Integer> CampReach;        // (1 To 127) 0 when in no reach
extern basic::Array<Integer> NCampCand;        // (1 To NTripTypes, 1 To MaxNights)
extern basic::Array<float> CampCand;           // (1 To 2 PREF/INDEX, trip, night, candidate)
extern basic::Array<float> CampUse;            // (1 To 3 size, 1 To 127, 1 To 12) parties a night
extern basic::Array<float> ReachCampUse;       // (1 To 3, 1 To NReaches, 1 To 12) campsite-days
extern basic::Array<float> ReachCampCount;     // (1 To 3, 1 To NReaches) camps
extern basic::Array<float> ReachCampCap;       // (1 To 3, 1 To NReaches) usable campsites

// ---- month step and economic values ---------------------------------------------------------
extern Integer RecMonth;                    // month last given to MonthStep, 0 before
extern basic::Array<Integer> DolDayAng;     // (0 To 12) dollars per angler-day
extern basic::Array<Integer> TripEconValue; // (0 To 2, 0 To 12) 1 commercial, 2 private

// ---- trout angling ---------------------------------------------------------------------------
extern basic::Array<Boolean> Fished; // (1 To 20) the species is angled
extern basic::Array<float> QMax;     // (1 To 20) catchability per angler-day
// (1 To 20, 1 To 10) vulnerability to angling of each juvenile age class; the population
// year step reads it too (0: no juvenile harvest).
extern basic::Array<float> AgeVul;
extern basic::Array<float> MonthRelQ;   // (1 To 12)
extern basic::Array<float> MonthEffort; // (1 To 12) share of the year's effort
extern Long TotalMaxEffort;             // angler-days a year over all reaches
extern Boolean DynamicEffort;
extern float DyEffort50;
extern float DyEffortSlope;
extern float DyEffortMax;
extern basic::Array<float> VulBiomass0; // (1 To 20) reference of the dynamic effort
extern Long AngEconValue;               // the year's local dollars of angling

// ---- what the rafting window shows and lends ------------------------------------------------
// The window binds these when it loads; unbound, the month step and the launch schedule draw
// and write into them all the same.
extern ui::Chart Graph;               // campsite-days demanded (red) and available (green) by reach
extern ui::Chart grCampUse;           // days of the month each camp is used
extern ui::TextTarget RaftingWarning; // parties that could not launch
extern Boolean RaftingShown;          // the rafting window is on screen: the month step draws
// Set by the rafting window: puts its preference and policy bars of a trip type into
// MonPref and LaunchPolicy before the schedule is worked out, and draws the schedule after.
extern std::function<void(Integer tripType)> TakeTripBars;
extern std::function<void(Integer tripType)> DrawLaunchSched;

// ---- procedures -----------------------------------------------------------------------------
// Parameter file. The loaders report a file they cannot use (naming file and line) and leave
// the parameters as they were; they return false then. A missing file raises error 53.
bool LoadRaftingParameters(const std::string& path);
bool LoadAnglingParameters(const std::string& path);
// Both sections, applied together or not at all (the File menu's load).
bool LoadParameterFile(const std::string& path);
void SaveParameters(const std::string& path);
void LoadEconomicValues(const std::string& workbook, const std::string& sheet);
// The year's local dollars of rafting: each month's launches of a trip type times its party
// size, the month's days and the dollars per user-trip, to the nearest dollar month by month.
// Trip types 1 and 2 are commercial trips, 3 private; the others bring no value.
struct RaftingYearValue {
    double commercial = 0, privateTrips = 0, total = 0;
};
RaftingYearValue RaftingValue();

void DimTripArrays();
void SetPartySizeClasses();
void CreateLaunchSchedule(Integer iType);
// The warning text for parties that could not launch ("" for none).
std::string LaunchWarning(Integer nParties);

void InitRafting();
void LoadCampCandidates();
std::string CampQuery(float lo, float hi);
void LoadCamps();
void SetCampSizeClasses();
void AssignCamps(Integer m);
void SumReachCampUse(Integer m);

void MonthStep(Integer month);
void UpdateCampCapacity();
void PlotCampUse(Integer month);
void PlotDemandCapacity(Integer month);

void StepAnglingYear(Integer& year);
// Puts the angling year back to a just-started program's: no catch, effort, catch per effort
// or value. Every run starts from it, so that its months before the first year end store
// none, whatever angling year a run before it ended with.
void ClearAnglingYear();

} // namespace Rec
