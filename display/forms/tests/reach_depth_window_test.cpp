// The reach-by-depth window's vegetation panel: its type list filled from the production
// parameters when the window loads, the first type drawn, and another type drawn when chosen.
#include "biology/Production.h"
#include "display/Legend.h"
#include "display/forms/ProfShow.h"
#include "display/reach_depth.h"
#include "physical/Physical.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(ReachDepthWindow, VegetationTypesListedAndTheChosenOneDrawn) {
    Main::PhysicalOnly = basic::False;
    Main::NReaches = 2;
    Main::FirstReach = Main::LastReach = 2;
    Physical::NSlices = 50;
    Physical::SliceThick = 2;
    Main::AllocReachArrays();
    Main::ReachMiles(2).StartRM = 0;
    Main::ReachMiles(2).EndRM = Main::ReachLength(2) = 10;
    for (int i = 1; i <= 3; ++i)
        Main::CXProfile(i) = 1;
    Legend::BuildColorRamp(Legend::RampPalette);
    using namespace Production;
    NVegTypes = 3;
    const char* names[] = {"marsh", "shrub", "tree"};
    for (int t = 1; t <= 3; ++t)
        VegTypeName(t) = names[t - 1];
    MinVegCover = 0.01f;

    ProfShow w;
    w.resize(900, 600);
    w.Load();
    ASSERT_EQ(w.cbVeg->count(), 3);
    EXPECT_EQ(w.cbVeg->itemText(2).toStdString(), "tree");
    EXPECT_EQ(w.cbVeg->ListIndex(), 0);
    EXPECT_EQ(ReachDepth::VegTypeIndex, 0);

    // The load reset the covers; the shrubs of slice 10 are then given full cover.
    VegCover(2, 10, 2) = 1;
    auto& pic = ReachDepth::DR(2);
    ASSERT_GT(pic.heightPx(), 0);
    auto slice10 = [&] { return pic.surface().pixel(int(pic.toPxX(5)), int(pic.toPxY(10.5))); };
    w.cbVeg_Click();
    EXPECT_EQ(slice10(), ui::RGB(0, 0, 0)); // marsh: bare, black
    w.cbVeg->SetListIndex(1); // as a user's choice: runs the list's click
    EXPECT_EQ(ReachDepth::VegTypeIndex, 1);
    EXPECT_EQ(slice10(), ui::Color(Legend::RampPalette(24)));
}

} // namespace
