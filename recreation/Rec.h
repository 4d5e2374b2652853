// Rec: river recreation — rafting trips and launches, campsites on the sand bars, trout
// angling effort and catch, and their economic values.
#pragma once
#include "platform/basic/basic.h"
#include "state/Rec_state.h"
#include "platform/ui/ui_chart.h"
#include "platform/ui/ui_control.h"

#include <functional>
#include <string>

namespace Rec {

using basic::Boolean;
using basic::Integer;
using basic::Long;

// ---- what the rafting window shows and lends ------------------------------------------------
// The window binds these when it loads; unbound, the month step and the launch schedule draw
// and write into them all the same.
extern ui::Chart Graph;               // campsite-days demanded (red) and available (green) by reach
extern ui::Chart grCampUse;           // days of the month each camp is used
extern ui::TextTarget RaftingWarning; // parties that could not launch
// Set by the rafting window: puts its preference and policy bars of a trip type into
// MonPref and LaunchPolicy before the schedule is worked out, and draws the schedule after.
extern std::function<void(Integer tripType)> TakeTripBars;
extern std::function<void(Integer tripType)> DrawLaunchSched;

// ---- procedures -----------------------------------------------------------------------------
// Parameter file. The loaders report a file they cannot use (naming file and line) and leave
// the parameters as they were; they return false then. A missing file raises error 53. The
// section loaders are start-up's: their messages say what the runs go on without.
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
// While one stands (a start-up, which sets up the rafting twice), a "Links" that another
// program holds is waited for once: a later set-up finds it as the first did and links its
// camps in a database of its own at once, telling the same reason.
class HeldLinksWaitedOnce {
public:
    HeldLinksWaitedOnce();
    ~HeldLinksWaitedOnce();
    HeldLinksWaitedOnce(const HeldLinksWaitedOnce&) = delete;
    HeldLinksWaitedOnce& operator=(const HeldLinksWaitedOnce&) = delete;
};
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

} // namespace Rec
