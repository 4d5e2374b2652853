// The dispatch computation: conversions, plant capacity, the volume checks and the level search.
#include "dispatch/dovxbat.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace dovxbat;

namespace {

Parameters month(double volume) {
    Parameters p;
    p.volume = volume;
    p.upRamp = 4000;
    p.downRamp = 2500;
    p.maxFlow = 25000;
    p.maxDailyChange = 8000;
    p.lakeElevation = 3677.7;
    for (int h = 1; h <= 24; ++h)
        p.minFlow[h - 1] = (h >= 8 && h <= 19) ? 8000 : 5000;
    return p;
}

// A load with a night low and a day peak, lighter on every seventh day.
Hourly dailyLoad(int H) {
    Hourly load(H + 1, 0.0);
    for (int i = 1; i <= H; ++i) {
        int h = HourOfDay(i);
        double mw = (h >= 8 && h <= 21) ? 1100.0 + 40.0 * (h <= 15 ? h - 8 : 21 - h) : 650.0;
        load[i] = ((i - 1) / 24 % 7 == 6) ? mw * 0.8 : mw;
    }
    return load;
}

Hourly flat(int H, double v) {
    Hourly a(H + 1, v);
    a[0] = 0;
    return a;
}

} // namespace

TEST(DispatchUnits, ConversionsOnThePlantConstants) {
    // One cfs for a day is 1.98347 acre-feet; the conversions undo each other.
    EXPECT_NEAR(CfsHoursToAF(1, 24), 1.983471, 1e-6);
    EXPECT_DOUBLE_EQ(CfsHoursToAF(43560, 1), 3600.0);
    EXPECT_NEAR(AFToCfs(CfsHoursToAF(12345, 744), 744), 12345, 1e-9);
    // 1000 cfs through 500 ft of head at the plant's efficiency.
    EXPECT_NEAR(GenerationMW(1000, 33200, 500), 62.4 * 1000 * 500 * 0.88872889 / 737500, 1e-12);
    // Generation is held to the plant's capacity, FlowForMW is not.
    EXPECT_DOUBLE_EQ(GenerationMW(40000, 30000, 500), GenerationMW(30000, 30000, 500));
    EXPECT_NEAR(FlowForMW(GenerationMW(20000, 33200, 540), 540), 20000, 1e-8);
    EXPECT_NEAR(SurplusMW(100, 20000, 33200, 540), GenerationMW(20000, 33200, 540) - 100, 1e-9);
    EXPECT_EQ(SurplusMW(1e6, 20000, 33200, 540), 0.0);
    EXPECT_NEAR(HourValue(21.8, 1000, 33200, 500, 1.0), GenerationMW(1000, 33200, 500) * 20.0,
                1e-9);
    EXPECT_EQ(HourOfDay(1), 1);
    EXPECT_EQ(HourOfDay(24), 24);
    EXPECT_EQ(HourOfDay(25), 1);
    EXPECT_EQ(HourOfDay(744), 24);
}

TEST(DispatchUnits, MinAndMaxStartFromTheirSentinels) {
    Hourly v = {0, 5, -3, 8};
    EXPECT_EQ(MinValue(3, v), -3);
    EXPECT_EQ(MaxValue(3, v), 8);
    EXPECT_EQ(MaxValue(2, Hourly{0, -2e6, -3e6}), -999999.0);
    EXPECT_EQ(MinValue(1, Hourly{0, 2e7}), 9999999.0);
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MinOfTwo(2.5, 2.25), 2.25);
}

TEST(DispatchPlant, CapacityAndHeadFromTheLakeElevation) {
    Plant plant = MaxRelease(3677.7);
    EXPECT_FALSE(plant.tooHigh);
    EXPECT_FALSE(plant.tooLow);
    EXPECT_TRUE(plant.settled);
    // The head lies between the lake and the lowest tailwater; the tailwater it implies is
    // within the iteration's tolerance of the rating at the computed release.
    EXPECT_GT(plant.head, 500);
    EXPECT_LT(plant.head, 3677.7 - 3132.41);
    double c = plant.capacity / 1000;
    double T = 0.557 * c + 3132.41 - 0.01448 * c * c + 0.00021 * c * c * c;
    EXPECT_NEAR(3677.7 - plant.head, T, 0.2);
    EXPECT_NEAR(c, (10.945 * plant.head - 21.724 - 0.006 * plant.head * plant.head) * 0.008, 1e-9);
}

TEST(DispatchPlant, ElevationWarningsAndLimits) {
    // Above the rating range: a warning only, capacity and head held to their limits.
    Plant high = MaxRelease(3750);
    EXPECT_TRUE(high.tooHigh);
    EXPECT_TRUE(high.settled);
    EXPECT_FALSE(high.tooLow);
    EXPECT_LE(high.head, HeadLimit);
    EXPECT_EQ(high.head, HeadLimit);
    EXPECT_EQ(high.capacity, PlantCapacityLimit);
    EXPECT_FALSE(MaxRelease(3708).tooHigh);
    // Below the tailwater there is no head left.
    Plant low = MaxRelease(3100);
    EXPECT_TRUE(low.tooLow);
    EXPECT_LE(low.head, 0);
    // Far outside the rating the tailwater never settles; the computation still ends.
    Plant wild = MaxRelease(1e6);
    EXPECT_FALSE(wild.settled);
}

TEST(DispatchChecks, HoursOfAMonth) {
    for (long long ok : {24LL, 672LL, 696LL, 744LL})
        EXPECT_FALSE(CheckHours(ok)) << ok;
    for (long long bad : {0LL, -24LL, 745LL, 768LL, 100LL, 23LL})
        EXPECT_EQ(CheckHours(bad), "hours out of range ...") << bad;
}

TEST(DispatchChecks, MinimumFlowVolume) {
    // 12 hours at 8000 and 12 at 5000 cfs over 31 days.
    Parameters p = month(0);
    double needed = (12 * 8000.0 + 12 * 5000.0) * 31 * 3600 / 43560;
    p.volume = needed + 1;
    EXPECT_FALSE(CheckMinFlow(p, 744));
    // Exactly the volume the minimum flows need stops the run.
    p.volume = needed;
    EXPECT_EQ(CheckMinFlow(p, 744), "Minimum flow canot be maintained with monthly Volume");
    p.volume = needed * 0.5;
    EXPECT_TRUE(CheckMinFlow(p, 744));
}

TEST(DispatchChecks, LakeLevelAgainstTheMonthsMeanFlow) {
    const int H = 744;
    auto volumeFor = [](double qm) { return CfsHoursToAF(qm, 744); };
    struct Case {
        double qm, elevation;
        const char* expected;
    } cases[] = {
        {33199, 3400, nullptr},         {33200, 3499.9, MsgLakeLevel1},
        {48200, 3499.9, MsgLakeLevel1}, // the boundary is error 1, not error 2
        {40000, 3500, nullptr},         {48201, 3600, MsgLakeLevel2},
        {60000, 3400, MsgLakeLevel2},   {60000, 3648, nullptr},
    };
    for (const Case& c : cases) {
        Parameters p = month(volumeFor(c.qm));
        p.lakeElevation = c.elevation;
        auto err = CheckLakeLevel(p, H);
        if (c.expected)
            EXPECT_EQ(err, c.expected) << c.qm << " " << c.elevation;
        else
            EXPECT_FALSE(err) << c.qm << " " << c.elevation;
    }
    EXPECT_STREQ(MsgLakeLevel1, "MONTHLY RELEASE INCOMPATIBLE WITH LAKE LEVEL (error 1)");
}

TEST(DispatchChecks, VolumeLogicAgainstTheLoad) {
    const int H = 48;
    Plant plant = MaxRelease(3677.7);
    Hourly load = flat(H, 500);
    double following = CfsHoursToAF(FlowForMW(500, plant.head), H);
    Dispatch d;
    EXPECT_EQ(CheckVolumeLogic(month(following * 1.01), plant, H, load, d),
              "LOGIC ERROR ABORT- WATER VOLUME EXCEEDS LOAD");
    EXPECT_FALSE(CheckVolumeLogic(month(following * 0.99), plant, H, load, d));
    // 500 MW needs about 12300 cfs, above every minimum flow.
    EXPECT_FALSE(d.minFlowExceedsLoad);
    Hourly light = flat(H, 500);
    light[30] = 100;
    EXPECT_FALSE(CheckVolumeLogic(month(following * 0.5), plant, H, light, d));
    EXPECT_TRUE(d.minFlowExceedsLoad);
}

TEST(DispatchBaseload, SteadyFlowWhenThereIsNoRoomToShave) {
    const int H = 72;
    Plant plant = MaxRelease(3677.7);
    Hourly load = dailyLoad(H), price = flat(H, 30);
    Parameters p = month(0);
    double qeff = Qeff(p, plant);
    struct Case {
        double qm, change;
        bool steady;
    } cases[] = {
        {qeff - 26, 8000, false},
        {qeff - 25, 8000, true},
        {qeff + 3000, 8000, true}, // released as one flow even above the plant's limit
        {10000, 0, true},          // no daily change allowed
    };
    for (const Case& c : cases) {
        p.volume = CfsHoursToAF(c.qm, H);
        p.maxDailyChange = c.change;
        Dispatch d;
        ASSERT_EQ(CheckBaseload(p, plant, H, price, load, d), c.steady) << c.qm;
        if (!c.steady)
            continue;
        EXPECT_TRUE(d.baseload);
        for (int i = 1; i <= H; ++i) {
            ASSERT_NEAR(d.release[i], c.qm, 1e-9);
            EXPECT_DOUBLE_EQ(d.generation[i], GenerationMW(c.qm, plant.capacity, plant.head));
            EXPECT_DOUBLE_EQ(d.dump[i], SurplusMW(load[i], c.qm, plant.capacity, plant.head));
            EXPECT_DOUBLE_EQ(d.value[i], HourValue(30, c.qm, plant.capacity, plant.head, 1.0));
        }
    }
}

// A month whose answer can be checked: the volume released, and every limit held.
TEST(DispatchPeakShave, ReleasesTheMonthsVolumeWithinEveryLimit) {
    for (int H : {744, 696, 24}) {
        Plant plant = MaxRelease(3677.7);
        Hourly load = dailyLoad(H), price = flat(H, 25);
        Parameters p = month(CfsHoursToAF(13000, H));
        Dispatch d;
        ASSERT_FALSE(CheckBaseload(p, plant, H, price, load, d));
        ASSERT_FALSE(CheckVolumeLogic(p, plant, H, load, d));
        ASSERT_FALSE(PeakShave(p, plant, H, load, price, d)) << H;
        EXPECT_GT(d.iterations, 1);
        EXPECT_LE(d.iterations, MaxShaveIterations);
        EXPECT_FALSE(d.limitsViolated);
        EXPECT_NEAR(ReleasedVolume(H, d.release), p.volume, VolumeTolerance * p.volume);
        for (int i = 1; i <= H; ++i) {
            ASSERT_LE(d.release[i], p.maxFlow + 1e-9) << i;
            ASSERT_GE(d.release[i], p.minFlowAt(HourOfDay(i)) - 1e-9) << i;
            EXPECT_DOUBLE_EQ(d.generation[i],
                             GenerationMW(d.release[i], plant.capacity, plant.head));
        }
        EXPECT_TRUE(LimitsHold(p, H, d.release));
        // The dispatch follows the load: more water at the peak than at night.
        EXPECT_GT(d.release[15], d.release[3]);
    }
}

TEST(DispatchPeakShave, TightRampsAreMetByRaisingTheLowSide) {
    const int H = 168;
    Plant plant = MaxRelease(3677.7);
    Hourly load = dailyLoad(H), price = flat(H, 25);
    Parameters p = month(CfsHoursToAF(11000, H));
    p.upRamp = 800;
    p.downRamp = 600;
    p.maxDailyChange = 5000;
    Dispatch d;
    ASSERT_FALSE(PeakShave(p, plant, H, load, price, d));
    EXPECT_NEAR(ReleasedVolume(H, d.release), p.volume, VolumeTolerance * p.volume);
    EXPECT_TRUE(LimitsHold(p, H, d.release));
    for (int i = 1; i < H; ++i) {
        ASSERT_LE(d.release[i + 1] - d.release[i], 800 + 1e-6);
        ASSERT_LE(d.release[i] - d.release[i + 1], 600 + 1e-6);
    }
}

TEST(DispatchPeakShave, LimitsStillBrokenAfterTheLastPassAreReported) {
    // A late peak under a small daily change has to lift the whole month before it, 23 hours
    // further back each pass: ten passes reach only the last days.
    const int H = 744;
    Parameters p = month(0);
    for (double& m : p.minFlow)
        m = 0;
    p.upRamp = p.downRamp = 1e6;
    p.maxDailyChange = 100;
    Hourly q(H + 1, 0.0), f(H + 1, 0.0);
    f[H] = 5000;
    ShaveTrial t = ShaveAtLevel(0, 0, p, 25000, H, f, q);
    EXPECT_TRUE(t.limitsViolated);
    EXPECT_FALSE(LimitsHold(p, H, q));
    EXPECT_EQ(q[1], 0.0);
    EXPECT_NEAR(q[H - 1], 4900, 1e-9);

    // With room to settle the same peak meets every limit.
    p.maxDailyChange = 4000;
    t = ShaveAtLevel(0, 0, p, 25000, H, f, q);
    EXPECT_FALSE(t.limitsViolated);
    EXPECT_TRUE(LimitsHold(p, H, q));
}

TEST(DispatchPeakShave, NoLevelFoundIsAFailure) {
    // Minimum flows that alone release more than the month's volume leave no level to find.
    const int H = 48;
    Plant plant = MaxRelease(3677.7);
    Hourly load = dailyLoad(H), price = flat(H, 25);
    Parameters p = month(CfsHoursToAF(4000, H));
    Dispatch d;
    EXPECT_EQ(PeakShave(p, plant, H, load, price, d), "PROGRAM ABORT- PS ALGORITHM FAILURE");
    EXPECT_EQ(d.iterations, MaxShaveIterations);
}
