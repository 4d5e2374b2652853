/*
 * Checks start-up, from the single readers of the reach breaks, start message and diurnal list to
 * a whole Main::Initialize and a year's run on the sample data. The reader tests write their files
 * into a temporary application directory and call the reader directly. The StartUp tests install a
 * step observer called with each step's name: returning true leaves the step out, false runs it,
 * and raising stands for its failure. A ScopedRecorder catches what the user would be told.
 * Results land in module-wide variables, so the program state is put back before a start-up.
 */
#include "physical/forms/Main_reach_list.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "shell_fixture.h"
#include "state/Main_windows.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using shelltest::SmallReaches;
using shelltest::StepRecorder;
using shelltest::TempAppDir;

// The tests below call the reach reader without Main::Initialize, so the slice count is set by
// hand before the reader runs.
void prepareSizes() {
    Physical::NSlices = 50;
}

TEST(ReachBreaksFile, ReadsTheReachTableAndDimensionsByIt) {
    TempAppDir app;
    // After its label the first line gives the number of reaches and the first and last simulated
    // reach, here 12, 2 and 11; the second line is column headings. The third row carries the ID 9
    // on purpose: reaches are numbered by the place of their row, not by the ID column.
    app.write("Reaches.csv", "label,12,2,11\n"
                             "a,b,c,d\n"
                             "1,R1,10,15.62\n2,R2,15.62,40\n9,R3,61.5,68\n4,R4,68,70\n"
                             "5,R5,70,71\n6,R6,71,72\n7,R7,72,73\n8,R8,73,74\n9,R9,74,75\n"
                             "10,R10,75,76\n11,R11,76,77\n12,R12,77,78\n");
    prepareSizes();
    // Put in place before the read, so that a loader started from inside ReadReachBreaks would
    // leave its name here. It also keeps the loaders of LoadReachInputs further down from running,
    // since none of their files exist in this directory.
    StepRecorder steps;
    // Row 3 starts at 61.5 while row 2 ends at 40: a gap between reaches is allowed.
    Main::ReadReachBreaks(app.path("Reaches.csv"));
    EXPECT_TRUE(steps.names.empty()) << "the reading loads nothing else";
    EXPECT_EQ(Main::NReaches, 12);
    EXPECT_EQ(Main::FirstReach, 2);
    EXPECT_EQ(Main::LastReach, 11);
    // The sand store's second dimension spans the simulated reaches, 2 to 11, and not the whole
    // table of 12.
    EXPECT_EQ(Sediment::SandStore.LBound(2), 2);
    EXPECT_EQ(Sediment::SandStore.UBound(2), 11);
    // The third row runs from 61.5 to 68, so its length is 6.5, although its ID says 9.
    EXPECT_FLOAT_EQ(Main::ReachLength(3), 6.5f);
    EXPECT_EQ(Main::ReachName(12), "R12");
    Main::LoadReachInputs(app.path("Reaches.csv"));
    // The whole list is compared, so a loader added, dropped or moved within the reach loading
    // fails here. The same fourteen names stand in the same order in the middle of the whole-model
    // start-up below.
    const std::vector<std::string> expected = {"Processor.EnsureHydraulicTables",
                                               "Physical.ReadQsvwFile",
                                               "Physical.ReadHabFile",
                                               "morph.LoadTribInflows",
                                               "Physical.ReadMainTemp",
                                               "Physical.ReadMainSed",
                                               "morph.LoadReachCharacteristics",
                                               "morph.LoadSubstrate",
                                               "morph.LoadTribHabitat",
                                               "morph.LoadTribAttributes",
                                               "morph.LoadFanBasinAreas",
                                               "Sediment.LoadPoolStorageTable",
                                               "Physical.ReadScenarioFile",
                                               "Physical.SetReferenceSlices"};
    EXPECT_EQ(steps.names, expected);
}

// The comma inside the quoted name must not split the row, or the miles of reach 3 would shift by
// one column. The 80 is the last field of a line ended by CR LF, so reading it shows that the CR
// does not end up in the number.
TEST(ReachBreaksFile, QuotedNamesAndCrLf) {
    TempAppDir app;
    app.write("Reaches.csv", SmallReaches);
    prepareSizes();
    Main::ReadReachBreaks(app.path("Reaches.csv"));
    EXPECT_EQ(Main::ReachName(3), "Marble, Lower");
    EXPECT_FLOAT_EQ(Main::ReachMiles(4).EndRM, 80.0f);
}

// One reach file the reader must refuse: `what` names the case in the failure trace and `text` is
// the file's whole content.
struct BadReachFile {
    const char* what;
    const char* text;
    const char* expected; // a piece of the message
};

TEST(ReachBreaksFile, RefusesFilesTheModelCannotUse) {
    const BadReachFile cases[] = {
        {"too many reaches", "l,31,2,10\nh,h,h,h\n", "31 reaches"},
        {"no reaches", "l,0,2,10\nh,h,h,h\n", "0 reaches"},
        {"first reach not 2", "l,4,1,3\nh,h,h,h\n1,a,0,1\n2,b,1,2\n3,c,2,3\n4,d,3,4\n",
         "first simulated reach"},
        {"last reach past the sand budget", "l,20,2,14\nh,h,h,h\n", "last simulated reach"},
        {"last reach past the file", "l,3,2,4\nh,h,h,h\n1,a,0,1\n2,b,1,2\n3,c,2,3\n",
         "last simulated reach"},
        {"last before first", "l,4,2,1\nh,h,h,h\n", "last simulated reach"},
        {"too few rows", "l,4,2,3\nh,h,h,h\n1,a,0,1\n2,b,1,2\n3,c,2,3\n", "holds 3 reach rows"},
        {"too many rows", "l,2,2,2\nh,h,h,h\n1,a,0,1\n2,b,1,2\n3,c,2,3\n", "more reach rows"},
        {"row cut short", "l,3,2,3\nh,h,h,h\n1,a,0,1\n2,b,1,2\n3,c\n", "reach row 3"},
        {"miles run backwards", "l,3,2,3\nh,h,h,h\n1,a,0,1\n2,b,5,2\n3,c,5,6\n", "ascend"},
        {"reaches overlap", "l,3,2,3\nh,h,h,h\n1,a,0,10\n2,b,5,12\n3,c,12,16\n", "ascend"},
        {"header not numbers", "l,99999,2,3\n", "three whole numbers"},
        // The slice widths and the sand budget divide by a reach's length.
        {"a reach of no length", "l,3,2,3\nh,h,h,h\n1,a,0,1\n2,b,1,1\n3,c,1,2\n",
         "reach 2 (b, line 4) the miles 1 to 1"},
        {"a reach beyond any river", "l,2,2,2\nh,h,h,h\n1,a,0,1\n2,b,-3E+38,3E+38\n",
         "at line 4 (reach 2, b): the start mile is -3E+38; it must lie in -10000 to 10000."},
        {"an end mile beyond any river", "l,2,2,2\nh,h,h,h\n1,a,0,1\n2,b,1,3E+38\n",
         "the end mile is 3E+38; it must lie in -10000 to 10000"},
        {"a mile beyond single precision", "l,2,2,2\nh,h,h,h\n1,a,0,1\n2,b,1,1E+39\n",
         "Overflow: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory's name comes from the test and the process, so each pass uses the same
        // path; it is removed at the end of the pass and made anew, and no case sees the file of
        // the one before.
        TempAppDir app;
        app.write("Reaches.csv", c.text);
        prepareSizes();
        // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has
        // to name the file by its full path as well as the fault.
        try {
            Main::ReadReachBreaks(app.path("Reaches.csv"));
            ADD_FAILURE() << "accepted";
        } catch (const Main::StartupError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(app.path("Reaches.csv")), std::string::npos) << text;
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        }
    }
}

TEST(StartMessage, LinesJoinedWithoutBreaks) {
    TempAppDir app;
    // Both kinds of line end are mixed here, and neither leaves a character or a space between the
    // joined lines. A file that does not exist gives an empty message instead of an error.
    app.write("start_message.txt", "A\r\nB\nC\r\n");
    EXPECT_EQ(Main::ReadStartMessage(app.path("start_message.txt")), "ABC");
    EXPECT_EQ(Main::ReadStartMessage(app.path("none.txt")), "");
}

// The start message and the diurnal pattern list saved as UTF-16 are refused naming the file,
// where read as bytes the message showed NULs and the patterns became names no file bears.
TEST(StartMessage, AndTheDiurnalListInUtf16AreRefusedNamingTheFile) {
    // These two bytes are the byte order mark of little-endian UTF-16, in which an ASCII character
    // is stored as its own byte followed by a zero byte.
    std::string utf16 = "\xFF\xFE";
    // The braces in the loop matter: they build a string of two characters, c and a NUL. With
    // parentheses the same arguments would mean c copies of NUL.
    for (char c : std::string("noaction\r\nlowsteady\r\n"))
        utf16 += std::string{c, '\0'};
    TempAppDir app;
    app.write("start_message.txt", utf16);
    app.write("diurnal_scenarios.txt", utf16);
    ui::ScopedRecorder rec;
    // StartMessage takes no path and finds its file in the application directory that TempAppDir
    // has set. It tells the user of the refusal itself and returns an empty text, so nothing is
    // thrown here.
    EXPECT_EQ(Main::StartMessage(), "");
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_THAT(rec->lastText(),
                testing::HasSubstr(app.path("start_message.txt") + " is saved as UTF-16 text"));
    EXPECT_THAT(rec->lastText(), testing::HasSubstr("The model goes on without it."));

    // A known list of one name is put in first; after the refusal, the count and the name show
    // that the reader did not touch it.
    Physical::NDiurnalScenarios = 1;
    Physical::DiurnalScenario(1) = "kept";
    // Unlike the start message, the list in UTF-16 is refused by raising an error to the caller,
    // so the text is taken from the exception and not from the recorder.
    try {
        Main::ReadDiurnalScenarioList(app.path("diurnal_scenarios.txt"));
        ADD_FAILURE() << "the list was read";
    } catch (const basic::Error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr(app.path("diurnal_scenarios.txt") +
                                                 " is saved as UTF-16 text"));
    }
    EXPECT_EQ(Physical::NDiurnalScenarios, 1);
    EXPECT_EQ(Physical::DiurnalScenario(1), "kept");
}

// This refusal is shown as a message and the reader returns normally. The first line holds two
// good names, which are not taken over either: the list is replaced as a whole or stays as it was.
TEST(DiurnalList, AnEmptyPatternNameRefusesTheListNamingTheLine) {
    TempAppDir app;
    app.write("d.txt", "noaction,lowfluct\n\"\",steady\n");
    ui::ScopedRecorder rec;
    Physical::NDiurnalScenarios = 1;
    Physical::DiurnalScenario(1) = "kept";
    Main::ReadDiurnalScenarioList(app.path("d.txt"));
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->lastText().find("names an empty pattern at line 2"), std::string::npos)
        << rec->lastText();
    EXPECT_EQ(Physical::NDiurnalScenarios, 1);
    EXPECT_EQ(Physical::DiurnalScenario(1), "kept");
}

// The three lines hold 3 + 7 + 2 = 12 names, so the limit of ten falls exactly at the end of the
// second line. In the string below, the hex escape of the mark ends because p is no hex digit; a
// first name beginning with a to f would be drawn into it.
TEST(DiurnalList, MoreThanTenNamesKeepsTheFirstTen) {
    TempAppDir app;
    // Saved by an editor that marks UTF-8 files: the mark is no part of the first name.
    app.write("d.txt", "\xEF\xBB\xBFp1,p2,p3\np4,\"p5\",p6,p7,p8,p9,p10\np11,p12\n");
    ui::ScopedRecorder rec;
    Main::ReadDiurnalScenarioList(app.path("d.txt"));
    EXPECT_EQ(Physical::NDiurnalScenarios, 10);
    EXPECT_EQ(Physical::DiurnalScenario(1), "p1");
    EXPECT_EQ(Physical::DiurnalScenario(5), "p5");
    EXPECT_EQ(Physical::DiurnalScenario(10), "p10");
    // The names left over are told in one message together, not one message for each.
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->lastText().find("p11, p12"), std::string::npos) << rec->lastText();
}

// The fixture of a whole start-up: the reach-breaks file and the diurnal list in the
// application directory, started from another directory.
class StartUp : public ::testing::Test {
protected:
    // app_ is built before this runs and has already made its directory the application directory.
    // The current directory is set elsewhere so that a test can see start-up change it, and the
    // splash choice is marked as made so that start-up does not need the start window.
    void SetUp() override {
        shelltest::ResetProgramState();
        app_.write("Reaches.csv", SmallReaches);
        app_.write("diurnal_scenarios.txt", "noaction\nlowsteady\n");
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        Main::SplashChoiceMade = basic::True;
    }
    // A failed ASSERT leaves a test at once, past any line that clears the observer, but this
    // still runs. Some observers hold references to the test's local variables and must not be
    // called after the test.
    void TearDown() override { Main::SetStepObserver(nullptr); } // a loader made to fail
    // A fresh start-up with `file` holding `text` and only `step` of the loaders run: whether it
    // went on, and the steps it took.
    bool startWithOnly(const char* step, const char* file, const std::string& text,
                       std::vector<std::string>& steps) {
        // Called in loops, where the start-up before has filled the module variables and may have
        // left messages, so both are cleared again for each case.
        shelltest::ResetProgramState();
        Main::SplashChoiceMade = basic::True;
        messages_->clear();
        app_.write(file, text);
        // Leaves out every step except `step` and Main's own parts. The name is recorded before
        // the choice is made, so `steps` also lists the steps that were left out.
        Main::SetStepObserver([&steps, step](const std::string& name) {
            steps.push_back(name);
            return name != step && !shelltest::runsAlways(name);
        });
        const bool started = Main::Initialize();
        // Cleared before returning, since the observer refers to the caller's `steps`, which goes
        // out of scope with the caller's loop pass.
        Main::SetStepObserver(nullptr);
        return started;
    }
    // Destroyed after TearDown. Start-up makes this directory the current one, which is why the
    // destructor first moves out of it and then removes it.
    TempAppDir app_;
    ui::ScopedRecorder messages_;
};

// The loaders are recorded but not run, so no input files beyond the two from SetUp are needed.
// Reading the reach breaks is not a step: it takes place even here and gives the four reaches
// checked below.
TEST_F(StartUp, WholeModelLoadsEveryFileInOrder) {
    Main::PhysicalOnly = basic::False;
    StepRecorder steps;
    ASSERT_TRUE(Main::Initialize());
    // SetUp left the current directory elsewhere, so this shows that start-up moved into the
    // application directory. AppDir ends in a slash and CurDir does not.
    EXPECT_EQ(basic::CurDir() + "/", basic::AppDir());
    EXPECT_EQ(Main::NYears, 50);
    EXPECT_EQ(Main::StartYear, 48);
    EXPECT_EQ(Main::CurYear, 48);
    EXPECT_EQ(Main::NPhysGraphs, 13);
    EXPECT_EQ(Main::CumMonth, 0);
    EXPECT_EQ(Main::ScenFile, "noaction.sts");
    EXPECT_EQ(Main::ReachBreaksFile, basic::AppDir() + "Reaches.csv");
    EXPECT_EQ(Main::MonthName(9), "sep");
    EXPECT_EQ(Main::DayHours(2, 7), 21);
    EXPECT_EQ(Main::FirstSunday(10), 6);
    EXPECT_EQ(Physical::NDiurnalScenarios, 2);
    EXPECT_EQ(Physical::DiurnalScenario(2), "lowsteady");
    EXPECT_EQ(Main::NReaches, 4);
    // Names that occur twice are meant to: the observed production is loaded twice in a row,
    // rafting is set up before and after the graphs, and the tributary habitat is read inside the
    // reach loading and again after the maps. The reach loading runs from EnsureHydraulicTables to
    // SetReferenceSlices.
    const std::vector<std::string> expected = {"Main.ReadDiurnalScenarioList",
                                               "Graphs.LoadGraphicsSetup",
                                               "Rec.LoadRaftingParameters",
                                               "Physical.ReadExpSequence",
                                               "Physical.ReadReleaseVolumes",
                                               "Production.LoadTemperatures",
                                               "morph.LoadSpateEvents",
                                               "Rec.LoadEconomicValues",
                                               "Production.LoadParameters",
                                               "Popsubs.LoadParameters",
                                               "Processor.EnsureHydraulicTables",
                                               "Physical.ReadQsvwFile",
                                               "Physical.ReadHabFile",
                                               "morph.LoadTribInflows",
                                               "Physical.ReadMainTemp",
                                               "Physical.ReadMainSed",
                                               "morph.LoadReachCharacteristics",
                                               "morph.LoadSubstrate",
                                               "morph.LoadTribHabitat",
                                               "morph.LoadTribAttributes",
                                               "morph.LoadFanBasinAreas",
                                               "Sediment.LoadPoolStorageTable",
                                               "Physical.ReadScenarioFile",
                                               "Physical.SetReferenceSlices",
                                               "Sediment.LoadPhysicalParameters",
                                               "Production.LoadObservedProduction",
                                               "Production.LoadObservedProduction",
                                               "Popsubs.LoadObservedCatch",
                                               "Popsubs.LoadTroutAngling",
                                               "Rec.LoadAnglingParameters",
                                               "VectorMap.InitMaps",
                                               "Rec.InitRafting",
                                               "morph.LoadTribHabitat",
                                               "Graphs.InitGraphs",
                                               "Profiles.FormatProfiles",
                                               "Legend.SyncLegendsWithGraphFile",
                                               "Rec.InitRafting",
                                               "Popsubs.ResetFoodRatios"};
    EXPECT_EQ(steps.names, expected);
    EXPECT_TRUE(Main::HeadlessMenuBar().hidden.empty());
    EXPECT_TRUE(messages_->messages().empty());
}

TEST_F(StartUp, PhysicalOnlyLeavesOutTheBiologyAndHidesItsMenus) {
    Main::PhysicalOnly = basic::True;
    StepRecorder steps;
    ASSERT_TRUE(Main::Initialize());
    // These names are looked for one by one instead of comparing the whole list, so a change in
    // the order of the remaining steps does not fail this test.
    for (const char* left :
         {"morph.LoadSpateEvents", "Rec.LoadEconomicValues", "Production.LoadParameters",
          "Popsubs.LoadParameters", "Production.LoadObservedProduction",
          "Popsubs.LoadObservedCatch", "Popsubs.LoadTroutAngling", "Popsubs.ResetFoodRatios"})
        EXPECT_EQ(std::count(steps.names.begin(), steps.names.end(), left), 0) << left;
    // The tributary habitat file is then read once, inside the reach loading.
    EXPECT_EQ(std::count(steps.names.begin(), steps.names.end(), "morph.LoadTribHabitat"), 1);
    // Hidden items are kept by name, so equal sizes mean that as many different items were hidden
    // as the biological list holds. The rafting menu is not among them, since rafting stays
    // available in this mode.
    const auto& hidden = Main::HeadlessMenuBar().hidden;
    EXPECT_EQ(hidden.size(), Main::BiologicalMenuItems().size());
    EXPECT_TRUE(hidden.at("mnuTrout"));
    EXPECT_EQ(hidden.count("mnuRaft"), 0u);
}

// A reach-breaks file that is missing or refused ends start-up before any load that hangs on
// the reaches.
TEST_F(StartUp, MissingOrRefusedReachFileEndsStartUpWithItsName) {
    // The cast gives both entries the type const char*; a bare nullptr next to a string literal
    // would leave the loop without a common element type. Null stands for a missing file.
    for (const char* text : {static_cast<const char*>(nullptr), "l,0,2,10\nh,h,h,h\n"}) {
        SCOPED_TRACE(text ? text : "missing");
        shelltest::ResetProgramState();
        Main::SplashChoiceMade = basic::True;
        messages_->clear();
        if (text)
            app_.write("Reaches.csv", text);
        else
            std::filesystem::remove(app_.path("Reaches.csv"));
        // Made after ResetProgramState, which clears the observer; a recorder built before it
        // would see no steps, and the zero counts below would then prove nothing.
        StepRecorder steps;
        EXPECT_FALSE(Main::Initialize());
        ASSERT_EQ(messages_->messages().size(), 1u);
        EXPECT_NE(messages_->lastText().find("Reaches.csv"), std::string::npos);
        // The first is the first loader that follows the reading of the reaches, the second comes
        // near the end of start-up.
        for (const char* later : {"Processor.EnsureHydraulicTables", "Graphs.InitGraphs"})
            EXPECT_EQ(std::count(steps.names.begin(), steps.names.end(), later), 0) << later;
    }
}

TEST_F(StartUp, MissingInputOfALoaderEndsStartUp) {
    // Raising from the observer puts the error where the loader itself would have raised it,
    // without needing a damaged file. The other steps are left out, so one message can only come
    // from this failure.
    Main::SetStepObserver([](const std::string& name) {
        if (name == "Production.LoadTemperatures")
            basic::raise(basic::ErrFileNotFound, "physical.xls");
        return true;
    });
    EXPECT_FALSE(Main::Initialize());
    ASSERT_EQ(messages_->messages().size(), 1u);
    EXPECT_NE(messages_->lastText().find("physical.xls"), std::string::npos);
}

// The sand budget runs every month on the physical parameters: a damaged file ends start-up
// with its name and fault instead of leaving them unset.
TEST_F(StartUp, DamagedPhysicalParameterFileEndsStartUp) {
    std::vector<std::string> steps;
    EXPECT_FALSE(startWithOnly("Sediment.LoadPhysicalParameters", "default.phy",
                               "\"HeatEx\",abc\r\n", steps));
    ASSERT_EQ(messages_->messages().size(), 1u);
    EXPECT_NE(messages_->lastText().find("The physical parameter file " + app_.path("default.phy")),
              std::string::npos)
        << messages_->lastText();
    EXPECT_NE(messages_->lastText().find("cannot start"), std::string::npos);
    // The graphs are set up after the physical parameters are loaded, so a count of zero shows
    // that start-up stopped and did not just report the fault.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "Graphs.InitGraphs"), 0);
}

// The parameters a run is computed on from its first month: a file refused at start-up ends
// it naming the file, and says nothing of parameters kept, since none were loaded.
TEST_F(StartUp, RefusedParameterFilesAWholeRunNeedsEndStartUp) {
    const struct {
        const char *step, *file, *text, *said;
    } cases[] = {
        {"Production.LoadParameters", "default.bhp", " 1 two 3\r\n",
         "The production parameter file "},
        {"Popsubs.LoadParameters", "default.fis", " 18 20 6 3\r\n",
         "The population parameter file "},
        {"Physical.ReadExpSequence", "default.exp", "Pattern\r\n\"jan\",warm\r\n",
         "The experimental release sequence default.exp could not be read"},
    };
    // For each case the named loader really runs on its damaged file while the other submodel
    // steps are left out. Start-up must fail with exactly one message that gives the file, the
    // line and the reason it cannot go on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> steps;
        EXPECT_FALSE(startWithOnly(c.step, c.file, c.text, steps));
        ASSERT_EQ(messages_->messages().size(), 1u) << messages_->lastText();
        const std::string& m = messages_->lastText();
        EXPECT_THAT(m, testing::HasSubstr(c.said));
        EXPECT_THAT(m, testing::HasSubstr(c.file));
        EXPECT_THAT(m, testing::HasSubstr("line "));
        EXPECT_THAT(m, testing::HasSubstr("The model cannot start without its"));
        EXPECT_THAT(m, testing::Not(testing::HasSubstr("unchanged")));
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "Graphs.InitGraphs"), 0);
    }
}

// Files the runs can go without: a refused one is told once, naming it once and saying what the
// runs lack, since nothing was loaded that could stay unchanged. The tributary habitat file is
// read in the reach loading and again later.
TEST_F(StartUp, FilesRefusedAtStartUpSayWhatTheRunsGoWithout) {
    const std::string angling = "#TRUE#,1,2,1.5\r\n2,.75\r\n3,.25\r\n\"TotalMaxEffort\",5000\r\n"
                                "\"jan\",1,1\r\n\"feb\",0,1\r\n\"mar\",0,1\r\n\"apr\",0,1\r\n"
                                "\"may\",0,1\r\n\"jun\",0,1\r\n\"jul\",0,1\r\n\"aug\",0,1\r\n"
                                "\"sep\",0,1\r\n\"oct\",0,1\r\n\"nov\",0,1\r\n\"dec\",0,1\r\n";
    // `text` is a std::string here because two cases join the angling part to another piece.
    // `said` is the fault, `lacking` is what the runs do without, and `reads` is how often the
    // loader's step must come up.
    const struct {
        const char *step, *file;
        std::string text;
        const char *said, *lacking;
        int reads;
    } cases[] = {
        {"morph.LoadTribHabitat", "default.trb", " 2 3 \r\n-237 \r\n",
         "line 2: the tributary's accessible length of reach 2 is -237",
         "the runs have no warm tributary or backwater habitat", 2},
        {"Rec.LoadRaftingParameters", "default.rec", angling + "RAFTING\r\n 0 \r\n",
         "cannot be used: line 18: the number of trip types is 0", "The runs have no rafting trips",
         1},
        {"Rec.LoadAnglingParameters", "default.rec", "#TRUE#,1,2,3O\r\n" + angling,
         "could not be read: Type mismatch: line 1: \"3O\"", "The runs have no angling", 1},
    };
    // The tributary habitat file is refused in both of its reads, yet one message is expected: the
    // second refusal of the same file must not be told again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<std::string> steps;
        EXPECT_TRUE(startWithOnly(c.step, c.file, c.text, steps));
        EXPECT_EQ(std::count(steps.begin(), steps.end(), c.step), c.reads);
        ASSERT_EQ(messages_->messages().size(), 1u);
        const std::string& m = messages_->lastText();
        EXPECT_THAT(m, testing::HasSubstr(c.said));
        EXPECT_THAT(m, testing::HasSubstr(c.lacking));
        EXPECT_THAT(m, testing::Not(testing::HasSubstr("unchanged")));
        // The first and the last place of the file name are the same when it is not repeated in
        // the message.
        EXPECT_EQ(m.find(c.file), m.rfind(c.file)) << m;
    }
}

// The same kind of error that ends start-up in the temperature loader is only told here, and
// Initialize still returns true.
TEST_F(StartUp, MissingScenarioFileIsReportedAndStartUpGoesOn) {
    Main::SetStepObserver([](const std::string& name) {
        if (name == "Physical.ReadScenarioFile")
            basic::raise(basic::ErrFileNotFound, "noaction.sts");
        return true;
    });
    EXPECT_TRUE(Main::Initialize());
    Main::SetStepObserver(nullptr);
    ASSERT_EQ(messages_->messages().size(), 1u);
    EXPECT_NE(messages_->lastText().find("noaction.sts"), std::string::npos);
}

TEST_F(StartUp, OtherLoaderErrorsAreShownAndStartUpGoesOn) {
    // Set by a step near the end of start-up and kept by the `or` through the steps after it, so
    // it shows that loading went on past the failed graphics setup and did not merely return true.
    bool reachedEnd = false;
    Main::SetStepObserver([&](const std::string& name) {
        if (name == "Graphs.LoadGraphicsSetup")
            basic::raise(basic::ErrTypeMismatch);
        reachedEnd = reachedEnd || name == "Legend.SyncLegendsWithGraphFile";
        return true;
    });
    EXPECT_TRUE(Main::Initialize());
    Main::SetStepObserver(nullptr);
    EXPECT_TRUE(reachedEnd);
    ASSERT_EQ(messages_->messages().size(), 1u);
    EXPECT_EQ(messages_->lastText(), "Run-time error 13: Type mismatch");
}

// The dam's release volumes and the stage tables drive every month of a run: a workbook that
// gives none, and tables that can neither be read nor made again, end start-up naming the
// workbook's sheet or the file and what is wrong with it.
TEST_F(StartUp, InputsEveryMonthNeedsEndStartUpWhenTheyGiveNothing) {
    // With a `sheet`, `text` is turned into that sheet of a workbook; with null it is written as a
    // text file. `says` lists the pieces the single message must contain together.
    const struct {
        const char* step;
        const char* file;
        const char* sheet; // null: a text file
        const char* text;
        std::vector<const char*> says;
    } cases[] = {
        {"Physical.ReadReleaseVolumes",
         "riverware.xls",
         "Historical",
         "YR,MNTH,ACFT\n",
         {"riverware.xls, sheet Historical$ holds only its heading row, no records.",
          "The model cannot start without the dam's monthly release volumes."}},
        {"Processor.EnsureHydraulicTables",
         "physical.xls",
         "StarsOut",
         "DISCHARGE,STAGE,VELOCITY,WIDTH,MILE\n5000,1,1,-1,20\n",
         {"Failed to make file ", "WIDTH -1",
          "The model cannot start without the stage tables of its reaches."}},
        {"Physical.ReadQsvwFile",
         "Reaches.qsvw",
         nullptr,
         "\"Q\",\"STAGE\",\"VELOCITY\",\"WIDTH\",\"REACH\"\r\n0,0x,0,0,2\r\n",
         {"Reaches.qsvw could not be read: Type mismatch",
          "Making the stage tables again did not succeed",
          "The model cannot start without the stage tables of its reaches."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The cases share the fixture's one directory. A workbook left by an earlier case would be
        // there when the next one tries to make the stage tables, and the failure would then have
        // another cause.
        for (const char* f : {"riverware.xls", "physical.xls", "Reaches.qsvw", "Reaches.hab"})
            std::filesystem::remove(app_.path(f));
        std::vector<std::string> steps;
        if (c.sheet) {
            // The workbook is saved beforehand because startWithOnly writes text alone. That call
            // is then given the ordinary reach file, which changes nothing in the directory.
            wb::Workbook::create({wb::sheetFromCsv(c.sheet, c.text)}).saveAs(app_.path(c.file));
            EXPECT_FALSE(startWithOnly(c.step, "Reaches.csv", SmallReaches, steps));
        } else {
            EXPECT_FALSE(startWithOnly(c.step, c.file, c.text, steps));
        }
        ASSERT_EQ(messages_->messages().size(), 1u) << messages_->messages().front().text;
        for (const char* said : c.says)
            EXPECT_THAT(messages_->lastText(), testing::HasSubstr(said));
        EXPECT_THAT(messages_->lastText(), testing::Not(testing::HasSubstr("unchanged")));
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "Graphs.InitGraphs"), 0);
    }
}

// Reaches 3 to 5 are simulated, giving three lines numbered from 1 and not from 3. DS_RM is shown
// as a whole number and equals the end mile less 15.62: reach 3 gives 15.62 - 15.62 = 0, and reach
// 5 gives 80 - 15.62 = 64.38, shown as 64.
TEST(ReachCombo, OneLinePerSimulatedReach) {
    Main::NReaches = 6;
    Main::FirstReach = 3;
    Main::LastReach = 5;
    Physical::NSlices = 50;
    // The counts above have to be set before the arrays are dimensioned by them, and the names and
    // miles are filled in afterwards.
    Main::AllocReachArrays();
    Main::ReachName(5) = "Test";
    Main::ReachMiles(5).EndRM = 80;
    Main::ReachName(3) = "Top";
    Main::ReachMiles(3).EndRM = 15.62f;
    Main::HeadlessReachList list;
    // A line left from before: three lines at the end, and not four, show that filling the list
    // empties it first.
    list.AddItem("old");
    Main::FillReachCombo(list);
    ASSERT_EQ(list.lines.size(), 3u);
    EXPECT_EQ(list.lines[0], " 1 / Top / DS_RM = 0");
    EXPECT_EQ(list.lines[2], " 3 / Test / DS_RM = 64");
    EXPECT_EQ(list.listIndex, 0);
}

} // namespace

namespace {

// Start-up on the sample data set of the application directory, in each run mode, and a
// short run after it.
TEST(SampleStartUp, BothModesStartAndRunAYear) {
    for (const bool physicalOnly : {true, false}) {
        SCOPED_TRACE(physicalOnly ? "physical only" : "entire model");
        // The first pass leaves a finished run with its clock at month 12, so the second has to
        // begin from a just-started state for its own count to mean anything.
        shelltest::ResetProgramState();
        basic::SetAppDir(KESTRAVA_APP_DIR);
        ui::ScopedRecorder messages;
        Main::SplashChoiceMade = basic::True;
        Main::PhysicalOnly = basic::CBool(physicalOnly);
        ASSERT_TRUE(Main::Initialize()) << messages->lastText();
        // Until the policy editor has processed it, the sample has no release-scenario file.
        for (const auto& m : messages->messages())
            EXPECT_NE(m.text.find("noaction.sts"), std::string::npos) << m.text;
        // Cleared so that the loop after the run judges the messages of the run alone and not
        // those of start-up again.
        messages->clear();
        EXPECT_EQ(Main::NReaches, 13);
        EXPECT_EQ(Main::FirstReach, 2);
        EXPECT_GE(Physical::NDiurnalScenarios, 1);
        EXPECT_EQ(morph::TribAccessLength(3), 5280); // the sample's tributary habitat
        // The panel is filled after start-up and before PrepareRun, the order in which RunSample
        // does it too. One year makes twelve months, which is the month count expected after the
        // run.
        Main::HeadlessPanel().startYear = "48";
        Main::HeadlessPanel().nYears = "1";
        Main::PrepareRun();
        Main::RunSimulation();
        EXPECT_EQ(Main::CumMonth, 12);
        // ... and the month step says once that the year's pattern has no scenario file.
        for (const auto& m : messages->messages())
            EXPECT_NE(m.text.find(".sts"), std::string::npos) << m.text;
    }
}

} // namespace
