// The reach-by-depth window's vegetation panel: its type list filled from the production
// parameters when the window loads, the first type drawn, and another type drawn when chosen.
#include "biology/Production.h"
#include "display/forms/ProfShow.h"
#include "display/Legend.h"
#include "physical/Physical.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "shell/Main.h"
#include "state/ProfShow_panels.h"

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

// At the size the main window gives it on opening, maximised and squeezed, no two captions of
// a panel overlap, every caption shown lies inside its frame, and the type lists clear their
// frames' captions.
TEST(ReachDepthWindow, CaptionsNeverOverlapAtAnySize) {
    Main::PhysicalOnly = basic::True;
    for (int i = 1; i <= 3; ++i)
        Main::CXProfile(i) = 1;
    ProfShow w;
    w.resize(900, 600);
    w.Load();
    w.show();
    for (QSize size : {QSize(788, 110), QSize(900, 120), QSize(1920, 200), QSize(600, 80)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        w.resize(size);
        QCoreApplication::processEvents();
        for (int i = 1; i <= 3; ++i) {
            std::vector<QRect> shown;
            for (kqt::Label* l : {w.lb100[i], w.lb0[i], w.lbDepth[i], w.lbVessa[i], w.lbTolby[i],
                                  w.lbDSloc[i]})
                if (l->isVisible()) {
                    EXPECT_TRUE(w.frProf[i]->rect().contains(l->geometry())) << l->Caption();
                    shown.push_back(l->geometry());
                }
            for (std::size_t a = 0; a < shown.size(); ++a)
                for (std::size_t b = a + 1; b < shown.size(); ++b)
                    EXPECT_FALSE(shown[a].intersects(shown[b])) << "panel " << i;
        }
        for (auto [f, list] : {std::pair{w.frProf[2], w.cbVeg}, std::pair{w.frProf[3], w.cbMorphType}}) {
            EXPECT_GT(list->x(), f->fontMetrics().horizontalAdvance(f->title()));
            EXPECT_LE(list->geometry().right(), f->width());
        }
    }
}

} // namespace
