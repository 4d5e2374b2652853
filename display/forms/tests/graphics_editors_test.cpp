// The Select Graphics window and the legend editor, driven through their real widgets: rows
// read back into the slots, a setup loaded while the window is open, the scale options, the
// category count, the ramp, Find Min Max, Apply, Cancel after Apply.
#include "display/forms/frmLegEd.h"
#include "display/forms/frmSetGraphics.h"
#include "display/frmLegEd_logic.h"
#include "display/graphics_setup.h"
#include "display/tests/maps_profiles_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

void clickLabel(kqt::Label* l) {
    const QPointF p(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, p, p, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(l, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, p, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(l, &release);
}

// Types the text into a box as the user does: focus, the new text, and a key when given.
void type(kqt::TextBox* box, const std::string& text, int key = 0) {
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
    box->setText(QString::fromStdString(text));
    if (key) {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &k);
    }
}

// Two monthly graphs of the small river (flows: 2 series; stage: 2 series) and the legends.
class Editors : public mapstest::SmallRiver {
protected:
    void SetUp() override {
        mapstest::SmallRiver::SetUp();
        app.write(
            "graphleg.txt",
            "t\r\n2\r\n3\r\n4\r\n2, 2\r\n1, M, 2, \"Flow\"\r\n\" min\", \" max\"\r\n0, 1, 11\r\n"
            "2, M, 2, \"Stage\"\r\n\" low\", \" high\"\r\n0, 1, 12\r\n");
        Graphs::LoadGraphFile(app.path("graphleg.txt"));
        Main::PrepareResults(); // a year of the new catalogue's graphs
        Main::LegendFile = app.path("model.mde");
        for (int i = 1; i <= 6; ++i) {
            Main::TSGraph(i) = Main::ProfileSel(i) = basic::Integer(i <= 2 ? i : 0);
            Main::MapSel(i) = basic::Integer(i <= 2 ? i : 0);
            Main::YMin(1, i) = Main::YMax(1, i) = Main::YMin(2, i) = Main::YMax(2, i) = 0;
        }
        Main::TimeWindow = 10;
        Main::ReachLabelFile = app.path("Reachlabels.csv");
    }
    void writeLegends(const std::string& text) {
        app.write("model.mde", text);
        Legend::LoadLegendFile(Main::LegendFile);
    }
};

TEST_F(Editors, SelectGraphicsRowsReadBackAndUnvisitedPagesKeepTheirSlots) {
    frmSetGraphics w;
    w.Load();
    ASSERT_TRUE(w.pageVisited(0));
    EXPECT_FALSE(w.pageVisited(1));
    ASSERT_EQ(w.cbSelGraph[3]->ListCount(), 3); // two graphs and the empty entry
    EXPECT_EQ(w.cbSelGraph[1]->List(0), "Flow min max");
    EXPECT_EQ(w.cbSelGraph[3]->ListIndex(), 2); // a hidden slot shows the empty entry
    EXPECT_EQ(w.chkGraphVis[3]->Value(), 0);

    w.chkGraphVis[3]->click(); // ticked, but still on the empty entry
    w.cbSelGraph[1]->SetListIndex(1);
    type(w.txGrYmax[1], "100");
    w.chkGraphVis[2]->click(); // cleared: graph 2 leaves its slot
    Main::MapSel(5) = 2;       // the maps page was never opened
    w.btApply->click();
    EXPECT_EQ(Main::TSGraph(1), 2);
    EXPECT_FLOAT_EQ(Main::YMax(1, 1), 100);
    EXPECT_EQ(Main::TSGraph(2), 0);
    EXPECT_EQ(Main::TSGraph(3), 0);
    EXPECT_EQ(Main::MapSel(5), 2);
    EXPECT_EQ(Main::ProfileSel(1), 1);

    // Sync from the graphs page: the Y range is checked, then copied to the profile rows.
    type(w.txGrYmin[1], "5");
    type(w.txGrYmax[1], "5");
    w.btMatch->click();
    EXPECT_TRUE(w.pageVisited(1) && w.pageVisited(2));
    EXPECT_EQ(w.txGrYmax[1]->Text(), "5.0001");
    EXPECT_EQ(w.txProYMax[1]->Text(), "5.0001");
    EXPECT_EQ(w.cbSelProfiles[1]->ListIndex(), 1);
    EXPECT_EQ(w.chkProfileVis[2]->Value(), 0);

    // Typed settings act at once and stay after Exit; an empty or zero box keeps the window.
    type(w.txTimeWindow, "20");
    type(w.txTimeWindow, "");
    type(w.txTimeWindow, "0");
    const int maps = Main::VisForms(2);
    w.chkVisForms[1]->click();
    w.btExit->click();
    EXPECT_EQ(Main::TimeWindow, 20);
    EXPECT_EQ(Main::VisForms(2), 1 - maps);
    EXPECT_FALSE(w.pageVisited(0));
}

TEST_F(Editors, SetupLoadedWhileTheWindowIsOpenRefillsItsRows) {
    frmSetGraphics w;
    w.Load();
    std::string grs;
    for (int i = 1; i <= 4; ++i)
        grs += "\"VisForms-" + std::to_string(i) + "\",1\r\n";
    grs += "\"TimeWindow\",15\r\n";
    for (int i = 1; i <= 4; ++i)
        grs += "\"IndSliceKCFS-" + std::to_string(i) + "\",5000\r\n";
    grs += "\"Profile Month\",0\r\n\"ShowSandBox\",#FALSE#\r\n\"PlotObsAvg\",#FALSE#\r\n";
    for (int i = 1; i <= 6; ++i)
        grs += "\"TS_Graph-" + std::to_string(i) + "\"," + (i == 4 ? "2,0,7" : "0,0,0") + "\r\n";
    for (int i = 1; i <= 6; ++i)
        grs += "\"Map-" + std::to_string(i) + "\",0\r\n";
    for (int i = 1; i <= 6; ++i)
        grs += "\"Profile-" + std::to_string(i) + "\",1,0,0\r\n";
    for (int i = 1; i <= 3; ++i)
        grs += "\"CX_Profile-" + std::to_string(i) + "\",0\r\n";
    app.write("other.grs", grs);
    Graphs::LoadGraphicsSetup(app.path("other.grs"));
    EXPECT_EQ(w.txTimeWindow->Text(), "15");
    EXPECT_EQ(w.chkGraphVis[1]->Value(), 0);
    EXPECT_EQ(w.cbSelGraph[4]->ListIndex(), 1);
    EXPECT_EQ(w.txGrYmax[4]->Text(), "7");
    w.btApply->click(); // writes the rows just refilled, not the old ones
    EXPECT_EQ(Main::TSGraph(1), 0);
    EXPECT_EQ(Main::TSGraph(4), 2);
    EXPECT_FLOAT_EQ(Main::YMax(1, 4), 7);
    EXPECT_EQ(Main::TimeWindow, 15);
}

TEST_F(Editors, ScaleOptionsSwitchBothWaysAndTheRampShowsAllColours) {
    frmLegEd ed;
    ed.Load();
    ASSERT_EQ(ed.MapList->ListCount(), 2);
    EXPECT_TRUE(ed.optScale[1]->isChecked()); // legend 1 is continuous
    EXPECT_TRUE(ed.frCont->isVisibleTo(&ed));
    EXPECT_FALSE(ed.frCat->isVisibleTo(&ed));
    EXPECT_EQ(ed.txtContMax->Text(), "1");

    // The ramp: colour 1 at the bottom, colour 25 at the top.
    const QImage& img = ed.picContScale->image();
    ASSERT_GT(img.height(), 30);
    const int x = img.width() / 2;
    EXPECT_EQ(kqt::fromQColor(img.pixelColor(x, img.height() - 1)), Legend::RampPalette(1));
    EXPECT_EQ(kqt::fromQColor(img.pixelColor(x, 0)), Legend::RampPalette(25));
    for (int y = 0; y < img.height(); ++y) // no row left out between the bands
        ASSERT_NE(kqt::fromQColor(img.pixelColor(x, y)), ui::RGB(255, 255, 255)) << y;

    ed.optScale[0]->click();
    EXPECT_EQ(Legend::Legends(0).ScaleType, 1);
    EXPECT_TRUE(ed.frCat->isVisibleTo(&ed));
    EXPECT_TRUE(ed.frColor->isVisibleTo(&ed));
    ed.optScale[0]->click(); // chosen again while a categorical legend is shown: no recursion
    EXPECT_TRUE(ed.optScale[0]->isChecked());
    ed.optScale[1]->click();
    EXPECT_EQ(Legend::Legends(0).ScaleType, 0);
    EXPECT_TRUE(ed.frCont->isVisibleTo(&ed));
    type(ed.txtContMax, "250");
    EXPECT_FLOAT_EQ(Legend::Legends(0).Upper, 250);
}

TEST_F(Editors, CategoryCountSetsBreaksAndColoursAndATinyRangeSurvivesApply) {
    writeLegends("2\r\nFlow min\r\n11,1\r\n2,1,0,1\r\n0,0\r\n0,1\r\n"
                 "Flow max\r\n11,2\r\n2,0,0,10\r\n0,0\r\n0,0\r\n");
    frmLegEd ed;
    ed.Load();
    type(ed.txtMaxMapCat, "12", Qt::Key_Return);
    EXPECT_EQ(ed.txtMaxMapCat->Text(), "10");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(ed.capCol[i]->BackColor(), ui::QBColor(16 - i)) << i;
    type(ed.txtMaxMapCat, "1", Qt::Key_Enter); // the keypad's Enter
    EXPECT_EQ(ed.txtMaxMapCat->Text(), "2");
    EXPECT_FALSE(ed.txTo[3]->isVisibleTo(&ed));

    type(ed.txUpper, "100");
    type(ed.txtMaxMapCat, "5", Qt::Key_Return);
    const char* shown[5] = {"0.0", "25.0", "50.0", "75.0", "100.0"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ed.txTo[i]->Text(), shown[i - 1]) << i;

    type(ed.txUpper, "0.0004");
    type(ed.txtMaxMapCat, "5", Qt::Key_Return);
    EXPECT_EQ(ed.txTo[5]->Text(), "0.0");
    ed.btApply->click();
    Legend::LoadLegendFile(Main::LegendFile);
    ASSERT_EQ(Legend::Legends(0).NCat, 5);
    EXPECT_FLOAT_EQ(Legend::Legends(0).Breaks(2), 0.0001f);
    EXPECT_FLOAT_EQ(Legend::Legends(0).Breaks(5), 0.0004f);
    EXPECT_FLOAT_EQ(Legend::Legends(0).Upper, 0.0004f);
}

TEST_F(Editors, OverTenCategoriesShowTenAndApplyKeepsTheRest) {
    std::string mde = "2\r\nFlow min\r\n11,1\r\n12,1,0,12\r\n";
    for (int i = 1; i <= 12; ++i)
        mde += std::to_string(i) + "," + std::to_string(i) + "\r\n";
    mde += "Flow max\r\n11,2\r\n2,0,0,10\r\n0,0\r\n0,0\r\n";
    writeLegends(mde);
    frmLegEd ed;
    ed.Load();
    EXPECT_TRUE(ed.txTo[10]->isVisibleTo(&ed));
    EXPECT_EQ(ed.txTo[10]->Text(), "10");
    type(ed.txTo[3], "3.5");
    ed.btApply->click();
    Legend::LoadLegendFile(Main::LegendFile);
    ASSERT_EQ(Legend::Legends(0).NCat, 12);
    EXPECT_FLOAT_EQ(Legend::Legends(0).Breaks(3), 3.5f);
    EXPECT_FLOAT_EQ(Legend::Legends(0).Breaks(12), 12);
    EXPECT_EQ(Legend::Legends(0).Colors(11), 11);
}

TEST_F(Editors, CancelAfterApplyRewritesTheRestoredLegends) {
    writeLegends("2\r\nFlow min\r\n11,1\r\n2,1,0,1\r\n0,0\r\n0,1\r\n"
                 "Flow max\r\n11,2\r\n2,0,0,10\r\n0,0\r\n0,0\r\n");
    frmLegEd ed;
    ed.Load();
    clickLabel(ed.capColor[13]); // basic colour 12, light red
    clickLabel(ed.capCol[2]);
    EXPECT_EQ(Legend::Legends(0).Colors(2), ui::QBColor(12));
    ed.btApply->click();
    Legend::LoadLegendFile(Main::LegendFile);
    EXPECT_EQ(Legend::Legends(0).Colors(2), ui::QBColor(12));
    ed.btCancel->click();
    EXPECT_EQ(Legend::Legends(0).Colors(2), 0);
    Legend::LoadLegendFile(Main::LegendFile);
    EXPECT_EQ(Legend::Legends(0).Colors(2), 0);
}

TEST_F(Editors, FindMinMaxTakesTheStoredLimitsOrKeepsThemWithAMessage) {
    frmLegEd ed;
    ed.Load();
    ed.MapList->SetListIndex(1); // "Flow max", 0 to 10
    ed.mnuDataMinMax->trigger();
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->lastText().find("Flow max"), std::string::npos);
    EXPECT_FLOAT_EQ(Legend::Legends(1).Upper, 10);

    Main::SlotMonths(0) = 2;
    for (int r = 2; r <= 4; ++r)
        for (int t = 1; t <= 2; ++t)
            Main::Results.At(0, 1, 2, r, t) = float(r * 10 + t);
    ed.mnuDataMinMax->trigger();
    EXPECT_FLOAT_EQ(Legend::Legends(1).Lower, 21);
    EXPECT_FLOAT_EQ(Legend::Legends(1).Upper, 42);
    EXPECT_EQ(ed.txtContMin->Text(), "21");
    EXPECT_EQ(rec->messages().size(), 1u);
}

} // namespace
