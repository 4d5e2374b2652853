// The sediment panel: every simulated reach a column along the river, every stage slice a row,
// coloured by the fullness of the slice's eddy or channel-margin storage, with the month's
// highest and lowest stage drawn across each reach.
#include "physical/Sediment_profile.h"

#include "physical/Physical.h"
#include "physical/Sediment_capacity.h"
#include "state/Main_state.h"
#include "state/ProfShow_panels.h"

#include "platform/ui/ui_color.h"

namespace Sediment {

int FullnessColorIndex(float store, float cap) {
    if (cap <= 0)
        return 25;
    double c = basic::Int(double(store / cap * 24.0f)) + 1;
    if (c > 25)
        c = 25;
    if (c < 1)
        c = 1;
    return int(c);
}

namespace {
float capacity(int t, int r, int s) {
    return SandStoreCap.IsDimensioned() ? SandStoreCap(t, r, s) : 0.0f;
}
} // namespace

void DrawSedimentProfile() {
    if (Main::CXProfile(3) == 0)
        return;
    int t = (ReachDepth::MorphTypeIndex < 0 ? 0 : ReachDepth::MorphTypeIndex) + 1;
    ui::Picture& pic = ReachDepth::DR(3);
    // A panel squeezed to nothing by a small window is not drawn.
    if (pic.widthPx() <= 0 || pic.heightPx() <= 0)
        return;
    Integer first = Main::FirstReach, last = Main::LastReach;
    if (last < first || !SandStore.IsDimensioned())
        return;
    int nSlices = Physical::NSlices;
    pic.BackColor = ui::RGB(255, 255, 255);
    pic.Cls();
    pic.Scale(Main::ReachMiles(first).StartRM, nSlices, Main::ReachMiles(last).EndRM, 1);
    for (int r = first; r <= last; ++r) {
        float x0 = Main::ReachMiles(r).StartRM, x1 = x0 + Main::ReachLength(r);
        for (int s = 1; s <= nSlices && s <= SandStore.UBound(3); ++s) {
            float store = SandStore(t, r, s);
            if (store > 0)
                pic.BoxFilled(x0, s, x1, s + 1, ReachDepth::RampColor(FullnessColorIndex(store, capacity(t, r, s))));
        }
    }
    if (Physical::SliceThick > 0) {
        ui::Color grey = ui::QBColor(8);
        for (int r = first; r <= last; ++r) {
            float x0 = Main::ReachMiles(r).StartRM, x1 = x0 + Main::ReachLength(r);
            float hi = Physical::MonMaxStage(r) / Physical::SliceThick;
            float lo = Physical::MonMinStage(r) / Physical::SliceThick;
            pic.Line(x0, hi, x1, hi, grey);
            pic.Line(x0, lo, x1, lo, grey);
        }
    }
    pic.Refresh();
}

// The sand-storage-by-slice window shows only its controls: these hooks draw nothing.
void DrawSliceStorage() {}
void DrawIndexStages() {}

} // namespace Sediment
