// The sample data set's loads and prices: every month at each of the six reference volumes
// of each proposed release pattern dispatches within its limits and releases its volume.
#include "dispatch/dovxbat_files.h"
#include "dispatch/dovxbat_run.h"
#include "dovx_fixture.h"
#include "platform/basic/basic_files.h"

#include <gtest/gtest.h>

using namespace dovxbat;

namespace {

const std::string HydroDir = std::string(KESTRAVA_SOURCE_DIR) + "/sample/hydro";
// The lake elevation the scenario processor gives each month.
constexpr double LakeElevation[12] = {3677.7, 3674.8, 3673.2, 3673.8, 3681.2, 3690.5,
                                      3691.6, 3688.4, 3686.3, 3685.4, 3683.7, 3681.6};

// One proposed pattern of scenario_parameters.csv.
struct Pattern {
    // Fields stand in the order of the file's columns, since patterns() fills them by position:
    // the name from column 0, six numbers from 1 to 6, two hours from 7 and 8, the volumes from 9
    // to 14. Moving a field means moving its initializer too.
    std::string name;
    double maxFlow, upRamp, downRamp, change, dayMin, nightMin;
    int dayFirst, dayLast;
    double volumes[6];
};

std::vector<Pattern> patterns() {
    std::vector<Pattern> out;
    auto rows = dovxtest::lines(
        dovxtest::readFile(std::string(KESTRAVA_SOURCE_DIR) + "/sample/scenario_parameters.csv"));
    // Row 0 holds the column headings.
    for (size_t i = 1; i < rows.size(); ++i) {
        std::vector<std::string> f;
        std::stringstream ss(rows[i]);
        for (std::string s; std::getline(ss, s, ',');)
            f.push_back(s);
        // Nine leading columns and six volumes make 15; a shorter row, such as a blank one, is
        // passed over.
        if (f.size() < 15)
            continue;
        Pattern p{f[0],
                  std::stod(f[1]),
                  std::stod(f[2]),
                  std::stod(f[3]),
                  std::stod(f[4]),
                  std::stod(f[5]),
                  std::stod(f[6]),
                  std::stoi(f[7]),
                  std::stoi(f[8]),
                  {}};
        for (int v = 0; v < 6; ++v)
            p.volumes[v] = std::stod(f[9 + static_cast<size_t>(v)]);
        out.push_back(p);
    }
    return out;
}

// Answers yes to any question and keeps the message texts, so that a failed check can show why the
// run stopped.
struct Silent : RunHost {
    std::vector<std::string> shown;
    void status(const std::string&) override {}
    void beep() override {}
    void message(MessageKind, const std::string& text) override { shown.push_back(text); }
    bool confirm(const std::string&) override { return true; }
    std::optional<std::string> chooseOutputFile(const std::string&) override { return {}; }
};

// Runs 12 months at 6 volumes, 72 dispatches, in one scratch folder. It returns void because the
// ASSERT macros leave by a plain return; the first one to fail skips the pattern's remaining
// months and volumes.
void dispatchPattern(const std::string& name) {
    std::vector<Pattern> all = patterns();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const Pattern& p) { return p.name == name; });
    ASSERT_NE(it, all.end()) << name;
    const Pattern& pat = *it;
    dovxtest::ScratchDir dir;
    // The runs work on copies, so their output lands in the scratch folder. The source folder must
    // hold plain files only, as copy_file reports an error for a directory.
    for (const auto& e : std::filesystem::directory_iterator(HydroDir))
        std::filesystem::copy_file(e.path(), dir.path() / e.path().filename());
    basic::DirGuard guard;
    basic::ChDir(dir.path().string());

    for (int month = 1; month <= 12; ++month) {
        for (double volume : pat.volumes) {
            dovxtest::MonthFixture m;
            m.month = month;
            m.volume = volume;
            m.upRamp = pat.upRamp;
            m.downRamp = pat.downRamp;
            m.maxFlow = pat.maxFlow;
            m.maxDailyChange = pat.change;
            m.elevation = LakeElevation[month - 1];
            m.dayMinFlow = pat.dayMin;
            m.nightMinFlow = pat.nightMin;
            m.dayFirstHour = pat.dayFirst;
            m.dayLastHour = pat.dayLast;
            m.writeRunFiles(dir);
            // Clears the previous pass's output, so the lines read back below can only come from
            // this run. Removing a file that is not there is no error, which covers the first
            // pass.
            std::filesystem::remove("peakshav.out");
            Silent host;
            RunResult r = Run("peakshav.ctr", host);
            const std::string what = name + " " + dovxtest::MonthName[month - 1] + " " +
                                     std::to_string(static_cast<long>(volume));
            ASSERT_TRUE(r.written) << what << (host.shown.empty() ? "" : ": " + host.shown[0]);
            // The streamed text is evaluated only when the check fails, and then shown has an
            // element 0.
            EXPECT_TRUE(host.shown.empty()) << what << ": " << host.shown[0];
            const int H = m.days() * 24;
            const Dispatch& d = r.dispatch;
            EXPECT_NEAR(ReleasedVolume(H, d.release), volume, VolumeTolerance * volume) << what;
            // Baseload is expected exactly when the pattern allows no daily change or the volume
            // reaches 2e6, that value included.
            EXPECT_EQ(d.baseload, pat.change == 0 || volume >= 2e6) << what;
            if (!d.baseload) {
                EXPECT_FALSE(d.limitsViolated) << what;
                // Carries just the ramps and the daily change for LimitsHold; the maximum and
                // minimum flows are checked hour by hour below.
                Parameters p;
                p.upRamp = pat.upRamp;
                p.downRamp = pat.downRamp;
                p.maxDailyChange = pat.change;
                EXPECT_TRUE(LimitsHold(p, H, d.release)) << what;
                // Releases are indexed from 1 to H, so a 31-day month uses 1 to 744.
                for (int i = 1; i <= H; ++i) {
                    int h = HourOfDay(i);
                    // Both day hours are inclusive: with 7 and 19, hours 7 and 19 take the day
                    // minimum and hour 20 the night one.
                    double min = h >= pat.dayFirst && h <= pat.dayLast ? pat.dayMin : pat.nightMin;
                    ASSERT_LE(d.release[i], pat.maxFlow + 1e-6) << what << " hour " << i;
                    ASSERT_GE(d.release[i], min - 1e-6) << what << " hour " << i;
                }
            }
            // What the scenario processor reads back: the value on line 16, the table after
            // the first line that begins with "id".
            auto l = dovxtest::lines(dovxtest::readFile("peakshav.out"));
            // Leading blanks are dropped first, so the offsets below count from the label, which
            // is 20 characters long; the number is read from the 13 after it.
            std::string v = l[15].substr(l[15].find_first_not_of(' '));
            EXPECT_EQ(v.substr(0, 20), "economic value ($) =") << what;
            EXPECT_GT(std::stod(v.substr(20, 13)), 0) << what;
            EXPECT_EQ(l[22].substr(0, 7), "     id") << what;
            // 31 lines whatever the month and four for each day: 31 days give 31 + 124 = 155.
            EXPECT_EQ(l.size(), 31u + 4 * static_cast<size_t>(m.days())) << what;
        }
    }
}

} // namespace

// Each name must equal a first-column entry of the csv file, or the lookup fails the test. With
// one test per pattern, a failed assertion in one leaves the others to run.
TEST(DispatchSample, NoActionPattern) {
    dispatchPattern("noaction");
}
TEST(DispatchSample, LowFluctuationPattern) {
    dispatchPattern("lowfluct");
}
TEST(DispatchSample, SteadyPattern) {
    dispatchPattern("steady");
}
