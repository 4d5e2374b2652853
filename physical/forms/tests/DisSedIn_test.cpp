// The monthly hydrograph and tributary input editor on a small river: the rating curves, the
// record and trace lists, drawing a one-year pattern, the commit over the dam's and the
// tributaries' sequence types, and the faults mended (a trace never lands in a tributary's
// series, a relative pattern of 0, a plot top of 0, constant flows the physical parameter file
// refuses, unreadable sheets).
#include "physical/forms/DisSedIn.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical_hydrograph.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "physical/tests/river_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

using testing::HasSubstr;

namespace {

// Record sheets: the historical record (YR, MNTH, ACFT) and a trace sheet of two traces.
std::string historical() {
    std::string csv = "YR,MNTH,ACFT\n";
    for (int j = 1; j <= 600; ++j) {
        const int y = 48 + (j - 1) / 12, m = (j - 1) % 12 + 1;
        // Dry years (even) release 6 x 100,000, wet years 12 x 250,000.
        csv += std::to_string(y) + "," + std::to_string(m) + "," +
               std::to_string(y % 2 == 0 ? 100000 : 250000) + "\n";
    }
    return csv;
}
std::string trace() {
    std::string csv = "CMONTH,Trace1,Trace2\n";
    for (int j = 1; j <= 600; ++j)
        csv += std::to_string(j) + ",500000," + std::to_string(700000 + j) + "\n";
    return csv;
}
// Two tributaries at miles 7 (reach 2) and 12 (reach 3).
std::string tribFlow() {
    std::string csv = "MVD_Mile,YR,MNTH,CMONTH,AVGQW,SandMGL,FineMGL\n";
    for (float mile : {7.0f, 12.0f})
        for (int j = 1; j <= 600; ++j)
            csv += std::to_string(mile) + ",0,0," + std::to_string(j) + "," +
                   std::to_string(mile + (j % 12)) + ",1000," + std::to_string(2000 + j) + "\n";
    return csv;
}

} // namespace

class HydrographWindow : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 5}, {5, 10}, {10, 15}}, 2, 3);
        workbook("riverware.xls", {{"RunList", "RunType,Nruns\nHistorical,2\nDry,2\nWet,2\n"
                                               "180 kaf spike traces,2\n"},
                                   {"Historical", historical()},
                                   {"out180", trace()}});
        workbook("physical.xls", {{"TribFlow", tribFlow()}});
        morph::NTribs = 2;
        morph::TribReach.ReDim(basic::Bnd(1, 2));
        morph::TribReach(1) = 2;
        morph::TribReach(2) = 3;
        morph::TribName(2) = "Vetra";
        morph::TribName(3) = "Kessa";
        morph::LoadTribInflows("physical.xls", "TribFlow$");
        Main::HydSheet = "Historical$";
        Physical::TraceNo = 1;
        Physical::ReadReleaseVolumes("riverware.xls", "Historical$");
        Sediment::MaxRelSeasonAdjust = 2;
        // The editor's series as at the program's start, not as an earlier test committed them.
        Physical::EditorSeries = Physical::HydrographSeries();
        ASSERT_TRUE(messages().empty());
    }
    std::unique_ptr<DisSedIn> open() {
        auto w = std::make_unique<DisSedIn>();
        w->Load();
        w->show();
        return w;
    }
    static void enter(kqt::TextBox& box, const std::string& text) {
        box.SetText(text);
        int key = 13;
        box.KeyPress(key);
        EXPECT_EQ(key, 0); // Enter is swallowed
    }
    Physical::HydrographSeries& H() { return Physical::EditorSeries; }
};

TEST(RatingCurves, TheTributariesCurvesAt100Cfs) {
    EXPECT_NEAR(Physical::Vetrased(100, "sand"), 81773.15f, 0.05f);
    EXPECT_NEAR(Physical::Vetrased(100, "fines"), 70899.46f, 0.05f);
    EXPECT_NEAR(Physical::KSRsed(100, 1, "sand"), 3927.28f, 0.01f);
    EXPECT_NEAR(Physical::KSRsed(100, 8, "fines"), 58005.55f, 0.05f);
    EXPECT_NEAR(Physical::KSRsed(100, 11, "fines"), 21828.21f, 0.05f);
}

TEST_F(HydrographWindow, OpensOnTheDamsRecordAndATraceGoesIntoTheDamsSeriesOnly) {
    auto w = open();
    ASSERT_EQ(w->cbTribList->ListCount(), 3);
    EXPECT_EQ(w->cbTribList->List(1), "Vetra");
    EXPECT_EQ(w->cbMonRel->Text(), "Historical");
    EXPECT_EQ(w->cbMonRel->List(3), "180 kaf spike traces (45 kcfs)");
    EXPECT_EQ(w->cbRun->List(1), "1911");
    EXPECT_TRUE(w->opSeqType[1]->Value());
    EXPECT_EQ(H().values(1, 2), 100000);
    EXPECT_EQ(H().values(1, 13), 250000);
    EXPECT_FALSE(w->SetFlow->isEnabled());
    EXPECT_FALSE(w->lbMonth[1]->isVisible());

    // The trace chosen while a tributary is shown: its volumes go to the dam's series.
    w->cbTribList->SetListIndex(1);
    const float tribBefore = H().values(2, 5);
    w->cbMonRel->SetListIndex(3);
    w->cbRun->SetListIndex(1);
    EXPECT_EQ(Main::HydSheet, "out180$");
    EXPECT_EQ(Physical::TraceNo, 2);
    EXPECT_EQ(H().values(2, 5), tribBefore);
    EXPECT_EQ(H().values(1, 5), 700005);
    EXPECT_EQ(Physical::RelVol(5), 700005);
    EXPECT_FALSE(w->chkHistMVDSSConc->Value());

    // A sheet that cannot be read: told, and the record in use stays.
    workbook("riverware.xls", {{"RunList", "RunType,Nruns\nHistorical,2\nDry,2\nWet,2\n"}});
    w->cbTribList->SetListIndex(0);
    w->cbMonRel->SetListIndex(1);
    ASSERT_FALSE(messages().empty());
    EXPECT_THAT(messages().back().text, HasSubstr("riverware.xls"));
    EXPECT_THAT(messages().back().text, HasSubstr("Dry"));
    EXPECT_EQ(Main::HydSheet, "out180$");
    EXPECT_EQ(Physical::RelVol(5), 700005);
    EXPECT_EQ(H().values(1, 5), 700005);
}

TEST_F(HydrographWindow, DrawingAOneYearPatternSetsTheMonthsSweptAndTheAnnualVolume) {
    auto w = open();
    w->opSeqType[2]->SetValue(true);
    EXPECT_TRUE(w->SetFlow->isEnabled());
    EXPECT_TRUE(w->lbMonth[2]->isVisible());
    enter(*w->txConstFlow, "100000");
    EXPECT_EQ(w->lbAnnVol->Caption(), "1,200,000");
    // Months 3 to 6 (x 2.5 .. 5.5), then back from 6 to 3 lower.
    w->SetFlow_MouseDown(1, 0, 2.4, 500000);
    w->SetFlow_MouseMove(1, 0, 5.5, 500000);
    for (int m = 3; m <= 6; ++m)
        EXPECT_EQ(H().values(1, m), 500000) << m;
    EXPECT_EQ(H().values(1, 2), 100000);
    EXPECT_EQ(H().values(1, 7), 100000);
    EXPECT_EQ(Sediment::UserMonSeq(1, 4), 500000);
    w->SetFlow_MouseMove(1, 0, 2.5, -3000); // below the axis: 0, leftward
    for (int m = 3; m <= 6; ++m)
        EXPECT_EQ(H().values(1, m), 0) << m;
    w->SetFlow_MouseUp(1, 0, 2.5, 0);
    EXPECT_EQ(w->lbAnnVol->Caption(), "800,000");
    // Outside the months nothing changes; without a press nothing is drawn.
    w->SetFlow_MouseDown(1, 0, 13, 900000);
    w->SetFlow_MouseMove(1, 0, 14.5, 900000);
    w->SetFlow_MouseUp(1, 0, 14.5, 900000);
    w->SetFlow_MouseMove(0, 0, 8.5, 900000);
    EXPECT_EQ(H().values(1, 9), 100000);
    EXPECT_EQ(w->lbCurVal->Caption(), "900,000");
    EXPECT_EQ(w->lbAnnVol->Caption(), "800,000");
    // Another series has another scale: the dam's value under the pointer is not shown for it,
    // nor again when the dam comes back.
    for (int series : {1, 0}) {
        w->cbTribList->SetListIndex(series);
        EXPECT_EQ(w->lbCurVal->Caption(), "") << series;
        w->SetFlow_MouseMove(0, 0, 8.5, 50);
    }
    // A plot top of 0 or less is refused.
    enter(*w->txYMax, "0");
    EXPECT_EQ(H().yMax[1], 2000000);
    EXPECT_EQ(w->txYMax->Text(), "2000000");
    EXPECT_THAT(messages().back().text, HasSubstr("above 0"));
}

// A drag sets the months of the bars it passes over, the bar pressed included: a drag that
// stays inside one bar sets that month, December's as any other, whichever half of the bar
// it starts in; past the plot's right edge no month beyond December is touched.
TEST_F(HydrographWindow, ADragInsideAMonthsBarSetsThatMonth) {
    struct Case {
        double press, move;
        int first, last; // the months set
    } cases[] = {
        {11.2, 11.8, 12, 12}, {11.7, 11.3, 12, 12}, {3.7, 3.8, 4, 4},  {0.3, 0.6, 1, 1},
        {0.5, 11.5, 1, 12},   {11.5, 12.6, 12, 12}, {-0.5, 0.5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press) + " to " + std::to_string(c.move));
        auto w = open();
        w->opSeqType[2]->SetValue(true);
        enter(*w->txConstFlow, "100000");
        w->SetFlow_MouseDown(1, 0, c.press, 500000);
        w->SetFlow_MouseMove(1, 0, c.move, 500000);
        w->SetFlow_MouseUp(1, 0, c.move, 500000);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(H().values(1, m), m >= c.first && m <= c.last ? 500000 : 100000) << m;
    }
    // With the mouse on the plot itself: December's bar is painted and set.
    auto w = open();
    w->opSeqType[2]->SetValue(true);
    enter(*w->txConstFlow, "100000");
    ui::Picture& plot = w->SetFlow->picture();
    const double y = 0.5 * H().yMax[1];
    const QPointF from(plot.toPxX(11.2), plot.toPxY(y)), to(plot.toPxX(11.8), plot.toPxY(y));
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->SetFlow->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w->SetFlow, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_NEAR(H().values(1, 12), y, 0.01 * y);
    EXPECT_EQ(H().values(1, 11), 100000);
    const QPoint inside(int(plot.toPxX(11.5)), int(plot.toPxY(0.4 * H().yMax[1])));
    EXPECT_EQ(plot.surface().pixel(inside.x(), inside.y()), ui::RGB(255, 0, 0));
}

TEST_F(HydrographWindow, ExitCommitsEachTypeOfTheDamAndTheTributaries) {
    using Physical::RelVol;
    struct Case {
        const char* what;
        int type;
        bool relative;
        float jan, feb; // record months 1 and 2 (year 48, annual 1,200,000 x 1)
        float jan49;    // record month 13 (year 49: 3,000,000 > 2 million, record kept)
    } cases[] = {
        {"record", 1, false, 100000, 100000, 250000},
        {"one year repeated", 2, false, 300000, 0, 300000},
        {"relative", 2, true, 1200000 * 0.5f, 0, 250000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = open();
        w->opSeqType[c.type]->SetValue(true);
        if (c.type == 2) {
            enter(*w->txConstFlow, "0");
            H().values(1, 1) = 300000;
            H().values(1, 3) = 300000;
        }
        w->chkRelative->SetValue(c.relative ? 1 : 0);
        w->cmdExit_Click();
        EXPECT_FALSE(w->isLoaded());
        EXPECT_EQ(RelVol(1), c.jan);
        EXPECT_EQ(RelVol(2), c.feb);
        EXPECT_EQ(RelVol(13), c.jan49);
        EXPECT_EQ(Sediment::RelativeSeasonal, c.relative ? basic::True : basic::False);
    }
    // Tributaries: Vetra drawn as a constant 50 cfs (curves), Kessa repeating 1950 (originals).
    auto w = open();
    w->cbTribList->SetListIndex(1);
    w->opSeqType[2]->SetValue(true);
    enter(*w->txConstFlow, "50");
    w->cbTribList->SetListIndex(2);
    w->opSeqType[3]->SetValue(true);
    enter(*w->txRepYr, "50");
    w->cmdExit_Click();
    const float mgl = morph::MgLPerGFt3;
    EXPECT_EQ(morph::TribFlow(2, 100), 50);
    EXPECT_FLOAT_EQ(morph::TribSedConc(1, 2, 100), Physical::Vetrased(50, "sand") / mgl);
    EXPECT_FLOAT_EQ(morph::TribSedConc(2, 2, 100), Physical::Vetrased(50, "fines") / mgl);
    // Kessa: month m of every year takes 1950's month m (record months 25..36).
    EXPECT_EQ(morph::TribFlow(3, 2), morph::TribFlowOrig(3, 26));
    EXPECT_EQ(morph::TribSedConc(2, 3, 2), morph::TribSedConcOrig(2, 3, 26));
    EXPECT_EQ(morph::CumTribFlow(3, 2), 50 + morph::TribFlowOrig(3, 26));
    // Back to the record: the sheet's flows, undone at once.
    auto again = open();
    again->cbTribList->SetListIndex(1);
    again->opSeqType[1]->SetValue(true);
    again->cmdExit_Click();
    EXPECT_EQ(morph::TribFlow(2, 100), morph::TribFlowOrig(2, 100));
}

TEST_F(HydrographWindow, FaultsMendedAtExit) {
    auto w = open();
    // A relative pattern summing to 0 is refused and the window stays.
    w->opSeqType[2]->SetValue(true);
    enter(*w->txConstFlow, "0");
    w->chkRelative->SetValue(1);
    const float before = Physical::RelVol(1);
    w->cmdExit_Click();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_THAT(messages().back().text, HasSubstr("sums to 0"));
    EXPECT_EQ(Physical::RelVol(1), before);
    w->chkRelative->SetValue(0);
    // A negative constant flow for a tributary is refused as the physical parameter file's
    // reader refuses it: the pattern stays, and no NaN concentrations follow.
    w->cbTribList->SetListIndex(1);
    w->opSeqType[2]->SetValue(true);
    enter(*w->txConstFlow, "0");
    enter(*w->txConstFlow, "-20");
    EXPECT_EQ(messages().back().text,
              "The constant volume/discharge across all months is -20; it must lie in 0 to "
              "1000000 (a tributary's monthly flow in the physical parameter file).\nThe pattern "
              "stays as it was.");
    EXPECT_EQ(H().values(2, 1), 0);
    EXPECT_EQ(Sediment::UserMonSeq(2, 1), 0);
    EXPECT_EQ(w->txConstFlow->Text(), "");
    w->cmdExit_Click();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(std::isfinite(morph::TribSedConc(1, 2, 7)));
    EXPECT_EQ(morph::TribSedConc(1, 2, 7), 0);
}

TEST_F(HydrographWindow, OnlyTheTributariesThatExistAreListedAndCommitted) {
    morph::NTribs = 1;
    auto w = open();
    EXPECT_EQ(w->cbTribList->ListCount(), 2);
    w->cmdExit_Click();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(morph::TribFlow(3, 4), morph::TribFlowOrig(3, 4));
}
