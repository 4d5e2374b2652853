// Model-side window interfaces used headless: messages, pictures, charts, controls.
#include "platform/ui/ui.h"

#include "platform/basic/basic_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Model code shows messages and draws through these headers alone: none of them brings in Qt.
#ifdef QT_VERSION
#error "the model-side window interfaces must not include Qt"
#endif

using namespace ui;

TEST(Messages, RecorderTakesBoxesWithProgramTitleAndScriptedAnswers) {
    ScopedRecorder rec;
    EXPECT_EQ(MsgBox("Stop the run?", vbYesNo + vbQuestion), vbYes); // Enter answers the first
    rec->answer(vbNo);
    EXPECT_EQ(MsgBox("Save?", vbYesNoCancel, "Save results"), vbNo);
    EXPECT_EQ(MsgBox("Retry?", vbYesNo + vbDefaultButton2), vbNo);
    ASSERT_EQ(rec->messages().size(), 3u);
    EXPECT_EQ(rec->messages()[0].title, "Kestrava Ecosystem Model");
    EXPECT_EQ(rec->messages()[1].title, "Save results");
    EXPECT_EQ(rec->messages()[1].buttons, vbYesNoCancel);
    EXPECT_EQ(rec->lastText(), "Retry?");
}

TEST(Messages, HeadlessDefaultRecordsWithoutAnyHostInstalled) {
    Messages().clear();
    EXPECT_EQ(MsgBox("no window"), vbOK);
    EXPECT_EQ(Messages().lastText(), "no window");
    DoEvents();
    EXPECT_EQ(Messages().yields(), 1);
}

TEST(Messages, FileDialogAnswersFromScriptAndCancelsOtherwise) {
    ScopedRecorder rec;
    EXPECT_EQ(host().fileDialog({FileDialogKind::Open, "Open", "phy", ""}), "");
    rec->chooseFile("base.phy");
    EXPECT_EQ(host().fileDialog({FileDialogKind::Save, "Save", "phy", "x.phy"}), "base.phy");
    ASSERT_EQ(rec->dialogs().size(), 2u);
    EXPECT_EQ(rec->dialogs()[1].initial, "x.phy");
}

TEST(Messages, GuardShowsRunTimeErrorsAndGoesOn) {
    ScopedRecorder rec;
    EXPECT_FALSE(RunGuarded([] { throw basic::Error(basic::ErrSubscript); }));
    EXPECT_EQ(rec->lastText(), "Run-time error 9: Subscript out of range");
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("reach table is empty"); }));
    EXPECT_EQ(rec->lastText(), "reach table is empty");
    // A failure inside the C++ library shows the platform's error, never the library's text.
    EXPECT_FALSE(RunGuarded([] { throw std::bad_alloc(); }));
    EXPECT_EQ(rec->lastText(), "Run-time error 7: Out of memory");
    EXPECT_FALSE(RunGuarded([] { (void)std::stoi("x"); }));
    EXPECT_EQ(rec->lastText(), "Run-time error 51: Internal error");
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(rec->messages().size(), 4u);
}

TEST(Colors, BasicPaletteAndColourIntegers) {
    EXPECT_EQ(RGB(1, 2, 3), 1 + 256 * 2 + 65536 * 3);
    const Color expected[16] = {0,        0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(QBColor(n), expected[n]) << n;
    EXPECT_THROW(QBColor(16), basic::Error);
    EXPECT_THROW(QBColor(-1), basic::Error);
}

// Every palette colour drawn on a white, a window-grey or a black background can be seen there:
// by itself when it stands out (no rim), else by a rim of black on the light backgrounds and
// white on the black one, which stands out in its place.
TEST(Colors, EdgeForGivesARimOnlyToColoursThatWouldFade) {
    EXPECT_DOUBLE_EQ(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(RGB(9, 80, 200), RGB(9, 80, 200)), 1.0);
    const Color backs[] = {RGB(255, 255, 255), RGB(240, 240, 240), RGB(0, 0, 0)};
    for (Color back : backs)
        for (int n = 0; n < 16; ++n) {
            const Color c = QBColor(n);
            const Color edge = EdgeFor(c, back);
            if (ContrastRatio(c, back) >= 3.0) {
                EXPECT_EQ(edge, -1) << n << " on " << back;
                continue;
            }
            EXPECT_EQ(edge, back == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0)) << n;
            EXPECT_GE(ContrastRatio(edge, back), 3.0) << n << " on " << back;
        }
    EXPECT_NE(EdgeFor(QBColor(14), RGB(255, 255, 255)), -1); // yellow on white
    EXPECT_NE(EdgeFor(QBColor(1), RGB(0, 0, 0)), -1);        // navy on black
    EXPECT_EQ(EdgeFor(QBColor(1), RGB(255, 255, 255)), -1);
}

namespace {
// A picture of 100 x 50 pixels at 15 twips per pixel.
struct PictureTest : ::testing::Test {
    Picture pic;
    void SetUp() override { pic.Move(0, 0, 1500, 750); }
};
} // namespace

TEST_F(PictureTest, BackingImageFollowsSizeInTwips) {
    EXPECT_EQ(pic.widthPx(), 100);
    EXPECT_EQ(pic.heightPx(), 50);
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 1500);
    pic.SetScaleMode(vbPixels);
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 100);
}

TEST_F(PictureTest, UserScaleWithYUpwardsPlacesDrawingAtTheRightPixels) {
    pic.Scale(0, 10, 20, 0); // x 0..20 left to right, y 0 at the bottom to 10 at the top
    pic.BackColor = RGB(255, 255, 255);
    pic.Cls();
    pic.Line(0, 5, 20, 5, RGB(255, 0, 0));
    EXPECT_EQ(pic.surface().pixel(50, 25), RGB(255, 0, 0));
    EXPECT_EQ(pic.surface().pixel(50, 20), RGB(255, 255, 255));
    pic.BoxFilled(10, 10, 15, 5, RGB(0, 0, 255)); // upper right quarter, from x 50 to 75
    EXPECT_EQ(pic.surface().pixel(60, 10), RGB(0, 0, 255));
    EXPECT_EQ(pic.surface().pixel(40, 10), RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(12, 8), RGB(0, 0, 255));
    EXPECT_EQ(pic.Point(30, 8), -1);
    EXPECT_DOUBLE_EQ(pic.CurrentX, 15);
    EXPECT_DOUBLE_EQ(pic.CurrentY, 5);
}

// A population that explodes or a bar far above its scale reaches the picture as coordinates
// of 1e30 or NaN: the visible part is drawn where the true line would run, the rest nothing.
TEST_F(PictureTest, HugeAndNonFinitePointsAreClippedOrLeftOut) {
    pic.Scale(0, 10, 20, 0);
    pic.Cls();
    const Color red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    // From (0, 5) rising steeply: inside the picture it is the line y = 5 + x * 1e29 / 2e30.
    pic.Line(0, 5, 2e30, 1e29, red);
    EXPECT_EQ(pic.surface().pixel(0, 25), red);
    EXPECT_EQ(pic.surface().pixel(99, 25), white);
    EXPECT_TRUE(pic.surface().pixel(50, 22) == red || pic.surface().pixel(50, 23) == red);
    EXPECT_DOUBLE_EQ(pic.CurrentX, 2e30);
    pic.Cls();
    pic.BoxFilled(5, 0, 10, 1e35, red); // a bar far above its top fills to the top edge
    EXPECT_EQ(pic.surface().pixel(30, 0), red);
    EXPECT_EQ(pic.surface().pixel(30, 49), red);
    EXPECT_EQ(pic.surface().pixel(60, 10), white);
    pic.Cls();
    const double nan = std::nan("");
    pic.Line(0, nan, 20, 5, red);
    pic.Line(0, 5, std::numeric_limits<double>::infinity(), 5, red);
    pic.BoxFilled(nan, 0, 10, 5, red);
    pic.Box(0, 0, nan, 5, red);
    pic.PSet(nan, 1e300, red);
    pic.Circle(10, 5, 1e200, red);
    pic.CurrentX = nan;
    pic.Print("x");
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 50; ++y)
            ASSERT_EQ(pic.surface().pixel(x, y), white) << x << "," << y;
}

TEST_F(PictureTest, BoxFillsWithFillColourOnlyWhenFillStyleSolid) {
    pic.SetScaleMode(vbPixels);
    pic.Cls();
    pic.Box(10, 10, 30, 30, RGB(0, 0, 0));
    EXPECT_EQ(pic.surface().pixel(20, 20), RGB(255, 255, 255));
    EXPECT_EQ(pic.surface().pixel(10, 20), 0);
    pic.FillStyle = vbFSSolid;
    pic.FillColor = RGB(0, 255, 0);
    pic.Box(10, 10, 30, 30, RGB(0, 0, 0));
    EXPECT_EQ(pic.surface().pixel(20, 20), RGB(0, 255, 0));
    pic.Circle(70, 25, 10, RGB(255, 0, 0));
    EXPECT_EQ(pic.surface().pixel(70, 25), RGB(0, 255, 0));
    EXPECT_EQ(pic.surface().pixel(80, 25), RGB(255, 0, 0));
}

TEST_F(PictureTest, PixelCallsDrawWithPenAndBrush) {
    pic.Cls();
    pic.ForeColor = RGB(255, 0, 0);
    pic.PolylinePx({{0, 0}, {99, 0}});
    EXPECT_EQ(pic.surface().pixel(42, 0), RGB(255, 0, 0));
    pic.ForeColor = RGB(0, 0, 255);
    pic.FillStyle = vbFSSolid;
    pic.FillColor = RGB(255, 0, 255);
    pic.PolygonPx({{10, 10}, {40, 10}, {40, 40}, {10, 40}});
    EXPECT_EQ(pic.surface().pixel(25, 25), RGB(255, 0, 255));
    EXPECT_EQ(pic.surface().pixel(10, 25), RGB(0, 0, 255));
    pic.FillStyle = vbFSTransparent;
    pic.RectanglePx(50, 10, 60, 20); // right and bottom edges left out
    EXPECT_EQ(pic.surface().pixel(59, 15), RGB(0, 0, 255));
    EXPECT_EQ(pic.surface().pixel(60, 15), RGB(255, 255, 255));
}

TEST_F(PictureTest, PrintMovesCurrentPositionAndTextSizesAreInUserUnits) {
    pic.Scale(0, 0, 200, 100); // 2 units per pixel across, 2 down
    pic.Cls();
    pic.CurrentX = 20;
    pic.CurrentY = 10;
    pic.Print("ab", false);
    EXPECT_DOUBLE_EQ(pic.CurrentX, 20 + pic.TextWidth("ab"));
    pic.Print("c");
    EXPECT_DOUBLE_EQ(pic.CurrentX, 0);
    EXPECT_DOUBLE_EQ(pic.CurrentY, 10 + pic.TextHeight("c"));
    auto& raster = static_cast<RasterSurface&>(pic.surface());
    ASSERT_EQ(raster.texts().size(), 2u);
    EXPECT_EQ(raster.texts()[0].x, 10);
    EXPECT_EQ(raster.texts()[0].y, 5);
    pic.Scale(0, 100, 200, 0); // upside down: sizes stay positive
    EXPECT_GT(pic.TextHeight("c"), 0);
}

TEST_F(PictureTest, MouseEventsArriveInUserCoordinates) {
    pic.Scale(1, 2, 13, 0);
    double gotX = -1, gotY = -1;
    pic.MouseMove = [&](int, int, double x, double y) { gotX = x, gotY = y; };
    pic.mouseMovePx(0, 0, 50, 25);
    EXPECT_DOUBLE_EQ(gotX, 7);
    EXPECT_DOUBLE_EQ(gotY, 1);
}

TEST(ChartModel, KeepsSeriesLabelsAndAutomaticRange) {
    Chart c;
    c.SetXCount(12);
    c.SetXLabelCount(4);
    c.SetXLabel(0, "48");
    c.SetXLabel(4, "52");
    c.SetSeriesCount(2);
    c.SetSeriesStyle(RGB(255, 0, 0), RGB(255, 0, 0), 1, 0, 0);
    c.SetYMin(0);
    c.SetYMax(0.001);
    c.SetAutoScale(true);
    for (double v : {3.0, 17.5, 9.0})
        c.AppendValue(0, v);
    c.AppendValue(1, -2);
    c.AppendValue(5, 1); // beyond the series count: dropped
    c.Draw();
    EXPECT_EQ(c.values(0).size(), 3u);
    EXPECT_EQ(c.values(1).size(), 1u);
    EXPECT_EQ(c.XLabel(4), "52");
    EXPECT_EQ(c.XLabel(2), "");
    EXPECT_EQ(c.seriesStyle(0).lineColor, RGB(255, 0, 0));
    const Chart::Range r = c.yRange();
    EXPECT_LE(r.lo, -2);
    EXPECT_GE(r.hi, 17.5);
    EXPECT_LT(r.hi - r.lo, 40);

    c.SetAutoScale(false);
    c.SetYMax(10);
    EXPECT_DOUBLE_EQ(c.yRange().hi, 10);
    c.ClearAll();
    EXPECT_TRUE(c.values(0).empty());
    EXPECT_EQ(c.SeriesCount(), 2);
}

TEST(ChartModel, RedrawAtScaleIgnoresAutomaticScaling) {
    Chart c;
    c.SetSeriesCount(1);
    c.SetYMin(0);
    c.SetYMax(5);
    c.AppendValue(0, 50);
    c.Draw();
    EXPECT_GE(c.yRange().hi, 50);
    c.RedrawAtScale();
    EXPECT_DOUBLE_EQ(c.yRange().hi, 5);
    int got = -1;
    c.Index = 4;
    c.DblClick = [&](int i) { got = i; };
    c.fireDblClick();
    EXPECT_EQ(got, 4);
}

// A fresh start clears what the model drew (a chart no window shows keeps it otherwise); the
// widget bound to the chart and its window's handlers stay, and the widget is told.
TEST(ChartModel, ResetContentsKeepsTheViewAndHandlers) {
    struct View : ChartView {
        void chartChanged() override { ++changes; }
        int changes = 0;
    } view;
    Chart c;
    c.bindView(&view);
    c.Index = 3;
    int clicked = 0;
    c.DblClick = [&](int) { ++clicked; };
    c.SetSeriesCount(2);
    c.AppendValue(1, 7);
    c.SetXCount(130);
    c.SetCaption("Campsite Use");
    c.SetYMax(5);
    c.SetAutoScale(false);
    c.Draw();
    const auto kept = c.KeepContents();

    const int before = view.changes;
    c.ResetContents();
    EXPECT_EQ(view.changes, before + 1);
    EXPECT_EQ(c.SeriesCount(), 0);
    EXPECT_EQ(c.XCount(), 2);
    EXPECT_EQ(c.Caption(), "");
    EXPECT_TRUE(c.AutoScale());
    EXPECT_DOUBLE_EQ(c.YMax(), 1);
    EXPECT_EQ(c.draws(), 0);
    EXPECT_TRUE(c.Shown());
    EXPECT_EQ(c.Index, 3);
    c.fireDblClick();
    EXPECT_EQ(clicked, 1);

    kept();
    ASSERT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.values(1), std::vector<double>{7});
    EXPECT_EQ(c.Caption(), "Campsite Use");
    c.bindView(nullptr);
}

TEST(Controls, TextTargetShowsItsTextWhereBound) {
    TextTarget year;
    year.SetText(" 48");
    std::string shown;
    year.bind([&](const std::string& s) { shown = s; });
    EXPECT_EQ(shown, " 48");
    year.SetText(" 49");
    EXPECT_EQ(shown, " 49");
    year.ResetContents();
    EXPECT_EQ(year.Text(), "");
    EXPECT_EQ(shown, "");
}
