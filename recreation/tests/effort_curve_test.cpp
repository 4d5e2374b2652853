// What the angling window works out from typed values: the share-sum tolerance, the dynamic
// effort curve and where it has no value, and the angling value of the first reach.
#include "recreation/Rec.h"
#include "recreation/Rec_effort.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int redPixels(const ui::Picture& pic) {
    int n = 0;
    for (int y = 0; y < pic.heightPx(); ++y)
        for (int x = 0; x < pic.widthPx(); ++x)
            n += pic.surface().pixel(x, y) == ui::RGB(255, 0, 0);
    return n;
}

} // namespace

TEST(EffortShares, SumsWithinTheToleranceOfOnePass) {
    float tenths = 0;
    for (int i = 0; i < 10; ++i)
        tenths += 0.1f;
    ASSERT_NE(tenths, 1.0f); // single precision does not reach 1 exactly
    EXPECT_TRUE(Rec::SharesSumToOne(tenths));
    EXPECT_TRUE(Rec::SharesSumToOne(0.5f + 0.3f + 0.2f));
    EXPECT_FALSE(Rec::SharesSumToOne(0.9f));
    EXPECT_FALSE(Rec::SharesSumToOne(1.00002f));
    EXPECT_FALSE(Rec::SharesSumToOne(INFINITY));
    EXPECT_FALSE(Rec::SharesSumToOne(NAN));
}

TEST(EffortCurve, DrawsOnlyWhereTheResponseHasAValue) {
    EXPECT_DOUBLE_EQ(*Rec::EffortResponse(1, 1, 2, 1.6), 0.8);
    EXPECT_DOUBLE_EQ(*Rec::EffortResponse(0, 1, 0, 1), 0.5); // 0^0 is 1
    EXPECT_FALSE(Rec::EffortResponse(0, 1, -1, 1));          // 0^-1 has no finite value
    EXPECT_TRUE(Rec::EffortResponse(0.5, 1, -1, 1));
    EXPECT_FALSE(Rec::EffortResponse(2, 0, 2, 1));
    EXPECT_FALSE(Rec::EffortResponse(2, -1, 2, 1));

    struct Case {
        double slope, d50, max;
        bool drawn;
    };
    const Case cases[] = {
        {2, 1, 1.6, true}, {-1, 1, 1, true}, {0, 1, 1, true}, {2, 0, 1, false}, {3, -2, 1, false},
    };
    ui::Picture pic;
    pic.SetBounds({0, 0, 3516, 1836});
    for (const Case& c : cases) {
        pic.PSet(100, 100, ui::RGB(255, 0, 0)); // cleared first, whatever was there
        Rec::DrawEffortCurve(pic, c.slope, c.d50, c.max);
        EXPECT_EQ(redPixels(pic) > 0, c.drawn) << c.slope << " " << c.d50;
    }
    // The curve climbs from the lower left: y = max/2 at x = d50 lies half way up the scale.
    Rec::DrawEffortCurve(pic, 2, 5, 1);
    const int x = int(std::lround(pic.toPxX(5))), y = int(std::lround(pic.toPxY(0.5)));
    bool nearHalf = false;
    for (int dy = -2; dy <= 2; ++dy)
        nearHalf |= pic.surface().pixel(x, y + dy) == ui::RGB(255, 0, 0);
    EXPECT_TRUE(nearHalf);
}

TEST(AnglingValue, SumsTheMonthsOfTheFirstReachInSinglePrecision) {
    for (int m = 1; m <= 12; ++m)
        Rec::DolDayAng(m) = static_cast<basic::Integer>(10 * m);
    std::array<double, 12> shares{};
    shares[0] = 0.5;
    shares[1] = 0.25;
    shares[2] = 0.25;
    // (10 x 0.5 + 20 x 0.25 + 30 x 0.25) x 0.5 x 1000
    EXPECT_EQ(Rec::AnglingValue(0.5, shares, 1000), 8750.0f);
    EXPECT_EQ(Rec::AnglingValue(0, shares, 1000), 0.0f);
    EXPECT_TRUE(std::isinf(Rec::AnglingValue(1, shares, 1e300)));
}
