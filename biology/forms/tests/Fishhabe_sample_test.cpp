// The habitat linkage window on the sample river: after a run, where each reach lies on the
// stage-1 curves and the flagged responses' maxima; a sketch on a free panel; and a run paused
// at its year end, the window opened, used and closed, that ends as an uninterrupted run.
#include "biology/Popsubs.h"
#include "biology/forms/Fishhabe.h"
#include "biology/forms/tests/picture_mouse.h"
#include "biology/forms/tests/sample_river.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "shell/Main.h"


#include <algorithm>
#include <cstdlib>

namespace {

using namespace Popsubs;
class SampleRiverHabitat : public SampleRiver {};

TEST_F(SampleRiverHabitat, AfterARunEveryReachIsMarkedOnTheStageOneCurves) {
    run("3");
    ASSERT_EQ(Main::CumMonth, 36) << rec.lastText();
    rec.clear();
    Fishhabe w;
    w.show();
    w.Load();
    ASSERT_GE(NSpecies, 2);
    int maxima = 0, marked = 0;
    for (int s = 1; s <= NSpecies; ++s) {
        w.cbSpecies->SetListIndex(s - 1);
        ASSERT_EQ(w.c, s);
        ASSERT_GT(MonthWeightSum(s), 0) << s;
        for (int i = 1; i <= Fishhabe::NPanels; ++i) {
            const int f = Fishhabe::ifact(i), k = Fishhabe::istan(i);
            const bool hasMax = HabFlag(s, f, k) == -1 && HabVarMonthMean(s, f, 0) > 0;
            EXPECT_EQ(w.MaxVal[i]->Caption() != "n.a.", hasMax) << s << " " << i;
            maxima += hasMax;
            if (k != 1 || !(HabVarMonthMean(s, f, 0) > 0))
                continue;
            for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                const float x = HabScale(s, f, 1) * HabVarSum(s, f, r) / HabVarMonthMean(s, f, 0);
                const int point = x >= 19 ? 19 : std::max(1, int(basic::CInt(x)));
                EXPECT_TRUE(MarkNear(w.Patternshow[i]->picture(), point,
                                     std::min(ReachRecruitRatio(s, r), 1.0f)))
                    << s << " " << i << " " << r;
                ++marked;
            }
        }
    }
    EXPECT_GE(maxima, 3);
    EXPECT_GE(marked, 3 * (Main::LastReach - Main::FirstReach + 1));
    if (const char* dir = std::getenv("KESTRAVA_SHOTS")) {
        w.cbSpecies->SetListIndex(0);
        w.grab().save(QString(dir) + "/habitat_linkage.png");
    }

    // A sketch on a free panel flags it; "remove" clears the flag again.
    w.cbSpecies->SetListIndex(0);
    const int free = 8; // riparian cover on the juveniles
    ASSERT_EQ(HabFlag(1, 3, 2), 0);
    LeftMouse(w.Patternshow[free], QEvent::MouseButtonPress, 2, 0.7);
    LeftMouse(w.Patternshow[free], QEvent::MouseMove, 12, 0.7);
    LeftMouse(w.Patternshow[free], QEvent::MouseButtonRelease, 12, 0.7);
    EXPECT_EQ(HabFlag(1, 3, 2), -1);
    w.Patternclear[free]->click();
    EXPECT_EQ(HabFlag(1, 3, 2), 0);
    EXPECT_TRUE(rec.messages().empty()) << rec.lastText();
}

TEST_F(SampleRiverHabitat, OpenedDuringAPausedRunTheRunEndsAsAnUninterruptedOne) {
    run("2");
    const auto total = TotalAbundance;
    const auto shares = ReachShare;
    const auto numbers = NumbersAtAge;
    rec.clear();

    ASSERT_TRUE(runPausedOnce("2", [&] {
        Fishhabe w;
        w.show();
        w.Load();
        w.cbSpecies->SetListIndex(1);
        w.SetHabFlag->click();
        w.SetHabFlag->click();
        w.cbSpecies->SetListIndex(0);
        w.ex->click();
    }));
    EXPECT_EQ(Main::CumMonth, 24);
    for (int s = 1; s <= NSpecies; ++s) {
        EXPECT_EQ(TotalAbundance(s), total(s)) << s;
        for (int a = 0; a <= AgeMat(s); ++a)
            EXPECT_EQ(NumbersAtAge(s, a), numbers(s, a)) << s << " " << a;
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            EXPECT_EQ(ReachShare(s, r), shares(s, r)) << s << " " << r;
    }
}

} // namespace
