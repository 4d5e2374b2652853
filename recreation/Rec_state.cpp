// The shared state of Rec: every variable of its header, defined once.
#include "Rec.h"

namespace Rec {

using basic::Array;
using basic::Bnd;

Array<float> ReachEffort;
Array<float> AngCatchByReach;
Array<float> AngCPUEByReach;
Array<float> AngEffortByReach;

Integer NTripTypes = 0;
Array<std::string> TripName;
Array<Integer> NParties;
Array<Integer> TripNights;
Array<Integer> PartySize;
Array<float> PartySizeClass;
Array<float> MilesPerNight;
Array<float> MonPref;
Array<float> LaunchPolicy;
Array<float> LaunchSched;
Array<std::string> RecHeadings{Bnd(1, 6)};
Integer MaxNights = 0;
Array<Integer> PeoplePerCamp{Bnd(1, 3)};

Array<float> CampMile;
Array<std::string> CampSizeCode;
Array<Integer> CampSizeClass;
Array<Integer> CampReach;
Array<Integer> NCampCand;
Array<float> CampCand;
Array<float> CampUse;
Array<float> ReachCampUse;
Array<float> ReachCampCount;
Array<float> ReachCampCap;

Integer RecMonth = 0;
Array<Integer> DolDayAng{Bnd(0, 12)};
Array<Integer> TripEconValue{Bnd(0, 2), Bnd(0, 12)};

Array<Boolean> Fished{Bnd(1, MaxFishedSpecies)};
Array<float> QMax{Bnd(1, MaxFishedSpecies)};
Array<float> AgeVul{Bnd(1, MaxFishedSpecies), Bnd(1, MaxVulAges)};
Array<float> MonthRelQ{Bnd(1, 12)};
Array<float> MonthEffort{Bnd(1, 12)};
Long TotalMaxEffort = 0;
Boolean DynamicEffort = basic::False;
float DyEffort50 = 0;
float DyEffortSlope = 0;
float DyEffortMax = 0;
Array<float> VulBiomass0{Bnd(1, MaxFishedSpecies)};
Long AngEconValue = 0;

ui::Chart Graph;
ui::Chart grCampUse;
ui::TextTarget RaftingWarning;
Boolean RaftingShown = basic::False;
std::function<void(Integer)> TakeTripBars;
std::function<void(Integer)> DrawLaunchSched;

} // namespace Rec
