#include "physical/forms/Main_reach_list.h"

#include "platform/basic/basic.h"
#include "state/Main_state.h"

namespace Main {

void FillReachCombo(ReachListView& combo) {
    combo.Clear();
    for (int r = FirstReach; r <= LastReach; ++r) {
        // Downstream miles are shown counted from the dam, which stands at reach-file mile 15.62.
        const double fromDam = static_cast<double>(ReachMiles(r).EndRM) - 15.62;
        combo.AddItem(basic::Str(r - FirstReach + 1) + " / " + ReachName(r) +
                      " / DS_RM = " + basic::CStr(static_cast<int>(basic::CInt(fromDam))));
    }
    combo.SetListIndex(0);
}

} // namespace Main
