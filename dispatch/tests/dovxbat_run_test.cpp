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
    ScratchDir dir;
    basic::DirGuard guard;
    RecordingHost host;
    RunInFolder() { basic::ChDir(dir.path().string()); }
    RunResult run(const std::string& control = "peakshav.ctr") {
        return dovxbat::Run(control, host, "12/15/2026", "15:22:47");
    }
    bool outputExists() const { return std::filesystem::exists(dir.file("peakshav.out")); }
};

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
    for (int month : {1, 2, 4}) {
        MonthFixture m;
        m.month = month;
        m.write(dir);
        std::filesystem::remove(dir.file("peakshav.out"));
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
        ASSERT_EQ(l.size(), 35u - 2 + 4 * (days - 1) + 2);
        EXPECT_EQ(l[23].substr(0, 7),
                  std::string(" ").append(std::to_string(960000 + month * 100 + 1)));
        EXPECT_EQ(l[22 + 2 * days].substr(0, 7),
                  std::string(" ").append(std::to_string(960000 + month * 100 + m.days())));
        EXPECT_EQ(l[2].substr(l[2].size() - 10), "12/15/2026");
    }
}

TEST_F(RunInFolder, SteadyMonthSkipsTheShaving) {
    MonthFixture m;
    m.maxDailyChange = 0;
    m.write(dir);
    RunResult r = run();
    ASSERT_TRUE(r.written);
    Strings expected = ShavedStatuses;
    expected.erase(expected.begin() + 8, expected.begin() + 11);
    EXPECT_EQ(host.statuses, expected);
    Strings l = dovxtest::lines(dovxtest::readFile(dir.file("peakshav.out")));
    EXPECT_EQ(l[17], "WARNING: POWERPLANT IS BASELOADED");
    EXPECT_EQ(l[4].substr(l[4].size() - 10), "iter =   0");
    // Largest and smallest release are both the mean flow.
    std::string qm = FormatReal(AFToCfs(m.volume, 744), 6, 0);
    EXPECT_EQ(l[6].substr(l[6].size() - 6), qm);
    EXPECT_EQ(l[7].substr(l[7].size() - 6), qm);
}

TEST_F(RunInFolder, HoursOutOfRangeWaits) {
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
        EXPECT_EQ(host.statuses, Strings{"ready..."});
        EXPECT_FALSE(outputExists());
    }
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
        MonthFixture().write(dir);
        std::filesystem::remove(dir.file(c.removed));
        host = RecordingHost{};
        RunResult r = run();
        EXPECT_EQ(r.end, c.end) << c.removed;
        EXPECT_EQ(host.onlyMessage(), c.message);
        EXPECT_NE(host.messages[0].second.find(c.removed), std::string::npos);
        EXPECT_EQ(host.statuses.size(), c.statuses) << c.removed;
        EXPECT_FALSE(outputExists());
    }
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
    for (const Case& c : cases) {
        MonthFixture m;
        c.change(m);
        m.write(dir);
        host = RecordingHost{};
        RunResult r = run();
        EXPECT_EQ(r.end, RunEnd::Stopped) << c.message;
        EXPECT_FALSE(r.written);
        EXPECT_EQ(host.messages.back().second.substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(host.messages.back().first, MessageKind::Error);
        EXPECT_GE(host.beeps, 1);
        EXPECT_FALSE(outputExists()) << c.message;
    }
}

TEST_F(RunInFolder, HighLakeOnlyWarns) {
    MonthFixture m;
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
    dovxtest::writeFile(dir.file("cyjan96.prn"), m.hourly(false, 30));
    host = RecordingHost{};
    r = run();
    EXPECT_EQ(r.end, RunEnd::Stopped);
    EXPECT_EQ(host.onlyMessage().rfind("Load file cyjan96.prn has 71 lines", 0), 0u);
    EXPECT_FALSE(outputExists());

    // Lines that end in a lone CR are counted as lines too.
    std::string crOnly = m.hourly(false, 30);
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
        std::filesystem::remove(dir.file("other.out"));
        host = RecordingHost{};
        host.answerYes = c.yes;
        host.saveAnswer = c.saveAs;
        RunResult r = run();
        EXPECT_EQ(host.questions, 1);
        EXPECT_EQ(host.saveDialogs, c.yes ? 0 : 1);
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
    std::filesystem::rename(dir.file("cyjan96.prn"), dir.file("CYJAN96.PRN"));
    std::filesystem::rename(dir.file("peakshav.ctr"), dir.file("PeakShav.ctr"));
    dovxtest::writeFile(dir.file("PEAKSHAV.OUT"), "old\r\n");
    RunResult r = run();
    EXPECT_TRUE(r.written);
    EXPECT_EQ(host.questions, 1);
    // The existing file is the one replaced: no second file of the same name.
    EXPECT_FALSE(outputExists());
    EXPECT_NE(dovxtest::readFile(dir.file("PEAKSHAV.OUT")), "old\r\n");
}
