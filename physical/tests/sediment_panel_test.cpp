// The sediment panel of the reach-by-depth window drawn for a known storage: slices coloured
// by their fullness on the ramp, empty slices white, the month's stage lines in grey.
#include "display/Legend.h"
#include "physical/Physical.h"
#include "physical/Sediment_capacity.h"
#include "physical/Sediment_profile.h"
#include "platform/ui/ui_color.h"
#include "shell/Main.h"
#include "state/ProfShow_panels.h"

#include <gtest/gtest.h>

namespace {

using basic::Bnd;

TEST(SedimentPanel, FullnessColourIndex) {
    struct Case {
        float store, cap;
        int index;
    } cases[] = {{10, 10, 25}, {0.4f, 10, 1}, {5, 10, 13}, {20, 10, 25},
                 // capacities recomputed to nothing with sand still there: full, no division
                 {3, 0, 25}, {3, -1, 25}};
    for (auto c : cases)
        EXPECT_EQ(Sediment::FullnessColorIndex(c.store, c.cap), c.index) << c.store << "/" << c.cap;
}

class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        Main::NReaches = 3;
        Main::FirstReach = 2;
        Main::LastReach = 3;
        Main::ReachMiles.ReDim(Bnd(1, 3));
        Main::ReachLength.ReDim(Bnd(1, 3));
        const float miles[4] = {0, 10, 20, 40};
        for (int r = 1; r <= 3; ++r) {
            Main::ReachMiles(r).StartRM = miles[r - 1];
            Main::ReachMiles(r).EndRM = miles[r];
            Main::ReachLength(r) = miles[r] - miles[r - 1];
        }
        Physical::NSlices = 10;
        Physical::SliceThick = 2;
        Sediment::SandStore.ReDim(Bnd(1, 3), Bnd(2, 3), Bnd(0, 10));
        Physical::MonMaxStage.ReDim(Bnd(1, 3));
        Physical::MonMinStage.ReDim(Bnd(1, 3));
        Sediment::SandStoreCap.ReDim(Bnd(1, 3), Bnd(2, 3), Bnd(0, 10));
        Legend::BuildColorRamp(Legend::RampPalette);
        Main::CXProfile(3) = 1;
        // A grey picture of its own: the panel keeps what an earlier test drew on it.
        ReachDepth::DR(3).surface().resize(300, 100, ui::RGB(200, 200, 200));
        ReachDepth::DR(3).surface().clear(ui::RGB(200, 200, 200));
    }
    ui::Color at(double mile, double slice) {
        auto& p = ReachDepth::DR(3);
        return p.surface().pixel(int(p.toPxX(mile)), int(p.toPxY(slice)));
    }
};

TEST_F(Panel, SlicesTakeTheirFullnessColourAndStagesAreGreyLines) {
    Sediment::SandStore(1, 2, 3) = 10; // capacity 0 (or full): ramp colour 25
    Sediment::SandStoreCap(1, 2, 3) = 10;
    Sediment::SandStore(1, 3, 5) = 0.2f;
    Sediment::SandStoreCap(1, 3, 5) = 10; // under 1/24 full: colour 1
    Physical::MonMaxStage(3) = 16; // slice 8 at 2-foot slices
    Sediment::DrawSedimentProfile();
    EXPECT_EQ(at(15, 3.5), ui::Color(Legend::RampPalette(25)));
    EXPECT_EQ(at(30, 5.5), ui::Color(Legend::RampPalette(1)));
    EXPECT_EQ(at(15, 6.5), ui::RGB(255, 255, 255)); // empty slice stays white
    EXPECT_EQ(at(30, 8), ui::QBColor(8));
}

TEST_F(Panel, SwitchedOffOrSqueezedPanelIsLeftAlone) {
    Sediment::SandStore(1, 2, 3) = 10;
    Main::CXProfile(3) = 0;
    Sediment::DrawSedimentProfile();
    EXPECT_EQ(ReachDepth::DR(3).surface().pixel(5, 5), ui::RGB(200, 200, 200));
    Main::CXProfile(3) = 1;
    ReachDepth::DR(3).surface().resize(0, 0, ui::RGB(200, 200, 200));
    EXPECT_NO_THROW(Sediment::DrawSedimentProfile());
}

} // namespace
