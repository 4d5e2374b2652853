// The dump window: marks from the last choice, toggling by click and by drag, the refusal with
// nothing marked, OK writing the file under the chosen name, and a long variable list that
// scrolls to its last row after a click.
#include "display/Legend.h"
#include "physical/Physical.h"
#include "platform/qt/qt_grid.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmDump.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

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
        Main::NGraphs = Integer(graphs_);
        Main::MaxSets = 2;
        Main::AllocGraphTables();
        for (int g = 1; g <= graphs_; ++g) {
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
    int graphs_ = 3;
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    frmDump w;
};

// Forty variables: more than the list shows at once.
class LongDumpList : public DumpWindow {
protected:
    LongDumpList() { graphs_ = 20; }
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

// After a click on a row near the top, the wheel and the scroll bar's thumb both take the list
// down to its last row, and it stays there.
TEST_F(LongDumpList, ScrollsToItsLastRowAfterAClick) {
    w.show();
    QCoreApplication::processEvents();
    kqt::Grid& grid = *w.g;
    ASSERT_EQ(grid.Rows(), 41);
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* vp = grid.viewport();
    auto lastRowShown = [&] {
        const QRect last = grid.cellRect(grid.Rows() - 1, 0);
        return vp->rect().contains(last);
    };
    drag(grid, 2, 2); // a click on row 2
    EXPECT_EQ(grid.TextMatrix(2, 1), "");

    // The wheel: a few turns, as a user rolls it over the list.
    for (int turn = 0; turn < 40 && !lastRowShown(); ++turn) {
        const QPoint at = vp->rect().center();
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(lastRowShown()) << "wheel: " << bar->value() << " of " << bar->maximum();
    EXPECT_LE(bar->value(), bar->maximum());

    // The thumb, from the top to the bottom of its groove.
    bar->setValue(0);
    drag(grid, 3, 3);
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    const QRect thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    const QPoint from = thumb.center(), to(from.x(), bar->height() + 50);
    send(bar, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(lastRowShown());
}

} // namespace
