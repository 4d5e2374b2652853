// The whole scenario processing: the dispatch program and the routing program of the build for
// one volume and month of a small river, and runs with stand-in programs that succeed, fail or
// write too little, which must leave the scenario file and the tables the model uses as they were.
#include "launcher/varnix_loader.h"
#include "physical/Processor_scenariofile.h"
#include "platform/ui/ui_host.h"
#include "processor_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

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
        {"routing fails", "cp cycle.out peakshav.out", "echo bad >&2; exit 1",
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
