/*
 * Checks how the model clock turns a calendar year and a month of the run into a month of the
 * 600-month record, and what bounds the reach tables get. The clock tests set CurYear and then
 * call SetSimDate, which works out the other clock fields from it. The table tests set the reach
 * counts first and then call AllocReachArrays. All of this is global state that stays as a test
 * leaves it, so each test sets the inputs it depends on.
 */
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "recreation/Rec.h"
#include "shell/Main.h"
#include "state/Main_windows.h"

#include <gtest/gtest.h>

namespace {

// The first three fields are what a case sets; the others are what the clock must then hold, with
// `shown` the year text on the panel.
struct ClockCase {
    int curYear, year, month;
    int hydMonth, hydYear, cumMonth, yearsDone;
    const char* shown;
};

TEST(ModelClock, RecordMonthYearAndRunMonth) {
    // Years past 97 fall back by 50. Calendar year 110 in run year 3, month 5 uses record year 60,
    // so the record month is (60 - 48) * 12 + 5 = 149, while the run month is 2 * 12 + 5 = 29. The
    // panel shows the record year, with a leading blank.
    const ClockCase cases[] = {
        {48, 1, 1, 1, 48, 1, 0, " 48"},     {97, 1, 12, 600, 97, 12, 0, " 97"},
        {98, 1, 1, 1, 48, 1, 0, " 48"},     {147, 1, 12, 600, 97, 12, 0, " 97"},
        {60, 3, 5, 149, 60, 29, 2, " 60"},  {110, 3, 5, 149, 60, 29, 2, " 60"},
        {93, 1, 1, 541, 93, 1, 0, " 93"},   {99, 2, 7, 19, 49, 19, 1, " 49"},
    };
    Main::MonthName.Fill("m");
    for (const auto& c : cases) {
        Main::CurYear = static_cast<Main::Integer>(c.curYear);
        Main::SetSimDate(static_cast<Main::Integer>(c.year), static_cast<Main::Integer>(c.month));
        Main::ShowSimDate(static_cast<Main::Integer>(c.month));
        SCOPED_TRACE("calendar year " + std::to_string(c.curYear));
        EXPECT_EQ(Main::HydMonth, c.hydMonth);
        EXPECT_EQ(Main::RunHydMonth, c.hydMonth);
        EXPECT_EQ(Main::HydYear, c.hydYear);
        EXPECT_EQ(Main::CumMonth, c.cumMonth);
        EXPECT_EQ(Main::YearsDone, c.yearsDone);
        EXPECT_EQ(Main::StepFlags(2), basic::True);
        EXPECT_EQ(Main::StepFlags(3), basic::False);
        EXPECT_EQ(Main::HeadlessPanel().curYear, c.shown);
    }
}

TEST(ModelClock, FiftyYearsFromSixtyWrapIntoTheRecordStart) {
    // Years 60..97 use their own record months, 98..109 those of 48..59.
    for (int y = 1; y <= 50; ++y) {
        // The wrap comes at y = 39, where 59 + 39 = 98 must read record year 48; the last, 109,
        // reads 59.
        Main::CurYear = static_cast<Main::Integer>(59 + y);
        Main::SetSimDate(static_cast<Main::Integer>(y), 1);
        const int expectedYear = Main::CurYear <= 97 ? Main::CurYear : Main::CurYear - 50;
        EXPECT_EQ(Main::HydYear, expectedYear);
        EXPECT_GE(Main::HydMonth, 1);
        EXPECT_LE(Main::HydMonth, 600);
    }
}

// Some tables span the whole reach table, 1 to 12 here, and others only the simulated reaches, 2
// to 10. An index that is valid in one shape can be a fault in the other.
TEST(ReachArrays, BothShapesFollowTheReachTable) {
    Main::NReaches = 12;
    Main::FirstReach = 2;
    Main::LastReach = 10;
    Physical::NSlices = 50;
    Production::NIndPops = 3;
    Main::AllocReachArrays();
    EXPECT_EQ(Sediment::SandStore.LBound(2), 2);
    EXPECT_EQ(Sediment::SandStore.UBound(2), 10);
    EXPECT_EQ(Sediment::SandStore.UBound(3), 50);
    EXPECT_EQ(Physical::MonFlow.LBound(1), 1);
    EXPECT_EQ(Physical::MonFlow.UBound(1), 12);
    EXPECT_EQ(Sediment::BeachCurve.UBound(3), 50);
    EXPECT_EQ(Physical::HourlyStage.UBound(3), 24);
    EXPECT_EQ(morph::TribSedConc.UBound(3), 600);
    EXPECT_EQ(Production::IndPop.UBound(2), 3);
    EXPECT_EQ(Popsubs::TroutCatch.LBound(2), 47);
    EXPECT_EQ(Popsubs::TroutCatch.UBound(2), 98);
    EXPECT_EQ(Rec::AngEffortByReach.LBound(1), 2);
    EXPECT_EQ(Main::ReachMiles.UBound(1), 12);
    // A table of the simulated shape has no element outside the simulated reaches.
    EXPECT_THROW(Sediment::BedCap20K(1), basic::Error);
    // Reach 11 exists in the table of 12 but lies past LastReach, so only the tables of full shape
    // hold it.
    EXPECT_THROW(Sediment::BedCap20K(11), basic::Error);
    EXPECT_THROW(Physical::MonFlow(13), basic::Error);
}

TEST(ReachArrays, DimensionedAfreshEachTime) {
    Main::NReaches = 4;
    Main::FirstReach = 2;
    Main::LastReach = 3;
    Physical::NSlices = 50;
    Main::AllocReachArrays();
    Physical::MonFlow(2) = 7;
    Sediment::SandStore(1, 3, 5) = 9;
    // The bounds are the same as before, and still the second call clears the tables. Values set
    // by hand must therefore come after it.
    Main::AllocReachArrays();
    EXPECT_EQ(Physical::MonFlow(2), 0);
    EXPECT_EQ(Sediment::SandStore(1, 3, 5), 0);
}

} // namespace
