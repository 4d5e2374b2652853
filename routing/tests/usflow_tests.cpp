// USFlow as the release-scenario processing uses it: the files it reads and writes, and the
// physics a routed day must show.
#include "routing_fixture.h"

#include <algorithm>
#include <sstream>

using namespace routing_test;

namespace {

const std::vector<double> kStations = {-10.4, 5.0, 22.3, 38.9};

class USFlow : public InFolder {
protected:
    void writeCase(const std::vector<double>& hourlyCfs) {
        usflow::writeRiver("caddqd.In", smallRiver(), "a small test river");
        writeCommand("usflowON.in", "ON", kStations);
        writeInflow("inflowOn.dat", hourlyCfs);
    }
    // Routed records of the run, as the processor's reader would see them.
    std::vector<std::vector<double>> routeCase(const std::vector<double>& hourlyCfs) {
        writeCase(hourlyCfs);
        std::ostringstream err;
        EXPECT_EQ(usflow::run("usflowON.in", err), 0) << err.str();
        return readRecords("usflowON.dat");
    }
};

TEST_F(USFlow, ProgramWritesTheRecordsTheProcessorCounts) {
    writeCase(fluctuatingDay());
    std::string cmd = std::string(KESTRAVA_APP_DIR) + "/USFlow usflowON.in 2>err.txt </dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto records = readRecords("usflowON.dat");
    ASSERT_EQ(records.size(), 1079u);
    for (const auto& r : records)
        ASSERT_EQ(r.size(), 1 + kStations.size());
    EXPECT_DOUBLE_EQ(records.front()[0], 0.066667);
    EXPECT_DOUBLE_EQ(records[14][0], 1.0);
    EXPECT_DOUBLE_EQ(records.back()[0], 71.933333);
    // The processor's hours: every 15th record's time rounded, then the last record's.
    std::vector<int> hours;
    for (std::size_t i = 14; i < records.size(); i += 15)
        hours.push_back(static_cast<int>(std::nearbyint(records[i][0])));
    hours.push_back(static_cast<int>(std::nearbyint(records.back()[0])));
    for (int h = 1; h <= 72; ++h)
        EXPECT_EQ(hours.at(h - 1), h);
    EXPECT_TRUE(fs::is_empty("err.txt"));
}

TEST_F(USFlow, SteadyReleaseStaysSteadyAtEveryStation) {
    auto records = routeCase(std::vector<double>(24, 12500.0));
    ASSERT_EQ(records.size(), 1079u);
    for (const auto& r : records)
        for (std::size_t s = 1; s < r.size(); ++s)
            ASSERT_NEAR(r[s], 12500.0 * 0.028317, 1e-4) << "at " << r[0] << " h";
}

TEST_F(USFlow, FluctuatingReleaseKeepsDailyVolumeAttenuatesAndLags) {
    auto records = routeCase(fluctuatingDay());
    ASSERT_EQ(records.size(), 1079u);
    // One day of records at 4-minute steps, at the dam's inflow and each station.
    double release = 0;
    for (double q : fluctuatingDay())
        release += q * 0.028317 * 15;
    // Hours from the release's peak (hour 14) to a station's, the day being a cycle.
    auto lag = [](double t) { return std::fmod(t - 14.0 + 48.0, 24.0); };
    double lastPeak = 1e30, lastLag = -1;
    for (std::size_t s = 1; s <= kStations.size(); ++s) {
        SCOPED_TRACE("station " + std::to_string(kStations[s - 1]));
        double volume = 0, peak = 0, peakTime = 0, low = 1e30;
        for (std::size_t i = 360; i < 720; ++i) {
            double q = records[i][s];
            volume += q;
            if (q > peak)
                peak = q, peakTime = records[i][0];
            low = std::min(low, q);
            // The spun-up cycle repeats day after day.
            ASSERT_NEAR(q, records[i - 360][s], 1e-4);
            if (i + 360 < records.size()) {
                ASSERT_NEAR(q, records[i + 360][s], 1e-4);
            }
        }
        EXPECT_NEAR(volume, release, 1e-6 * release);
        EXPECT_LT(peak, lastPeak);
        EXPECT_GT(lag(peakTime), lastLag);
        EXPECT_GT(low, 8000.0 * 0.028317 * 0.999);
        lastPeak = peak;
        lastLag = lag(peakTime);
    }
    // The flood wave reaches the lowest station hours after the release peak and much lower.
    EXPECT_GT(lastLag, 4.0);
    EXPECT_LT(lastPeak, 0.9 * 24800.0 * 0.028317);
}

// Each case spoils one input; USFlow must say which file and what, and write nothing.
TEST_F(USFlow, BadInputWritesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        const char* file;
        const char* text; // replaces the file's content; nullptr removes the file
        const char* expected;
    };
    const Case cases[] = {
        {"missing command file", "usflowON.in", nullptr, "usflowON.in: cannot be opened"},
        {"short first line", "usflowON.in", "usflowON inflowON.dat -15.62 55.6 caddqd.In\n5.0\n",
         "usflowON.in: line 1: expected"},
        {"run name with folder", "usflowON.in", "../x inflowON.dat -15.62 55.6 caddqd.In 1\n5\n",
         "bare file name"},
        {"no stations", "usflowON.in", "usflowON inflowON.dat -15.62 55.6 caddqd.In 1\n",
         "names no station"},
        {"station beyond the end", "usflowON.in",
         "usflowON inflowON.dat -15.62 55.6 caddqd.In 1\n5.0\n70.0\n",
         "line 3: the station mile 70 lies outside"},
        {"station beyond the river data", "usflowON.in",
         "usflowON inflowON.dat -15.62 55.6 caddqd.In 1\n45.0\n", "caddqd.In: covers miles"},
        {"text for a mile", "usflowON.in", "usflowON inflowON.dat -15.62 55.6 caddqd.In 1\nfive\n",
         "\"five\" is not a number"},
        {"missing inflow", "inflowOn.dat", nullptr, "inflowON.dat: cannot be opened"},
        {"uneven times", "inflowOn.dat", "0.066667 100\n0.133333 100\n0.300000 100\n",
         "line 3: the points are not equally spaced"},
        {"negative flow", "inflowOn.dat", "0.5 100\n1.0 -3\n", "line 2: the flow -3 is negative"},
        {"less than a day", "inflowOn.dat", "0.5 100\n1.0 100\n", "less than one day"},
        // Once a daily mean of 0 / 0 that wrote NaN flows and ended "successfully".
        {"points a day or more apart", "inflowOn.dat", "0 100\n100000 200\n",
         "line 2: its time step of 100000 hours is longer than a day"},
        {"a flow beyond the double range", "inflowOn.dat", "0.5 100\n1.0 1e400\n",
         "line 2: the flow \"1e400\" is not a number"},
        {"a record interval longer than the inflow", "usflowON.in",
         "usflowON inflowON.dat -15.62 55.6 caddqd.In 100000\n5.0\n", "no record to write"},
        {"missing river data", "caddqd.In", nullptr, "caddqd.In: cannot be opened"},
        {"area falls", "caddqd.In",
         "SEGMENT -15.62 50 0.001 3\n0 0 0\n5000 900 200\n8000 800 210\n",
         "line 4: discharge and wetted area must both rise"},
        {"gap between segments", "caddqd.In",
         "SEGMENT -15.62 0 0.001 2\n0 0 0\n5000 900 200\nSEGMENT 1 50 0.001 2\n0 0 0\n5000 900 "
         "200\n",
         "line 4: the segment starts at mile 1 but the one above it ends at mile 0"},
        {"too few rows", "caddqd.In", "SEGMENT -15.62 50 0.001 3\n0 0 0\n5000 900 200\n",
         "line 1: the segment has fewer rating rows"},
        {"flat bed", "caddqd.In", "SEGMENT -15.62 50 0 2\n0 0 0\n5000 900 200\n",
         "the bed slope must be above 0"},
        // Values no river has, once taken as they came: this 80-byte river cost 6 GB and a
        // minute of sub-reaches.
        {"a slope of no river", "caddqd.In", "SEGMENT -15.62 50 1e12 2\n0 0 0\n5000 2.5e10 200\n",
         "line 1: the bed slope 1e+12 lies outside 1e-06 to 0.1 ft per ft"},
        {"an area of no river", "caddqd.In", "SEGMENT -15.62 50 0.001 2\n0 0 0\n5000 2.5e10 200\n",
         "line 3: the wetted area 2.5e+10 lies outside 0 to 10000000 sq ft"},
        {"a discharge of no river", "caddqd.In", "SEGMENT -15.62 50 0.001 2\n0 0 0\n2e7 900 200\n",
         "line 3: the discharge 20000000 lies outside 0 to 10000000 cfs"},
        {"a width of no river", "caddqd.In", "SEGMENT -15.62 50 0.001 2\n0 0 0\n5000 900 1e6\n",
         "line 3: the top width 1000000 lies outside 0 to 200000 ft"},
        {"a segment longer than any river", "caddqd.In",
         "SEGMENT -15.62 1e9 0.001 2\n0 0 0\n5000 900 200\n",
         "line 1: the downstream mile 1000000000 lies outside -5000 to 5000 routing miles"},
        {"a routed stretch longer than any river", "usflowON.in",
         "usflowON inflowON.dat -15.62 1e9 caddqd.In 1\n5.0\n",
         "line 1: the downstream mile 1000000000 lies outside -5000 to 5000 routing miles"},
        {"a release no river carries", "inflowOn.dat", "0.5 100\n1.0 1e6\n",
         "line 2: the flow 1000000 m3/s is above 300000 m3/s"},
        {"a time beyond the bound", "inflowOn.dat", "1e7 100\n",
         "line 1: the time 10000000 lies outside -1000000 to 1000000 hours"},
        // Each within the bounds, together a river no wave could cross: too many sub-reaches
        // for a steep, wide and slow river, and one so slow that it never settles.
        {"a river of too many sub-reaches", "caddqd.In",
         "SEGMENT -15.62 55.6 0.1 2\n0 0 0\n10000 217000 200000\n",
         "caddqd.In: the river would need "},
        {"a river that never settles", "caddqd.In",
         "SEGMENT -15.62 55.6 0.000001 2\n0 0 0\n10000 1000000 100\n",
         "caddqd.In: the river has not settled into a repeating day after 60 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeCase(fluctuatingDay());
        if (c.text)
            std::ofstream(c.file) << c.text;
        else
            fs::remove(c.file);
        std::ostringstream err;
        EXPECT_EQ(usflow::run("usflowON.in", err), 1);
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists("usflowON.dat"));
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("usflowON.dat"), std::string::npos);
    }
}

// A command file of more stations than USFlow reports is refused before anything is routed
// (20,000 stations once wrote 194 MB).
TEST_F(USFlow, StationsBeyondTheBoundAreRefused) {
    writeCase(fluctuatingDay());
    std::vector<double> stations(usflow::kMaxStations + 1, 5.0);
    writeCommand("usflowON.in", "ON", stations);
    std::ostringstream err;
    EXPECT_EQ(usflow::run("usflowON.in", err), 1);
    EXPECT_NE(err.str().find("usflowON.in: names 101 stations; USFlow reports at most 100"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists("usflowON.dat"));
    stations.pop_back();
    writeCommand("usflowON.in", "ON", stations);
    EXPECT_EQ(usflow::run("usflowON.in", err), 0) << err.str();
}

// Files saved with a UTF-8 byte-order mark read as without it: the routed flows go to the
// run's own name, not to a name with the mark in front.
TEST_F(USFlow, AByteOrderMarkIsNoPartOfTheFirstItem) {
    writeCase(fluctuatingDay());
    for (const char* file : {"usflowON.in", "inflowOn.dat", "caddqd.In"}) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" << text;
    }
    std::ostringstream err;
    ASSERT_EQ(usflow::run("usflowON.in", err), 0) << err.str();
    EXPECT_EQ(readRecords("usflowON.dat").size(), 1079u);
    EXPECT_FALSE(fs::exists("\xEF\xBB\xBFusflowON.dat"));
}

TEST_F(USFlow, ProgramReportsBadInputOnStandardErrorWithoutWaiting) {
    writeCase(fluctuatingDay());
    fs::remove("caddqd.In");
    std::string app = std::string(KESTRAVA_APP_DIR) + "/USFlow";
    int status = std::system((app + " usflowON.in 2>err.txt").c_str());
    EXPECT_NE(status, 0);
    std::ifstream err("err.txt");
    std::string message((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(message.find("caddqd.In: cannot be opened"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists("usflowON.dat"));
    EXPECT_NE(std::system((app + " 2>/dev/null").c_str()), 0);
}

} // namespace
