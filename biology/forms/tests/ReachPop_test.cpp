// The reach population editor on a small river and on the sample river: the population
// options made at load (wrapping into rows, one group for the arrow keys), the boxes and what
// each stores and redraws, the test's refusals and its stop at a year that cannot be
// computed, the sketched food pattern at and beyond the picture's edges, a flat line at the
// population's food level and a dip that recovers, and a run paused at a year end that the
// editor leaves as it found it.
#include "biology/forms/ReachPop.h"
#include "biology/forms/tests/sample_river.h"
#include "biology/Production.h"
#include "biology/ReachPop_logic.h"
#include "biology/tests/production_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

using namespace Production;
using testing::HasSubstr;

constexpr ui::Color Black = 0;
const ui::Color Green = ui::RGB(0, 128, 0);
const ui::Color White = ui::RGB(255, 255, 255);

void setPopulation(int j, float R, float S, float V, float A1, float A2) {
    PopR(j) = R;
    PopS(j) = S;
    PopV(j) = V;
    PopA1(j) = A1;
    PopA2(j) = A2;
    PopImmig(j) = 0;
}

// The top value and the 50 sizes of the test on a constant or given food, step by step.
float topOf(int j, float fmax) {
    const float a = PopR(j) / (1 / PopS(j) - 1) - 1;
    return fmax * static_cast<float>(std::pow(double(a), 1.0 / PopV(j))) * PopA1(j) - PopA2(j);
}
std::vector<float> course(int j, const IndPopPreview::FoodPattern& food, float fmax) {
    std::vector<float> size{0, topOf(j, fmax) / 50};
    for (int n = 1; n <= 50; ++n) {
        float next = 0;
        EXPECT_EQ(IndicatorPopUpdate(static_cast<Integer>(j), size.back(), food[n], next), "");
        size.push_back(next);
    }
    return size; // size[n] is year n's, size[51] what the test leaves
}

void mouse(kqt::PictureBox* box, QEvent::Type type, QPointF at,
           Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(type, at, box->mapToGlobal(at), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                  Qt::NoModifier);
    QApplication::sendEvent(box, &e);
}

// Whether the picture shows colour c at (x, y), give or take a pixel of rounding.
bool drawnNear(ui::Picture& pic, double x, double y, ui::Color c) {
    const long px = std::lround(pic.toPxX(x)), py = std::lround(pic.toPxY(y));
    for (long dx = -1; dx <= 1; ++dx)
        for (long dy = -1; dy <= 1; ++dy)
            if (pic.surface().pixel(int(px + dx), int(py + dy)) == c)
                return true;
    return false;
}

class ReachPopWindow : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        populations({"dipper", "dace", "osprey"});
        NIndFoodTypes = 3;
        IndFoodName(1) = "Aquat. insects";
        IndFoodName(2) = "Terr. insects";
        IndFoodName(3) = "Small indicators";
        setPopulation(1, 1.5f, 0.5f, 2, 2, 1);
        setPopulation(2, 1.2f, 0.6f, 2, 1.5f, 2);
        setPopulation(3, 0.8f, 0.7f, 1.5f, 1, 0.5f);
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                PopFoodProp(j, k) = 0.25f * k + j;
    }
    // That many populations of those names, with room for them in the population table.
    void populations(const std::vector<std::string>& names) {
        NIndPops = static_cast<Integer>(names.size());
        for (std::size_t j = 0; j < names.size(); ++j) {
            IndPopName(int(j) + 1) = names[j];
            setPopulation(int(j) + 1, 1.5f, 0.5f, 2, 2, 1);
        }
        river({{0, 15.62f}, {15.62f, 25.62f}, {25.62f, 45.62f}}, 2, 3);
    }
    void open() {
        w.show();
        w.Load();
    }
    std::string allMessages() {
        std::string t;
        for (const auto& m : messages())
            t += m.text + "\n";
        return t;
    }
    ReachPop w;
};

TEST_F(ReachPopWindow, OpensOnTheFirstPopulationWithItsCurveFoodAndTest) {
    open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Parameters for reach-scale indicator populations");
    ASSERT_EQ(w.Option1.size(), 4u);
    EXPECT_EQ(w.Option1[3]->text().toStdString(), "osprey");
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_EQ(w.Selected, 1);
    EXPECT_EQ(w.popr->Text(), "1.5");
    EXPECT_EQ(w.pops->Text(), ".5");
    EXPECT_EQ(w.popa2->Text(), "1");
    ASSERT_EQ(w.PopF.size(), 4u);
    EXPECT_EQ(w.PopF[2]->Text(), "1.5");
    EXPECT_EQ(w.popc[3]->Caption(), "Small indicators");
    EXPECT_EQ(w.fmax->Text(), "10");

    // Food 5 every year; the test starts at T / 50 and follows the yearly update.
    IndPopPreview::FoodPattern five;
    five.fill(5);
    const std::vector<float> sizes = course(1, five, 10);
    EXPECT_EQ(w.Label9->Caption(), basic::Str(topOf(1, 10)));
    EXPECT_FLOAT_EQ(IndPop(1, 1), sizes[51]);
    EXPECT_EQ(IndPop(2, 1), 0); // the simulated reaches keep theirs
    EXPECT_TRUE(drawnNear(w.ShowPop->picture(), 1, sizes[1], Black));
    EXPECT_TRUE(drawnNear(w.ShowPop->picture(), 49, sizes[49], Black));
    // Response at food 1 is one half; the food bars stand at half the maximum.
    EXPECT_TRUE(drawnNear(w.vshow->picture(), 1, 0.5, Black));
    EXPECT_EQ(w.foodplot->picture().Point(10.5, 4.5), Green);
    EXPECT_EQ(w.foodplot->picture().Point(10.5, 5.5), White);
    EXPECT_TRUE(messages().empty()) << allMessages();
    EXPECT_EQ(Main::CurYear, 70); // the test reads no clock and leaves it alone

    // Another population: its boxes and its own curve (v = 1.5: 2^1.5 / (2^1.5 + 1) at 2).
    w.Option1[3]->click();
    EXPECT_EQ(w.Selected, 3);
    EXPECT_EQ(w.popv->Text(), "1.5");
    EXPECT_EQ(w.PopF[1]->Text(), basic::GenS(PopFoodProp(3, 1)));
    EXPECT_TRUE(drawnNear(w.vshow->picture(), 2, 2.828427 / 3.828427, Black));
    EXPECT_EQ(w.Label9->Caption(), basic::Str(topOf(3, 10)));
}

TEST_F(ReachPopWindow, OptionsFollowInRowsAndTheArrowKeysMoveTheSelection) {
    std::vector<std::string> names;
    for (int j = 1; j <= 9; ++j)
        names.push_back("indicator number " + std::to_string(j));
    populations(names);
    const int heightBefore = w.height();
    open();
    ASSERT_EQ(w.Option1.size(), 10u);
    // Each after the one before until one would start beyond 7000 twips: it starts a row.
    int rows = 1;
    for (int i = 2; i <= 9; ++i) {
        const QRect b = w.Option1[i]->geometry(), a = w.Option1[i - 1]->geometry();
        if (b.y() == a.y()) {
            EXPECT_EQ(b.x(), a.x() + a.width()) << i;
        } else {
            ++rows;
            EXPECT_EQ(b.x(), w.Option1[1]->x()) << i;
            EXPECT_GT(a.x() + a.width(), kqt::toPx(7000)) << i;
            EXPECT_EQ(b.y(), w.Option1[1]->y() * rows) << i;
        }
        EXPECT_LE(kqt::toTwips(b.x()), 7000) << i;
        EXPECT_TRUE(w.fraSelect->rect().contains(b)) << i;
    }
    EXPECT_GE(rows, 2);
    // The window grew by the added rows; nothing under the frame is covered.
    EXPECT_EQ(w.height() - heightBefore, kqt::toPx(300 * (rows - 1)));
    EXPECT_GE(w.popr->mapTo(&w, QPoint(0, 0)).y(), w.fraSelect->geometry().bottom());
    EXPECT_LE(w.ShowPop->mapTo(&w, QPoint(0, w.ShowPop->height())).y(), w.height());

    w.activateWindow();
    QApplication::processEvents();
    w.Option1[1]->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.Option1[1]);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w.Option1[1], &right);
    EXPECT_TRUE(w.Option1[2]->isChecked());
    EXPECT_FALSE(w.Option1[1]->isChecked());
    EXPECT_EQ(w.Selected, 2);
    // Tab leaves the group for the first parameter box.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    EXPECT_EQ(QApplication::focusWidget(), w.popr);
}

// Each box as typed: what it stores, and whether the test (and the curve) run again.
TEST_F(ReachPopWindow, BoxesStoreAndRedrawAsTheirRulesSay) {
    open();
    const struct Case {
        kqt::TextBox* ReachPop::*box;
        const char* text;
        basic::Array<float>* parameter; // nullptr: the test's maximum food
        float stored;
        bool tested;
    } cases[] = {
        {&ReachPop::popr, "2.5abc", &PopR, 2.5f, true},
        {&ReachPop::pops, "0", &PopS, 0.5f, false}, // a survival of 0 is not taken
        {&ReachPop::pops, "", &PopS, 0.5f, false},
        {&ReachPop::pops, ".4", &PopS, 0.4f, true},
        {&ReachPop::popv, "3", &PopV, 3, true},
        {&ReachPop::popa1, "2.5", &PopA1, 2.5f, true},
        {&ReachPop::popa2, "4", &PopA2, 4, true},
        {&ReachPop::fmax, "0", nullptr, 10, false}, // no room for food: the maximum stays
        {&ReachPop::fmax, "-3", nullptr, 10, false},
        {&ReachPop::fmax, "2.", nullptr, 2, true},
        {&ReachPop::fmax, "20", nullptr, 20, true},
    };
    for (const Case& c : cases) {
        IndPop(1, 1) = -999;
        (w.*c.box)->SetText(c.text);
        const float now = c.parameter ? (*c.parameter)(1) : w.FMax;
        EXPECT_FLOAT_EQ(now, c.stored) << c.text;
        EXPECT_EQ(IndPop(1, 1) != -999, c.tested) << c.text;
        EXPECT_EQ((w.*c.box)->Text(), c.text); // the box keeps what was typed
    }
    EXPECT_TRUE(messages().empty()) << allMessages();
    // v = 3: the response at food 2 is 8 / 9.
    EXPECT_TRUE(drawnNear(w.vshow->picture(), 2, 8.0 / 9, Black));
    // A new maximum sets the food back to its half: bars at 10 of 20.
    EXPECT_EQ(w.foodplot->picture().Point(30.5, 9.5), Green);
    EXPECT_EQ(w.foodplot->picture().Point(30.5, 10.5), White);
    EXPECT_EQ(w.Label9->Caption(), basic::Str(topOf(1, 20)));

    // The food shares are shown, not edited.
    IndPop(1, 1) = -999;
    w.PopF[1]->SetText("9");
    EXPECT_FLOAT_EQ(PopFoodProp(1, 1), 1.25f);
    EXPECT_EQ(IndPop(1, 1), -999);

    // Beyond what the production parameter file's reader takes: told, and not stored.
    w.popa2->SetText("-1");
    w.popv->SetText("0.2");
    EXPECT_FLOAT_EQ(PopA2(1), 4);
    EXPECT_FLOAT_EQ(PopV(1), 3);
    EXPECT_THAT(
        told(),
        testing::ElementsAre(
            "Intercept of N vs food relation (>0 if int<0) is -1; it must lie in 0 to 1000000 "
            "(PopA2 of indicator population 1 in the production parameter file).\nIt stays 4.",
            "Reproductive response variance measure (v) is 0.2; it must lie in .5 to 10 (PopV of "
            "indicator population 1 in the production parameter file).\nIt stays 3."));
    // The refused boxes show the values kept.
    EXPECT_EQ(w.popa2->Text(), "4");
    EXPECT_EQ(w.popv->Text(), "3");

    // Text that holds no number is told by the box's caption and the box shows the value kept;
    // the test does not run again.
    const struct {
        kqt::TextBox* ReachPop::*box;
        const char* text;
        std::string told;
    } noNumber[] = {
        {&ReachPop::fmax, "abc",
         "The 50 year test food pattern's maximum is \"abc\", which is no number.\nIt stays 20."},
        {&ReachPop::fmax, "x20",
         "The 50 year test food pattern's maximum is \"x20\", which is no number.\nIt stays 20."},
        {&ReachPop::popa1, "abc",
         "Slope of N vs food relationship (writeup) is \"abc\", which is no number.\nIt stays "
         "2.5."},
    };
    for (const auto& c : noNumber) {
        SCOPED_TRACE(c.text);
        msgs_->clear();
        IndPop(1, 1) = -999;
        const std::string kept = (w.*c.box)->Text();
        (w.*c.box)->SetText(c.text);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, c.told);
        EXPECT_EQ((w.*c.box)->Text(), kept);
        EXPECT_EQ(IndPop(1, 1), -999);
    }
    EXPECT_FLOAT_EQ(w.FMax, 20);
}

// The test refuses what it cannot compute, stops at a year it cannot compute, and never runs
// the yearly step (whose own message would tell it) with either; the stored value stays.
TEST_F(ReachPopWindow, TheTestRefusesWhatItCannotComputeAndNamesTheYearItStopsAt) {
    open();
    const std::string top = w.Label9->Caption();
    const struct Case {
        const char* what;
        float R, S, V, A1, A2, immigration;
        const char* message;
        bool drawn; // the test started and drew its first years
    } cases[] = {
        {"survival 1", 1.5f, 1, 2, 2, 1, 0, "survival rate must be below 1", false},
        {"a = 0", 1, 0.5f, 2, 2, 1, 0, "survival rate too low for viable population ever, fix it",
         false},
        {"a < 0", 0.8f, 0.5f, 2, 2, 1, 0, "survival rate too low", false},
        {"negative survival, a > 0", -3, -1, 2, 2, 1, 0, "survival rate too low", false},
        {"v = 0", 1.5f, 0.5f, 0, 2, 1, 0, "can't assume zero effect of food; reset variance par",
         false},
        {"size plus PopA2 0", 1.5f, 0.5f, 2, 0, 0, 0, "stops at year 1: its size plus PopA2 is 0",
         true},
        // 3E+38 in year 1, then more than single precision holds.
        {"overflows", 1.5f, 0.5f, 2, 2, 1, 3e38f, "stops at year 2: its update gives a size", true},
    };
    for (const Case& c : cases) {
        msgs_->clear();
        setPopulation(1, c.R, c.S, c.V, c.A1, c.A2);
        PopImmig(1) = c.immigration;
        IndPop(1, 1) = -999;
        w.RunTest();
        ASSERT_EQ(messages().size(), 1u) << c.what << "\n" << allMessages();
        EXPECT_THAT(messages()[0].text, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(IndPop(1, 1) != -999, c.drawn) << c.what;
        EXPECT_TRUE(std::isfinite(IndPop(1, 1))) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(w.Label9->Caption(), top) << c.what;
        }
    }
    // Typed, the refused value is stored all the same.
    setPopulation(1, 1.5f, 0.5f, 2, 2, 1);
    msgs_->clear();
    w.pops->SetText("1");
    EXPECT_EQ(PopS(1), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("below 1"));
}

TEST_F(ReachPopWindow, SketchesSetTheYearUnderTheMouseHeldToTheTestYears) {
    const struct {
        double x;
        int year;
    } years[] = {{-3, 1},    {0.4, 1},   {1.5, 2}, {2.5, 2},
                 {10.4, 10}, {49.6, 50}, {60, 50}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& y : years)
        EXPECT_EQ(IndPopPreview::SketchYear(y.x), y.year) << y.x;

    open();
    kqt::PictureBox* box = w.foodplot;
    ui::Picture& pic = box->picture();
    IndPop(1, 1) = -999;
    // Pressed left of the picture, dragged beyond its right edge and below its floor.
    mouse(box, QEvent::MouseButtonPress, QPointF(-20, pic.toPxY(3)));
    EXPECT_NEAR(w.Food[1], 3, 0.1);
    mouse(box, QEvent::MouseMove, QPointF(pic.toPxX(10), pic.toPxY(8)));
    EXPECT_NEAR(w.Food[10], 8, 0.1);
    EXPECT_EQ(pic.Point(9.5, 7.5), Green);
    mouse(box, QEvent::MouseMove, QPointF(pic.toPxX(10), pic.toPxY(2)));
    EXPECT_EQ(pic.Point(9.5, 7.5), White);
    EXPECT_EQ(pic.Point(9.5, 1.5), Green);
    mouse(box, QEvent::MouseMove, QPointF(box->width() + 30, box->height() + 40));
    EXPECT_EQ(w.Food[50], 0);
    EXPECT_EQ(IndPop(1, 1), -999); // sketching runs no test
    mouse(box, QEvent::MouseButtonRelease, QPointF(box->width() + 30, box->height() + 40));
    EXPECT_NE(IndPop(1, 1), -999);
    EXPECT_FLOAT_EQ(IndPop(1, 1), course(1, w.Food, 10)[51]);

    // The right button sketches nothing.
    const float before = w.Food[20];
    mouse(box, QEvent::MouseButtonPress, QPointF(pic.toPxX(19.6), pic.toPxY(9)), Qt::RightButton);
    EXPECT_EQ(w.Food[20], before);
    EXPECT_TRUE(messages().empty()) << allMessages();
}

TEST_F(ReachPopWindow, FoodAtThePopulationsLevelDrawsAFlatLineAndADipRecovers) {
    setPopulation(1, 1.5f, 0.5f, 2, 2, 0.01f);
    open();
    // Without immigration a population stays where its size is food x PopA1 - PopA2.
    const float level = topOf(1, 10) / 50;
    const float F = (level + PopA2(1)) / PopA1(1);
    w.Food.fill(F);
    w.RunTest();
    EXPECT_NEAR(IndPop(1, 1), level, 1e-4 * level);
    ui::Picture& pic = w.ShowPop->picture();
    const int row = static_cast<int>(std::lround(pic.toPxY(level)));
    for (int x = static_cast<int>(pic.toPxX(1)) + 1; x < static_cast<int>(pic.toPxX(50)); ++x) {
        ASSERT_EQ(pic.surface().pixel(x, row), Black) << x;
        ASSERT_EQ(pic.surface().pixel(x, row - 3), White) << x;
        ASSERT_NE(pic.surface().pixel(x, row + 3), Black) << x; // (may be past the floor)
    }

    // Five lean years: the line dips, then climbs back towards the level.
    for (int n = 20; n <= 24; ++n)
        w.Food[n] = 0.2f * F;
    w.RunTest();
    const std::vector<float> sizes = course(1, w.Food, 10);
    EXPECT_LT(sizes[25], 0.8f * level);
    EXPECT_NEAR(sizes[50], level, 0.05 * level);
    EXPECT_TRUE(drawnNear(pic, 25, sizes[25], Black));
    EXPECT_FALSE(drawnNear(pic, 25, level, Black));
    EXPECT_TRUE(drawnNear(pic, 49, sizes[49], Black));
    EXPECT_TRUE(messages().empty()) << allMessages();
}

// An intercept above the top value's first term gives a negative T (-5.857864 for these
// parameters): the test is drawn upside down, T at the top and 0 below it. Without immigrants
// the population shrinks from T / 50 onto 0; with them (as the sample's dipper) it climbs
// above 0, and the picture reaches down to hold it. Every year drawn is inside the picture,
// none on its rim.
TEST_F(ReachPopWindow, ANegativeTopValueIsDrawnUpsideDown) {
    for (const float immigrants : {0.0f, 1.0f}) {
        SCOPED_TRACE(immigrants);
        setPopulation(1, 1.5f, 0.5f, 2, 2, 20);
        PopImmig(1) = immigrants;
        ReachPop window;
        window.show();
        window.Load();
        EXPECT_EQ(window.Label9->Caption(), "-5.857864");
        IndPopPreview::FoodPattern five;
        five.fill(5);
        std::vector<float> sizes{0, topOf(1, 10) / 50};
        for (int n = 1; n <= 50; ++n) {
            float next = 0;
            EXPECT_EQ(IndicatorPopUpdate(1, sizes.back(), five[n], next), "");
            sizes.push_back(next);
        }
        ASSERT_LT(sizes[1], 0);
        ui::Picture& pic = window.ShowPop->picture();
        EXPECT_LT(pic.toPxY(topOf(1, 10)), pic.toPxY(0));
        if (immigrants == 0) {
            EXPECT_LT(sizes[49], 0);
            EXPECT_LT(pic.toPxY(sizes[1]), pic.toPxY(sizes[49])); // the larger loss higher
        } else {
            EXPECT_GT(sizes[49], 1);
            EXPECT_GT(pic.toPxY(sizes[49]), pic.toPxY(0)); // above 0: below the 0 line
        }
        for (int n : {1, 10, 49}) {
            EXPECT_TRUE(drawnNear(pic, n, sizes[n], Black)) << n;
            EXPECT_GT(pic.toPxY(sizes[n]), 1) << n;
            EXPECT_LT(pic.toPxY(sizes[n]), pic.heightPx() - 2) << n;
        }
        EXPECT_TRUE(messages().empty()) << allMessages();
    }
}

TEST_F(ReachPopWindow, WithNoPopulationNothingIsEdited) {
    populations({});
    open();
    EXPECT_EQ(w.Option1.size(), 1u);
    EXPECT_EQ(w.Selected, 0);
    EXPECT_FALSE(w.popr->isEnabled());
    EXPECT_FALSE(w.foodplot->isEnabled());
    const float r = PopR(1);
    w.popr->SetText("7");
    w.fmax->SetText("30");
    w.RunTest();
    EXPECT_EQ(PopR(1), r);
    EXPECT_EQ(w.FMax, 10);
    EXPECT_TRUE(messages().empty()) << allMessages();
}

// On the sample's own parameters every population opens and tests without a message.
TEST_F(SampleRiver, ReachPopulationsOpenModalCentredAndTestEveryPopulationQuietly) {
    QAction* item = main.menuItem("mnuReachPop");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Reach Populations");
    ASSERT_TRUE(item->isEnabled());
    main.resize(1400, 1000);
    bool seen = false;
    QTimer::singleShot(100, [&] {
        auto* w = qobject_cast<ReachPop*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        seen = true;
        // Centred over the main window (give or take the few pixels of the frame that comes
        // with showing) as far as the screen allows: over a main window larger than the
        // screen it is moved back just inside the screen's edge.
        const QRect f = w->frameGeometry(), room = w->screen()->availableGeometry();
        const QPoint centre = f.center(), mainCentre = main.frameGeometry().center();
        EXPECT_TRUE(room.contains(f))
            << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
        EXPECT_TRUE(std::abs(centre.x() - mainCentre.x()) <= 4 || f.left() == room.left() ||
                    f.right() == room.right())
            << centre.x();
        EXPECT_TRUE(std::abs(centre.y() - mainCentre.y()) <= 4 || f.top() == room.top() ||
                    f.bottom() == room.bottom())
            << centre.y();
        ASSERT_GE(w->Option1.size(), 3u);
        for (std::size_t i = 1; i < w->Option1.size(); ++i) {
            w->Option1[i]->click();
            EXPECT_EQ(w->Selected, int(i));
            EXPECT_FALSE(w->Label9->Caption().empty());
            EXPECT_TRUE(std::isfinite(IndPop(1, int(i))));
        }
        if (const char* dir = std::getenv("KESTRAVA_SHOTS"))
            w->grab().save(QString(dir) + "/reach_populations.png");
        w->close();
    });
    item->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(rec.messages().empty()) << rec.lastText();
}

TEST_F(SampleRiver, ReachPopulationsOpenedDuringAPausedRunLeaveTheRunAsItWas) {
    run("2");
    const auto populations = Production::IndPop;
    const auto benthos = Production::Benthos;
    rec.clear();

    ASSERT_TRUE(runPausedOnce("2", [&] {
        const basic::Integer year = Main::CurYear;
        ReachPop w;
        w.show();
        w.Load();
        const std::string rate = w.popr->Text();
        w.popr->SetText("1.9");
        w.popr->SetText(rate);
        w.Option1[2]->click();
        ui::Picture& food = w.foodplot->picture();
        mouse(w.foodplot, QEvent::MouseButtonPress, QPointF(food.toPxX(20), food.toPxY(1)));
        mouse(w.foodplot, QEvent::MouseButtonRelease, QPointF(food.toPxX(20), food.toPxY(1)));
        EXPECT_EQ(Main::CurYear, year);
        w.Unload();
    }));
    EXPECT_EQ(Main::CumMonth, 24);
    // Every reach's populations, the dam's boundary element included, as uninterrupted.
    for (int r = 1; r <= Main::NReaches; ++r) {
        for (int j = 1; j <= Production::NIndPops; ++j)
            EXPECT_EQ(Production::IndPop(r, j), populations(r, j)) << r << " " << j;
        EXPECT_EQ(Production::Benthos(r), benthos(r)) << r;
    }
}

} // namespace
