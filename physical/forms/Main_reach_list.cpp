#include "physical/forms/Main_reach_list.h"

#include "platform/basic/basic.h"
#include "state/Main_state.h"

namespace Main {

std::string ListedReach(int r) {
    return basic::CStr(r - FirstReach + 1) + " / " + ReachName(r);
}

void FillReachCombo(ReachListView& combo) {
    combo.Clear();
    for (int r = FirstReach; r <= LastReach; ++r) {
        // Downstream miles are shown counted from the dam, which stands at reach-file mile 15.62.
        const double fromDam = static_cast<double>(ReachMiles(r).EndRM) - 15.62;
        combo.AddItem(" " + ListedReach(r) +
                      " / DS_RM = " + basic::CStr(static_cast<int>(basic::CInt(fromDam))));
    }
    combo.SetListIndex(0);
}

} // namespace Main
