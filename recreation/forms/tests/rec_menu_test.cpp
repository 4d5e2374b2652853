// The File menu's recreation parameter items: a cancelled dialog or a refused file changes
// nothing and runs no rafting set-up; a good file becomes the recreation file and is set up.
// The rafting window from the Parameters menu.
#include "platform/qt/qt_grid.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "recreation/forms/frmRafting.h"
#include "shell/forms/frmMain.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>

TEST(MainWindow, RecreationParameterItemsLoadWholeFilesOnly) {
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    Main::FirstReach = Main::LastReach = 2;
    Main::NReaches = 2;
    Rec::ReachEffort.ReDim(basic::Bnd(2, 2));
    Main::RecParFile = app.path("default.rec");
    frmMain w;
    EXPECT_TRUE(w.menuItem("mnuLoadRec")->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuSaveRec")->isEnabled());

    Rec::CampUse.Erase();
    w.mnuLoadRec_Click(); // cancelled
    EXPECT_FALSE(Rec::CampUse.IsDimensioned());
    EXPECT_TRUE(rec->messages().empty());

    app.write("bad.rec", "#FALSE#,1,1,1\r\n2,1\r\n\"TotalMaxEffort\",0\r\n");
    rec->chooseFile(app.path("bad.rec"));
    w.mnuLoadRec_Click();
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->messages()[0].text.find("bad.rec"), std::string::npos);
    EXPECT_FALSE(Rec::CampUse.IsDimensioned());
    EXPECT_EQ(Main::RecParFile, app.path("default.rec"));

    Rec::NTripTypes = 1;
    Rec::DimTripArrays();
    Rec::TripNights(1) = 2;
    rec->chooseFile(app.path("river.rec"));
    w.mnuSaveRec_Click();
    EXPECT_EQ(Main::RecParFile, app.path("river.rec"));
    Main::RecParFile = app.path("default.rec");
    rec->chooseFile(app.path("river.rec"));
    w.mnuLoadRec_Click();
    EXPECT_EQ(Main::RecParFile, app.path("river.rec"));
    EXPECT_TRUE(Rec::CampUse.IsDimensioned()); // the set-up ran (without camps: no workbook)
}

// Parameters > Recreation > Rafting: one modeless window, destroyed when closed; a recreation
// file loaded while it is open refills its trip rows.
TEST(MainWindow, RaftingWindowOpensOnceAndFollowsALoadedFile) {
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    Main::FirstReach = Main::LastReach = 2;
    Main::NReaches = 2;
    Rec::ReachEffort.ReDim(basic::Bnd(2, 2));
    frmMain w;
    Rec::NTripTypes = 1;
    Rec::DimTripArrays();
    Rec::TripName(1) = "Saved trip";
    Rec::NParties(1) = 5;
    Rec::TripNights(1) = 2;
    rec->chooseFile(app.path("one.rec"));
    w.mnuSaveRec_Click();
    Rec::NTripTypes = 3;
    Rec::DimTripArrays();
    for (int i = 1; i <= 3; ++i)
        Rec::TripNights(i) = 1;

    QAction* raft = w.menuItem("mnuRaft");
    ASSERT_TRUE(raft && raft->isEnabled());
    raft->trigger();
    frmRafting* window = w.raftingWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isShownModal());
    EXPECT_TRUE(Rec::RaftingShown);
    EXPECT_EQ(window->G->Rows(), 6);
    raft->trigger();
    EXPECT_EQ(w.raftingWindow(), window);
    EXPECT_EQ(w.findChildren<frmRafting*>().size(), 1);

    rec->chooseFile(app.path("one.rec"));
    w.mnuLoadRec_Click();
    EXPECT_EQ(window->G->Rows(), 4);
    EXPECT_EQ(window->G->TextMatrix(1, 0), "Saved trip");
    EXPECT_EQ(window->G->TextMatrix(1, 1), " 5");

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.raftingWindow(), nullptr);
    EXPECT_FALSE(Rec::RaftingShown);
    EXPECT_FALSE(Rec::DrawLaunchSched);
    w.mnuLoadRec_Click(); // cancelled: nothing to refill
}
