// The display windows on the sample river: start-up through the main window, a physical-only
// year run from the panel, then the maps coloured by reach, the profiles drawn and the
// sediment panel filled; a click on a reach gives its stored values. The main window is saved
// as a picture when KESTRAVA_SHOTS names a folder.
#include "display/forms/frmMaps.h"
#include "display/forms/tests/sample_start.h"
#include "display/map_query.h"
#include "display/Profiles.h"
#include "display/VectorMap.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"
#include "state/ProfShow_panels.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

TEST(DisplayWindows, SampleRunColoursTheMapsDrawsProfilesAndFillsTheSedimentPanel) {
    displaytest::SampleStart sample;
    frmMain w;
    ASSERT_TRUE(sample.start(w)) << sample.rec.lastText();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Main::VisForms(i), 1) << i; // the sample setup shows all four windows
    w.resize(1400, 1000);
    QCoreApplication::processEvents();
    w.status().txNYears->setText("1");
    w.status().BtStart->click();
    EXPECT_EQ(Main::CumMonth, 12);

    // Every simulated reach of map 1 is drawn in a legend colour: neither white nor black.
    const auto& pic = VectorMap::Maps(1);
    ASSERT_GT(pic.widthPx(), 0);
    int coloured = 0;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        int id = (VectorMap::ReachFirstPoint(r) + VectorMap::ReachFirstPoint(r + 1)) / 2;
        ui::Color c = pic.surface().pixel(int(VectorMap::RiverPtsScreen(id).X),
                                          int(VectorMap::RiverPtsScreen(id).Y));
        if (c != ui::RGB(255, 255, 255) && c != ui::RGB(0, 0, 0))
            ++coloured;
    }
    EXPECT_EQ(coloured, Main::LastReach - Main::FirstReach + 1);

    const auto& profile = Profiles::Profile(1);
    EXPECT_EQ(int(profile.values(0).size()), Profiles::ProfileXCount());
    EXPECT_EQ(ReachDepth::MorphTypeIndex, 0);
    EXPECT_GT(ReachDepth::DR(3).widthPx(), 0);

    // A click on the middle of reach 5 lists that reach.
    Legend::MapQueryTable shown;
    Legend::BindMapQueryViewer([&](const Legend::MapQueryTable& t) { shown = t; });
    int id = (VectorMap::ReachFirstPoint(5) + VectorMap::ReachFirstPoint(6)) / 2;
    VectorMap::MapMouseDown(1, double(VectorMap::RiverPtsScreen(id).X),
                            double(VectorMap::RiverPtsScreen(id).Y));
    VectorMap::HitTestMap(1);
    ASSERT_FALSE(shown.Rows.empty());
    EXPECT_EQ(shown.Rows[0].Reach, 5);
    EXPECT_EQ(shown.Rows[0].Name, "Kettle Gorge");

    frmDisResults list;
    list.Fill(shown);
    EXPECT_EQ(list.lvResults->ItemText(0, 1), "Kettle Gorge");
    if (const char* shots = std::getenv("KESTRAVA_SHOTS")) {
        w.grab().save(QString(shots) + "/main_window_run.png");
        list.grab().save(QString(shots) + "/map_query.png");
    }
}

} // namespace
