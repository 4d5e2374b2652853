/*
 * Runs the simulation driver and checks which steps it calls, in what order, and what it leaves in
 * the clock and the physical record. A step observer receives the name of each step as the driver
 * reaches it; StepRecorder gathers those names, while some tests install their own observer to
 * change a flag or raise an error in the middle of a run. The usual path is to set the run's
 * flags, call startRun, then RunSimulation, and compare the names or the clock. The last tests
 * check the texts that refuse a run before it starts.
 */
#include "biology/Popsubs.h"
#include "physical/Physical.h"
#include "physical/Physical_month.h"
#include "platform/ui/ui_host.h"
#include "shell_fixture.h"
#include "state/Main_windows.h"

#include <algorithm>
#include <functional>

namespace {

using shelltest::StepRecorder;
using Names = std::vector<std::string>;

// The eleven steps of one month in a physical-only run, in call order. The month is stored before
// the graphs, maps and profiles are updated.
const Names PhysicalMonth = {"Main.SetSimDate",          "Main.ShowSimDate",
                             "Physical.MonthlyStep",     "Sediment.DrawSedimentProfile",
                             "Production.StepTemperature", "Rec.MonthStep",
                             "Main.StoreMonthResults",   "Graphs.UpdateGraphs",
                             "VectorMap.UpdateMaps",     "Profiles.UpdateProfiles",
                             "DoEvents"};
// The physical month with seven biological steps between temperature and Rec.MonthStep; the steps
// around them keep their order.
const Names WholeMonth = {"Main.SetSimDate",
                          "Main.ShowSimDate",
                          "Physical.MonthlyStep",
                          "Sediment.DrawSedimentProfile",
                          "Production.StepTemperature",
                          "Production.StepOxygen",
                          "Production.StepAlgaeDetritus",
                          "Production.DrawAlgaeProfile",
                          "Production.StepBenthosDrift",
                          "Popsubs.StepHabitatVariables",
                          "Popsubs.StepHabitatSuitability",
                          "Popsubs.StepFoodWeb",
                          "Rec.MonthStep",
                          "Main.StoreMonthResults",
                          "Graphs.UpdateGraphs",
                          "VectorMap.UpdateMaps",
                          "Profiles.UpdateProfiles",
                          "DoEvents"};
// The store and the three display updates come once more at the end of a year, this time without
// DoEvents.
const Names YearEndStore = {"Main.StoreMonthResults", "Graphs.UpdateGraphs",
                            "VectorMap.UpdateMaps", "Profiles.UpdateProfiles"};

// Appends `from` the given number of times, so PhysicalMonth taken 12 times adds 132 names. The
// two lists must be different objects, since a vector cannot insert a range of itself.
void append(Names& to, const Names& from, int times = 1) {
    for (int i = 0; i < times; ++i)
        to.insert(to.end(), from.begin(), from.end());
}

// Set PhysicalOnly before calling this, because it decides the year the clock starts in: a
// physical-only run from 48 begins at 48, but a whole-model run from 60 begins at 93, the first
// warm-up year.
void startRun(const char* startYear, const char* nYears) {
    Main::HeadlessPanel().startYear = startYear;
    Main::HeadlessPanel().nYears = nYears;
    Main::MonthName.Fill("m");
    Main::PrepareRun();
}

// Every driver test starts from the flags of a program just started and leaves them so, also
// when it stops half-way (a year-end pause left ticked would hold a later run of the panel).
class Driver : public ::testing::Test {
protected:
    void SetUp() override { shelltest::ResetProgramState(); }
    // The observers capture locals of the test body by reference, and those are gone by now. A
    // test that stopped early may have left its observer installed, so it is removed before
    // anything else runs.
    void TearDown() override {
        Main::SetStepObserver(nullptr);
        shelltest::ResetProgramState();
    }
};

// One year gives 4 opening names, 12 months of 11 and 4 for the year end, 140 in all. None of the
// biological year-end steps may appear among them.
TEST_F(Driver, PhysicalOnlyYearCallsTheMonthStepsAndOnlyTheStoringYearEnd) {
    Main::PhysicalOnly = basic::True;
    StepRecorder steps;
    startRun(" 48", "1");
    EXPECT_EQ(Main::CurYear, 48);
    Main::RunSimulation();
    Names expected = {"Graphs.ClearGraphs", "Graphs.FormatGraphs", "Graphs.SetTimeAxis",
                      "Sediment.InitializeStorage"};
    append(expected, PhysicalMonth, 12);
    append(expected, YearEndStore);
    EXPECT_EQ(steps.names, expected);
    EXPECT_EQ(Main::CumMonth, 12);
    EXPECT_EQ(Main::CurYear, 49);
    EXPECT_EQ(Main::StepFlags(3), basic::True);
}

// The list holds 8 opening names, two warm-up years of 73, one InitPopulations, 12 months of 18, 7
// year-end steps and 4 for the store: 382 in all. The clock moves from warm-up year 93 to start
// year 60 and ends at 61.
TEST_F(Driver, WholeModelYearWarmsUpAndRunsEveryYearEndStep) {
    Main::PhysicalOnly = basic::False;
    StepRecorder steps;
    startRun("60", "1");
    EXPECT_EQ(Main::CurYear, 93);
    Main::RunSimulation();
    Names expected = {"Graphs.ClearGraphs",         "Graphs.FormatGraphs",
                      "Graphs.SetTimeAxis",         "Sediment.InitializeStorage",
                      "Production.ResetVegetation", "Production.ResetState",
                      "Production.StepVegetationYear", "Popsubs.ResetFoodRatios"};
    // A warm-up month neither shows the date nor stores or draws anything, so it leaves no trace
    // in the results.
    const Names warmMonth = {"Main.SetSimDate", "Physical.MonthlyStep",
                             "Production.StepTemperature", "Production.StepOxygen",
                             "Production.StepAlgaeDetritus", "Production.StepBenthosDrift"};
    // Each warm-up year closes with the vegetation step alone; the population and angling steps
    // wait for the real years.
    for (int w = 0; w < 2; ++w) {
        append(expected, warmMonth, 12);
        expected.push_back("Production.StepVegetationYear");
    }
    expected.push_back("Popsubs.InitPopulations");
    append(expected, WholeMonth, 12);
    append(expected, {"Production.StepVegetationYear", "Production.DrawVegetationProfile",
                      "Production.StepIndicatorPopsYear", "Popsubs.InitPopulations",
                      "Popsubs.SaveBaseFoodRatios", "Rec.StepAnglingYear", "Popsubs.StepYear"});
    append(expected, YearEndStore);
    EXPECT_EQ(steps.names, expected);
    EXPECT_EQ(Main::CurYear, 61);
}

// The record and the warm-up series get values that differ in sign and by index, so an element
// left unreplaced, put back wrongly or shifted by one place shows up in the comparisons.
TEST_F(Driver, WarmUpRunsYears93And94AndPutsTheRecordBack) {
    Main::PhysicalOnly = basic::False;
    for (int i = 0; i <= 600; ++i) {
        Physical::RelVol(i) = static_cast<float>(1000 + i);
        Physical::SpikeMonth(i) = i % 3 == 0 ? basic::True : basic::False;
    }
    // 550 is not a multiple of 3, so only this line makes it a spike month. After the warm-up it
    // is expected to read basic::True.
    Physical::SpikeMonth(550) = 1; // any value but False counts as a spike
    for (int i = 541; i <= 565; ++i)
        Physical::WarmUpRelVol(i) = static_cast<float>(-i);
    std::vector<int> months;
    bool historicalInPlace = true;
    Main::SetStepObserver([&](const std::string& name) {
        if (name == "Physical.MonthlyStep") {
            months.push_back(Main::RunHydMonth);
            // The result is carried along with &&, so one month with a wrong volume or a spike
            // still in place keeps it false to the end.
            historicalInPlace = historicalInPlace &&
                                Physical::RelVol(Main::HydMonth) == -Main::HydMonth &&
                                Physical::SpikeMonth(Main::HydMonth) == basic::False;
        }
        return true;
    });
    // Year 93 starts at record month (93 - 48) * 12 + 1 = 541, and two years of 12 months end at
    // 564.
    Main::CurYear = 93;
    Main::RunWarmUp();
    Main::SetStepObserver(nullptr);
    // This must be an ASSERT: front and back of an empty vector are undefined, so the test has to
    // stop here if no month ran.
    ASSERT_EQ(months.size(), 24u);
    EXPECT_EQ(months.front(), 541);
    EXPECT_EQ(months.back(), 564);
    EXPECT_TRUE(historicalInPlace);
    EXPECT_EQ(Main::CurYear, 95);
    // The whole record is compared, not just months 541 to 564, so a write outside the warm-up
    // years is caught too.
    for (int i = 0; i <= 600; ++i) {
        EXPECT_EQ(Physical::RelVol(i), 1000 + i) << i;
        const bool spike = i % 3 == 0 || i == 550;
        EXPECT_EQ(Physical::SpikeMonth(i), spike ? basic::True : basic::False) << i;
    }
}

// The error is raised in month 550, the tenth of the first warm-up year, after month 545 has been
// used. It must reach the caller, and the record must be restored on the way out.
TEST_F(Driver, WarmUpPutsTheRecordBackWhenAStepFails) {
    Physical::RelVol(545) = 77;
    Main::SetStepObserver([](const std::string& name) {
        if (name == "Production.StepOxygen" && Main::HydMonth == 550)
            basic::raise(basic::ErrDivByZero);
        return true;
    });
    Main::CurYear = 93;
    EXPECT_THROW(Main::RunWarmUp(), basic::Error);
    Main::SetStepObserver(nullptr);
    EXPECT_EQ(Physical::RelVol(545), 77);
}

// Month five of year three is run month 2 * 12 + 5 = 29. The stop is set inside that month's
// physical step, and month 30 must not begin. Two years are complete, so YearsDone is 2 and the
// clock stays at 48 + 2 = 50.
TEST_F(Driver, StopDuringMonthFiveOfYearThreeEndsBeforeMonthSix) {
    Main::PhysicalOnly = basic::True;
    startRun("48", "10");
    int yearEnds = 0;
    Main::SetStepObserver([&](const std::string& name) {
        if (name == "Physical.MonthlyStep" && Main::CumMonth == 29)
            Main::StopRun = basic::True;
        // StepFlags(3) tells the year-end store from the monthly ones, which go by the same step
        // name. The broken-off third year must not add to the count.
        if (name == "Main.StoreMonthResults" && Main::StepFlags(3) != basic::False)
            ++yearEnds;
        return !shelltest::runsAlways(name);
    });
    Main::RunSimulation();
    Main::SetStepObserver(nullptr);
    EXPECT_EQ(Main::CumMonth, 29);
    EXPECT_EQ(Main::YearsDone, 2);
    EXPECT_EQ(yearEnds, 2);
    EXPECT_EQ(Main::CurYear, 50);
}

TEST_F(Driver, PauseAtYearEndComesAfterTheYearsDrawingAndBeforeTheYearAdvances) {
    Main::PhysicalOnly = basic::True;
    Main::PauseAtYearEnd = basic::True;
    startRun("48", "2");
    StepRecorder steps;
    Main::RunSimulation();
    // Two years give two presses, so the run pauses after its last year as well.
    EXPECT_EQ(Main::HeadlessPanel().pausePresses, 2);
    // This finds the first of the two pauses. It has to be that one, because only after the first
    // year does another year's SetSimDate follow.
    const auto pause = std::find(steps.names.begin(), steps.names.end(), "frmStatus.btPause");
    ASSERT_NE(pause, steps.names.end());
    EXPECT_EQ(*(pause - 1), "Profiles.UpdateProfiles");
    EXPECT_EQ(*(pause + 1), "Main.SetSimDate");
}

// The paused run sleeps until each event comes and takes it; Continue or Stop, pressed among
// other events, ends the wait at that event and no sooner. A headless program, with no events
// that could come, does not wait at all.
TEST_F(Driver, PausedRunTakesEventsUntilContinueOrStopWithoutSleeping) {
    // Stands for a window system with events to deliver: each wait hands over one event and
    // reports that it came.
    struct EventsToCome : ui::MessageRecorder {
        std::function<void()> event;
        int waits = 0;
        bool waitForEvents() override {
            ++waits;
            event();
            return true;
        }
    };
    struct Case {
        const char* pressed;
        basic::Boolean* flag;
        basic::Boolean value;
    };
    // Either flag alone must end the wait: Continue clears Paused, while Stop sets StopRun and
    // leaves Paused as it was.
    for (const Case c : {Case{"Continue", &Main::Paused, basic::False},
                         Case{"Stop", &Main::StopRun, basic::True}}) {
        Main::Paused = basic::True;
        Main::StopRun = basic::False;
        EventsToCome host;
        int events = 0;
        // The first four events change nothing, so a wait that ended at just any event would
        // return too early. The fifth sets the flag, and exactly five waits are expected.
        host.event = [&] {
            if (++events == 5)
                *c.flag = c.value;
        };
        // installHost hands back the host it replaces. That one is installed again before `host`
        // goes out of scope, or the program would be left pointing at a destroyed object.
        ui::Host* previous = ui::installHost(&host);
        Main::WaitWhilePaused();
        ui::installHost(previous);
        EXPECT_EQ(host.waits, 5) << c.pressed;
        EXPECT_EQ(host.sleptMs(), 0) << c.pressed;
    }
    // No event will change either flag here, so WaitWhilePaused has to return by itself, after a
    // single yield.
    Main::Paused = basic::True;
    Main::StopRun = basic::False;
    ui::MessageRecorder headless; // no window system behind it
    ui::Host* previous = ui::installHost(&headless);
    Main::WaitWhilePaused();
    ui::installHost(previous);
    EXPECT_EQ(headless.yields(), 1);
    Main::Paused = basic::False;
}

// A run's store shows no power-value loss before its first December, whatever year a run
// before it ended with.
TEST_F(Driver, ARunStartsWithoutTheLastRunsPowerValueLoss) {
    Main::PhysicalOnly = basic::True;
    // Set before startRun and checked straight after it, with no month simulated, so it is the
    // preparation of the run that must clear the loss.
    Physical::AnnLoss = 2.5e6f; // the last year of an earlier run
    startRun("48", "1");
    EXPECT_EQ(Physical::AnnLoss, 0);
}

// With ProfileMonth at 7 the maps are updated in that month only and again at the year end. The
// physical-only year above, which does not set it, expects them in each month.
TEST_F(Driver, MapsAndProfilesInTheProfileMonthAndAtYearEnd) {
    Main::PhysicalOnly = basic::True;
    Main::ProfileMonth = 7;
    startRun("48", "1");
    std::vector<int> drawn;
    Main::SetStepObserver([&](const std::string& name) {
        // At the year end CumMonth is still 12, so 13 is recorded instead to keep that drawing
        // apart from December's.
        if (name == "VectorMap.UpdateMaps")
            drawn.push_back(Main::StepFlags(3) != basic::False ? 13 : Main::CumMonth);
        return !shelltest::runsAlways(name);
    });
    Main::RunSimulation();
    Main::SetStepObserver(nullptr);
    EXPECT_EQ(drawn, (std::vector<int>{7, 13}));
}

// StartYear is changed to 80 during the first month, yet the three years must still run from 60 to
// 62.
TEST_F(Driver, StartYearBoxEditedDuringTheRunDoesNotMoveIt) {
    Main::PhysicalOnly = basic::True;
    startRun("60", "3");
    std::vector<int> years;
    Main::SetStepObserver([&](const std::string& name) {
        if (name == "Physical.MonthlyStep" && Main::CumMonth == 1)
            Main::StartYear = 80;
        if (name == "Physical.MonthlyStep")
            years.push_back(Main::CurYear);
        return !shelltest::runsAlways(name);
    });
    Main::RunSimulation();
    Main::SetStepObserver(nullptr);
    EXPECT_EQ(years.front(), 60);
    EXPECT_EQ(years.back(), 62);
}

// An accepted pair gives an empty text. The start must lie in 48 to 147 and the last year, start +
// count - 1, may not pass 147: from 100, 48 years end at 147 and pass, while 49 would end at 148.
// Numbers such as 70000, too large for 16 bits, must be refused and not wrap into range, and
// fractions are accepted.
TEST(RunYears, StartYearAndCountMustStayInTheRecord) {
    struct Case {
        const char* start;
        const char* years;
        bool ok;
    } cases[] = {
        {"48", "100", true},  {" 48", "50", true},  {"60", "50", true},   {"147", "1", true},
        {"47", "1", false},   {"48", "101", false}, {"100", "49", false}, {"48", "0", false},
        {"70000", "1", false}, {"48", "99999", false}, {"abc", "5", false}, {"48.4", "1.6", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Main::CheckRunYears(c.start, c.years).empty(), c.ok)
            << c.start << " " << c.years << ": " << Main::CheckRunYears(c.start, c.years);
}

// What a refusal says is true of the input: a word is not a year, and the longest run offered
// is the one the record allows from that year (none before 48).
TEST(RunYears, RefusalsSayWhatIsWrong) {
    // `says` must occur in the refusal and `never` must not, which catches a text that names the
    // wrong limit. The longest run offered is 147 - start + 1 years, so 88 from year 60 and 1 from
    // year 147.
    struct Case {
        const char* start;
        const char* years;
        const char* says;
        const char* never;
    } cases[] = {
        {"abc", "5", "\"abc\" is not a number", "year 0"},
        {"", "5", "\"\" is not a number", "year 0"},
        {"40", "10", "cannot start in year 40", "at most"},
        {"100", "49", "From year 100 the model can run 1 to 48 years.", "year 0"},
        {"147", "2", "From year 147 the model can run 1 year.", "1 to"},
        {"48", "many", "\"many\" is not a number. From year 48 the model can run 1 to 100", ""},
        // Which of the two limits a count breaks, and that limit.
        {"48", "0", "\"0\", is fewer than 1: a run simulates at least 1 year.", "more than"},
        {"48", "-70000", "is fewer than 1", "more than"},
        {"60", "99",
         "\"99\", is more than the input record holds from year 60: at most 88 "
         "years.",
         "fewer"},
        {"48", "99999", "is more than the input record holds from year 48: at most 100", "fewer"},
        {"147", "3", "holds from year 147: at most 1 year. From year 147", "fewer"},
    };
    for (const auto& c : cases) {
        const std::string text = Main::CheckRunYears(c.start, c.years);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // An empty `never` means there is nothing to exclude. It has to be skipped, because find
        // of an empty string succeeds at position 0 and the check would fail.
        if (*c.never) {
            EXPECT_EQ(text.find(c.never), std::string::npos) << text;
        }
    }
}

// Start and the headless harnesses refuse through one check: the panel's years first, then in
// a whole-model run the population parameters.
TEST(RunYears, StartRefusesThePanelsYearsThenTheParameters) {
    // Both faults are present at first, 101 years and a Rho of 1, and the answer must be the one
    // about the years. With 100 years the Rho refusal comes through, and a physical-only run is
    // not held up by it.
    shelltest::ResetProgramState();
    const Main::Integer species = Popsubs::NSpecies;
    const float rho = Popsubs::Rho(1);
    Popsubs::NSpecies = 1;
    Popsubs::Rho(1) = 1;
    Main::HeadlessPanel().startYear = "48";
    Main::HeadlessPanel().nYears = "101";
    EXPECT_EQ(Main::CheckRunStart(), Main::CheckRunYears("48", "101"));
    Main::HeadlessPanel().nYears = "100";
    EXPECT_NE(Main::CheckRunStart().find("Rho is 1"), std::string::npos) << Main::CheckRunStart();
    Main::PhysicalOnly = basic::True;
    EXPECT_EQ(Main::CheckRunStart(), "");
    // This test has no fixture to tidy up after it, so it puts back the parameters and the flag
    // itself for the tests that follow.
    Popsubs::NSpecies = species;
    Popsubs::Rho(1) = rho;
    Main::PhysicalOnly = basic::False;
}

} // namespace
