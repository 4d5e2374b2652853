// The dump window: marks from the last choice, toggling by click and by drag, the refusal with
// nothing marked, and OK writing the file under the chosen name.
#include "display/Legend.h"
#include "physical/Physical.h"
#include "platform/qt/qt_grid.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmDump.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QCoreApplication>

#include <filesystem>

namespace {

using Main::Integer;

class DumpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::ResetProgramState(); // the legends below are the only ones
        Main::NReaches = 4;
        Main::FirstReach = 2;
        Main::LastReach = 4;
        Physical::NSlices = 2;
        Main::AllocReachArrays();
        for (int r = 1; r <= 4; ++r)
            Main::ReachName(r) = std::string("R").append(std::to_string(r));
        Main::NGraphs = 3;
        Main::MaxSets = 2;
        Main::AllocGraphTables();
        for (int g = 1; g <= 3; ++g) {
            Main::NSets(g) = 2;
            Main::GraphNames(g, 0) = "G" + std::to_string(g);
            Main::GraphNames(g, 1) = " a";
            Main::GraphNames(g, 2) = " b";
            Main::GraphMapId(g) = Integer(g);
            for (int s = 1; s <= 2; ++s)
                Legend::AppendLegend(Integer(g), Integer(s));
        }
        Main::DumpVarSel(1) = basic::True;
        Main::DumpReachSel(3) = basic::True;
        w.Load();
    }
    // The catalogue and legends of this small river would be checked against the next
    // start-up's graphics setup file.
    void TearDown() override { shelltest::ResetProgramState(); }
    static void send(QWidget* vp, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }
    void drag(kqt::Grid& grid, int fromRow, int toRow) {
        QWidget* vp = grid.viewport();
        const QPoint a = grid.cellRect(fromRow, 1).center(), b = grid.cellRect(toRow, 1).center();
        send(vp, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        send(vp, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        send(vp, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    }
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    frmDump w;
};

TEST_F(DumpWindow, OffersTheLastChoiceAndTogglesByClickAndDrag) {
    w.show(); // the grids get their viewports
    ASSERT_EQ(w.g->Rows(), 7);
    EXPECT_EQ(w.g->TextMatrix(0, 0), "Variable");
    EXPECT_EQ(w.g->TextMatrix(2, 0), "G1 b");
    EXPECT_EQ(w.g->TextMatrix(2, 1), "X");
    ASSERT_EQ(w.gR->Rows(), 4);
    EXPECT_EQ(w.gR->TextMatrix(2, 0), " 2 - R3");
    EXPECT_EQ(w.gR->TextMatrix(2, 1), "X");

    drag(*w.g, 2, 2);
    EXPECT_EQ(w.g->TextMatrix(2, 1), "");
    // Upward over rows 5 to 3: each toggled once.
    drag(*w.g, 5, 3);
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(w.g->TextMatrix(r, 1), "X") << r;
    EXPECT_EQ(w.g->TextMatrix(6, 1), "");
}

TEST_F(DumpWindow, NothingMarkedIsRefusedAndOkWritesTheChosenFile) {
    w.gR->SetTextMatrix(2, 1, "");
    w.cmdOK_Click();
    EXPECT_EQ(rec->lastText(), "No variables or reaches selected. Select variables/reaches and "
                               "click on OK or click on Cancel button to Exit.");
    EXPECT_EQ(Main::DumpReachSel(3), basic::False);

    w.gR->SetTextMatrix(1, 1, "X");
    rec->chooseFile(app.path("run.out"));
    w.cmdOK_Click();
    EXPECT_EQ(Main::DumpReachSel(2), basic::True);
    EXPECT_EQ(Main::DumpVarSel(1), basic::True);
    EXPECT_TRUE(std::filesystem::exists(app.path("run.out")));
    EXPECT_EQ(Main::DumpFile, app.path("run.out"));
}

} // namespace
