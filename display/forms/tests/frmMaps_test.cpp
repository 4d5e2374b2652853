// The display windows on the sample river: start-up through the main window, a physical-only
// year run from the panel, then the maps coloured by reach, the profiles drawn and the
// sediment panel filled; a click on a reach gives its stored values; after the run, resizing,
// maximising and restoring the main window leaves on the screen every map, graph and profile
// as its widget holds it. The main window is saved as a picture when KESTRAVA_SHOTS names a
// folder.
#include "display/forms/frmMaps.h"
#include "display/forms/tests/sample_start.h"
#include "display/map_query.h"
#include "display/Profiles.h"
#include "display/VectorMap.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"
#include "state/ProfShow_panels.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Lets the window system and the repaint ticks run for a while, as a user waiting would.
void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The widgets of `w` that show a picture or a chart and are shown, with what the screen holds
// where each stands and what the widget paints now; a widget whose two differ is named.
std::vector<std::string> unpaintedPictures(QWidget& w) {
    std::vector<std::string> wrong;
    const QImage screen =
        w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<QWidget*> shown;
    for (QWidget* c : w.findChildren<QWidget*>())
        if ((qobject_cast<kqt::PictureBox*>(c) || qobject_cast<kqt::ChartWidget*>(c)) &&
            c->isVisible() && c->width() > 0 && c->height() > 0)
            shown.push_back(c);
    for (QWidget* c : shown) {
        const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
        // Only where the main window shows it (a window may reach past the area's edge).
        const QRect seen =
            at.intersected(c->visibleRegion().boundingRect().translated(at.topLeft()));
        if (seen.isEmpty())
            continue;
        const QImage painted = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage onScreen = screen.copy(seen);
        const QImage held = painted.copy(seen.translated(-at.topLeft()));
        if (onScreen != held)
            wrong.push_back(c->metaObject()->className() + std::string(" at ") +
                            std::to_string(at.x()) + "," + std::to_string(at.y()));
    }
    EXPECT_GE(shown.size(), 18u); // six graphs, six maps, six profiles and the panels
    return wrong;
}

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

// The query list opens at its designed size and shows every row it holds whole, under its
// heading: one reach, the two reaches of a click on their meeting point, and many.
TEST(MapQueryWindow, OpensAtItsDesignedSizeAndShowsEveryRow) {
    const QSize designed =
        kqt::tw(0, 0, frmDisResults::DesignedWidth, frmDisResults::DesignedHeight).size();
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE(std::to_string(n) + " rows");
        Legend::MapQueryTable table;
        table.Headers = {"Reach ID/#", "Reach Name", "River Mile", "Flow (cfs)"};
        for (int r = 1; r <= n; ++r)
            table.Rows.push_back(
                {basic::Integer(r + 1), "Reach number " + std::to_string(r), "61.5", "8021"});
        frmDisResults list;
        list.Fill(table);
        list.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(list.windowTitle(), "Form1");
        EXPECT_GE(list.width(), designed.width());
        EXPECT_GE(list.height(), designed.height());
        if (n == 1) {
            EXPECT_EQ(list.size(), designed);
        }
        const QRect seen = list.lvResults->viewport()->rect();
        for (int r = 0; r < n; ++r) {
            const QRect row = list.lvResults->visualItemRect(list.lvResults->topLevelItem(r));
            EXPECT_FALSE(row.isEmpty()) << r;
            EXPECT_TRUE(seen.contains(row)) << "row " << r;
        }
        EXPECT_TRUE(list.rect().contains(list.lvResults->geometry()));
    }
}

TEST(DisplayWindows, AfterARunEveryPictureShowsAsDrawnAtEverySizeOfTheMainWindow) {
    displaytest::SampleStart sample;
    frmMain w;
    ASSERT_TRUE(sample.start(w)) << sample.rec.lastText();
    w.showNormal();
    w.resize(788, 548);
    settle();
    w.status().txNYears->setText("1");
    w.status().BtStart->click();
    ASSERT_EQ(Main::CumMonth, 12);
    settle();
    EXPECT_EQ(unpaintedPictures(w), std::vector<std::string>{});

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"grown", [&] { w.resize(1600, 1000); }},
        {"maximised", [&] { w.showMaximized(); }},
        {"restored", [&] { w.showNormal(); }},
        {"designed size", [&] { w.resize(788, 548); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        settle();
        EXPECT_EQ(unpaintedPictures(w), std::vector<std::string>{});
        // The next drawing of a map reaches the screen too.
        VectorMap::RedrawMaps();
        settle();
        EXPECT_EQ(unpaintedPictures(w), std::vector<std::string>{});
    }
}

} // namespace
