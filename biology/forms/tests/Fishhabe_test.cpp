// The habitat linkage window driven with the mouse as its user drives it: curves sketched point
// by point (flagging the response, nothing kept below 0, past every edge), "remove", the base
// point held to 1..20, the vulnerability by month of age, the breeding month within its
// limits, the habitat-only switch, another species, the reach marks after a run, and a river
// without species.
#include "biology/forms/Fishhabe.h"
#include "biology/forms/tests/picture_mouse.h"
#include "biology/tests/population_fixture.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>

namespace {

using namespace Popsubs;

class HabitatWindow : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        speciesSet(2);
        for (int f = 1; f <= NFactors; ++f)
            HabFactorName(f) = "Factor " + std::to_string(f);
        for (int k = 1; k <= NStages; ++k)
            StageName(k) = "Stage " + std::to_string(k);
        // Species 1: wetted area acts on the eggs (a rising curve, base point 5), stage range on
        // the juveniles (no base point yet).
        HabFlag(1, 2, 1) = -1;
        HabScale(1, 2, 1) = 5;
        HabFlag(1, 1, 2) = -1;
        for (int j = 1; j <= 20; ++j) {
            HabCurve(1, 2, 1, j) = j / 20.0f;
            HabCurve(1, 1, 2, j) = 0.5f;
        }
        HabScale(2, 4, 3) = 15;
        BreedMonth(2) = 8;
        HabOnlyFlag(2) = basic::True;
        HabVarMonthMean.Fill(0);
        HabVarMonthMean(1, 2, 0) = 3.3f;
        MonthWeightSum.Fill(0);
    }
    void open() {
        w.show();
        w.Load();
    }
    static int panel(int f, int k) { return (f - 1) * 3 + k; }
    // A drag on curve panel i through the given points, pressing at the first.
    void drag(int i, std::initializer_list<std::pair<double, double>> points) {
        kqt::PictureBox* box = w.Patternshow[i];
        bool first = true;
        for (auto [x, y] : points) {
            LeftMouse(box, first ? QEvent::MouseButtonPress : QEvent::MouseMove, x, y);
            first = false;
        }
        const auto last = *(points.end() - 1);
        LeftMouse(box, QEvent::MouseButtonRelease, last.first, last.second);
    }
    // Whether curve panel i shows a red bar over point j at height y.
    bool red(int i, int j, double y) {
        return w.Patternshow[i]->picture().Point(j - 0.5, y) == ui::QBColor(4);
    }
    Fishhabe w;
};

TEST_F(HabitatWindow, PanelsFollowFactorsAndStages) {
    const struct {
        int i, f, k;
    } panels[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 1}, {9, 3, 3}, {16, 6, 1}, {18, 6, 3}};
    for (const auto& p : panels) {
        EXPECT_EQ(Fishhabe::ifact(p.i), p.f) << p.i;
        EXPECT_EQ(Fishhabe::istan(p.i), p.k) << p.i;
    }
}

TEST_F(HabitatWindow, OpensOnTheFirstSpeciesWithItsFlaggedCurvesAndBaseArrows) {
    open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Edit anmal habitat dependencies");
    ASSERT_EQ(w.cbSpecies->ListCount(), 2);
    EXPECT_EQ(w.cbSpecies->Text(), "Fish 1");
    EXPECT_EQ(w.c, 1);
    // A response without a base point takes 10; one with a base point keeps it.
    EXPECT_EQ(HabScale(1, 1, 2), 10);
    EXPECT_EQ(HabScale(2, 6, 3), 10);
    EXPECT_EQ(HabScale(2, 4, 3), 15);
    // Flagged: red bars to the curve, the factor at the curve's right end 20 / 5 x 3.3.
    const int wet = panel(2, 1);
    EXPECT_TRUE(red(wet, 18, 0.85));
    EXPECT_FALSE(red(wet, 18, 0.95));
    EXPECT_FALSE(red(wet, 2, 0.15));
    EXPECT_EQ(w.MaxVal[wet]->Caption(), "13.2");
    EXPECT_EQ(w.baseval[wet]->Caption(), "0");
    // Flagged without a base mean: bars, no maximum.
    EXPECT_TRUE(red(panel(1, 2), 7, 0.45));
    EXPECT_EQ(w.MaxVal[panel(1, 2)]->Caption(), "n.a.");
    // Unflagged: empty, "n.a." and only its arrow at 10.
    const int free = panel(3, 1);
    EXPECT_FALSE(red(free, 10, 0.05));
    EXPECT_EQ(w.MaxVal[free]->Caption(), "n.a.");
    const ui::Picture& arrow = w.SetBase[free]->picture();
    EXPECT_EQ(arrow.Point(10, 0.3), ui::RGB(0, 0, 0));
    EXPECT_NE(arrow.Point(5, 0.3), ui::RGB(0, 0, 0));
    EXPECT_EQ(w.SetBase[wet]->picture().Point(5, 0.3), ui::RGB(0, 0, 0));
    // The vulnerability of month of age 1 (0.95) and 12 (0.4) as cyan bars.
    const ui::Picture& vul = w.VulTime->picture();
    EXPECT_EQ(vul.Point(0.5, 0.9), ui::QBColor(3));
    EXPECT_NE(vul.Point(11.5, 0.5), ui::QBColor(3));
    EXPECT_EQ(w.breedtime->Text(), "5");
    EXPECT_EQ(w.SetHabFlag->Value(), 0);
    EXPECT_EQ(w.notes->Text(), "");
    // Before any run there are no reach marks.
    EXPECT_FALSE(MarkNear(w.Patternshow[free]->picture(), 10, 0.5));
    // Every panel, button and label inside the window, none over another's row or column, at
    // the opening size and in a larger window (as maximised), whose room the curves take; the
    // curves are drawn again at their new size.
    const QSize designed = kqt::tw(0, 0, 855, 615).size();
    for (QSize size : {w.size(), QSize(1270, 760)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        QApplication::processEvents();
        for (int i = 1; i <= Fishhabe::NPanels; ++i) {
            EXPECT_TRUE(w.rect().contains(w.Patternclear[i]->geometry())) << i;
            EXPECT_TRUE(w.rect().contains(w.MaxVal[i]->geometry())) << i;
            EXPECT_FALSE(w.SetBase[i]->geometry().intersects(w.baseval[i]->geometry())) << i;
            EXPECT_FALSE(w.Patternshow[i]->geometry().intersects(w.Patternclear[i]->geometry()));
            if (i > 3) {
                EXPECT_GE(w.Patternshow[i]->y(), w.MaxVal[i - 3]->geometry().bottom()) << i;
            }
            if (Fishhabe::istan(i) > 1) {
                EXPECT_GE(w.Patternshow[i]->x(), w.MaxVal[i - 1]->geometry().right()) << i;
            }
        }
        EXPECT_GE(w.VulTime->y(), w.MaxVal[18]->geometry().bottom());
        EXPECT_TRUE(w.rect().contains(w.SetHabFlag->geometry()));
        EXPECT_TRUE(w.rect().contains(w.ex->geometry()));
        EXPECT_TRUE(red(wet, 18, 0.85));
        EXPECT_FALSE(red(wet, 18, 0.95));
    }
    EXPECT_GT(w.Patternshow[1]->width(), 2 * designed.width());
    EXPECT_GT(w.Patternshow[1]->height(), designed.height() * 3 / 2);
    EXPECT_TRUE(messages().empty());
}

TEST_F(HabitatWindow, ADragFlagsAndStoresItsPointsAndRemoveKeepsThem) {
    open();
    const int i = panel(3, 2);
    // A move without a press sketches nothing.
    LeftMouse(w.Patternshow[i], QEvent::MouseMove, 4, 0.5);
    EXPECT_EQ(HabFlag(1, 3, 2), 0);
    drag(i, {{3.8, 0.6}, {6.2, 0.6}, {7.9, 0.3}});
    EXPECT_EQ(HabFlag(1, 3, 2), -1);
    // Each move stores from the last point reached up to its own, that point included.
    for (int j : {4, 5})
        EXPECT_NEAR(HabCurve(1, 3, 2, j), 0.6, 0.02) << j;
    for (int j : {6, 7, 8})
        EXPECT_NEAR(HabCurve(1, 3, 2, j), 0.3, 0.02) << j;
    EXPECT_EQ(HabCurve(1, 3, 2, 3), 0);
    EXPECT_EQ(HabCurve(1, 3, 2, 9), 0);
    EXPECT_TRUE(red(i, 5, 0.55));
    EXPECT_FALSE(red(i, 5, 0.65));
    // The other species and the other panels are untouched.
    EXPECT_EQ(HabFlag(2, 3, 2), 0);
    EXPECT_EQ(HabFlag(1, 3, 1), 0);

    w.Patternclear[i]->click();
    EXPECT_EQ(HabFlag(1, 3, 2), 0);
    EXPECT_FALSE(red(i, 5, 0.3));
    EXPECT_NEAR(HabCurve(1, 3, 2, 5), 0.6, 0.02);
    // A later partial drag flags it again with the old points outside the dragged range.
    drag(i, {{6.0, 0.9}, {7.0, 0.9}});
    EXPECT_EQ(HabFlag(1, 3, 2), -1);
    EXPECT_NEAR(HabCurve(1, 3, 2, 6), 0.9, 0.02);
    EXPECT_NEAR(HabCurve(1, 3, 2, 7), 0.9, 0.02);
    EXPECT_NEAR(HabCurve(1, 3, 2, 4), 0.6, 0.02);
    EXPECT_NEAR(HabCurve(1, 3, 2, 8), 0.3, 0.02);
}

TEST_F(HabitatWindow, DragsPastEveryEdgeKeepPointsOneToTwentyAndNothingBelowZero) {
    open();
    const int i = panel(5, 3);
    // Past the right edge and above the top: points up to 20 keep the value above 1.
    drag(i, {{17.6, 1.4}, {26, 1.4}});
    for (int j = 18; j <= 20; ++j)
        EXPECT_NEAR(HabCurve(1, 5, 3, j), 1.4, 0.03) << j;
    EXPECT_EQ(HabCurve(1, 5, 3, 17), 0);
    EXPECT_TRUE(red(i, 20, 0.98));
    // Past the left edge and below the bottom: points down to 1 keep 0, never less.
    HabCurve(1, 5, 3, 1) = 0.7f;
    drag(i, {{2.2, 0.5}, {-5, -0.4}});
    EXPECT_EQ(HabCurve(1, 5, 3, 1), 0);
    EXPECT_EQ(HabCurve(1, 5, 3, 2), 0);
    EXPECT_FALSE(red(i, 1, 0.02));
    // A drag wholly right of the curve flags nothing.
    drag(panel(6, 2), {{21, 0.5}, {30, 0.5}});
    EXPECT_EQ(HabFlag(1, 6, 2), 0);
}

TEST_F(HabitatWindow, BasePointStaysWithinOneToTwenty) {
    open();
    const int i = panel(4, 2);
    kqt::PictureBox* box = w.SetBase[i];
    const ui::Picture& pic = box->picture();
    const struct {
        double x;
        float stored;
    } cases[] = {{7.8, 7}, {-3, 1}, {0.4, 1}, {19.9, 19}, {20.5, 20}, {33, 20}};
    LeftMouse(box, QEvent::MouseButtonPress, 12.5, 0.5);
    EXPECT_EQ(HabScale(1, 4, 2), 12);
    for (const auto& c : cases) {
        LeftMouse(box, QEvent::MouseMove, c.x, 0.5); // moves with the button held
        EXPECT_EQ(HabScale(1, 4, 2), c.stored) << c.x;
    }
    LeftMouse(box, QEvent::MouseButtonRelease, 33, 0.5);
    EXPECT_EQ(pic.Point(19.9, 0.3), ui::RGB(0, 0, 0));
    EXPECT_NE(pic.Point(12, 0.3), ui::RGB(0, 0, 0));
    EXPECT_EQ(HabScale(1, 4, 1), 10);
}

TEST_F(HabitatWindow, VulnerabilityByMonthOfAgeAndTheBreedingMonth) {
    open();
    kqt::PictureBox* box = w.VulTime;
    const ui::Picture& pic = box->picture();
    LeftMouse(box, QEvent::MouseButtonPress, 2.5, 0.25);
    EXPECT_NEAR(VulMonth(1, 3), 0.25, 0.02);
    EXPECT_EQ(pic.Point(2.5, 0.2), ui::QBColor(3));
    EXPECT_NE(pic.Point(2.5, 0.3), ui::QBColor(3));
    LeftMouse(box, QEvent::MouseMove, -2, 1.3); // left of the picture: month 1
    EXPECT_NEAR(VulMonth(1, 1), 1.3, 0.03);
    LeftMouse(box, QEvent::MouseMove, 15, -0.5); // right and below: month 12 at 0
    EXPECT_EQ(VulMonth(1, 12), 0);
    LeftMouse(box, QEvent::MouseButtonRelease, 15, -0.5);
    EXPECT_FLOAT_EQ(VulMonth(2, 1), 0.95f);

    const struct {
        const char* text;
        int stored;
        bool red;
    } months[] = {{"7", 7, false}, {"6.5", 6, false}, {"13", 6, true}, {"0", 6, true},
                  {"", 6, true},   {"12", 12, false}, {"-1", 12, true}};
    for (const auto& m : months) {
        w.breedtime->setText(m.text);
        EXPECT_EQ(BreedMonth(1), m.stored) << m.text;
        EXPECT_EQ(w.breedtime->palette().color(QPalette::Base) == QColor(255, 0, 0), m.red)
            << m.text;
    }
    // Left holding a refused text: told once, naming the box by its caption, and the box shows
    // the month kept.
    const struct {
        const char* text;
        const char* told;
    } refused[] = {
        {"-1", "Species 1 (Fish 1): Calendar month for age 1 is -1; it must lie in 1 to 12 "
               "(species 1 (Fish 1), BreedMonth in the population parameter file).\nIt stays 12."},
        {"abc", "Species 1 (Fish 1): Calendar month for age 1 is \"abc\", which is no "
                "number.\nIt stays 12."},
    };
    for (const auto& r : refused) {
        msgs_->clear();
        w.breedtime->setText(r.text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w.breedtime, &out);
        ASSERT_EQ(messages().size(), 1u) << r.text;
        EXPECT_EQ(messages().back().text, r.told);
        EXPECT_EQ(w.breedtime->Text(), "12") << r.text;
        EXPECT_EQ(BreedMonth(1), 12) << r.text;
    }
    EXPECT_EQ(BreedMonth(2), 8);
}

// Each age, "10" to "12" as much as "1", stands whole and centred under its month's bar of the
// vulnerability picture, none running into the next, at the opening size and in a larger
// window; "age (months)" follows them, clear of the notes.
TEST_F(HabitatWindow, TheAgesStandUnderTheirMonthsBars) {
    open();
    for (QSize size : {w.size(), QSize(1270, 760)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        QApplication::processEvents();
        const QRect picture = w.VulTime->geometry();
        const ui::Picture& vul = w.VulTime->picture();
        EXPECT_LE(picture.right(), w.notes->x());
        for (int a = 1; a <= 12; ++a) {
            SCOPED_TRACE(a);
            const kqt::Label* age = w.vulage[a];
            EXPECT_EQ(age->Caption(), std::to_string(a));
            EXPECT_LE(QFontMetricsF(age->font()).horizontalAdvance(age->text()) + 2, age->width());
            EXPECT_NEAR(age->x() + age->width() / 2.0, picture.x() + vul.toPxX(a - 0.5), 2);
            EXPECT_GE(age->y(), picture.bottom());
            if (a > 1) { // the texts, centred in their labels, keep apart
                const kqt::Label* before = w.vulage[a - 1];
                const double beforeEnds =
                    before->x() +
                    (before->width() +
                     QFontMetricsF(before->font()).horizontalAdvance(before->text())) /
                        2;
                const double starts =
                    age->x() +
                    (age->width() - QFontMetricsF(age->font()).horizontalAdvance(age->text())) / 2;
                EXPECT_LT(beforeEnds + 1, starts);
            }
        }
        EXPECT_EQ(w.vulagelabel->Caption(), "age (months)");
        EXPECT_GT(w.vulagelabel->x(), w.vulage[12]->geometry().right());
        EXPECT_LE(QFontMetricsF(w.vulagelabel->font()).horizontalAdvance(w.vulagelabel->text()),
                  w.vulagelabel->width());
        EXPECT_TRUE(w.rect().contains(w.vulagelabel->geometry()));
    }
}

TEST_F(HabitatWindow, AnotherSpeciesShowsItsOwnSettingsAndTheSwitchStoresIt) {
    open();
    w.SetHabFlag->click();
    EXPECT_EQ(HabOnlyFlag(1), basic::True);
    w.cbSpecies->setCurrentIndex(1);
    emit w.cbSpecies->activated(1);
    EXPECT_EQ(w.c, 2);
    EXPECT_EQ(w.breedtime->Text(), "8");
    EXPECT_EQ(w.SetHabFlag->Value(), 1);
    EXPECT_FALSE(red(panel(2, 1), 18, 0.5));
    EXPECT_EQ(w.SetBase[panel(4, 3)]->picture().Point(15, 0.3), ui::RGB(0, 0, 0));
    w.SetHabFlag->click();
    EXPECT_EQ(HabOnlyFlag(2), basic::False);
    EXPECT_EQ(HabOnlyFlag(1), basic::True);
    // Showing it stored nothing of its own back into the first species.
    EXPECT_EQ(BreedMonth(1), 5);
}

TEST_F(HabitatWindow, ReachMarksAfterARunOnTheStageOneCurves) {
    // Reaches 2..4 of the first species after a run: factor 3 (unflagged) at its base 10
    // places them at 10 x sum / mean = 5, past the end (19) and below the start (1).
    MonthWeightSum(1) = 6;
    HabVarMonthMean(1, 3, 0) = 2;
    const float sums[] = {1.0f, 10.0f, 0.04f};
    const float ratios[] = {0.5f, 2.0f, 0.25f};
    for (int r = 2; r <= 4; ++r) {
        HabVarSum(1, 3, r) = sums[r - 2];
        ReachRecruitRatio(1, r) = ratios[r - 2];
    }
    open();
    const ui::Picture& pic = w.Patternshow[panel(3, 1)]->picture();
    EXPECT_TRUE(MarkNear(pic, 5, 0.5));
    EXPECT_TRUE(MarkNear(pic, 19, 1.0));
    // The fully recruiting reach's circle stands whole just under the panel's top, as round
    // as the others, rather than cut in half by it.
    int top = pic.heightPx(), bottom = -1, leftmost = pic.widthPx(), rightmost = -1;
    for (int x = int(pic.toPxX(17.5)); x <= int(pic.toPxX(20)); ++x)
        for (int y = 0; y < pic.heightPx() / 2; ++y)
            if (pic.surface().pixel(x, y) == ui::RGB(0, 0, 0)) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_GT(top, 0);
    EXPECT_NEAR(bottom - top, rightmost - leftmost, 2);
    EXPECT_TRUE(MarkNear(pic, 1, 0.25));
    EXPECT_FALSE(MarkNear(pic, 12, 0.5));
    // Only the stage-1 panels carry them, and only for a factor with a base mean.
    EXPECT_FALSE(MarkNear(w.Patternshow[panel(3, 2)]->picture(), 5, 0.5));
    EXPECT_FALSE(MarkNear(w.Patternshow[panel(4, 1)]->picture(), 5, 0.5));
}

TEST_F(HabitatWindow, WithoutSpeciesTheWindowOpensEmpty) {
    NSpecies = 0;
    const basic::Bnd none(0, 0), f(0, NFactors), k(0, NStages);
    HabFlag.ReDim(none, f, k);
    HabScale.ReDim(none, f, k);
    HabCurve.ReDim(none, f, k, basic::Bnd(0, NCurvePoints));
    open();
    EXPECT_EQ(w.cbSpecies->ListCount(), 0);
    EXPECT_EQ(w.MaxVal[1]->Caption(), "n.a.");
    EXPECT_EQ(w.breedtime->Text(), "");
    drag(1, {{3, 0.5}, {8, 0.5}});
    LeftMouse(w.SetBase[1], QEvent::MouseButtonPress, 4, 0.5);
    LeftMouse(w.VulTime, QEvent::MouseButtonPress, 4, 0.5);
    w.Patternclear[1]->click();
    w.SetHabFlag->click();
    w.breedtime->setText("3");
    EXPECT_EQ(HabFlag(0, 1, 1), 0);
    EXPECT_EQ(HabOnlyFlag(1), basic::False);
    EXPECT_EQ(BreedMonth(1), 5);
    EXPECT_FLOAT_EQ(VulMonth(1, 5), 0.75f);
    EXPECT_TRUE(messages().empty());
    w.ex->click();
    EXPECT_FALSE(w.isLoaded());
}

} // namespace
