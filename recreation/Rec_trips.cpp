// Rec: the rafting trip types, the camp size each party needs, and the launch schedule that
// puts a trip type's parties on the river month by month within its launch policy.
#include "recreation/Rec.h"

#include "state/Main_state.h"

namespace Rec {

void DimTripArrays() {
    state::SizeBy(NTripTypes);
    state::SizeAfresh(RecHeadings);
}

void SetPartySizeClasses() {
    const int small = PeoplePerCamp(1);
    const int medium = PeoplePerCamp(2);
    for (int i = 1; i <= NTripTypes; ++i) {
        const int s = PartySize(i);
        if (s >= 1 && s <= small)
            PartySizeClass(i) = 3;
        else if (s > small && s <= medium)
            PartySizeClass(i) = 2;
        else if (s >= medium && s >= 1)
            PartySizeClass(i) = 1;
        // A party of nobody keeps its class (0 after dimensioning): it fits no camp.
    }
}

std::string LaunchWarning(Integer nParties) {
    if (nParties == 0)
        return {};
    return "WARNING!!!  There will be " + basic::CStr(nParties) + " Parties that could not Launch";
}

void CreateLaunchSchedule(Integer iType) {
    if (iType < 1 || iType > NTripTypes)
        return;
    if (TakeTripBars)
        TakeTripBars(iType);
    for (int m = 1; m <= 12; ++m)
        LaunchSched(iType, m) = 0;
    float left = NParties(iType);
    // Each pass either launches every party left or fills at least one month to its policy,
    // which closes it, so twelve months need at most thirteen passes.
    for (int pass = 0; pass <= 13 && left > 1; ++pass) {
        float w[13];
        bool open[13];
        float sum = 0;
        bool anyOpen = false;
        for (int m = 1; m <= 12; ++m) {
            w[m] = MonPref(iType, m);
            open[m] = LaunchPolicy(iType, m) > 0 && LaunchSched(iType, m) < LaunchPolicy(iType, m);
            if (open[m]) {
                sum += w[m];
                anyOpen = true;
            }
        }
        // No open month, or only open months nobody prefers: the parties left cannot be
        // spread and are reported.
        if (!anyOpen || !(sum > 0))
            break;
        float taken = 0;
        for (int m = 1; m <= 12; ++m) {
            if (!open[m])
                continue;
            const float days = Main::DaysInMonth(m);
            const float before = LaunchSched(iType, m);
            const float a = w[m] / sum * left / days;
            LaunchSched(iType, m) = before + a;
            if (LaunchSched(iType, m) > LaunchPolicy(iType, m)) {
                taken += days * (LaunchPolicy(iType, m) - before);
                LaunchSched(iType, m) = LaunchPolicy(iType, m);
            } else {
                taken += days * a;
            }
        }
        left -= taken;
    }
    RaftingWarning.SetText(LaunchWarning(basic::CInt(left)));
    if (DrawLaunchSched)
        DrawLaunchSched(iType);
}

} // namespace Rec
