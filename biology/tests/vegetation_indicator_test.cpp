// The riparian vegetation's year step, flooding and reset on a one-reach river, the vegetation
// panel drawn offscreen, and the indicator populations' yearly update.
#include "biology/Production_shared.h"
#include "display/Legend.h"
#include "platform/ui/ui_color.h"
#include "production_fixture.h"
#include "state/Main_messages.h"
#include "state/ProfShow_panels.h"

namespace {

using testing::HasSubstr;

class Vegetation : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        using namespace Production;
        // One simulated reach: reach 2 only.
        river({{0, 15.62f}, {15.62f, 25.62f}}, 2, 2);
        NVegTypes = 2;
        NVegMortPoints = 4;
        MinVegCover = 0.01f;
        for (int t = 1; t <= 2; ++t) {
            VegGrowth(t) = 0.5f;
            VegBugProd(t) = 2;
            VegDetrProd(t) = 3;
            VegDkill(t) = 0.5f;
            VegWmin(t) = 0;
            VegWmax(t) = 10;
            for (int k = 1; k <= 2; ++k)
                VegCompetition(t, k) = t == k ? 1.0f : 0.0f;
            for (int d = 1; d <= 4; ++d)
                VegMortCurve(t, d) = 0.1f * d;
            for (int c = 1; c <= 5; ++c)
                VegSubstrateOK(t, c) = basic::False;
        }
        VegSubstrateOK(1, 2) = basic::True; // type 1 on sand; type 2 on nothing
        for (int s = 1; s <= 50; ++s) {
            Physical::SliceArea(2, s) = 1000;
            morph::SliceSubstrate(2, s, 2) = 0.5f;
        }
        ResetVegetation();
    }
    static void flood(int slice, float depth) {
        basic::Integer r = 2, s = static_cast<basic::Integer>(slice);
        float share = 1;
        Production::FloodVegetation(r, s, depth, share);
    }
    static void year() {
        basic::Integer y = 1;
        Production::StepVegetationYear(y);
    }
};

TEST_F(Vegetation, ResetSetsEveryTypeToTheLeastCoverAndTheWaterIndexes) {
    using namespace Production;
    NVegTypes = 5;
    VegCover(2, 7, 5) = 0.8f;
    VegDamage(2, 7, 4) = 3;
    ResetVegetation();
    EXPECT_FLOAT_EQ(VegCover(2, 7, 5), 0.01f);
    EXPECT_FLOAT_EQ(VegDamage(2, 7, 4), 0);
    EXPECT_EQ(SliceWaterIndex.LBound(1), 2);
    const std::pair<int, float> indexes[] = {{27, 0}, {28, -2}, {29, -1}, {30, 0}, {50, 20}};
    for (auto [s, w] : indexes)
        EXPECT_FLOAT_EQ(SliceWaterIndex(2, s), w) << s;
}

TEST_F(Vegetation, AYearGrowsTheCoversAndSumsWhatTheySupply) {
    using namespace Production;
    VegCover(2, 1, 1) = 0.5f;
    VegCover(2, 2, 1) = 1;
    year();
    // Logistic growth under self-competition 1: 0.5 -> (0.5 x 0.5 + 1) x 0.5; full cover stays.
    EXPECT_FLOAT_EQ(VegCover(2, 1, 1), 0.625f);
    EXPECT_FLOAT_EQ(VegCover(2, 2, 1), 1);
    // Slices at the least cover grow from it, and what lies above it counts.
    const float grown = (0.99f * 0.5f + 1) * 0.01f;
    EXPECT_FLOAT_EQ(VegCover(2, 3, 1), grown);
    // Type 1 on the sand half of each slice (500 sq ft); type 2 grows but has no area.
    const double excess = (0.625 - 0.01) + (1 - 0.01) + 48 * (grown - 0.01);
    EXPECT_NEAR(VegCoverReach(2, 1), 500 * excess, 0.1);
    EXPECT_FLOAT_EQ(VegCoverReach(2, 2), 0);
    EXPECT_FLOAT_EQ(VegCoverReach(2, 3), 0); // the third type exists for graph 22
    EXPECT_NEAR(TerrInsects(2), 2 * 500 * excess / (50 * 500 + 1e-6), 1e-5);
    EXPECT_NEAR(TerrDetritus(2), 3 * 500 * excess / (50 * 500 + 1e-6), 1e-5);

    // A cover that would fall below the least is set to it and adds nothing.
    VegGrowth(1) = -50;
    VegCover(2, 2, 1) = 0.3f;
    year();
    EXPECT_FLOAT_EQ(VegCover(2, 1, 1), 0.01f);
    EXPECT_FLOAT_EQ(VegCoverReach(2, 1), 0);

    // No suitable area anywhere: no insects and no detritus (0 / 1E-6).
    VegGrowth(1) = 0.5f;
    VegSubstrateOK(1, 2) = basic::False;
    year();
    EXPECT_FLOAT_EQ(TerrInsects(2), 0);
    EXPECT_FLOAT_EQ(TerrDetritus(2), 0);
}

TEST_F(Vegetation, FloodsDamageAndDryDaysForget) {
    using namespace Production;
    const int s = 10;
    VegCover(2, s, 1) = 0.8f;
    SliceWaterIndex(2, s) = 4;
    struct Call {
        float depth;
        float damage, index, cover;
    } calls[] = {
        // 3 ft: damage 1.5, class 2 (halves to even), mortality 0.2; index 4 -> 2.
        {3, 1.5f, 2, 0.8f * 0.8f},
        // 2 ft more: damage 2.5, class 2 again.
        {2, 2.5f, 1, 0.8f * 0.8f * 0.8f},
        // 20 ft more: damage 12.5, class held at the table's 4 points.
        {20, 12.5f, 0.5f, 0.8f * 0.8f * 0.8f * 0.6f},
        // The middle of the slice dry 6 ft above the water: damage forgotten, the index moves
        // halfway towards 6; no loss within the tolerated range.
        {-6, 0, 3.25f, 0.8f * 0.8f * 0.8f * 0.6f},
        // 30 ft above: index 16.625, outside 0..10: 5 % lost.
        {-30, 0, 16.625f, 0.8f * 0.8f * 0.8f * 0.6f * 0.95f},
    };
    for (const Call& c : calls) {
        flood(s, c.depth);
        EXPECT_FLOAT_EQ(VegDamage(2, s, 1), c.damage) << c.depth;
        EXPECT_FLOAT_EQ(SliceWaterIndex(2, s), c.index) << c.depth;
        EXPECT_NEAR(VegCover(2, s, 1), c.cover, 1e-6) << c.depth;
    }
    // Damage is held at 32000.
    VegDkill(1) = 1e6f;
    flood(s, 1);
    EXPECT_FLOAT_EQ(VegDamage(2, s, 1), 32000);
}

TEST_F(Vegetation, ToleranceAtTheEdgesOfTheRange) {
    const std::pair<float, float> cases[] = {{0, 1}, {10, 1}, {-0.01f, 0.95f}, {10.5f, 0.95f}};
    for (auto [index, factor] : cases)
        EXPECT_FLOAT_EQ(Production::VegTolerance(1, index), factor) << index;
}

// A dry slice keeps its types' cover inside the tolerated index range, edges included, and
// loses 5 % outside it, flooded slice by slice or a reach at once.
TEST_F(Vegetation, FloodedSlicesToleranceAtTheEdgesOfTheRange) {
    using namespace Production;
    struct Case {
        float index, depth, factor; // the index before, the depth, the cover kept
    } cases[] = {{4, -16, 1}, {4, -17, 0.95f}, {0, 0, 1}, {-0.02f, 0, 0.95f}};
    for (const Case& c : cases) {
        VegCover(2, 10, 2) = 0.5f;
        SliceWaterIndex(2, 10) = c.index;
        flood(10, c.depth);
        EXPECT_FLOAT_EQ(VegCover(2, 10, 2), 0.5f * c.factor) << c.index << " " << c.depth;
    }
}

// A reach flooded at a stage is every eddy slice flooded at the depth of that stage over the
// slice's middle, exactly.
TEST_F(Vegetation, AReachFloodedAtAStageIsEachSliceFloodedAtItsDepth) {
    using namespace Production;
    const int n = Physical::NSlices;
    for (int s = 1; s <= n; ++s) {
        SliceWaterIndex(2, s) = float(s % 13) - 2;
        for (int t = 1; t <= 2; ++t) {
            VegCover(2, s, t) = 0.1f + 0.01f * float((s * t) % 50);
            VegDamage(2, s, t) = float((s + t) % 5);
        }
    }
    const basic::Array<float> cover = VegCover, damage = VegDamage, index = SliceWaterIndex;
    const float stage = 21.3f;
    for (int s = 1; s <= n; ++s)
        flood(s, stage - (Physical::SliceThick / 2 + Physical::SliceThick * float(s - 1)));
    const basic::Array<float> sliceCover = VegCover, sliceDamage = VegDamage,
                              sliceIndex = SliceWaterIndex;
    VegCover = cover;
    VegDamage = damage;
    SliceWaterIndex = index;
    FloodReachVegetation(2, stage);
    for (int s = 1; s <= n; ++s) {
        EXPECT_EQ(SliceWaterIndex(2, s), sliceIndex(2, s)) << s;
        for (int t = 1; t <= 2; ++t) {
            EXPECT_EQ(VegCover(2, s, t), sliceCover(2, s, t)) << s << " " << t;
            EXPECT_EQ(VegDamage(2, s, t), sliceDamage(2, s, t)) << s << " " << t;
        }
    }
}

class VegetationPanel : public Vegetation {
protected:
    void SetUp() override {
        Vegetation::SetUp();
        Legend::BuildColorRamp(Legend::RampPalette);
        Main::CXProfile(2) = 1;
        ReachDepth::DR(2).surface().resize(200, 500, ui::RGB(200, 200, 200));
        ReachDepth::VegTypeIndex = 0;
    }
    ui::Color at(double mile, double slice) {
        auto& p = ReachDepth::DR(2);
        return p.surface().pixel(int(p.toPxX(mile)), int(p.toPxY(slice)));
    }
};

TEST_F(VegetationPanel, CoversByRampClassBlackBelowTwoAndTheIndexStages) {
    using namespace Production;
    VegCover(2, 5, 1) = 0.5f;  // class 12
    VegCover(2, 6, 1) = 1;     // class 24
    VegCover(2, 7, 1) = 0.08f; // class 1: drawn black
    Physical::IndSlice(2, 1) = 20;
    Physical::IndSlice(2, 2) = 30;
    Physical::IndSlice(2, 3) = 40;
    DrawVegetationProfile();
    EXPECT_EQ(at(20, 5.5), ui::Color(Legend::RampPalette(12)));
    EXPECT_EQ(at(20, 6.5), ui::Color(Legend::RampPalette(24)));
    EXPECT_EQ(at(20, 7.5), ui::RGB(0, 0, 0));
    for (float y : {20.0f, 30.0f, 40.0f})
        EXPECT_EQ(at(20, y), ReachDepth::DR(2).ForeColor) << y;

    // Another type drawn: type 2 sits at the least cover everywhere.
    ReachDepth::VegTypeIndex = 1;
    DrawVegetationProfile();
    EXPECT_EQ(at(20, 5.5), ui::RGB(0, 0, 0));
}

class IndicatorPopulations : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        using namespace Production;
        NIndFoodTypes = 3;
        // a = 1.5 / (1 / 0.5 - 1) - 1 = 0.5, d = 0.5^(1/2).
        for (int j = 1; j <= 2; ++j) {
            PopR(j) = 1.5f;
            PopS(j) = 0.5f;
            PopV(j) = 2;
            PopA1(j) = 2;
            PopA2(j) = 20;
            PopImmig(j) = 0;
            IndPopName(j) = "pop " + std::to_string(j);
            for (int k = 1; k <= 5; ++k)
                PopFoodProp(j, k) = 0;
        }
        for (int i = 2; i <= 3; ++i) {
            Benthos(i) = 0;
            TerrInsects(i) = 0;
            IndPop(i, 1) = IndPop(i, 2) = 1;
        }
    }
    static void year() {
        basic::Integer y = 1;
        Production::StepIndicatorPopsYear(y);
    }
};

TEST_F(IndicatorPopulations, APopulationAtItsFoodLevelKeepsItsSize) {
    using namespace Production;
    IndPop(2, 1) = 100; // F x PopA1 - PopA2 with F = 60
    UpdateIndicatorPop(1, 2, 60);
    EXPECT_NEAR(IndPop(2, 1), 100, 1e-3);
    // Less food: the population falls towards its food level.
    UpdateIndicatorPop(1, 2, 30);
    EXPECT_LT(IndPop(2, 1), 100);
}

TEST_F(IndicatorPopulations, FoodIsAWholeNumberAndPopulationTwoSeesPopulationOneUpdated) {
    using namespace Production;
    // 0.4 + 0.4 rounds to 0 at each addition: the populations only survive.
    Benthos(2) = 0.4f;
    TerrInsects(2) = 0.4f;
    PopFoodProp(1, 1) = PopFoodProp(1, 2) = 1;
    PopImmig(1) = 0.25f;
    year();
    EXPECT_FLOAT_EQ(IndPop(2, 1), 1 * 0.5f + 0.25f);

    // Population 2 eats populations 1 and 2 as they stand: population 1 already updated.
    ResetState();
    PopFoodProp(1, 1) = PopFoodProp(1, 2) = 0;
    PopImmig(1) = 4;
    PopFoodProp(2, 3) = 10;
    year();
    EXPECT_FLOAT_EQ(IndPop(2, 1), 4.5f);
    const double food = std::nearbyint((4.5 + 1) * 10); // 55
    const double d = std::sqrt(0.5), q = food * (2 / d) / (1 + 20);
    const double r = 1.5 * q * q / (q * q + 1);
    EXPECT_NEAR(IndPop(2, 2), (r + 1) * 1 * 0.5, 1e-5);

    // With two food types populations do not feed on each other.
    ResetState();
    NIndFoodTypes = 2;
    year();
    EXPECT_FLOAT_EQ(IndPop(2, 2), 0.5f);
}

TEST_F(IndicatorPopulations, UnusableParametersAndHugeFoodAreToldOncePerRun) {
    using namespace Production;
    struct Case {
        const char* what;
        float PopS, PopR, PopV, PopA2;
    } cases[] = {{"PopS", 1, 1.5f, 2, 20},
                 {"PopS", 0, 1.5f, 2, 20},
                 {"PopR / (1 / PopS - 1)", 0.5f, 0.8f, 2, 20},
                 {"PopV is 0", 0.5f, 1.5f, 0, 20},
                 {"plus PopA2 is 0", 0.5f, 1.5f, 2, -1}};
    for (const Case& c : cases) {
        msgs_->clear();
        Main::RunMessageScope run;
        ResetState();
        PopS(1) = c.PopS;
        PopR(1) = c.PopR;
        PopV(1) = c.PopV;
        PopA2(1) = c.PopA2;
        year();
        year();
        EXPECT_FLOAT_EQ(IndPop(2, 1), 1) << c.what;
        ASSERT_EQ(messages().size(), 1u) << c.what << "\n" << allMessages();
        EXPECT_THAT(messages()[0].text, HasSubstr(c.what));
        EXPECT_THAT(messages()[0].text, HasSubstr("pop 1"));
        PopS(1) = 0.5f;
        PopR(1) = 1.5f;
        PopV(1) = 2;
        PopA2(1) = 20;
    }
    msgs_->clear();
    Main::RunMessageScope run;
    ResetState();
    Benthos(2) = 1e6f;
    PopFoodProp(1, 1) = 1;
    year();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_THAT(allMessages(), HasSubstr("32767"));
    EXPECT_TRUE(std::isfinite(IndPop(2, 1)));
}

} // namespace
