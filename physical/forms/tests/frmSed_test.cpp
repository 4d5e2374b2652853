// The sediment budget editor on a small river: the morphology and storage table against values
// worked by hand, the storage-potential and capacity-reduction pictures by pixel samples, and
// "Recompute Storage" raising the bed's capacity while the storage stays.
#include "physical/forms/frmSed.h"
#include "physical/forms/tests/picture_samples.h"
#include "physical/frmSed_logic.h"
#include "physical/Sediment_capacity.h"
#include "physical/tests/sand_river_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "recreation/Rec.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using Sediment::SandStoreCap;
constexpr ui::Color Red = ui::RGB(255, 0, 0), White = ui::RGB(255, 255, 255);

// A table figure without its thousands separators.
double tons(std::string text) {
    std::erase(text, ',');
    return basic::Val(text);
}

bool blank(const ui::Picture& pic) {
    for (int x = 0; x < pic.widthPx(); ++x)
        for (int y = 0; y < pic.heightPx(); ++y)
            if (pic.surface().pixel(x, y) != White)
                return false;
    return true;
}

class SedimentEditor : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        // Reaches 2 (10 miles) and 3 (5 miles); the stage stands at flow / 1000 ft.
        sandRiver(3, 2, 3);
        Main::ReachLength(3) = 5;
        const int eddies[2][3] = {{1, 2, 3}, {4, 0, 1}};
        for (int size = 1; size <= 3; ++size) {
            morph::NEddies(size, 2) = eddies[0][size - 1];
            morph::NEddies(size, 3) = eddies[1][size - 1];
        }
        morph::NChanMargins(2) = 7;
        morph::NChanMargins(3) = 2;
        // The sand that reaches the highest stage goes to the eddies, as a parameter file has it.
        Sediment::SandDest(1) = 1;
        // Slice s holds s tons of eddy sand in reach 2 and 3 s in reach 3, 2 tons of margin
        // sand in reach 2 only; the bed holds 1000 s and 500 s tons with the water in slice s.
        for (int s = 1; s <= Physical::NSlices; ++s) {
            SandStoreCap(1, 2, s) = 1e6f * s;
            SandStoreCap(1, 3, s) = 3e6f * s;
            SandStoreCap(2, 2, s) = 2e6f;
            SandStoreCap(3, 2, s) = 1e9f * s;
            SandStoreCap(3, 3, s) = 5e8f * s;
        }
    }
    static std::vector<std::string> row(const kqt::Grid& g, int r) {
        std::vector<std::string> v;
        for (int c = 0; c < g.Cols(); ++c)
            v.push_back(g.TextMatrix(r, c));
        return v;
    }
    using Row = std::vector<std::string>;
};

TEST_F(SedimentEditor, TableInBothModesStandardisedOrNot) {
    frmSed w;
    w.show();
    w.Load();
    const kqt::Grid& g = *w.gdM;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(row(g, 0), (Row{"Reach", "Length (mi)", "Eddy_Small", "Eddy_Medium", "Eddy_Large",
                              "Eddy_Total", "Chan. Marg."}));
    EXPECT_EQ(row(g, 1), (Row{"Reach 2", "10", "1", "2", "3", "6", "7"}));
    EXPECT_EQ(row(g, 3), (Row{"Sum", "15", "5", "2", "4", "11", "9"}));

    w.chkStd->SetValue(1);
    EXPECT_EQ(row(g, 1), (Row{"Reach 2", "10", "0.10", "0.20", "0.30", "0.60", "0.70"}));
    EXPECT_EQ(row(g, 2), (Row{"Reach 3", "5", "0.80", "0.00", "0.20", "1.00", "0.40"}));
    EXPECT_EQ(row(g, 3), (Row{"Sum", "15", "0.33", "0.13", "0.27", "0.73", "0.60"}));

    // At 10000 cfs the stage of 10 ft stands in slice 6.
    w.chkStd->SetValue(0);
    w.optTableType[2]->SetValue(true);
    ASSERT_EQ(g.Cols(), 5);
    EXPECT_EQ(row(g, 0), (Row{"Reach", "Length (mi)", "Eddy", "Chan. Marg.", "Bed&Pools"}));
    EXPECT_EQ(row(g, 1), (Row{"Reach 2", "10", "21", "12", "6,000"}));
    EXPECT_EQ(row(g, 2), (Row{"Reach 3", "5", "63", "0", "3,000"}));
    EXPECT_EQ(row(g, 3), (Row{"Sum", "15", "84", "12", "9,000"}));
    w.chkStd->SetValue(1);
    EXPECT_EQ(row(g, 1), (Row{"Reach 2", "10", "2", "1", "600"}));
    EXPECT_EQ(row(g, 2), (Row{"Reach 3", "5", "13", "0", "600"}));
    EXPECT_EQ(row(g, 3), (Row{"Sum", "15", "6", "1", "600"}));

    // A stage of 200 ft lies above the 50 slices: the table stops at the top slice.
    w.chkStd->SetValue(0);
    w.txCFS->SetText("200000");
    EXPECT_EQ(row(g, 1), (Row{"Reach 2", "10", "1,275", "100", "50,000"}));
}

TEST_F(SedimentEditor, ColourKeysStandBesideTheirReachRows) {
    frmSed w;
    w.show();
    w.Load();
    EXPECT_FALSE(w.lnR[2]->isHidden());
    EXPECT_TRUE(w.lnR[4]->isHidden());
    EXPECT_EQ(w.lnR[3]->BorderColor, ui::QBColor(3));
    EXPECT_LT(w.lnR[2]->geometry().center().y(), w.lnR[3]->geometry().center().y());
    EXPECT_EQ(SedEditor::ReachColor(7), ui::QBColor(1));
    EXPECT_EQ(SedEditor::ReachColor(8), ui::QBColor(15));
}

// Reach 8's colour is bright white: its key beside the table and its line in the white
// storage picture keep that colour and get a dark rim that stands out there; reach 7's dark
// blue needs none. Reaches of one hue (2 green and 10 bright green, 3 cyan and 11 bright cyan)
// keep their palette colours, a reader can tell them apart.
TEST_F(SedimentEditor, ReachEightsKeyAndLineCanBeSeen) {
    sandRiver(13, 2, 13);
    for (int s = 1; s <= Physical::NSlices; ++s)
        for (int r = 2; r <= 13; ++r)
            SandStoreCap(1, r, s) = 1e6f * s * float(r);
    frmSed w;
    w.show();
    w.Load();
    QWidget* page = w.lnR[8]->parentWidget();
    const ui::Color pageBack = kqt::fromQColor(page->palette().color(page->backgroundRole()));
    ASSERT_FALSE(w.lnR[8]->isHidden());
    EXPECT_EQ(w.lnR[8]->BorderColor, ui::QBColor(15));
    EXPECT_GE(ui::ContrastRatio(w.lnR[8]->OutlineColor, pageBack), 3.0);
    EXPECT_EQ(w.lnR[7]->BorderColor, ui::QBColor(1));
    EXPECT_EQ(w.lnR[7]->OutlineColor, -1);
    for (auto [a, b] : {std::pair{2, 10}, std::pair{3, 11}}) {
        EXPECT_EQ(w.lnR[a]->BorderColor, ui::QBColor(a));
        EXPECT_EQ(w.lnR[b]->BorderColor, ui::QBColor(b));
    }
    const ui::Picture& eddy = w.pcStore[1]->picture();
    const ui::Color rim = SedEditor::ReachEdgeOn(8, eddy.BackColor);
    ASSERT_NE(rim, -1);
    EXPECT_GE(ui::ContrastRatio(rim, eddy.BackColor), 3.0);
    int seen = 0;
    for (int x = 0; x < eddy.widthPx(); ++x)
        for (int y = 0; y < eddy.heightPx(); ++y)
            seen += eddy.surface().pixel(x, y) == rim;
    EXPECT_GT(seen, 20);
}

TEST_F(SedimentEditor, StoragePotentialLinesPerReachAndNoCapacityLeavesAPictureClear) {
    frmSed w;
    w.show();
    w.Load();
    // Eddies up to 45000 cfs (slice 23): 276 tons in reach 2, 828 in reach 3.
    EXPECT_EQ(w.lbMax[1]->Caption(), "828");
    EXPECT_EQ(w.lbX[1]->Caption(), "5");
    EXPECT_EQ(w.lbX[6]->Caption(), "45");
    const ui::Picture& eddy = w.pcStore[1]->picture();
    EXPECT_TRUE(nearColour(eddy, 20000, 3 * 210, ui::QBColor(3))); // slice 20 of reach 3
    EXPECT_FALSE(nearColour(eddy, 20000, 3 * 210 - 120, ui::QBColor(3)));
    // No reach has a margin above another: the picture has no scale and stays clear.
    for (int s = 1; s <= Physical::NSlices; ++s)
        SandStoreCap(2, 2, s) = 0;
    w.DrawStorage();
    EXPECT_TRUE(blank(w.pcStore[2]->picture()));
    EXPECT_EQ(w.lbMax[2]->Caption(), "");
}

TEST_F(SedimentEditor, CapacityCurvesAtHalfSaturation) {
    Sediment::BedThickMax = 0; // whatever an earlier test left
    frmSed w;
    w.show();
    w.Load();
    w.txRelStoreSlope->SetText("3");
    w.txRelStoreHalfSat->SetText("40000");
    EXPECT_FLOAT_EQ(Sediment::RelStoreHalfSat, 40000); // stored at once
    const ui::Picture& rel = w.pcRelStore->picture();
    EXPECT_TRUE(nearColour(rel, 40, 0.5, Red));
    EXPECT_FALSE(nearColour(rel, 40, 0.7, Red));
    // A box that reads 0 is not taken.
    w.txRelStoreSlope->SetText("x");
    EXPECT_FLOAT_EQ(Sediment::RelStoreSlope, 3);

    w.txBedThickSlope->SetText("2");
    w.txBedThickHalfSat->SetText("20000");
    w.txBedThickMax->SetText("4");
    const ui::Picture& bed = w.pcBedThick->picture();
    EXPECT_TRUE(nearColour(bed, 20000, 2, Red));
    EXPECT_FALSE(nearColour(bed, 20000, 3, Red));
    EXPECT_FLOAT_EQ(Sediment::BedThickMax, 0); // stored only by Close or Recompute

    // Under the bed-thickness picture its axis caption spans it: "1" at the left end, "100"
    // at the right end, "Discharge (KCFS)" in the middle.
    kqt::Label* axis = nullptr;
    for (kqt::Label* l : w.findChildren<kqt::Label*>())
        if (l->Caption() == "1                Discharge (KCFS)             100")
            axis = l;
    ASSERT_NE(axis, nullptr);
    const QRect picture = w.pcBedThick->geometry();
    EXPECT_EQ(axis->x(), picture.x());
    EXPECT_EQ(axis->width(), picture.width());
    const std::vector<QRect> parts = kqt::axisLabelBoxes(*axis);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].left(), 0);
    EXPECT_EQ(parts[2].right(), axis->width() - 1);
    EXPECT_LE(std::abs(parts[1].center().x() - axis->width() / 2), 2);
    EXPECT_EQ(kqt::axisLabelParts("  0        KCFS difference   "),
              (std::vector<std::string>{"0", "KCFS difference"}));
}

TEST_F(SedimentEditor, RecomputeRaisesBedCapacityAndLeavesStorage) {
    eddySheet("Discharge,Vol_S,Vol_M,Vol_L\n2000,10,20,30\n60000,20,40,60\n");
    Sediment::BedThickMax = 1;
    Sediment::BedThickHalfSat = 20000;
    Sediment::BedThickSlope = 2;
    Sediment::ComputeStorageCapacities(basic::True);
    Sediment::SandStore(1, 2, 4) = 12345;
    Sediment::SandStore(3, 2, 0) = 67890;
    frmSed w;
    w.show();
    w.Load();
    w.optTableType[2]->SetValue(true);
    const std::string before = w.gdM->TextMatrix(1, 4);
    w.txBedThickMax->SetText("3");
    w.cmdStore->click();
    EXPECT_FLOAT_EQ(Sediment::BedThickMax, 3);
    EXPECT_GT(tons(w.gdM->TextMatrix(1, 4)), tons(before) * 2.9);
    EXPECT_FLOAT_EQ(Sediment::SandStore(1, 2, 4), 12345);
    EXPECT_FLOAT_EQ(Sediment::SandStore(3, 2, 0), 67890);
}

// A value the physical parameter file's reader refuses is refused by OK and by "Recompute
// Storage" alike: told with the field and its range, and nothing stored.
TEST_F(SedimentEditor, ValuesTheParameterFileRefusesAreToldAndNothingStored) {
    const struct {
        kqt::TextBox* frmSed::*box;
        int share; // the SandDest() box, 0 for `box`
        const char* typed;
        const char* says;
    } cases[] = {
        {&frmSed::txAngleOfRepose, 0, "90",
         "Angle of repose is 90; it must lie in 0 to 89 (AngleOfRepose in the physical parameter "
         "file)"},
        {&frmSed::txErodeRate, 0, "1.5", "Subsurface erosion rate is 1.5; it must lie in 0 to 1"},
        {&frmSed::txErodeRate, 0, "abc", "Subsurface erosion rate is \"abc\", which is no number"},
        {&frmSed::txCFSHighBeachLimit, 0, "3000000000",
         "Maximum stage for beaches (cfs) is 3000000000; it must lie in 0 to 1E+07"},
        {&frmSed::txBedThickSlope, 0, "-2", "Bed thickness slope is -2; it must lie in 0 to 20"},
        {nullptr, 3, "1.1",
         "Proportion of sand inflow destined to main channel pool is 1.1; it must lie in 0 to 1 "
         "(SandDest(3) in the physical parameter file)"},
        {nullptr, 1, "0", "The eddy and channel-margin shares of SandDest() are both 0"},
        {nullptr, 3, "0.9", "The shares of SandDest() sum to 1.4; they must sum to at most 1"},
    };
    Sediment::SandDest(1) = 0;
    Sediment::SandDest(2) = 0.5f;
    Sediment::AngleOfRepose = 30;
    Sediment::BedThickMax = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool ok : {true, false}) {
            msgs_->clear();
            frmSed w;
            w.show();
            w.Load();
            if (c.share)
                w.txSandDest[c.share]->SetText(c.typed);
            else
                (w.*c.box)->SetText(c.typed);
            if (!c.share || c.share == 3)
                w.txSandDest[2]->SetText("0.5");
            else
                w.txSandDest[2]->SetText("0");
            w.txBedThickMax->SetText("3");
            (ok ? w.cmdOK : w.cmdStore)->click();
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_THAT(messages()[0].text, testing::HasSubstr(c.says));
            EXPECT_THAT(messages()[0].text,
                        testing::HasSubstr("The sediment parameters are unchanged."));
            EXPECT_TRUE(w.isLoaded());
            EXPECT_FLOAT_EQ(Sediment::BedThickMax, 1);
            EXPECT_FLOAT_EQ(Sediment::AngleOfRepose, 30);
            EXPECT_FLOAT_EQ(Sediment::SandDest(2), 0.5f);
        }
    }
}

} // namespace

namespace {

constexpr ui::Color Black = ui::RGB(0, 0, 0);

// Reaches 2..5 with camps in reach 4 (5 large, 2 small) and reach 5 (1 medium); reach 4's
// large-beach curve rises to 10 beaches, its medium curve is flat at 0.
class BeachCurves : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        sandRiver(5, 2, 5);
        using basic::Bnd;
        Rec::ReachCampCount.ReDim(Bnd(1, 3), Bnd(1, 5));
        Rec::ReachCampCount(1, 4) = 5;
        Rec::ReachCampCount(3, 4) = 2;
        Rec::ReachCampCount(2, 5) = 1;
        for (int r = 2; r <= 5; ++r)
            for (int size = 1; size <= 3; ++size)
                Sediment::BeachMax(r, size) = 10;
        for (int i = 1; i <= 50; ++i)
            Sediment::BeachCurve(4, 1, i) = i / 5.0f;
        Sediment::BaseBeachRelFull = 0.5f;
        Sediment::SandDest(1) = 1;
        eddySheet("Discharge,Vol_S,Vol_M,Vol_L\n2000,10,20,30\n60000,20,40,60\n");
    }
    static bool anyColour(const ui::Picture& pic, ui::Color c) {
        for (int x = 0; x < pic.widthPx(); ++x)
            for (int y = 0; y < pic.heightPx(); ++y)
                if (pic.surface().pixel(x, y) == c)
                    return true;
        return false;
    }
};

TEST_F(BeachCurves, OpensOnTheThirdReachsLargeBeachesWithTheCampTotals) {
    frmSed w;
    w.show();
    w.Load();
    const kqt::Grid& g = *w.gdC;
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(0, 3), "Small");
    EXPECT_EQ(g.TextMatrix(3, 1), "5");
    EXPECT_EQ(g.TextMatrix(5, 0), "Sum");
    EXPECT_EQ(g.TextMatrix(5, 1), "5");
    EXPECT_EQ(g.TextMatrix(5, 2), "1");
    EXPECT_EQ(g.TextMatrix(5, 3), "2");
    EXPECT_EQ(w.SelReach, 4);
    EXPECT_EQ(w.SelSize, 1);
    EXPECT_EQ(w.txBeachMax->Text(), "10");
    EXPECT_EQ(w.lbMaxEddyRatio->Caption(), "2.0");
    // Ratio 1 stands at point 25: its tick reaches the 5 camps and a line runs across to it.
    const ui::Picture& pic = w.pcB->picture();
    EXPECT_TRUE(nearColour(pic, 25, 4.6, Black));
    EXPECT_TRUE(nearColour(pic, 12, 5, Black));
    EXPECT_TRUE(nearColour(pic, 40.5, 4, Red)); // the bar of point 41
}

TEST_F(BeachCurves, TickAtRatioOneWithoutCampsIsAsHighAsTheOthers) {
    frmSed w;
    w.show();
    w.Load();
    w.gdC->SetCol(2); // reach 4's medium beaches: no camps, a flat curve
    ASSERT_EQ(w.SelSize, 2);
    const ui::Picture& pic = w.pcB->picture();
    EXPECT_TRUE(nearColour(pic, 25, 0.6, Black));
    EXPECT_FALSE(nearColour(pic, 25, 3, Black));
    EXPECT_FALSE(nearColour(pic, 12, 5, Black));
    // A base fullness of 0.01 puts ratio 1 at point 0.5, which rounds to 0: no ticks at all.
    w.txBaseBeachRelFull->SetText("0.01");
    EXPECT_EQ(w.lbMaxEddyRatio->Caption(), "100.0");
    EXPECT_FALSE(anyColour(pic, Black));
}

TEST_F(BeachCurves, CellsWithoutACurveAndTopsOutOfRangeChangeNothing) {
    frmSed w;
    w.show();
    w.Load();
    w.gdC->SetCol(2);
    ASSERT_EQ(w.SelSize, 2);
    w.gdC->SetRow(5); // the "Sum" row
    w.gdC->SetCol(0); // its name column
    w.gdC->SetRow(0); // the heading
    EXPECT_EQ(w.SelReach, 4);
    EXPECT_EQ(w.SelSize, 2);
    for (const char* top : {"0", "0.4", "40000", "-3", "x"}) {
        w.txBeachMax->SetText(top);
        EXPECT_EQ(Sediment::BeachMax(4, 2), 10) << top;
    }
    w.txBeachMax->SetText("12.5");
    EXPECT_EQ(Sediment::BeachMax(4, 2), 12);
}

// The window's own boxes, which no file keeps: a text that holds no number is told by the
// box's caption and the box shows the value in use again.
TEST_F(BeachCurves, BoxesOfTheWindowsOwnRefuseTextHoldingNoNumber) {
    frmSed w;
    w.show();
    w.Load();
    const std::string table = w.gdM->TextMatrix(1, 1);
    const struct {
        kqt::TextBox* frmSed::*box;
        const char* text;
        std::string why, kept;
    } cases[] = {
        {&frmSed::txBeachMax, "x", "# Beaches is \"x\", which is no number", "10"},
        {&frmSed::txCFS, "abc", "The table's flow ('x' cfs) is \"abc\", which is no number",
         "10000"},
        {&frmSed::txXMax, "--5",
         "The top of the KCFS difference axis is \"--5\", which is no number", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        msgs_->clear();
        (w.*c.box)->SetText(c.text);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.why + ".\nIt stays " + c.kept + ".");
        EXPECT_EQ((w.*c.box)->Text(), c.kept);
    }
    EXPECT_EQ(Sediment::BeachMax(4, 1), 10);
    // The table is still shown at the flow kept.
    w.chkStd_Click();
    EXPECT_EQ(w.gdM->TextMatrix(1, 1), table);
}

TEST_F(BeachCurves, SketchStoresDraggedPointsEitherWayAndNothingPastTheLast) {
    frmSed w;
    w.show();
    w.Load();
    // Right to left from point 10 to point 5: curve points 6..11 take the mouse's height.
    w.pcB_MouseDown(ui::vbLeftButton, 0, 10.2, 3);
    w.pcB_MouseMove(ui::vbLeftButton, 0, 5.7, 4);
    for (int i = 1; i <= 50; ++i)
        EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, i), i >= 6 && i <= 11 ? 4 : i / 5.0f) << i;
    // Below the picture the height is 0.
    w.pcB_MouseMove(ui::vbLeftButton, 0, 3.2, -2);
    EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, 4), 0);
    w.pcB_MouseUp(ui::vbLeftButton, 0, 3.2, -2);
    // Past the right edge only points 49 and 50 exist.
    w.pcB_MouseDown(ui::vbLeftButton, 0, 48.4, 1);
    w.pcB_MouseMove(ui::vbLeftButton, 0, 75, 7);
    EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, 49), 7);
    EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, 50), 7);
    EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, 48), 48 / 5.0f);
    w.pcB_MouseUp(ui::vbLeftButton, 0, 75, 7);
    // Without the button held the mouse stores nothing.
    w.pcB_MouseMove(0, 0, 20, 9);
    EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, 20), 4);
}

TEST_F(BeachCurves, DragOnThePictureSketchesTheCurve) {
    frmSed w;
    w.show();
    w.Load();
    w.tabPages->SetTab(2);
    kqt::PictureBox* box = w.pcB;
    const ui::Picture& pic = box->picture();
    auto at = [&](double x, double y) { return QPointF(pic.toPxX(x), pic.toPxY(y)); };
    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
        QMouseEvent e(type, p, box->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    send(QEvent::MouseButtonPress, at(30.5, 2), Qt::LeftButton);
    send(QEvent::MouseMove, at(35.5, 8), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(35.5, 8), Qt::NoButton);
    for (int i = 31; i <= 36; ++i)
        EXPECT_NEAR(Sediment::BeachCurve(4, 1, i), 8, 0.1) << i;
    EXPECT_FLOAT_EQ(Sediment::BeachCurve(4, 1, 30), 6);
}

TEST_F(BeachCurves, ClosingRoundsTheBaseFullnessAndKeepsStorage) {
    Sediment::BaseBeachRelFull = 0.46f;
    Sediment::ComputeStorageCapacities(basic::True);
    Sediment::SandStore(1, 3, 5) = 4321;
    frmSed w;
    w.show();
    w.Load();
    EXPECT_EQ(w.txBaseBeachRelFull->Text(), "0.5");
    w.cmdOK->click();
    EXPECT_FLOAT_EQ(Sediment::BaseBeachRelFull, 0.5f);
    EXPECT_FLOAT_EQ(Sediment::SandStore(1, 3, 5), 4321);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(messages().empty());
}

TEST_F(BeachCurves, BaseFullnessThatReadsZeroIsRefusedAndKept) {
    Sediment::BaseBeachRelFull = 0.04f;
    frmSed w;
    w.show();
    w.Load();
    EXPECT_EQ(w.txBaseBeachRelFull->Text(), "0.0");
    w.cmdOK->click();
    EXPECT_FLOAT_EQ(Sediment::BaseBeachRelFull, 0.04f);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("above 0"), std::string::npos);
}

} // namespace
