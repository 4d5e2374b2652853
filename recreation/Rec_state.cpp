// What the rafting window binds and lends to the recreation steps.
#include "Rec.h"

namespace Rec {

ui::Chart Graph;
ui::Chart grCampUse;
ui::TextTarget RaftingWarning;
std::function<void(Integer)> TakeTripBars;
std::function<void(Integer)> DrawLaunchSched;

} // namespace Rec
