// The harvest, hatchery and trophic-link windows driven as their user drives them: harvest
// drags against the stored rates, the minimum age, the rows scrolling; the hatchery's
// equilibrium juveniles and what the window leaves of a run in progress; links made, refused,
// removed and renumbered with their sums and the complements the food web reads.
#include "biology/forms/fishing.h"
#include "biology/forms/frmPred.h"
#include "biology/forms/HatchMan.h"
#include "biology/population_policy_edit.h"
#include "biology/tests/population_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <set>

#include <gtest/gtest.h>

namespace {

using namespace Popsubs;

class PolicyWindows : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        speciesSet(2);
        observed(2, 10);
    }
    void TearDown() override {
        Main::RunInProgress = basic::False;
        PopulationTest::TearDown();
    }
    static void link(int pred, int prey, float food, float predation) {
        NLinks = static_cast<basic::Integer>(NLinks + 1);
        LinkPred(NLinks) = static_cast<basic::Integer>(pred);
        LinkPrey(NLinks) = static_cast<basic::Integer>(prey);
        LinkFoodProp(NLinks) = food;
        LinkPredProp(NLinks) = predation;
    }
};

void mouse(QWidget* w, QEvent::Type type, const ui::Picture& p, double x, double y,
           Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at(p.toPxX(x), p.toPxY(y));
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(PolicyWindows, HarvestDragsStoreTheYearsBetweenLimitedToZeroAndOne) {
    struct Case {
        const char* what;
        double downX, moveX, y;
        int first, last; // the years set to y limited to 0..1
    } cases[] = {
        {"30 to 20 at .4", 30, 20, 0.4, 20, 30},       {"above the picture", 60, 65, 1.7, 60, 65},
        {"below the picture", 40, 45, -0.5, 40, 45},   {"from left of year 1", -6, 4, 0.7, 1, 4},
        {"past the last year", 97, 400, 0.2, 97, 100},
    };
    for (const Case& c : cases) {
        for (int y = 1; y <= 100; ++y)
            HarvestRate(2, y) = 0.05f;
        fishing w;
        w.Load();
        w.fishshape_MouseDown(2, ui::vbLeftButton, 0, c.downX, c.y);
        w.fishshape_MouseMove(2, ui::vbLeftButton, 0, c.moveX, c.y);
        w.fishshape_MouseUp(2, ui::vbLeftButton, 0, c.moveX, c.y);
        w.fishshape_MouseMove(2, 0, 0, 10, 0.9); // after the button is up: nothing
        const float rate = static_cast<float>(std::clamp(c.y, 0.0, 1.0));
        for (int y = 1; y <= 100; ++y)
            EXPECT_FLOAT_EQ(HarvestRate(2, y), y >= c.first && y <= c.last ? rate : 0.05f)
                << c.what << ", year " << y;
        for (int y = 1; y <= 100; ++y)
            EXPECT_FLOAT_EQ(HarvestRate(1, y), 0) << c.what;
    }
}

TEST_F(PolicyWindows, HarvestPictureTakesTheLeftButtonAndDrawsTheRatesAsRedBars) {
    HarvestRate(1, 50) = 1;
    fishing w;
    w.Load();
    ASSERT_EQ(w.FishShape.size(), 3u);
    const ui::Picture& p = w.FishShape[1]->picture();
    const QImage& img = w.FishShape[1]->image();
    EXPECT_EQ(img.pixel(int(p.toPxX(49.5)), int(p.toPxY(0.5))), qRgb(128, 0, 0));
    EXPECT_EQ(img.pixel(int(p.toPxX(20.5)), int(p.toPxY(0.5))), qRgb(255, 255, 255));
    EXPECT_EQ(w.agef[2]->Text(), "2");

    QWidget* pic = w.FishShape[1];
    // The right button sketches nothing.
    mouse(pic, QEvent::MouseButtonPress, p, 10, 0.5, Qt::RightButton, Qt::RightButton);
    mouse(pic, QEvent::MouseMove, p, 15, 0.5, Qt::NoButton, Qt::RightButton);
    mouse(pic, QEvent::MouseButtonRelease, p, 15, 0.5, Qt::RightButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(HarvestRate(1, 12), 0);
    // The left button, held while the pointer leaves the picture above it.
    mouse(pic, QEvent::MouseButtonPress, p, 30, 0.4, Qt::LeftButton, Qt::LeftButton);
    mouse(pic, QEvent::MouseMove, p, 20, 0.4, Qt::NoButton, Qt::LeftButton);
    mouse(pic, QEvent::MouseMove, p, 10, 3, Qt::NoButton, Qt::LeftButton);
    mouse(pic, QEvent::MouseButtonRelease, p, 10, 3, Qt::LeftButton, Qt::NoButton);
    for (int y = 21; y <= 29; ++y)
        EXPECT_NEAR(HarvestRate(1, y), 0.4, 0.03) << y;
    for (int y = 11; y <= 19; ++y)
        EXPECT_FLOAT_EQ(HarvestRate(1, y), 1) << y;
    EXPECT_FLOAT_EQ(HarvestRate(1, 5), 0);
    EXPECT_EQ(w.FishShape[1]->image().pixel(int(p.toPxX(14.5)), int(p.toPxY(0.5))),
              qRgb(128, 0, 0));

    const struct {
        const char* text;
        int stored;
    } ages[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}, {"", 4}, {"99999", 4}, {"0", 0}, {"4abc", 4}};
    for (const auto& a : ages) {
        w.agef[1]->setText(a.text);
        EXPECT_EQ(MinAgeTaken(1), a.stored) << a.text;
    }

    // An age that holds no number, or none of 16 bits, is told naming the species and the box
    // shows the age kept; one still being typed is told once the box is left.
    const struct {
        const char* text;
        bool left;
        std::string why;
    } refused[] = {
        {"abc", false, "Minimum age taken is \"abc\", which is no number"},
        {"99999", false, "Minimum age taken is 99999; it must lie in -32768 to 32767"},
        {"", true, "Minimum age taken is empty, which is no number"},
        {"-", true, "Minimum age taken is \"-\", which is no number"},
    };
    w.agef[1]->setText("3");
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        msgs_->clear();
        w.agef[1]->setText(r.text);
        if (r.left) {
            EXPECT_TRUE(messages().empty());
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(w.agef[1], &out);
        }
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, "Species 1 (Fish 1): " + r.why + ".\nIt stays 3.");
        EXPECT_EQ(w.agef[1]->Text(), "3");
        EXPECT_EQ(MinAgeTaken(1), 3);
    }
}

TEST_F(PolicyWindows, HarvestRowsScrollWhenTheyDoNotFit) {
    speciesSet(MaxSpecies);
    fishing w;
    w.Show(false);
    QApplication::processEvents();
    ASSERT_EQ(w.FishShape.size(), size_t(MaxSpecies + 1));
    EXPECT_EQ(w.sheet->height(), kqt::toPx((800 + 50) * MaxSpecies + 1500));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w.height(), screen.height());
    if (w.height() < w.sheet->height()) {
        EXPECT_GT(w.scroll->verticalScrollBar()->maximum(), 0);
    }
    // Every row lies on the sheet.
    EXPECT_LE(w.FishShape[MaxSpecies]->geometry().bottom(), w.sheet->height());
    w.Unload();
}

TEST_F(PolicyWindows, HatcheryShowsTheEquilibriumJuvenilesAndStoresItsBoxes) {
    HatchAdd(1) = 250;
    HatchYr1(1) = 5;
    HatchYr2(1) = 7.5f;
    HatchMan w;
    w.Load();
    for (int s = 1; s <= 2; ++s) {
        EXPECT_GT(BaseJuveniles(s), 0);
        EXPECT_EQ(w.basejuv[s]->Caption(), basic::Format(BaseJuveniles(s), "#.###"));
    }
    // Outside a run the set-up stays, as a run start leaves it.
    EXPECT_FLOAT_EQ(TotalAbundance(1), BaseAbundance(1));
    EXPECT_EQ(w.fert[1]->Text(), "250");
    EXPECT_EQ(w.fertyr2[1]->Text(), "7.5");
    EXPECT_FLOAT_EQ(HatchYr2(1), 7.5f);
    const struct {
        kqt::TextBox* box;
        const char* text;
        float HatchAddWant, HatchYr1Want, HatchYr2Want;
    } cases[] = {
        {w.fert[2], "1200.5x", 1200.5f, 0, 0},
        {w.fert[2], "1E+40", 1200.5f, 0, 0}, // beyond single precision: kept
        {w.fert[2], "-5", 1200.5f, 0, 0},    // no stocking takes fish away: kept
        {w.fertyr1[2], "5.5", 1200.5f, 6, 0},
        {w.fertyr1[2], "4.5", 1200.5f, 4, 0},
        {w.fertyr2[2], "10.5", 1200.5f, 4, 10.5f},
        {w.fertyr2[2], "", 1200.5f, 4, 10.5f}, // no number yet: passed over
    };
    for (const auto& c : cases) {
        c.box->setText(c.text);
        EXPECT_FLOAT_EQ(HatchAdd(2), c.HatchAddWant) << c.text;
        EXPECT_EQ(HatchYr1(2), c.HatchYr1Want) << c.text;
        EXPECT_FLOAT_EQ(HatchYr2(2), c.HatchYr2Want) << c.text;
    }
    EXPECT_TRUE(messages().empty());
    // Leaving a box that holds what the population file's reader refuses tells it.
    w.fert[2]->setText("-5");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.fert[2], &out);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0].text,
        "Species 2 (Fish 2): Hatchery additions/yr is -5; it must lie in 0 to 1E+09 (species 2 "
        "(Fish 2), HatchAdd in the population parameter file).\nIt stays 1200.5.");
    EXPECT_EQ(w.fert[2]->Text(), "1200.5");
}

TEST_F(PolicyWindows, HatcheryOpenedDuringARunLeavesTheRunsPopulations) {
    link(1, 2, 0.3f, 0.4f);
    InitPopulations(0);
    // The run has moved on from its set-up.
    TotalAbundance(1) = 123.5f;
    NumbersAtAge(2, 2) = 77;
    ReachShare(1, 3) = 0.9f;
    SeJuv(1) = 0.0123f;
    MinAgeTaken(2) = 0;
    OtherMortProp(2) = 0.25f;
    const auto abundance = TotalAbundance, numbers = NumbersAtAge, shares = ReachShare,
               seJuv = SeJuv, mort = OtherMortProp, juveniles = BaseJuveniles;
    const auto ages = MinAgeTaken;
    Main::RunInProgress = basic::True;
    HatchMan w;
    w.Load();
    EXPECT_EQ(w.basejuv[1]->Caption(), basic::Format(juveniles(1), "#.###"));
    w.fert[1]->setText("40");
    for (int s = 0; s <= MaxType; ++s) {
        EXPECT_EQ(TotalAbundance(s), abundance(s)) << s;
        EXPECT_EQ(SeJuv(s), seJuv(s)) << s;
        EXPECT_EQ(OtherMortProp(s), mort(s)) << s;
        EXPECT_EQ(MinAgeTaken(s), ages(s)) << s;
        EXPECT_EQ(BaseJuveniles(s), juveniles(s)) << s;
        for (int a = 0; a <= MaxAge; ++a)
            EXPECT_EQ(NumbersAtAge(s, a), numbers(s, a)) << s << " " << a;
        for (int r = 0; r <= MaxReach; ++r)
            EXPECT_EQ(ReachShare(s, r), shares(s, r)) << s << " " << r;
    }
    EXPECT_FLOAT_EQ(HatchAdd(1), 40); // what the user types is kept
}

// The heading is one line of words: at the window's own type each word stands over its
// column, the juveniles' label and the three boxes of every row, and no column covers another.
TEST_F(PolicyWindows, HatcheryHeadingWordsStandOverTheirColumns) {
    HatchMan w;
    w.Load();
    const QString heading = w.Label1->text();
    const QFontMetrics fm = w.Label1->fontMetrics();
    const char* words[] = {"Base Juvs.", "Hatch.add/yr", "st. year", "end yr."};
    for (int s = 1; s <= 2; ++s) {
        const QWidget* row[] = {w.basejuv[s], w.fert[s], w.fertyr1[s], w.fertyr2[s]};
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(words[c]);
            const int at = heading.indexOf(QString::fromLatin1(words[c]));
            ASSERT_GE(at, 0);
            const int left = w.Label1->mapTo(&w, w.Label1->contentsRect().topLeft()).x() +
                             fm.horizontalAdvance(heading.left(at));
            const int right = left + fm.horizontalAdvance(QString::fromLatin1(words[c]));
            const QRect g = row[c]->geometry();
            EXPECT_GE(left, g.left());
            EXPECT_LT(left, g.right());
            EXPECT_GE(std::min(right, g.right() + 1) - left, (right - left) / 2) << "mostly over";
            if (c > 0) {
                EXPECT_LT(row[c - 1]->geometry().right(), g.left()) << "covers the one before";
            }
            EXPECT_LE(g.right(), w.width());
        }
    }
}

TEST_F(PolicyWindows, HatcheryRunsNoSetUpOnParametersItCannotUse) {
    InitPopulations(0);
    Rho(2) = 1;
    TotalAbundance(1) = 5;
    HatchMan w;
    w.Load();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("Rho is 1"), std::string::npos);
    EXPECT_FLOAT_EQ(TotalAbundance(1), 5);
    EXPECT_EQ(w.basejuv[1]->Caption(), basic::Format(BaseJuveniles(1), "#.###"));
}

TEST_F(PolicyWindows, LinksAreMadeOnlyByAValueAboveZero) {
    frmPred w;
    w.Load();
    // No link yet: the first prey and the first predator.
    EXPECT_TRUE(w.PreyType[1]->isChecked());
    EXPECT_TRUE(w.PredType[1]->isChecked());
    EXPECT_EQ(w.PredProp->Text(), "");
    ASSERT_EQ(w.PreyType.size(), 6u);
    EXPECT_EQ(w.PreyType[3]->text(), "Aquat. insects");
    EXPECT_EQ(w.PredType[5]->text(), "Cladophora");

    w.PreyType[3]->click();
    w.PredType[2]->click();
    const ui::Color back = w.Canvas().BackColor;
    for (const char* t : {"0", "", "-1", "0."})
        w.PredProp->setText(t);
    EXPECT_EQ(NLinks, 0);
    // A negative share is told and the box shows the pair's 0 again.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text.rfind("Proportion of prey mortality caused by this predator type "
                                       "is -1; it must lie in 0 to 1 (",
                                       0),
              0u);
    msgs_->clear();
    EXPECT_FLOAT_EQ(w.links().PredationSum(3), 0);
    w.FoodProp->setText("0.3");
    ASSERT_EQ(NLinks, 1);
    EXPECT_EQ(LinkPrey(1), 3);
    EXPECT_EQ(LinkPred(1), 2);
    EXPECT_FLOAT_EQ(LinkFoodProp(1), 0.3f);
    EXPECT_FLOAT_EQ(LinkPredProp(1), 0);
    EXPECT_EQ(w.links().Link(3, 2), 1);
    // Its line runs between the two groups.
    const ui::Picture& c = w.Canvas();
    bool drawn = false;
    for (int px = int(c.toPxX(2200)); px < int(c.toPxX(2800)); ++px)
        for (int py = 0; py < c.heightPx(); ++py)
            drawn = drawn || c.Point(c.fromPxX(px), c.fromPxY(py)) != back;
    EXPECT_TRUE(drawn);
    w.PredProp->setText("0.45");
    EXPECT_FLOAT_EQ(LinkPredProp(1), 0.45f);
    EXPECT_FLOAT_EQ(w.links().PredationSum(3), 0.45f);
    EXPECT_FLOAT_EQ(w.links().DietSum(2), 0.3f);
    EXPECT_TRUE(messages().empty());
}

// Each link's line takes a colour at random from the palette, white and yellow among them;
// whatever is drawn, every line keeps its palette colour (so links of one hue stay told apart)
// and stands out from the window it is drawn on, by itself or by its dark rim (over many
// openings, and for a link made while the window is open). A removed link leaves no rim.
TEST_F(PolicyWindows, EveryLinkIsDrawnInItsOwnColourAndCanBeSeen) {
    link(1, 2, 0.1f, 0.2f);
    link(2, 1, 0.2f, 0.3f);
    link(1, 3, 0.3f, 0.4f);
    link(2, 4, 0.4f, 0.5f);
    std::set<ui::Color> palette;
    for (int n = 0; n < 16; ++n)
        palette.insert(ui::QBColor(n));
    // The lines crossing the column between the groups: runs of drawn pixels, each holding a
    // pixel that stands out on the window and nothing but palette colours.
    auto checkLines = [&palette](frmPred& w, int opening) {
        const ui::Picture& c = w.Canvas();
        const ui::Color back = c.BackColor;
        int runs = 0;
        bool inRun = false, seen = false;
        const int px = int(c.toPxX(2500));
        for (int py = 0; py <= c.heightPx(); ++py) {
            const ui::Color p = py < c.heightPx() ? c.surface().pixel(px, py) : back;
            if (p == back) {
                if (inRun) {
                    ++runs;
                    EXPECT_TRUE(seen) << "opening " << opening << " above y " << py;
                }
                inRun = seen = false;
                continue;
            }
            inRun = true;
            seen = seen || ui::ContrastRatio(p, back) >= 3.0;
            EXPECT_TRUE(palette.count(p)) << "opening " << opening << " y " << py << " " << p;
        }
        return runs;
    };
    for (int opening = 1; opening <= 40; ++opening) {
        frmPred w;
        w.Load();
        const int before = checkLines(w, opening);
        EXPECT_GE(before, 3); // two of the lines cross there
        if (opening == 1) {
            // A level link below the others, then removed.
            w.PreyType[5]->click();
            w.PredType[5]->click();
            w.PredProp->setText("0.1");
            ASSERT_EQ(NLinks, 5);
            EXPECT_EQ(checkLines(w, opening), before + 1);
            w.Command1->click();
            ASSERT_EQ(NLinks, 4);
            EXPECT_EQ(checkLines(w, opening), before);
        }
    }
}

TEST_F(PolicyWindows, RemovingALinkRenumbersTheLaterOnesAndANewLinkStartsAtZero) {
    link(1, 2, 0.1f, 0.2f);
    link(2, 1, 0.2f, 0.3f);
    link(1, 3, 0.3f, 0.4f);
    link(2, 4, 0.4f, 0.5f);
    link(1, 5, 0.5f, 0.6f);
    frmPred w;
    w.Load();
    EXPECT_TRUE(w.PreyType[2]->isChecked()); // link 1's pair
    EXPECT_TRUE(w.PredType[1]->isChecked());
    EXPECT_EQ(w.PredProp->Text(), ".2");
    w.PreyType[1]->click();
    w.PredType[2]->click();
    EXPECT_EQ(w.FoodProp->Text(), ".2");
    w.Command1->click(); // link 2 of 5
    EXPECT_EQ(w.PredProp->Text(), "");
    ASSERT_EQ(NLinks, 4);
    const int pairs[4][2] = {{2, 1}, {3, 1}, {4, 2}, {5, 1}}; // prey, predator
    for (int l = 1; l <= 4; ++l) {
        EXPECT_EQ(LinkPrey(l), pairs[l - 1][0]) << l;
        EXPECT_EQ(LinkPred(l), pairs[l - 1][1]) << l;
        EXPECT_EQ(w.links().Link(pairs[l - 1][0], pairs[l - 1][1]), l) << l;
    }
    EXPECT_FLOAT_EQ(LinkFoodProp(4), 0.5f);
    EXPECT_EQ(w.links().Link(1, 2), 0);
    EXPECT_FLOAT_EQ(w.links().PredationSum(1), 0);
    EXPECT_FLOAT_EQ(w.links().DietSum(2), 0.4f);
    // Removing the last link leaves its proportions behind element 4; a new link owes them
    // nothing.
    w.PreyType[5]->click();
    w.PredType[1]->click();
    w.Command1->click();
    ASSERT_EQ(NLinks, 3);
    EXPECT_FLOAT_EQ(w.links().PredationSum(5), 0);
    w.PredType[4]->click();
    w.PredProp->setText("0.25");
    ASSERT_EQ(NLinks, 4);
    EXPECT_EQ(LinkPrey(4), 5);
    EXPECT_EQ(LinkPred(4), 4);
    EXPECT_FLOAT_EQ(LinkFoodProp(4), 0);
    EXPECT_FLOAT_EQ(w.links().DietSum(4), 0);
    EXPECT_FLOAT_EQ(w.links().PredationSum(5), 0.25f);
    // A removal where there is no link removes nothing.
    w.PreyType[2]->click();
    w.PredType[2]->click();
    w.Command1->click();
    EXPECT_EQ(NLinks, 4);
}

// A proportion that would take a sum above 1 is told and not stored, as the population file's
// reader refuses such links; one shown where the sum already lies above 1 is told too.
TEST_F(PolicyWindows, SumsAboveOneAreToldAndClosingLeavesTheComplements) {
    link(1, 3, 0.5f, 0.6f);
    link(2, 3, 0.7f, 0.5f);
    OtherMortProp.Fill(-7);
    OtherFoodProp.Fill(-7);
    frmPred w;
    w.Load();
    // Showing a prey whose predation already sums above 1 tells it again.
    w.PreyType[3]->click();
    w.PredType[2]->click();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().text,
              "Predation proportions on prey Aquat. insects sum to 1.1 with this one; they must "
              "sum to at most 1, as the population file takes them.\nThe proportion stays .5.");
    const size_t told = messages().size();
    w.PredProp->setText("0.3"); // 0.6 + 0.3
    EXPECT_EQ(messages().size(), told);
    EXPECT_FLOAT_EQ(w.links().PredationSum(3), 0.9f);
    w.PreyType[4]->click();
    w.FoodProp->setText("0.5"); // 0.7 + 0.5 for predator 2: not stored
    EXPECT_EQ(messages().back().text,
              "Diet proportions for Fish 2 sum to 1.2 with this one; they must sum to at most 1, "
              "as the population file takes them.\nThe proportion stays 0.");
    EXPECT_FLOAT_EQ(w.links().DietSum(2), 0.7f);
    EXPECT_EQ(w.links().Link(4, 2), 0);
    // The tables the food web reads hold no sums while the window is open; closing leaves
    // the complements of the stored links there, as a set-up computes them.
    EXPECT_EQ(OtherMortProp(3), -7);
    EXPECT_EQ(OtherFoodProp(2), -7);
    w.Unload();
    EXPECT_NEAR(OtherMortProp(3), 0.1, 1e-6);
    EXPECT_NEAR(OtherFoodProp(2), 0.3, 1e-6);
    EXPECT_FLOAT_EQ(OtherMortProp(1), 1 + 1e-10f);
}

TEST_F(PolicyWindows, ATwoHundredAndFirstLinkIsRefusedOnce) {
    for (int l = 1; l <= MaxLinks; ++l)
        link(1, 2, 0.001f, 0.001f);
    frmPred w;
    w.Load();
    w.PreyType[3]->click();
    w.PredType[4]->click();
    w.PredProp->setText("0.3");
    w.PredProp->setText("0.35");
    EXPECT_EQ(NLinks, MaxLinks);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("200"), std::string::npos);
}

TEST_F(PolicyWindows, ArrowKeysMoveWithinOneGroup) {
    frmPred w;
    w.Show(false);
    w.activateWindow();
    QApplication::processEvents();
    w.PreyType[1]->setFocus();
    QApplication::processEvents();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w.PreyType[1], &down);
    EXPECT_TRUE(w.PreyType[2]->isChecked());
    EXPECT_EQ(w.prey(), 2);
    EXPECT_TRUE(w.PredType[1]->isChecked());
    EXPECT_EQ(w.predator(), 1);
    w.Unload();
}

} // namespace
