// The whole scenario processing: the dispatch program and the routing program of the build for
// one volume and month of a small river, and runs with stand-in programs that succeed, fail or
// write too little or damaged output, which must leave the scenario file and the tables the
// model uses as they were; one processing at a time in the hydrology folder.
#include "launcher/varnix_loader.h"
#include "physical/Processor_scenariofile.h"
#include "platform/basic/basic_lock.h"
#include "platform/ui/ui_host.h"
#include "processor_fixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace Processor;
using testing::HasSubstr;

namespace {

// Hourly values of a 1996 month: a working-day load or price curve, lower on Sundays.
std::string hourlyFile(int m, double night, double peak) {
    std::ostringstream s;
    for (int i = 1; i <= 11; ++i)
        s << "heading " << i << "\r\n";
    const int days = static_cast<int>(Main::DaysInMonth(m));
    for (int d = 1; d <= days; ++d) {
        const bool sunday = (d - Main::FirstSunday(m)) % 7 == 0;
        for (int half = 0; half < 2; ++half) {
            s << " 96" << (m < 10 ? "0" : "") << m << (d < 10 ? "0" : "") << d;
            for (int k = 1; k <= 12; ++k) {
                const int h = half * 12 + k;
                const double day = h >= 8 && h <= 21 ? (sunday ? 0.5 : 1.0) : 0.0;
                s << " " << night + (peak - night) * day;
            }
            s << "\r\n";
        }
    }
    return s.str();
}

// River data for the stations at routing miles 5 and 20.
const char* SmallRiver = "* fixture river\r\n"
                         "SEGMENT -15.62 10 0.0015 4\r\n"
                         "0 0 0\r\n5000 1200 250\r\n20000 3300 440\r\n60000 7600 680\r\n"
                         "SEGMENT 10 30 0.0015 4\r\n"
                         "0 0 0\r\n5000 1300 280\r\n20000 3500 460\r\n60000 8000 700\r\n";

// Reach 2 carries `cms` throughout, reach 3 one more on the hour and 50 more between.
std::string routedRecords(double cms, int records = 1079) {
    std::ostringstream s;
    for (int i = 1; i <= records; ++i)
        s << i * 4 / 60.0 << " " << cms << " " << cms + (i % 15 == 0 ? 1 : 50) << "\n";
    return s.str();
}

// A dispatch output whose flows follow a daily cycle (fluctuating) or are all `steady`.
std::string cannedDispatch(int days, int steady) {
    std::ostringstream s;
    for (int i = 1; i <= 15; ++i)
        s << "line " << i << "\r\n";
    s << std::string(45, ' ') << "economic value ($) =   1234567.50\r\n     id     1\r\n";
    for (int d = 1; d <= days; ++d)
        for (int half = 0; half < 2; ++half) {
            s << " 960101";
            for (int k = 1; k <= 12; ++k)
                s << " " << (steady ? steady : 6000 + 500 * half + k);
            s << "\r\n";
        }
    return s.str();
}

// `text` with the first `from` on line `n` (1-based) replaced by `to`.
std::string damaged(const std::string& text, int n, const std::string& from,
                    const std::string& to) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i)
        start = text.find('\n', start) + 1;
    const std::size_t at = text.find(from, start);
    EXPECT_LT(at, text.find('\n', start)) << "line " << n << " holds no " << from;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

} // namespace

class ProcessingRun : public ProcessorTest {
protected:
    void SetUp() override {
        ProcessorTest::SetUp();
        linkBuilt("libVarnix.so", "libVarnix.so");
        // A dispatch program that waits for its window must not hold the tests.
        setenv("DOVXW95B_UNATTENDED", "yes", 1);
        // The scenario the model is using: the file in the application directory and the
        // tables loaded from it.
        writeBytes("policy.sts", "the scenario in use\r\n");
        Physical::PowerValue(5, 2) = 42;
        Physical::ScenHourlyFlow(2, 5, 2, 3, 7) = 4321;
        Physical::ScenDesc = "in use";
    }
    void TearDown() override {
        Processor::SetLauncher({});
        ProcessorTest::TearDown();
    }
    // Every start of the dispatch program writes a steady month at once (no program runs).
    void steadyDispatchInProcess() {
        Processor::SetLauncher([](const std::string&, const std::string&) {
            writeBytes("peakshav.out", cannedDispatch(31, 8000));
            return 1;
        });
    }
    // The run stopped with a message saying `why`, and everything is as before.
    void expectStoppedUntouched(const std::string& why) {
        ASSERT_EQ(messages().size(), 1u) << why;
        const std::string& text = messages()[0].text;
        EXPECT_THAT(text, HasSubstr("policy.sts")) << text;
        EXPECT_THAT(text, HasSubstr(why)) << text;
        EXPECT_EQ(readBytes("policy.sts"), "the scenario in use\r\n");
        EXPECT_FALSE(basic::FileExists("hydro/policy.sts"));
        EXPECT_EQ(Physical::ScenDesc, "in use");
        EXPECT_EQ(Physical::PowerValue(5, 2), 42);
        EXPECT_EQ(Physical::ScenHourlyFlow(2, 5, 2, 3, 7), 4321);
        EXPECT_EQ(basic::CurDir() + "/", basic::AppDir());
        EXPECT_FALSE(ui::Hourglass());
    }
};

TEST_F(ProcessingRun, TheBuiltProgramsCarryOneMonthsReleaseDownTheRiver) {
    for (int m = 1; m <= 12; ++m) {
        writeBytes("hydro/cy" + Main::MonthName(m) + "96.prn", hourlyFile(m, 1150, 2600));
        writeBytes("hydro/" + Main::MonthName(m) + "96.hpr", hourlyFile(m, 15, 60));
    }
    writeBytes("hydro/caddqd.In", SmallRiver);
    linkBuilt("dovxw95b", "hydro/dovxw95b");
    linkBuilt("USFlow", "hydro/USFlow");
    basic::ChDir("hydro");

    // February at 500,000 af, as the processing runs one month.
    const int v = 2, m = 2;
    USFlowDays = 3;
    WriteUSFlowCommand("ON");
    WriteUSFlowCommand("OF");
    WriteDispatchInputs(v, m, "peakshav.ctr", "peakshav.par");
    ASSERT_EQ(Varnix::StartProcess("dovxw95b.exe", "peakshav.ctr"), 1);
    ReadDispatchOutput("peakshav.out", v, m);
    ASSERT_EQ(SteadyFlow, basic::False);
    EXPECT_GT(Physical::PowerValue(m, v), 0);
    // The month's release, and the mean of its working days and of its Sundays.
    double released = 0, day[3] = {0, 0, 0};
    for (int h = 1; h <= 696; ++h) {
        released += HourlyFlow(h);
        day[((h - 1) / 24 + 1 - 4) % 7 == 0 ? 2 : 1] += HourlyFlow(h);
    }
    EXPECT_NEAR(released / 696, 500000 * 43560.0 / 3600 / 696, 50);
    const double twoDayMean = (day[1] / 25 + day[2] / 4) / 48;

    WriteInflowFiles(m, 4, "inflowOn.dat", "inflowOf.dat");
    for (int d = 1; d <= 2; ++d) {
        const std::string x = d == 1 ? "ON" : "OF";
        ASSERT_EQ(Varnix::StartProcess("USFlow.exe", "usflow" + x + ".in"), 1);
        ReadUSFlowOutput(m, 4, "usflow" + x + ".dat");
        AccumulateRoutedFlows(m, v, d);
    }
    using Physical::ScenDailyFlow;
    using Physical::ScenHourlyFlow;
    // Routing keeps the water: the daily flow is the plain mean of the dispatched on-peak and
    // off-peak days, the same at every reach.
    EXPECT_NEAR(ScenDailyFlow(m, v, 2), twoDayMean, twoDayMean * 0.01);
    EXPECT_EQ(ScenDailyFlow(m, v, 3), ScenDailyFlow(m, v, 2));
    // The on-peak day fluctuates, and less so further down.
    const auto range = [&](int r) {
        float lo = 1e9f, hi = 0;
        for (int h = 1; h <= 24; ++h) {
            lo = std::min(lo, ScenHourlyFlow(1, m, v, r, h));
            hi = std::max(hi, ScenHourlyFlow(1, m, v, r, h));
        }
        return hi - lo;
    };
    EXPECT_GT(range(2), 1000);
    EXPECT_LT(range(3), range(2));
}

TEST_F(ProcessingRun, AStandInRunWritesTheScenarioCopiesItAndKeepsTheNewTables) {
    // Fluctuating in July, steady in every other month; the routing stand-in gives 200 m3/s
    // at reach 2. (Shell built-ins only: a started program costs time.)
    script("dovxw95b",
           "{ read l; read l; read l; read l; read l; read load; } < peakshav.ctr\n"
           "case $load in cyjul96*) out=cycle.out ;; *) out=steady.out ;; esac\n"
           "while IFS= read -r l; do printf '%s\\n' \"$l\"; done < $out > peakshav.out");
    script("USFlow", "cp routed.txt \"$(basename \"$1\" .in).dat\"");
    writeBytes("hydro/steady.out", cannedDispatch(31, 8000));
    writeBytes("hydro/cycle.out", cannedDispatch(31, 0));
    writeBytes("hydro/routed.txt", routedRecords(200));
    Physical::FlexiFlowFlag = basic::True;
    for (int i = 1; i <= 3; ++i) {
        Physical::FlexiFlow(1, i) = 450000 + 100000 * i; // the last volumes keep 7,000
        Physical::FlexiFlow(2, i) = 4000 + 1000 * i;
    }

    ASSERT_TRUE(ProcessHydro("policy.sts"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(basic::CurDir() + "/", basic::AppDir());
    EXPECT_FALSE(ui::Hourglass());
    EXPECT_EQ(readBytes("policy.sts"), readBytes("hydro/policy.sts"));
    EXPECT_EQ(lbMon.Text(), "dec");
    EXPECT_EQ(lbMonRelVol.Text(), "900,000");

    using namespace Physical;
    EXPECT_EQ(ScenDesc, "in use"); // the description is the editor's
    EXPECT_EQ(MaxDailyFlowChange(6), 7000);
    for (int v = 1; v <= 6; ++v) {
        EXPECT_EQ(PowerValue(1, v), 1234567.5f);
        for (int r = 2; r <= 3; ++r) {
            EXPECT_EQ(ScenDailyFlow(1, v, r), 8000);
            EXPECT_EQ(ScenHourlyFlow(2, 1, v, r, 24), 8000);
            // The last day's records on the hour, in cfs.
            EXPECT_FLOAT_EQ(ScenHourlyFlow(2, 7, v, r, 5),
                            (200.0f + static_cast<float>(r - 2)) * 35.315f);
            EXPECT_FLOAT_EQ(ScenDailyFlow(7, v, r), 200 * 35.315f);
            EXPECT_EQ(ScenDailyFlow(8, v, r), 8000);
        }
    }
    // The blocks are what the scenario file writer gives for the new tables; the header keeps
    // the daily changes from before the run.
    basic::TextOut out;
    WriteScenarioHeader("expected.sts", out);
    for (int v = 1; v <= 6; ++v)
        for (int m = 1; m <= 12; ++m)
            WriteScenarioBlock(m, v, out);
    out.close();
    const std::string written = readBytes("policy.sts"), expected = readBytes("expected.sts");
    const auto blocks = [](const std::string& t) { return t.substr(t.find("\"Month\",\"MRV\"")); };
    EXPECT_EQ(blocks(written), blocks(expected));
    EXPECT_THAT(written, HasSubstr("\"MaxDailyFlowChange\",8000,8000,8000,8000,8000,8000,8000,"
                                   "8000,8000,8000,8000,8000\r\n"));
}

TEST_F(ProcessingRun, ProgramsThatFailOrWriteTooLittleStopItAndLeaveEverythingAsItWas) {
    writeBytes("hydro/cycle.out", cannedDispatch(31, 0));
    writeBytes("hydro/short.txt", routedRecords(200, 500));
    struct Case {
        const char* what;
        const char* dispatch; // script body, or nullptr for no program
        const char* routing;
        const char* says;
        bool routes; // the month's release fluctuates, so the routing program is started
    } cases[] = {
        {"no dispatch program", nullptr, nullptr, "dovxw95b.exe could not be started", false},
        {"dispatch writes nothing", "exit 0", nullptr, "wrote no peakshav.out", false},
        {"no routing program", "cp cycle.out peakshav.out", nullptr,
         "USFlow.exe could not be started", true},
        {"routing fails", "cp cycle.out peakshav.out", "echo 'slope out of range' >&2; exit 1",
         "wrote no usflowON.dat", true},
        {"routing too short", "cp cycle.out peakshav.out", "cp short.txt usflowON.dat",
         "did not simulate maxcycles for jan", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        basic::RemoveIfExists("hydro/dovxw95b");
        basic::RemoveIfExists("hydro/USFlow");
        if (c.dispatch)
            script("dovxw95b", c.dispatch);
        if (c.routing)
            script("USFlow", c.routing);
        // Routed flows of an earlier month must never pass for this one's.
        writeBytes("hydro/usflowON.dat", routedRecords(999));
        ASSERT_FALSE(ProcessHydro("policy.sts"));
        expectStoppedUntouched(c.says);
        EXPECT_THAT(messages()[0].text, HasSubstr("jan, reference volume 1 (400,000 af)"));
        if (c.routes) {
            EXPECT_FALSE(basic::FileExists("hydro/usflowON.dat") &&
                         readBytes("hydro/usflowON.dat") == routedRecords(999));
        }
    }
    // The routing program's reason is shown with the missing file.
    script("USFlow", "echo 'slope out of range' >&2; exit 1");
    msgs_->clear();
    ASSERT_FALSE(ProcessHydro("policy.sts"));
    EXPECT_THAT(messages().at(0).text, HasSubstr("wrote no usflowON.dat\nThe end of what "
                                                 "USFlow.exe wrote on its standard error "
                                                 "(USFlow.err in the hydrology folder):\n"
                                                 "  slope out of range\n"));
}

TEST_F(ProcessingRun, AProgramsLastReasonsAreShownAndTheRestKeptInTheHydrologyFolder) {
    // A dispatch program that says a great deal before it gives up.
    script("dovxw95b", "i=0; while [ $i -lt 3000 ]; do echo \"reading load $i\"; i=$((i+1)); "
                       "done >&2\nprintf 'hours out of range ...\\r\\n\\a' >&2; exit 1");
    ASSERT_FALSE(ProcessHydro("policy.sts"));
    expectStoppedUntouched("the dispatch program wrote no peakshav.out\nThe end of what "
                           "dovxw95b.exe wrote on its standard error (dovxw95b.err in the "
                           "hydrology folder):\n  reading load 2995\n");
    const std::string& text = messages()[0].text;
    EXPECT_THAT(text, HasSubstr("  reading load 2999\n  hours out of range ...\n"));
    EXPECT_THAT(text, testing::Not(HasSubstr("reading load 2994")));
    EXPECT_THAT(readBytes("hydro/dovxw95b.err"), HasSubstr("reading load 0\n"));

    // A program that says nothing leaves no reasons of an earlier run in the message.
    script("dovxw95b", "exit 1");
    msgs_->clear();
    ASSERT_FALSE(ProcessHydro("policy.sts"));
    EXPECT_THAT(messages().at(0).text, testing::Not(HasSubstr("standard error")));
}

// What the started programs write is checked as the scenario file's reader checks its own
// values: the month is refused naming the file and the line, with the program's own words.
TEST_F(ProcessingRun, DamagedOutputsOfTheProgramsStopItNamingFileAndLine) {
    script("dovxw95b", "echo 'dovx: month done' >&2; cp disp.out peakshav.out");
    script("USFlow",
           "echo \"usflow: routed $1\" >&2; cp routed.txt \"$(basename \"$1\" .in).dat\"");
    const std::string dispatch = cannedDispatch(31, 0), routed = routedRecords(200);
    // Line 16 of the dispatch output holds the power value, line 18 the first flows; line 5
    // of the routed flows the time 0.333333 h, reach 2's 200 m3/s and reach 3's 250.
    const std::string value = "1234567.50";
    struct Case {
        const char* what;
        std::string dispatch, routed;
        const char* says;
    } cases[] = {
        {"negative dispatch flow", damaged(dispatch, 18, " 6001", " -13011"), routed,
         "peakshav.out, line 18: the flow of hour 1, -13011 cfs, is negative"},
        {"dispatch flow beyond a scenario file", damaged(dispatch, 19, " 6507", " 3E+09"), routed,
         "peakshav.out, line 19: the flow of hour 19, 3000000000 cfs, is more than the "
         "2,000,000,000 cfs a release-scenario file holds"},
        {"dispatch flow beyond single precision", damaged(dispatch, 18, " 6003", " 1E+39"), routed,
         "peakshav.out, line 18: the flow of hour 3, 1E+39 cfs, is more than"},
        {"NaN dispatch flow", damaged(dispatch, 20, " 6001", " NaN"), routed,
         "peakshav.out could not be read (Type mismatch: line 20: \"NaN\")"},
        {"power value beyond single precision", damaged(dispatch, 16, value, "1E+39"), routed,
         "peakshav.out, line 16: the economic value 1E+39 is beyond single precision"},
        {"power value not a number", damaged(dispatch, 16, "  " + value, "         INF"), routed,
         "peakshav.out, line 16: the economic value \"INF\" is not a number"},
        {"power value longer than its field",
         damaged(dispatch, 16, value, std::string(35, '9') + ".00"), routed,
         "the economic value \"99999999999999999999999999999999999.00\" is longer than the 13 "
         "characters it is read from"},
        {"no power value", dispatch.substr(dispatch.find("line 7")), routed,
         "peakshav.out has no economic value: its table of simulated flows starts on line 11"},
        {"another line 16", damaged(dispatch, 16, "economic value", "economic worth"), routed,
         "line 16: the economic value (\"economic value ($) = \" and the amount) is not there"},
        {"NaN routed flow", dispatch, damaged(routed, 5, " 200", " nan"),
         "usflowON.dat, line 5: the flow of reach 2, NaN m3/s, is not a finite number"},
        {"infinite routed flow", dispatch, damaged(routed, 5, " 250", " -inf"),
         "usflowON.dat, line 5: the flow of reach 3, minus infinity m3/s, is not a finite "
         "number"},
        {"negative routed flow", dispatch, damaged(routed, 5, " 200", " -3.5"),
         "usflowON.dat, line 5: the flow of reach 2, -3.5 m3/s, is negative"},
        {"routed flow beyond a scenario file", dispatch, damaged(routed, 5, " 250", " 1e30"),
         "usflowON.dat, line 5: the flow of reach 3, 1E+30 m3/s, is more than"},
        {"huge routed time", dispatch, damaged(routed, 5, "0.333333", "1e300"),
         "usflowON.dat, line 5: the time 1E+300 h lies outside the 72 hours of the run"},
        {"NaN routed time", dispatch, damaged(routed, 5, "0.333333", "NAN"),
         "usflowON.dat, line 5: the time NaN h lies outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        writeBytes("hydro/disp.out", c.dispatch);
        writeBytes("hydro/routed.txt", c.routed);
        ASSERT_FALSE(ProcessHydro("policy.sts"));
        expectStoppedUntouched(c.says);
        const std::string& text = messages()[0].text;
        EXPECT_THAT(text, HasSubstr("jan, reference volume 1 (400,000 af)"));
        EXPECT_THAT(text, HasSubstr(c.routed == routed ? "\n  dovx: month done\n"
                                                       : "\n  usflow: routed usflowON.in\n"));
        EXPECT_THAT(text, testing::Not(HasSubstr("Overflow")));
    }
}

// Were the tables to give a value the scenario file's reader refuses (here a ramp that the
// editor would never pass on), no file is replaced by one the model could not read.
TEST_F(ProcessingRun, AScenarioFileItsReaderWouldRefuseReplacesNothing) {
    writeBytes("hydro/policy.sts", "processed before\r\n");
    steadyDispatchInProcess();
    Physical::UpRamp = -5;
    ASSERT_FALSE(ProcessHydro("policy.sts"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("stopped: the scenario file made is not one its "
                                              "reader takes (line 2: the up ramp -5 is "
                                              "negative)"));
    EXPECT_EQ(readBytes("policy.sts"), "the scenario in use\r\n");
    EXPECT_EQ(readBytes("hydro/policy.sts"), "processed before\r\n");
    EXPECT_EQ(basic::ListFiles("hydro", "policy*"), std::vector<std::string>{"policy.sts"});
    EXPECT_EQ(Physical::PowerValue(5, 2), 42);
}

// The scenario goes to the hydrology folder and to the application folder: a copy that cannot
// be replaced leaves the other as it was too, and the message says that nothing was written.
TEST_F(ProcessingRun, ACopyThatCannotBeReplacedLeavesBothAsTheyWere) {
    steadyDispatchInProcess();
    namespace fs = std::filesystem;
    enum Condition { Folder, WriteProtected, FolderClosed };
    struct Case {
        const char* what;
        const char* file; // the copy that cannot be replaced
        Condition condition;
        const char* says;
    } cases[] = {
        {"application copy a folder", "policy.sts", Folder, "is not a regular file but a folder"},
        {"application copy write-protected", "policy.sts", WriteProtected, "is write-protected"},
        {"application folder closed", "policy.sts", FolderClosed,
         "does not let files be made in it"},
        {"hydrology copy a folder", "hydro/policy.sts", Folder,
         "is not a regular file but a folder"},
        {"hydrology copy write-protected", "hydro/policy.sts", WriteProtected,
         "is write-protected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The administrator may make files in any folder.
        if (c.condition == FolderClosed && geteuid() == 0)
            continue;
        msgs_->clear();
        fs::remove_all("policy.sts");
        fs::remove_all("hydro/policy.sts");
        writeBytes("policy.sts", "the scenario in use\r\n");
        writeBytes("hydro/policy.sts", "processed before\r\n");
        const fs::path closed =
            fs::path(c.file).parent_path().empty() ? fs::path(".") : fs::path(c.file).parent_path();
        if (c.condition == Folder) {
            fs::remove(c.file);
            fs::create_directory(c.file);
        } else if (c.condition == WriteProtected) {
            fs::permissions(c.file, fs::perms::owner_read);
        } else {
            fs::permissions(closed, fs::perms::owner_write, fs::perm_options::remove);
        }
        const bool processed = ProcessHydro("policy.sts");
        fs::permissions(closed, fs::perms::owner_all, fs::perm_options::add);
        ASSERT_FALSE(processed);
        ASSERT_EQ(messages().size(), 1u);
        const std::string& text = messages()[0].text;
        EXPECT_THAT(text, HasSubstr(c.says)) << text;
        EXPECT_THAT(text, HasSubstr("\nThe scenario file policy.sts was not written and the "
                                    "scenario tables are as they were."));
        for (const auto& [copy, old] : {std::pair{"policy.sts", "the scenario in use\r\n"},
                                        std::pair{"hydro/policy.sts", "processed before\r\n"}}) {
            if (copy != std::string(c.file) || c.condition != Folder) {
                EXPECT_EQ(readBytes(copy), old) << copy;
            }
        }
        EXPECT_EQ(fs::is_directory(c.file), c.condition == Folder);
        EXPECT_TRUE(basic::ListFiles(".", "policy.sts.*").empty());
        EXPECT_TRUE(basic::ListFiles("hydro", "policy.sts.*").empty());
        EXPECT_EQ(Physical::PowerValue(5, 2), 42);
        fs::permissions(c.file, fs::perms::owner_all, fs::perm_options::add);
    }
}

// A processing killed midway leaves its temporary files in the hydrology folder; the next one
// removes what is surely such a leftover: a name a save gives, with a process number the system
// can give, this user's, and no save holding it locked (the writer of another copy of the
// program, in a container whose process numbers are not this system's, is alive though its
// number names no process here). A link of such a name goes, and what it points at stays; the
// application folder, which the claim on the hydrology folder does not cover, is left alone.
TEST_F(ProcessingRun, LeftoversOfAKilledProcessingAreRemovedByTheNext) {
    steadyDispatchInProcess();
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), self = std::to_string(getpid());
    std::string limit = basic::ReadWholeFile("/proc/sys/kernel/pid_max");
    limit.erase(limit.find_last_not_of("\n") + 1);
    enum Kind { File, Link, Folder, Locked, Theirs };
    const struct Candidate {
        std::string name;
        Kind kind;
        bool removed;
    } candidates[] = {
        {"hydro/policy.sts.new.saving-" + dead + "-3", File, true},
        {"hydro/usflowON.in.saving-" + dead + "-1", File, true},
        // Its writer is alive, but writes it no more.
        {"hydro/budget.saving-" + self + "-12", File, true},
        {"hydro/link.sts.saving-" + dead + "-1", Link, true},
        {"hydro/live.sts.saving-" + dead + "-2", Locked, false},
        {"hydro/theirs.saving-" + dead + "-2", Theirs, false},
        {"hydro/budget.saving-20240105-1", File, false},
        {"hydro/noaction.sts.saving-" + limit + "-2", File, false},
        {"hydro/policy.sts.saving-" + dead, File, false},
        {"hydro/policy.sts.saving-0" + dead + "-1", File, false},
        {"hydro/policy.sts.saving-" + dead + "-0", File, false},
        {"hydro/.saving-" + dead + "-1", File, false},
        {"hydro/folder.saving-" + dead + "-1", Folder, false},
        {"policy.sts.saving-" + dead + "-2", File, false},
    };
    writeBytes("hydro/pointed.sts", "what the link points at");
    std::vector<int> held;
    for (const Candidate& c : candidates) {
        if (c.kind == Link)
            std::filesystem::create_symlink("pointed.sts", c.name);
        else if (c.kind == Folder)
            std::filesystem::create_directory(c.name);
        else
            writeBytes(c.name, "half a scenario");
        if (c.kind == Locked) {
            held.push_back(open(c.name.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(flock(held.back(), LOCK_EX), 0);
        }
        // Another user's file: only the administrator can give it away.
        if (c.kind == Theirs && geteuid() == 0) {
            ASSERT_EQ(chown(c.name.c_str(), 65534, 65534), 0);
        }
    }
    // A save of this program that is being written meanwhile.
    basic::FileReplacement live("hydro/noaction.sts");
    live.write("a scenario being saved");
    ASSERT_TRUE(ProcessHydro("policy.sts"));
    for (const Candidate& c : candidates) {
        if (c.kind == Theirs && geteuid() != 0)
            continue;
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(c.name)), !c.removed)
            << c.name;
    }
    EXPECT_EQ(readBytes("hydro/pointed.sts"), "what the link points at");
    live.commit();
    EXPECT_EQ(readBytes("hydro/noaction.sts"), "a scenario being saved");
    for (const int fd : held)
        close(fd);
}

// The folder's work files have fixed names: a second processing, in this program (a click at a
// started program's yield) or in another, is refused at once; a holder that dies lets go.
TEST_F(ProcessingRun, ASecondProcessingOfTheHydrologyFolderIsRefusedAtOnce) {
    const char* busy = "cannot be processed now: another processing is running in the hydrology "
                       "folder";
    std::vector<std::string> nested;
    int starts = 0;
    Processor::SetLauncher([&](const std::string&, const std::string&) {
        if (++starts == 5) {
            ui::ScopedRecorder inner;
            EXPECT_FALSE(ProcessHydro("other.sts"));
            for (const auto& m : inner->messages())
                nested.push_back(m.text);
        }
        writeBytes("peakshav.out", cannedDispatch(31, 8000));
        return 1;
    });
    ASSERT_TRUE(ProcessHydro("policy.sts"));
    EXPECT_EQ(starts, 72);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_THAT(nested[0], HasSubstr(busy));
    EXPECT_FALSE(basic::FileExists("other.sts"));
    EXPECT_TRUE(messages().empty());

    // Another program holds the folder, then is killed without letting go.
    writeBytes("policy.sts", "the scenario in use\r\n");
    writeBytes("holder.sh", "exec 9>hydro/processing.lock\nflock -x 9\n: > held\nexec sleep 60\n");
    char sh[] = "/bin/sh", arg[] = "holder.sh";
    char* argv[] = {sh, arg, nullptr};
    pid_t holder = 0;
    ASSERT_EQ(posix_spawn(&holder, "/bin/sh", nullptr, nullptr, argv, environ), 0);
    for (int i = 0; i < 500 && !basic::FileExists("held"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(basic::FileExists("held"));
    starts = 0;
    EXPECT_FALSE(ProcessHydro("policy.sts"));
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr(busy));
    EXPECT_EQ(readBytes("policy.sts"), "the scenario in use\r\n");
    EXPECT_EQ(basic::CurDir() + "/", basic::AppDir());
    EXPECT_FALSE(ui::Hourglass());

    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    msgs_->clear();
    EXPECT_TRUE(ProcessHydro("policy.sts"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(starts, 72);
    // The folder is free again once a processing has ended, also one that stopped.
    basic::FolderLock after("hydro/processing.lock");
    EXPECT_TRUE(after.held());
}

// The launcher library once loaded is kept for the rest of the process, so its absence is
// tried in a process of its own, whatever the tests before this one loaded.
TEST_F(ProcessingRun, AMissingLauncherLibraryOrHydrologyFolderStopsIt) {
    script("dovxw95b", "exit 0");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            basic::RemoveIfExists("libVarnix.so");
            const bool processed = ProcessHydro("policy.sts");
            expectStoppedUntouched("libVarnix.so");
            for (const auto& m : messages())
                std::fputs((m.text + "\n").c_str(), stderr);
            std::_Exit(processed || ::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    basic::RemoveIfExists("libVarnix.so");
    std::filesystem::remove_all("hydro");
    ASSERT_FALSE(ProcessHydro("policy.sts"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("hydro does not exist"));
    EXPECT_EQ(readBytes("policy.sts"), "the scenario in use\r\n");
}

TEST_F(ProcessingRun, OnlyABareScenarioFileNameIsProcessed) {
    script("dovxw95b", "touch started");
    for (const char* name : {"../policy.sts", "hydro/policy.sts", "/tmp/policy.sts",
                             "..\\policy.sts", "c:policy.sts", "caddqd.In", "policy", ".sts", ""}) {
        SCOPED_TRACE(name);
        msgs_->clear();
        EXPECT_FALSE(ProcessHydro(name));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr(std::string("\"").append(name) + "\""));
        EXPECT_FALSE(basic::FileExists("hydro/started"));
    }
    EXPECT_EQ(readBytes("policy.sts"), "the scenario in use\r\n");
}
