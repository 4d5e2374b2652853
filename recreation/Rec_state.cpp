// What the rafting window binds and lends to the recreation steps.
#include "Rec.h"

namespace Rec {

ui::Chart Graph;
ui::Chart grCampUse;
ui::TextTarget RaftingWarning;
// What the steps drew and wrote there is gone on a fresh start; the window stays bound.
KESTRAVA_CONTENTS(Graph);
KESTRAVA_CONTENTS(grCampUse);
KESTRAVA_CONTENTS(RaftingWarning);
std::function<void(Integer)> TakeTripBars;
std::function<void(Integer)> DrawLaunchSched;

} // namespace Rec
