// The reach-by-depth window's vegetation panel: its type list filled from the production
// parameters when the window loads, the first type drawn, and another type drawn when chosen;
// its captions at any size; its panels kept through a resize while a run is paused.
#include "biology/forms/tests/sample_river.h"
#include "biology/Production.h"
#include "display/forms/ProfShow.h"
#include "display/Legend.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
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
// frames' captions. Every panel shows its " Depth" between "100 ft." and "0 ft." but when
// squeezed.
TEST(ReachDepthWindow, CaptionsNeverOverlapAtAnySize) {
    Main::PhysicalOnly = basic::True;
    for (int i = 1; i <= 3; ++i)
        Main::CXProfile(i) = 1;
    ProfShow w;
    w.resize(900, 600);
    w.Load();
    w.show();
    // 788 x 78 is what a main window at its designed 788 x 548 gives the window.
    for (QSize size :
         {QSize(788, 78), QSize(788, 110), QSize(900, 120), QSize(1920, 200), QSize(600, 80)}) {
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
        for (int i = 1; size.width() >= 788 && i <= 3; ++i) {
            EXPECT_TRUE(w.lbDepth[i]->isVisible()) << "panel " << i;
            EXPECT_GT(w.lbDepth[i]->y(), w.lb100[i]->y());
            EXPECT_LT(w.lbDepth[i]->y(), w.lb0[i]->y());
            EXPECT_LT(w.lbDepth[i]->geometry().right(), w.DR[i]->x());
        }
        for (auto [f, list] : {std::pair{w.frProf[2], w.cbVeg}, std::pair{w.frProf[3], w.cbMorphType}}) {
            EXPECT_GT(list->x(), f->fontMetrics().horizontalAdvance(f->title()));
            EXPECT_LE(list->geometry().right(), f->width());
        }
    }
}

} // namespace

// A whole-model run paused at its first year end: resizing the main window then draws the
// three panels afresh at their new size from what the run left, as a drawing at that size
// gives them, and none of them is left empty.
class PausedRiver : public SampleRiver {};

TEST_F(PausedRiver, AResizeWhilePausedKeepsEveryReachByDepthPanel) {
    main.resize(788, 548);
    QCoreApplication::processEvents();
    auto panel = [&](int i) -> kqt::PictureBox* {
        for (kqt::PictureBox* box : main.findChildren<kqt::PictureBox*>())
            if (&box->picture() == &ReachDepth::DR(i))
                return box;
        return nullptr;
    };
    auto drawnAfresh = [](int i) {
        basic::Integer month = 12;
        if (i == 1)
            Production::DrawAlgaeProfile(month);
        else if (i == 2)
            Production::DrawVegetationProfile();
        else
            Sediment::DrawSedimentProfile();
    };
    ASSERT_TRUE(runPausedOnce("1", [&] {
        for (QSize size : {QSize(1400, 1000), QSize(788, 548)}) {
            SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
            main.resize(size);
            QCoreApplication::processEvents();
            for (int i = 1; i <= 3; ++i) {
                kqt::PictureBox* box = panel(i);
                ASSERT_NE(box, nullptr) << i;
                const QImage shown = box->image().copy();
                ASSERT_EQ(shown.size(), box->size()) << i;
                const QColor back = kqt::toQColor(ReachDepth::DR(i).BackColor);
                bool drawn = false;
                for (int y = 0; y < shown.height() && !drawn; ++y)
                    for (int x = 0; x < shown.width() && !drawn; ++x)
                        drawn = shown.pixelColor(x, y) != back;
                EXPECT_TRUE(drawn) << "panel " << i << " is empty";
                drawnAfresh(i);
                EXPECT_EQ(shown, box->image()) << "panel " << i;
            }
        }
    }));
}
