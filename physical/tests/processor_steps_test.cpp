// The steps of the scenario processing on their own files: the dispatch program's control and
// parameter files, its output read back, the routing command and inflow files, the routed flows
// read back and condensed into the scenario's day types.
#include "processor_fixture.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

using namespace Processor;
using testing::HasSubstr;

namespace {

// Splits on CRLF and keeps what follows the last one, but a CRLF at the very end adds no empty
// element: "a\r\nb\r\n" gives two. An empty last element therefore means the file ends in a blank
// line, and an empty text gives no elements.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find("\r\n", p);
        // Without a further CRLF, e is npos and e - p is still a huge count, which substr cuts to
        // the rest of the text.
        out.push_back(text.substr(p, e - p));
        if (e == std::string::npos)
            break;
        p = e + 2;
    }
    return out;
}

// A dispatch output of `days` days in the layout the processor relies on.
std::string dispatchOutput(int days, const std::function<int(int hour)>& flow,
                           const std::string& value = "8679591.29") {
    std::ostringstream s;
    s << "PROGRAM dovxw95i       HWSA-QRT PEAK SHAVING MODEL        VER_1.0  05/06/98\r\n";
    for (int i = 2; i <= 15; ++i)
        s << "line " << i << "\r\n";
    // The value is right-aligned in 11 characters after the label. A longer one, such as the 12 of
    // "123456789.01", gets no padding; without the size test the unsigned 11 - 12 would wrap to an
    // enormous count.
    s << std::string(45, ' ')
      << "economic value ($) = " << std::string(value.size() < 11 ? 11 - value.size() : 0, ' ')
      << value << "\r\n\r\nWARNING: none\r\n\r\n\r\nSIMULATED FLOW (CFS)   \r\n"
      << std::string(80, '=') << "\r\n     id     1     2\r\n";
    // A day takes two lines of 12 hours, and flow receives the hour of the month from 1: day 2,
    // second half, k = 1 is 24 + 12 + 1 = 37. The date label stays in 9602 whatever the number of
    // days.
    for (int d = 1; d <= days; ++d)
        for (int half = 0; half < 2; ++half) {
            s << " 9602" << (d < 10 ? "0" : "") << d;
            for (int k = 1; k <= 12; ++k)
                s << " " << flow((d - 1) * 24 + half * 12 + k);
            s << "\r\n";
        }
    return s.str();
}

// A routed-flow file of `records` records 4 minutes apart; flow(reach index, time) in m3/s.
std::string routedFile(int records, int reaches, const std::function<double(int, double)>& flow) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    for (int i = 1; i <= records; ++i) {
        // The first record is at 4 minutes, not at 0, so hour h falls on record 15h, and record
        // 1079 is at 71.933333 h.
        const double t = i * 4 / 60.0;
        // The precision stays set on the stream, so it is switched for the time and back for the
        // flows on each record.
        s.precision(6);
        s << t;
        s.precision(4);
        for (int r = 0; r < reaches; ++r)
            s << " " << flow(r, t);
        s << "\n";
    }
    return s.str();
}

} // namespace

TEST_F(ProcessorTest, DispatchInputsNameTheMonthsFilesAndGiveTheLimitsLineByLine) {
    // Volume 2 is 500,000 af and month 2 is February 1996, whose 29 days give the 696 hours in the
    // control file.
    WriteDispatchInputs(2, 2, "peakshav.ctr", "peakshav.par");
    EXPECT_EQ(readBytes("peakshav.ctr"), "filename = peakshav.ctr\r\nCONTROL FILE FOR DovxW95B\r\n"
                                         "*\r\npeakshav.par\r\n696\r\ncyfeb96.prn\r\n"
                                         "feb96.hpr\r\npeakshav.out\r\n");
    const auto par = lines(readBytes("peakshav.par"));
    // 39 lines of content and a blank one at the end, which is par[39].
    ASSERT_EQ(par.size(), 40u);
    EXPECT_EQ(par[0], "filename = peakshav.par");
    EXPECT_EQ(par[7], std::string(60, '='));
    EXPECT_EQ(par[8], "*");
    EXPECT_EQ(par[9], " 500000       {release volume (af/month)}");
    EXPECT_THAT(par[12], testing::StartsWith(" 31500 "));
    EXPECT_THAT(par[14], testing::StartsWith(" 3674.8 "));
    EXPECT_THAT(par[14], HasSubstr("{reservoir elevation (ft above msl)}"));
    EXPECT_THAT(par[15], testing::StartsWith(" 3000 "));
    EXPECT_THAT(par[15], testing::EndsWith("{hour  1 minimum flow (cfs) }"));
    // Hour h has its minimum flow in par[14 + h], so this is hour 8, and par[38] is hour 24.
    EXPECT_THAT(par[22], testing::StartsWith(" 5000 "));
    EXPECT_THAT(par[38], testing::EndsWith("{hour  24 minimum flow (cfs) }"));
    EXPECT_EQ(par[39], "");

    EXPECT_DOUBLE_EQ(ReservoirElevation(1), 3677.7);
    EXPECT_DOUBLE_EQ(ReservoirElevation(12), 3681.6);
    // Months outside 1 to 12 give 0 instead of stopping.
    EXPECT_EQ(ReservoirElevation(0), 0);
    EXPECT_EQ(ReservoirElevation(13), 0);
}

TEST_F(ProcessorTest, ReleaseDrivenDailyChangeFollowsTheFirstThresholdAboveTheVolume) {
    using namespace Physical;
    FlexiFlowFlag = basic::True;
    const basic::Long thresholds[] = {450000, 650000, 750000}, changes[] = {3000, 4000, 5000};
    for (int i = 1; i <= 3; ++i) {
        // Row 1 holds the volume thresholds in ascending order, row 2 the daily change that goes
        // with each.
        FlexiFlow(1, i) = thresholds[i - 1];
        FlexiFlow(2, i) = changes[i - 1];
    }
    // Volumes 400,000 to 900,000: above the last threshold the change of 700,000 stays.
    const float expected[] = {3000, 4000, 4000, 5000, 5000, 5000};
    // Volume v is 300,000 + 100,000 v: 500,000 passes 450,000 and takes the 4000 of 650,000. The
    // volumes rise through the loop, so 700,000 has already set 5000 when 800,000 and 900,000 find
    // no threshold above them.
    for (int v = 1; v <= 6; ++v) {
        WriteDispatchInputs(v, 3, "peakshav.ctr", "peakshav.par");
        EXPECT_EQ(MaxDailyFlowChange(3), expected[v - 1]) << "volume " << v;
        EXPECT_THAT(
            lines(readBytes("peakshav.par"))[13],
            testing::StartsWith(std::string(" ").append(basic::CStr(expected[v - 1])) + " "));
    }
    EXPECT_EQ(MaxDailyFlowChange(4), 8000); // other months keep theirs
}

// A single hour 1 cfs off is enough to make the flow unsteady. The cases share the global results,
// so a steady flag left over from the first would show in the second.
TEST_F(ProcessorTest, DispatchOutputGivesThePowerValueAndTheHourlyFlows) {
    struct Case {
        const char* what;
        std::function<int(int)> flow;
        basic::Boolean steady;
    } cases[] = {
        {"steady", [](int) { return 9000; }, basic::True},
        {"one hour differs", [](int h) { return h == 500 ? 9001 : 9000; }, basic::False},
        {"daily cycle", [](int h) { return 6000 + 100 * (h % 24); }, basic::False},
    };
    for (const Case& c : cases) {
        writeBytes("peakshav.out", dispatchOutput(29, c.flow, "123456789.01"));
        // The volume comes before the month here, while PowerValue is indexed by month first.
        ReadDispatchOutput("peakshav.out", 4, 2);
        EXPECT_EQ(SteadyFlow, c.steady) << c.what;
        EXPECT_EQ(Physical::PowerValue(2, 4), 123456789.01f) << c.what;
        // The first hour, the end of a day's second line, the hour that differs in the second case
        // and the last hour of the 29 days.
        for (int h : {1, 24, 500, 696})
            EXPECT_EQ(HourlyFlow(h), c.flow(h)) << c.what << " hour " << h;
        EXPECT_EQ(HourlyFlow(697), 0) << c.what;
    }
}

TEST_F(ProcessorTest, ADispatchOutputWithoutItsFlowTableStopsTheProcessing) {
    const std::string full = dispatchOutput(31, [](int) { return 9000; });
    // The text is cut just before the table's column headings, then within the daily rows, then to
    // nothing.
    for (const std::string& text :
         {full.substr(0, full.find("     id")), full.substr(0, full.size() / 2), std::string()}) {
        writeBytes("peakshav.out", text);
        try {
            ReadDispatchOutput("peakshav.out", 1, 1);
            ADD_FAILURE() << "read a dispatch output of " << text.size() << " bytes";
        } catch (const ProcessingStopped& e) {
            EXPECT_THAT(e.what(), HasSubstr("peakshav.out"));
        }
    }
}

TEST_F(ProcessorTest, RoutingCommandGivesTheStretchAndEveryReachMiddle) {
    // Both commands are written before either is read, so the second must leave the first's file
    // in place. The two letters go into the command name and the inflow file name; the rest is the
    // same.
    WriteUSFlowCommand("ON");
    WriteUSFlowCommand("OF");
    EXPECT_EQ(readBytes("usflowON.in"),
              "usflowON inflowON.dat -15.62 45.62 caddqd.In 1\r\n5.0\r\n20.0\r\n");
    EXPECT_EQ(readBytes("usflowOF.in"),
              "usflowOF inflowOF.dat -15.62 45.62 caddqd.In 1\r\n5.0\r\n20.0\r\n");
}

TEST_F(ProcessorTest, InflowFilesAverageTheWeekdaysAndTheSundaysOfFebruary) {
    USFlowDays = 3;
    // Room for 31 days of 24 hours, so the value set past February's end below is still within the
    // bounds.
    HourlyFlow.ReDim(basic::Bnd(0, 744));
    // February 1996: Sundays 4, 11, 18 and 25, so 25 other days; day 1 carries 2,500 cfs more
    // at every hour, which the 25 days average to 100.
    for (int d = 1; d <= 29; ++d)
        for (int h = 1; h <= 24; ++h) {
            // For days 1 to 3 the remainder is negative, not 0, so they count as weekdays too.
            const bool sunday = (d - 4) % 7 == 0;
            HourlyFlow((d - 1) * 24 + h) =
                sunday ? 500.0f : 1000.0f + 100.0f * static_cast<float>(h) + (d == 1 ? 2500 : 0);
        }
    HourlyFlow(29 * 24 + 1) = 99999; // beyond the month: not read
    WriteInflowFiles(2, 4, "inflowOn.dat", "inflowOf.dat");

    const auto on = lines(readBytes("inflowOn.dat"));
    const auto off = lines(readBytes("inflowOf.dat"));
    // 3 days of 24 hours at 15 records an hour.
    ASSERT_EQ(on.size(), 1080u);
    ASSERT_EQ(off.size(), 1080u);
    // The time fills the first 14 characters, padded with blanks; the flow is the rest of the
    // line.
    const auto flowAt = [](const std::string& line) { return std::stod(line.substr(14)); };
    EXPECT_EQ(on[0].substr(0, 14), "0.066667      ");
    // Hour 1 starts from the mean of hour 24 (3,500 cfs) and reaches its own (1,200 cfs).
    EXPECT_NEAR(flowAt(on[0]), (3500 - 2300 / 15.0) * 0.028317, 1e-5);
    // Record 15 is the full hour: the weekday mean of hour 1 is 1000 + 100 + 100 = 1200 cfs, times
    // 0.028317 is 33.9804 m3/s.
    EXPECT_EQ(on[14], "1.000000      33.980400");
    EXPECT_EQ(on[1079].substr(0, 9), "72.000000");
    EXPECT_NEAR(flowAt(on[1079]), 3500 * 0.028317, 1e-5);
    // Every day of the series is the same day.
    EXPECT_EQ(on[100].substr(14), on[100 + 360].substr(14));
    for (const std::string& line : off)
        EXPECT_EQ(line.substr(14), "14.158500");
}

TEST_F(ProcessorTest, RoutedFlowsAreTakenOnTheHourInCfsAndTheLastRecordEndsTheRun) {
    USFlowDays = 3;
    // Reach 2 carries 1 m3/s for each hour of the run, reach 3 twice that.
    writeBytes("usflowON.dat", routedFile(1079, 2, [](int r, double t) { return (r + 1) * t; }));
    // The first number after the time belongs to reach 2, so r = 0 in the file is reach 2 and r =
    // 1 is reach 3.
    ReadUSFlowOutput(5, 4, "usflowON.dat");
    EXPECT_NEAR(RoutedFlow(2, 1), 35.315, 1e-3);
    EXPECT_NEAR(RoutedFlow(3, 50), 2 * 50 * 35.315, 1e-2);
    EXPECT_NEAR(RoutedFlow(2, 71), 71 * 35.315, 1e-2);
    // The last record, at 71.933333 h, stands for hour 72.
    EXPECT_NEAR(RoutedFlow(2, 72), 71.9333 * 35.315, 1e-2);
}

// Each text breaks one rule. 600 records end at hour 40 and 1080 are one more than a full run of
// 1079; the file with a missing reach has the right number of records, and the "abc" line the
// right number of items, so neither is stopped for its length first.
TEST_F(ProcessorTest, ARoutedFileThatIsNotAFullRunStopsTheProcessing) {
    USFlowDays = 3;
    const auto flat = [](int, double) { return 100.0; };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"short", routedFile(600, 2, flat), "did not simulate maxcycles for may"},
        {"long", routedFile(1080, 2, flat), "did not simulate maxcycles for may"},
        {"empty", "", "holds 0 records"},
        {"a reach missing", routedFile(1079, 1, flat), "line 1: 2 numbers"},
        {"not a number", "0.066667 100 abc\n", "line 1: an item is not a number"},
    };
    for (const Case& c : cases) {
        writeBytes("usflowON.dat", c.text);
        try {
            ReadUSFlowOutput(5, 4, "usflowON.dat");
            ADD_FAILURE() << c.what << " was read";
        } catch (const ProcessingStopped& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.what;
            EXPECT_THAT(e.what(), HasSubstr("usflowON.dat")) << c.what;
        }
    }
}

TEST_F(ProcessorTest, TheDailyFlowIsTheMeanOfTheFirstReachsTwoLastDaysEverywhere) {
    using namespace Physical;
    USFlowDays = 3;
    for (int d = 1; d <= 2; ++d) {
        // Redimensioned for each day type, so the second starts from a fresh array.
        RoutedFlow.ReDim(basic::Bnd(2, 3), basic::Bnd(0, 72));
        for (int h = 0; h <= 72; ++h) {
            // Hours 0 to 48 hold a value far off the rest, so a mean or an hourly flow that took
            // in the first two days would miss the expected figures. Hour 1 of the day type is
            // hour 49 of the run.
            RoutedFlow(2, h) = h <= 48 ? 99999.0f : (d == 1 ? 10000.0f : 6000.0f) + h;
            RoutedFlow(3, h) = h <= 48 ? 99999.0f : 7000.0f;
        }
        AccumulateRoutedFlows(7, 3, d);
    }
    // 10000 + 49 for day type 1; the next line is 6000 + 72, the last hour of day type 2.
    EXPECT_EQ(ScenHourlyFlow(1, 7, 3, 2, 1), 10049);
    EXPECT_EQ(ScenHourlyFlow(2, 7, 3, 2, 24), 6072);
    EXPECT_EQ(ScenHourlyFlow(1, 7, 3, 3, 5), 7000);
    // (10000 + 6000) / 2 plus the mean of hours 49..72.
    EXPECT_FLOAT_EQ(ScenDailyFlow(7, 3, 2), 8060.5f);
    // Reach 3 ran at a flat 7000, yet it gets the daily flow of reach 2, the first reach
    // simulated.
    EXPECT_FLOAT_EQ(ScenDailyFlow(7, 3, 3), 8060.5f);
    // Only volume 3 of month 7 was accumulated, so its neighbour stays 0.
    EXPECT_EQ(ScenDailyFlow(7, 2, 2), 0);
}
