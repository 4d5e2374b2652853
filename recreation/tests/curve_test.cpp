// The bar curve of the rafting window, drawn headless: what a new curve holds, what a drag with
// the mouse stores and raises, how bars above the value axis are drawn, the grid lines and the
// colours of a drawn bar.
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_picture.h"
#include "recreation/cCurve.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr ui::Color Red = ui::RGB(255, 0, 0);
constexpr ui::Color Blue = ui::RGB(0, 0, 255);
constexpr ui::Color White = ui::RGB(255, 255, 255);

// A picture the size of the rafting window's, red fill and blue lines, with a curve on it.
struct CurveOnPicture {
    CurveOnPicture() {
        pic.Move(0, 0, 3780, 1935);
        pic.FillColor = Red;
        pic.ForeColor = Blue;
        curve.Init(pic);
        curve.DataHasChanged = [this](basic::Integer& bar) { raised.push_back(bar); };
    }
    ui::Picture pic;
    cCurve curve;
    std::vector<int> raised;
};

bool printed(const ui::Picture& pic, const std::string& text) {
    const auto& raster = dynamic_cast<const ui::RasterSurface&>(pic.surface());
    for (const auto& t : raster.texts())
        if (t.text == text)
            return true;
    return false;
}

} // namespace

TEST(BarCurve, NewCurveHoldsTwelveEmptyMonthlyBars) {
    cCurve c;
    EXPECT_EQ(c.CurSelBar, 0);
    EXPECT_TRUE(c.UseOutLine);
    EXPECT_FALSE(c.GridVis());
    EXPECT_TRUE(c.UseValues());
    EXPECT_TRUE(c.UseLabels());
    EXPECT_EQ(c.Caption(), "");
    EXPECT_TRUE(c.Editable());
    EXPECT_FALSE(c.UseYInt());
    EXPECT_EQ(c.YAxis(), 1.0f);
    EXPECT_EQ(c.XAxis(), 12.0f);
    for (int i = 0; i <= 14; ++i)
        EXPECT_EQ(c.GetData(i), 0.0f) << i;
    // Bars 1..13 exist (the thirteenth lies beyond the right edge); nothing outside them.
    EXPECT_TRUE(c.AddData(0.5f, 13));
    EXPECT_EQ(c.GetData(13), 0.5f);
    EXPECT_FALSE(c.AddData(0.5f, 0));
    EXPECT_FALSE(c.AddData(0.5f, 14));
    EXPECT_TRUE(c.AddLabel("x", 13));
    EXPECT_FALSE(c.AddLabel("x", 14));

    // A new axis of bars empties the values and keeps the labels.
    c.AddData(0.7f, 3);
    c.XAxis(6);
    EXPECT_EQ(c.XAxis(), 6.0f);
    EXPECT_EQ(c.GetData(3), 0.0f);
    EXPECT_TRUE(c.AddData(0.1f, 7));
    EXPECT_FALSE(c.AddData(0.1f, 8));
}

struct DragCase {
    const char* name;
    bool useYInt;
    float yAxis;
    double x, y;      // where the pointer is pressed
    int bar;          // the bar whose value is looked at
    float stored;     // its value afterwards
    bool raised;      // DataHasChanged(bar) was raised
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class BarCurveDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(BarCurveDrag, StoresThePointersHeightWithinTheAxis) {
    const DragCase& k = GetParam();
    CurveOnPicture f;
    f.curve.UseYInt(k.useYInt);
    f.curve.YAxis(k.yAxis);
    for (int i = 1; i <= 13; ++i)
        f.curve.AddData(0.25f, i);
    // A press of the left button sets the bar as a move there does (a still click sends no
    // move); the drag then goes on through the picture's events.
    f.pic.MouseDown(ui::vbLeftButton, 0, k.x, k.y);
    f.pic.MouseUp(ui::vbLeftButton, 0, k.x, k.y);
    EXPECT_EQ(f.curve.CurSelBar, static_cast<int>(std::floor(k.x)));
    EXPECT_FLOAT_EQ(f.curve.GetData(k.bar), k.stored);
    EXPECT_EQ(f.raised, k.raised ? std::vector<int>{k.bar} : std::vector<int>{});
    for (int i = 1; i <= 13; ++i) {
        if (i == k.bar)
            continue;
        EXPECT_FLOAT_EQ(f.curve.GetData(i), 0.25f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarCurveDrag,
    ::testing::Values(DragCase{"AboveTheTop", false, 1, 3.5, 1.4, 3, 1.0f, true},
                      DragCase{"BelowTheBottom", false, 1, 4.2, -0.3, 4, 0.0f, true},
                      DragCase{"WithinTheAxis", false, 1, 12.9, 0.6, 12, 0.6f, true},
                      DragCase{"WholeNumbersFloor", true, 20, 7.5, 7.8, 7, 7.0f, true},
                      DragCase{"WholeNumbersAboveTheTop", true, 20, 2.5, 23.4, 2, 20.0f, true},
                      // The slot beyond the right edge stores but tells nobody.
                      DragCase{"SlotBeyondTheLastBar", false, 1, 13.2, 0.9, 13, 0.9f, false},
                      DragCase{"LeftOfTheBars", false, 1, 0.5, 0.9, 1, 0.25f, false},
                      DragCase{"RightOfTheBars", false, 1, 14.5, 0.9, 13, 0.25f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarCurve, ADragEndsOnReleaseOrLostFocusAndNeedsAnEditableCurve) {
    CurveOnPicture f;
    int lost = 0;
    f.curve.LostFocus = [&] { ++lost; };
    f.pic.MouseDown(ui::vbLeftButton, 0, 2.5, 0.5);
    f.pic.MouseMove(ui::vbLeftButton, 0, 3.5, 0.6); // moves keep coming with the button held
    f.pic.MouseMove(ui::vbLeftButton, 0, 3.5, 0.6); // raised again for an unchanged value
    EXPECT_EQ(f.raised, (std::vector<int>{2, 3, 3}));
    f.pic.MouseUp(ui::vbLeftButton, 0, 3.5, 0.6);
    f.pic.MouseMove(0, 0, 5.5, 0.9); // the pointer is tracked, nothing stored
    EXPECT_EQ(f.curve.CurSelBar, 5);
    EXPECT_EQ(f.curve.GetData(5), 0.0f);

    f.pic.MouseDown(ui::vbLeftButton, 0, 6.5, 0.5);
    f.pic.LostFocus();
    EXPECT_EQ(lost, 1);
    f.pic.MouseMove(ui::vbLeftButton, 0, 7.5, 0.5);
    EXPECT_EQ(f.curve.GetData(7), 0.0f);

    f.raised.clear();
    f.curve.Editable(false);
    f.pic.MouseDown(ui::vbLeftButton, 0, 8.5, 0.5);
    f.pic.MouseMove(ui::vbLeftButton, 0, 8.5, 0.5);
    EXPECT_EQ(f.curve.GetData(8), 0.0f);
    EXPECT_TRUE(f.raised.empty());
}

TEST(BarCurve, ABarAboveTheAxisIsDrawnAtTheTop) {
    // Values kept as typed are lowered to the axis top when drawn ...
    CurveOnPicture f;
    f.curve.AddData(1.5f, 2);
    f.curve.Draw();
    EXPECT_EQ(f.curve.GetData(2), 1.0f);
    EXPECT_TRUE(printed(f.pic, "1"));

    // ... whole-number values keep what is stored; only the drawn bar is capped.
    CurveOnPicture w;
    w.curve.YAxis(20);
    w.curve.UseYInt(true);
    w.curve.AddData(25.5f, 2);
    w.curve.AddData(7.8f, 3);
    w.curve.Draw();
    EXPECT_EQ(w.curve.GetData(2), 25.5f);
    EXPECT_EQ(w.pic.Point(2.5, 19.5), Red);
    EXPECT_EQ(w.pic.Point(2.5, 20.5), White); // above the axis: the caption's room
    EXPECT_TRUE(printed(w.pic, "20"));
    EXPECT_TRUE(printed(w.pic, "7")); // drawn and printed as its whole part
    EXPECT_EQ(w.pic.Point(3.5, 7.5), White);
    EXPECT_EQ(w.pic.Point(3.5, 6.5), Red);
}

TEST(BarCurve, ABarIsFilledOutlinedAndLabelled) {
    CurveOnPicture f;
    f.curve.Caption("Set Monthly Preference Weighting");
    f.curve.AddData(0.5f, 5);
    f.curve.Draw();
    EXPECT_EQ(f.curve.BarColor(), Red);
    EXPECT_EQ(f.curve.LineColor(), Blue);
    EXPECT_EQ(f.pic.Point(5.5, 0.25), Red);
    EXPECT_EQ(f.pic.Point(5.5, 0.75), White);
    EXPECT_EQ(f.pic.Point(4.5, 0.25), White); // an empty bar
    // The outline: the bar's left edge in the line colour (the next bar's erasing covers
    // its right edge).
    const int row = int(std::floor(f.pic.toPxY(0.25)));
    const int edge = int(std::lround(f.pic.toPxX(5)));
    EXPECT_EQ(f.pic.surface().pixel(edge, row), Blue);
    EXPECT_TRUE(printed(f.pic, ".5"));
    EXPECT_TRUE(printed(f.pic, "J"));
    EXPECT_TRUE(printed(f.pic, "Set Monthly Preference Weighting"));
    // The axis leaves room for the caption above the top of the bars.
    EXPECT_GT(f.pic.ScaleTop(), 1.0);
    EXPECT_EQ(f.pic.ScaleLeft(), 1.0);
    EXPECT_EQ(f.pic.ScaleLeft() + f.pic.ScaleWidth(), 13.0);

    f.curve.UseOutLine = false;
    f.curve.UseValues(false);
    f.curve.UseLabels(false);
    f.curve.Draw();
    EXPECT_EQ(f.pic.surface().pixel(edge, row), Red);
    EXPECT_FALSE(printed(f.pic, ".5"));
    EXPECT_FALSE(printed(f.pic, "J"));
}

TEST(BarCurve, GridLinesFollowThePictureHeight) {
    auto greyRows = [](const ui::Picture& pic) {
        std::set<int> rows;
        for (int y = 0; y < pic.heightPx(); ++y)
            for (int x = 0; x < pic.widthPx(); ++x)
                if (pic.surface().pixel(x, y) == ui::QBColor(8))
                    rows.insert(y);
        return rows.size();
    };
    CurveOnPicture f; // 1935 twips high: 9.675 rounds to 10 lines
    f.curve.Draw();
    EXPECT_EQ(greyRows(f.pic), 0u);
    f.curve.GridVis(true);
    f.curve.Draw();
    EXPECT_EQ(greyRows(f.pic), 10u);
    EXPECT_EQ(f.pic.DrawStyle, ui::vbSolid); // the pen is given back
    EXPECT_EQ(f.pic.ForeColor, Blue);
    f.pic.Move(0, 0, 3780, 1500); // 7.5 rounds to 8 (halves to even)
    f.curve.YAxis(1);
    f.curve.Draw();
    EXPECT_EQ(greyRows(f.pic), 8u);
}

TEST(BarCurve, SmoothingRunsForwardOverTheSmoothedValues) {
    cCurve c;
    c.XAxis(4);
    const float v[] = {3, 6, 0, 9};
    for (int i = 1; i <= 4; ++i)
        c.AddData(v[i - 1], i);
    c.Smooth();
    const float one = (3 + 6) / 2.0f;             // 4.5
    const float two = (one + 6 + 0) / 3.0f;       // 3.5
    const float three = (two + 0 + 9) / 3.0f;     // 4.1666
    const float four = (three + 9) / 2.0f;
    EXPECT_FLOAT_EQ(c.GetData(1), one);
    EXPECT_FLOAT_EQ(c.GetData(2), two);
    EXPECT_FLOAT_EQ(c.GetData(3), three);
    EXPECT_FLOAT_EQ(c.GetData(4), four);
}

namespace {

struct Box {
    double left, top, right, bottom; // pixels
    std::string text;
    ui::Color color;
};

// The boxes of the printed values (every text but the month letters and the caption).
std::vector<Box> valueBoxes(const ui::Picture& pic, const std::string& caption) {
    const auto& raster = dynamic_cast<const ui::RasterSurface&>(pic.surface());
    std::vector<Box> boxes;
    for (const auto& t : raster.texts()) {
        if (t.text.empty() || t.text == caption || (t.text.size() == 1 && std::isalpha(t.text[0])))
            continue;
        const double w = std::lround(7 * t.scale * double(t.text.size()));
        const double h = std::lround(13 * t.scale);
        boxes.push_back({double(t.x), double(t.y), t.x + w, t.y + h, t.text, t.color});
    }
    return boxes;
}

} // namespace

// A launch schedule at the window's size, its tallest bars under the caption and values wider
// than a bar at the picture's own type: every value stays inside the picture and its bar's
// width, none covers another or the caption, each still reads as its value, and a value that
// stands inside its bar reads on the bar's colour.
TEST(BarCurve, ValuesStayInsideThePictureAndReadable) {
    struct Case {
        const char* caption;
        float axis;
        bool whole;
        std::vector<float> values;
    } cases[] = {
        {"Monthly Launch Schedule",
         110.4f,
         false,
         {0, 0, 0, 33.1f, 66.3f, 110.4f, 110.4f, 99.5f, 66.3f, 33.1f, 0, 0}},
        {"Set Monthly Preference Weighting",
         1,
         false,
         {0, 0, 0, 0.3f, 0.6f, 1, 1, 0.9f, 0.6f, 0.3f, 0, 0}},
        {"Set Daily Launch Policy ", 20, true, {0, 0, 0, 4, 4, 4, 4, 20, 4, 4, 19, 0}},
        {"", 999, false, {998.75f, 5, 0.01f, 999, 0, 250.5f, 3, 12.25f, 1, 0, 100, 999}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        CurveOnPicture f;
        f.pic.FillColor = Blue; // the launch schedule's bars
        f.curve.Init(f.pic);
        f.curve.Caption(k.caption);
        f.curve.YAxis(k.axis);
        f.curve.UseYInt(k.whole);
        for (int m = 1; m <= 12; ++m)
            f.curve.AddData(k.values[m - 1], m);
        f.curve.Draw();
        const std::vector<Box> boxes = valueBoxes(f.pic, k.caption);
        int expected = 0;
        for (float v : k.values)
            expected += (k.whole ? std::floor(v) : v) >= 0.005f;
        ASSERT_EQ(int(boxes.size()), expected);
        const double captionRight = 7.0 * std::string(k.caption).size(), captionBottom = 13;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            SCOPED_TRACE(b.text);
            EXPECT_GE(b.left, 0);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.right, f.pic.widthPx());
            EXPECT_LE(b.bottom, f.pic.heightPx());
            // Within one bar's column.
            const int bar = int(std::floor(f.pic.fromPxX((b.left + b.right) / 2)));
            EXPECT_GE(b.left, f.pic.toPxX(bar) - 0.5);
            EXPECT_LE(b.right, f.pic.toPxX(bar + 1) + 0.5);
            const float v = k.values[std::size_t(bar - 1)];
            EXPECT_NEAR(basic::Val(b.text), k.whole ? std::floor(v) : v, 0.5);
            EXPECT_FALSE(b.left < captionRight && b.top < captionBottom) << "under the caption";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(b.left < boxes[j].right && boxes[j].left < b.right &&
                             b.top < boxes[j].bottom && boxes[j].top < b.bottom)
                    << "over " << boxes[j].text;
            // What lies under the text's middle: the bar or the picture's back.
            const ui::Color under =
                f.pic.surface().pixel(int((b.left + b.right) / 2), int((b.top + b.bottom) / 2));
            EXPECT_GE(ui::ContrastRatio(b.color, under), 3.0);
        }
        // The month letters read on what they stand on: the bar, or the picture's back.
        const auto& raster = dynamic_cast<const ui::RasterSurface&>(f.pic.surface());
        for (const auto& t : raster.texts())
            if (t.text.size() == 1 && std::isalpha(t.text[0])) {
                const ui::Color under =
                    f.pic.surface().pixel(int(t.x + 3.5 * t.scale), int(t.y + 6.5 * t.scale));
                EXPECT_GE(ui::ContrastRatio(t.color, under), 3.0) << "month " << t.text;
            }
    }
}
