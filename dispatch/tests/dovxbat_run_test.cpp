// The run from control file to output file in a fixture folder, and the ways it ends.
#include "dispatch/dovx_text.h"
#include "dispatch/dovxbat_run.h"
#include "dovx_fixture.h"
#include "platform/basic/basic_files.h"

#include <gtest/gtest.h>

using namespace dovxbat;
using dovxtest::MonthFixture;
using dovxtest::RecordingHost;
using dovxtest::ScratchDir;
using Strings = std::vector<std::string>;

namespace {
// A run in the fixture folder as the current directory, as the scenario processor starts it.
struct RunInFolder : ::testing::Test {
    // Member order matters: members are destroyed in reverse, so guard goes before dir, and
    // whatever it does on destruction happens while the folder still exists.
    ScratchDir dir;
    basic::DirGuard guard;
    RecordingHost host;
    // The body runs after the members are built, so guard exists before the directory changes. The
    // control file name passed to run() is relative and is found through this current directory.
    RunInFolder() { basic::ChDir(dir.path().string()); }
    // Date and time are fixed so that the output text can be compared. The host is not reset here:
    // a test that runs more than once must clear it or assign a new one, or its statuses and
    // messages add up.
    RunResult run(const std::string& control = "peakshav.ctr") {
        return dovxbat::Run(control, host, "12/15/2026", "15:22:47");
    }
    // Looks for the exact lower-case name, which NamesMatchWithoutRegardToCase relies on to show
    // that no second file was made.
    bool outputExists() const { return std::filesystem::exists(dir.file("peakshav.out")); }
};

// The order is part of the check, and so are the positions: SteadyMonthSkipsTheShaving cuts
// entries 8 to 10, counted from 0, out of a copy. A status added before them shifts that range.
const Strings ShavedStatuses = {
    "ready...",
    "variables initialized...",
    "parameter file read...",
    "load file read...",
    "price file read...",
    "output file(s) ready...",
    "minflow check complete...",
    "elev check complete...",
    "baseload check complete...",
    "vlogic check complete...",
    "ps algorithm complete...",
    "standard output file written...",
    "program complete...",
};
} // namespace

TEST_F(RunInFolder, ShavedMonthWritesTheOutputFile) {
    // The three months have 31, 29 and 30 days, so the hour count and the table length differ
    // between passes.
    for (int month : {1, 2, 4}) {
        MonthFixture m;
        m.month = month;
        m.write(dir);
        // An output file left by the previous month would make the run ask whether to replace it,
        // and the count of questions below must stay 0.
        std::filesystem::remove(dir.file("peakshav.out"));
        // The statuses alone are cleared. Messages, beeps and questions carry over, so the zeros
        // expected below hold for all the months run so far.
        host.statuses.clear();
        RunResult r = run();
        EXPECT_EQ(r.end, RunEnd::Complete);
        EXPECT_TRUE(r.written);
        EXPECT_EQ(host.statuses, ShavedStatuses);
        EXPECT_TRUE(host.messages.empty()) << host.onlyMessage();
        EXPECT_EQ(host.beeps, 0);
        EXPECT_EQ(host.questions, 0);
        EXPECT_FALSE(r.dispatch.baseload);
        // The whole month is in the table: two lines a day after the heading.
        Strings l = dovxtest::lines(dovxtest::readFile(dir.file("peakshav.out")));
        const size_t days = static_cast<size_t>(m.days());
        // One day gives the 35 lines of the layout test, and a further day adds two rows to the
        // flow table and two to the generation table. January has 35 + 4 x 30 = 155 lines.
        ASSERT_EQ(l.size(), 35u - 2 + 4 * (days - 1) + 2);
        // The flow table's rows start at index 23, and the identifier takes seven columns, a blank
        // and yymmdd: " 960101" for January 1.
        EXPECT_EQ(l[23].substr(0, 7),
                  std::string(" ").append(std::to_string(960000 + month * 100 + 1)));
        // The second row of the last day: for 31 days it is index 22 + 62 = 84, and it begins with
        // " 960131".
        EXPECT_EQ(l[22 + 2 * days].substr(0, 7),
                  std::string(" ").append(std::to_string(960000 + month * 100 + m.days())));
        EXPECT_EQ(l[2].substr(l[2].size() - 10), "12/15/2026");
    }
}

TEST_F(RunInFolder, SteadyMonthSkipsTheShaving) {
    MonthFixture m;
    // With no daily change allowed the release must be one constant flow, which the baseload check
    // settles by itself.
    m.maxDailyChange = 0;
    m.write(dir);
    RunResult r = run();
    ASSERT_TRUE(r.written);
    Strings expected = ShavedStatuses;
    // Removes the baseload, vlogic and ps algorithm statuses, since a baseloaded month goes
    // straight from the elevation check to writing the file.
    expected.erase(expected.begin() + 8, expected.begin() + 11);
    EXPECT_EQ(host.statuses, expected);
    Strings l = dovxtest::lines(dovxtest::readFile(dir.file("peakshav.out")));
    EXPECT_EQ(l[17], "WARNING: POWERPLANT IS BASELOADED");
    // The count stays 0 because the level search is not run for a steady month.
    EXPECT_EQ(l[4].substr(l[4].size() - 10), "iter =   0");
    // Largest and smallest release are both the mean flow.
    std::string qm = FormatReal(AFToCfs(m.volume, 744), 6, 0);
    // The maximum and minimum flow end their lines in the last six characters, so the mean flow is
    // formatted six wide without decimals to match them, blanks included.
    EXPECT_EQ(l[6].substr(l[6].size() - 6), qm);
    EXPECT_EQ(l[7].substr(l[7].size() - 6), qm);
}

TEST_F(RunInFolder, HoursOutOfRangeWaits) {
    // A valid count is a positive multiple of 24 up to 744. 0 and -24 are multiples but not
    // positive, 745 is one hour too many, and 100 is not a whole number of days.
    for (int hours : {0, 745, 100, -24}) {
        MonthFixture m;
        m.hours = hours;
        m.write(dir);
        host = RecordingHost{};
        RunResult r = run();
        EXPECT_EQ(r.end, RunEnd::Waiting) << hours;
        ASSERT_EQ(host.onlyMessage(), "hours out of range ...");
        EXPECT_EQ(host.messages[0].first, MessageKind::Warning);
        EXPECT_EQ(host.beeps, 1);
        // No status after "ready..." means the hours are refused before the parameter file is
        // read.
        EXPECT_EQ(host.statuses, Strings{"ready..."});
        EXPECT_FALSE(outputExists());
    }
    // A blank hour line is told as such, not read on into the load file's name.
    MonthFixture m;
    m.write(dir);
    std::string ctl = m.control();
    ctl.replace(ctl.find("744"), 3, "");
    dovxtest::writeFile(dir.file("peakshav.ctr"), ctl);
    host = RecordingHost{};
    EXPECT_EQ(run().end, RunEnd::Waiting);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].second.find("peakshav.ctr: its line 5 holds no number of hours"),
              std::string::npos)
        << host.messages[0].second;
}

TEST_F(RunInFolder, MissingInputFiles) {
    struct Case {
        const char* removed;
        const char* message;
        RunEnd end;
        size_t statuses;
    } cases[] = {
        {"peakshav.ctr", "DovxW95b control file not found!", RunEnd::Complete, 2},
        {"peakshav.par", "Parameter File not found!", RunEnd::Waiting, 2},
        {"cyjan96.prn", "Load file not found!", RunEnd::Waiting, 3},
        {"jan96.hpr", "Price file not found!", RunEnd::Waiting, 4},
    };
    for (const Case& c : cases) {
        // Writes the whole set again, which puts back the file that the previous case removed.
        MonthFixture().write(dir);
        std::filesystem::remove(dir.file(c.removed));
        host = RecordingHost{};
        RunResult r = run();
        EXPECT_EQ(r.end, c.end) << c.removed;
        EXPECT_EQ(host.onlyMessage(), c.message);
        // The full message also names the missing file, which the text compared through
        // onlyMessage() does not hold.
        EXPECT_NE(host.messages[0].second.find(c.removed), std::string::npos);
        // The number of statuses shows how far the run came: a missing load file is noticed one
        // step after a missing parameter file, and a missing price file one step later still.
        EXPECT_EQ(host.statuses.size(), c.statuses) << c.removed;
        EXPECT_FALSE(outputExists());
    }
    // The host still holds the last case, the missing price file, so this shows that the load file
    // is read before the price file.
    EXPECT_EQ(host.statuses.back(), "load file read...");
    host = RecordingHost{};
    run("");
    EXPECT_EQ(host.statuses, (Strings{"ready...", "Control file not found..."}));
}

TEST_F(RunInFolder, FailedChecksStopWithTheirMessage) {
    struct Case {
        void (*change)(MonthFixture&);
        const char* message;
    } cases[] = {
        {[](MonthFixture& m) { m.volume = 100000; }, MsgMinFlow},
        {[](MonthFixture& m) { m.volume = 2.5e6, m.elevation = 3450; }, MsgLakeLevel1},
        {[](MonthFixture& m) { m.volume = 1.6e6, m.maxFlow = 33000; }, MsgVolumeLogic},
        // No head left: stopped before anything is divided by it.
        {[](MonthFixture& m) { m.elevation = 3100; }, MsgElevationTooLow},
        // So far outside the rating that the tailwater never settles: stopped, no hang.
        {[](MonthFixture& m) { m.elevation = 1e6; }, MsgElevationTooHigh},
        {[](MonthFixture& m) { m.elevation = -1e6; }, MsgElevationTooLow},
        // Limits no dispatch can meet once ran to "program complete" with infinite or
        // limit-breaking flows.
        {[](MonthFixture& m) { m.volume = 1e308; },
         "ERROR in parameter file peakshav.par: the monthly volume"},
        {[](MonthFixture& m) { m.maxFlow = 0; },
         "ERROR in parameter file peakshav.par: the maximum flow of 0 cfs"},
        {[](MonthFixture& m) { m.maxFlow = 6000; },
         "ERROR in parameter file peakshav.par: the maximum flow of 6000 cfs"},
        {[](MonthFixture& m) { m.downRamp = -5; },
         "ERROR in parameter file peakshav.par: the down-ramp rate -5.00 is negative"},
    };
    // Over 744 hours 2.5e6 af is a mean of about 40660 cfs, between the 33200 and 48200 cfs where
    // a lake below 3500 ft gives error 1. 1.6e6 af is about 26020 cfs, under the 33000 cfs maximum
    // set with it.
    for (const Case& c : cases) {
        MonthFixture m;
        c.change(m);
        m.write(dir);
        host = RecordingHost{};
        RunResult r = run();
        EXPECT_EQ(r.end, RunEnd::Stopped) << c.message;
        EXPECT_FALSE(r.written);
        // Compares the start of the last message, since some texts go on with the values at fault.
        // Earlier messages are allowed, and so is more than one beep.
        EXPECT_EQ(host.messages.back().second.substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(host.messages.back().first, MessageKind::Error);
        EXPECT_GE(host.beeps, 1);
        EXPECT_FALSE(outputExists()) << c.message;
    }
}

TEST_F(RunInFolder, HighLakeOnlyWarns) {
    MonthFixture m;
    // Above 3708 ft, the highest level tested without a warning, but near enough for the tailwater
    // to settle. The same text at 1e6 ft, where it does not settle, is an error that stops the
    // run.
    m.elevation = 3712;
    m.write(dir);
    RunResult r = run();
    EXPECT_TRUE(r.written);
    EXPECT_EQ(host.onlyMessage(), MsgElevationTooHigh);
    EXPECT_EQ(host.messages[0].first, MessageKind::Warning);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(host.statuses.back(), "program complete...");
}

TEST_F(RunInFolder, BadValuesAndShortFiles) {
    MonthFixture m;
    m.write(dir);
    // A value that is not a number: the run waits with the file and line named.
    std::string par = m.parameters();
    par.replace(par.find(" 4000 "), 6, " 4O00 ");
    dovxtest::writeFile(dir.file("peakshav.par"), par);
    RunResult r = run();
    EXPECT_EQ(r.end, RunEnd::Waiting);
    EXPECT_EQ(host.onlyMessage(), "peakshav.par, line 11: \"4O00\" is not a number");

    // A load file a day short: stopped, no output.
    m.write(dir);
    // Eleven lines come before the data and a day takes two, so 30 days make 71 lines where
    // January needs 73.
    dovxtest::writeFile(dir.file("cyjan96.prn"), m.hourly(false, 30));
    host = RecordingHost{};
    r = run();
    EXPECT_EQ(r.end, RunEnd::Stopped);
    EXPECT_EQ(host.onlyMessage().rfind("Load file cyjan96.prn has 71 lines", 0), 0u);
    EXPECT_FALSE(outputExists());

    // Lines that end in a lone CR are counted as lines too.
    std::string crOnly = m.hourly(false, 30);
    // Erases the LF of a CR LF pair until none is left. The text gets shorter with each pass, so
    // the loop ends, and the line count expected below stays 71.
    for (std::size_t at; (at = crOnly.find("\r\n")) != std::string::npos;)
        crOnly.erase(at + 1, 1);
    dovxtest::writeFile(dir.file("cyjan96.prn"), crOnly);
    host = RecordingHost{};
    r = run();
    EXPECT_EQ(r.end, RunEnd::Stopped);
    EXPECT_EQ(host.onlyMessage().rfind("Load file cyjan96.prn has 71 lines", 0), 0u)
        << host.onlyMessage();
}

TEST_F(RunInFolder, ExistingOutputFile) {
    MonthFixture m;
    m.write(dir);
    const std::string old = "an earlier month\r\n";
    struct Case {
        bool yes;
        std::optional<std::string> saveAs;
        bool oldKept;
        const char* written;
    } cases[] = {
        {true, std::nullopt, false, "peakshav.out"},
        // No, then a name in another folder: written under that name here.
        {false, std::string("/elsewhere/other.out"), true, "other.out"},
        // No, then cancel: nothing is written at all.
        {false, std::nullopt, true, nullptr},
    };
    for (const Case& c : cases) {
        dovxtest::writeFile(dir.file("peakshav.out"), old);
        // Removed beforehand so that finding other.out afterwards proves that this run wrote it.
        std::filesystem::remove(dir.file("other.out"));
        host = RecordingHost{};
        host.answerYes = c.yes;
        // An empty optional stands for a cancelled dialog. In the first case it is not used,
        // because answering yes opens no dialog.
        host.saveAnswer = c.saveAs;
        RunResult r = run();
        EXPECT_EQ(host.questions, 1);
        EXPECT_EQ(host.saveDialogs, c.yes ? 0 : 1);
        // Cancelling is also a complete run; r.written is what tells it apart from one that wrote
        // its file.
        EXPECT_EQ(r.end, RunEnd::Complete);
        EXPECT_EQ(r.written, c.written != nullptr);
        EXPECT_EQ(dovxtest::readFile(dir.file("peakshav.out")) == old, c.oldKept);
        if (c.written)
            EXPECT_TRUE(std::filesystem::exists(dir.file(c.written))) << c.written;
        else
            EXPECT_EQ(host.statuses.back(), "output file kept, nothing written...");
    }
}

TEST_F(RunInFolder, NamesMatchWithoutRegardToCase) {
    MonthFixture m;
    m.write(dir);
    // The control file still holds the lower-case name, so the run has to find the load file under
    // a name that differs in case.
    std::filesystem::rename(dir.file("cyjan96.prn"), dir.file("CYJAN96.PRN"));
    std::filesystem::rename(dir.file("peakshav.ctr"), dir.file("PeakShav.ctr"));
    dovxtest::writeFile(dir.file("PEAKSHAV.OUT"), "old\r\n");
    RunResult r = run();
    EXPECT_TRUE(r.written);
    // The question shows that PEAKSHAV.OUT was recognised as the existing output file although the
    // control file spells it in lower case.
    EXPECT_EQ(host.questions, 1);
    // The existing file is the one replaced: no second file of the same name.
    EXPECT_FALSE(outputExists());
    EXPECT_NE(dovxtest::readFile(dir.file("PEAKSHAV.OUT")), "old\r\n");
}

namespace {
// The i-th line (1-based) of a text of CR LF lines, changed by edit.
std::string editLine(const std::string& text, int i, std::string (*edit)(const std::string&)) {
    Strings l = dovxtest::lines(text);
    std::string out;
    // The line ending is added after the edit, so an edit that returns an empty string leaves an
    // empty line. The line count and the numbers of later lines stay the same, and the run reports
    // a damaged line, not a short file.
    for (size_t k = 0; k < l.size(); ++k)
        out += (static_cast<int>(k) + 1 == i ? edit(l[k]) : l[k]) + "\r\n";
    return out;
}
} // namespace

// Inputs whose dispatch cannot be written in the output file's fields, a plant without
// capacity, a line lacking a value and a control file without an output name: each stops the
// run with no output, saying what is wrong and where it comes from.
TEST_F(RunInFolder, DamagedInputsStopSayingWhatIsWrong) {
    struct Case {
        const char* name;
        void (*change)(MonthFixture&);
        // The file and its new text, from the fixture's; nullptr keeps the fixture's files.
        const char* file;
        // Called with the fixture after change has been applied, and not called when file is
        // nullptr.
        std::string (*text)(const MonthFixture&);
        const char* message;
    } cases[] = {
        {"prices whose value overflows", [](MonthFixture& m) { m.flatPrice = 1e305; }, nullptr,
         nullptr,
         "ERROR: the economic value ($) comes to INF, which is no number the output file can "
         "hold; it comes from the prices of price file jan96.hpr run from 1e+305 to 1e+305 "
         "$/MWh."},
        {"prices whose value outgrows what the processor reads",
         [](MonthFixture& m) { m.flatPrice = 1e30; }, nullptr, nullptr,
         "ERROR: the economic value ($) of "},
        {"a value just wider than the 12 characters read",
         [](MonthFixture& m) { m.flatPrice = 1e4; }, nullptr, nullptr,
         "characters, but the output file has room for 12; it comes from the prices of price "
         "file jan96.hpr run from 10000 to 10000 $/MWh."},
        {"a day identifier wider than its column", [](MonthFixture&) {}, "jan96.hpr",
         [](const MonthFixture& m) {
             return editLine(m.hourly(true), 13, [](const std::string& s) {
                 // Drops what stands before the identifier and widens it to eight digits, one more
                 // than its column holds; the loads or prices after it are unchanged.
                 return "96010100" + s.substr(s.find("960101") + 6);
             });
         },
         "ERROR: the day identifier of 96010100 needs 8 characters, but the output file has room "
         "for 7; it comes from line 13 of price file jan96.hpr."},
        {"a steady release wider than the flow table",
         [](MonthFixture& m) { m.volume = 9e6, m.maxDailyChange = 0; }, nullptr, nullptr,
         "ERROR: an hourly release (cfs) of 146371 needs 6 characters, but the output file has "
         "room for 5; it comes from the monthly volume of 9e+06 af in parameter file "
         "peakshav.par, a mean release of 146371 cfs."},
        {"a ramp rate wider than its field", [](MonthFixture& m) { m.upRamp = 1e6; }, nullptr,
         nullptr,
         "ERROR: the up-ramp rate (cfs/hr) of 1000000 needs 7 characters, but the output file "
         "has room for 6; it comes from line 11 of parameter file peakshav.par."},
        // Just above the tailwater the rating gives the plant a negative capacity.
        {"a lake just above the tailwater", [](MonthFixture& m) { m.elevation = 3133; }, nullptr,
         nullptr,
         "ERROR in MAXRELEASE...lake elevation too low\nThe lake elevation 3133.0 ft in "
         "peakshav.par gives a head of 0.59 ft and a plant capacity of -"},
        {"a load line lacking a value", [](MonthFixture&) {}, "cyjan96.prn",
         [](const MonthFixture& m) {
             return editLine(m.hourly(false), 40,
                             [](const std::string& s) { return s.substr(0, s.rfind(' ')); });
         },
         "Load file cyjan96.prn, line 40 holds 12 numbers where day 15's hours 1 to 12 belong: "
         "13 numbers, the day identifier and 12 hourly loads; 1 value is missing"},
        {"an empty price line", [](MonthFixture&) {}, "jan96.hpr",
         [](const MonthFixture& m) {
             return editLine(m.hourly(true), 73, [](const std::string&) { return std::string(); });
         },
         "Price file jan96.hpr, line 73 holds no numbers where day 31's hours 13 to 24 belong"},
        {"a parameter line without its value", [](MonthFixture&) {}, "peakshav.par",
         [](const MonthFixture& m) {
             return editLine(m.parameters(), 15, [](const std::string&) { return std::string(); });
         },
         "Parameter file peakshav.par, line 15 holds no number where the lake elevation belongs"},
        {"no output file name", [](MonthFixture&) {}, "peakshav.ctr",
         [](const MonthFixture& m) {
             return editLine(m.control(), 8, [](const std::string&) { return std::string(); });
         },
         "ERROR: the output file name on line 8 of the control file peakshav.ctr is empty"},
    };
    // For the lake at 3133 ft the head is 3133 - 3132.41 = 0.59 ft, and 10.945 x 0.59 - 21.724 is
    // below zero, hence the minus sign that ends the expected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthFixture m;
        c.change(m);
        m.write(dir);
        // Must follow m.write(), which would otherwise overwrite the damaged file with a good one.
        if (c.file)
            dovxtest::writeFile(dir.file(c.file), c.text(m));
        host = RecordingHost{};
        RunResult r = run();
        EXPECT_EQ(r.end, RunEnd::Stopped);
        EXPECT_FALSE(r.written);
        // An assertion that ends the test, because back() on an empty list is undefined.
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.back().first, MessageKind::Error);
        // Searched for anywhere in the message, since some expected texts are taken from its
        // middle, such as the one that begins with "characters, but".
        EXPECT_NE(host.messages.back().second.find(c.message), std::string::npos)
            << host.messages.back().second;
        EXPECT_FALSE(outputExists());
    }
}
