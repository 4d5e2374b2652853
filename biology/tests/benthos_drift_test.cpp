// One month of the bottom insects and the drift of a two-reach river: the edge cases of the
// feeding groups as a table, the drift routed from the lake, and parameters that fail.
#include "biology/Popsubs.h"
#include "biology/Production_shared.h"
#include "production_fixture.h"
#include "state/Main_messages.h"

namespace {

using testing::HasSubstr;

class BenthosDrift : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        morph::MgLPerGFt3 = 1000 / 28.317f;
        using namespace Production;
        // Feeding coefficient (2 + 1) x 0.03 / (0.9 x 0.3) = 1/3; K = (2 / 3 / 5.5) / 0.2.
        AvgDetritusInit = 1.5f;
        LabileAlgal = 0.6f;
        GrowthEff = 0.3f;
        BaseLoss = 0.3f;
        RmaxRatio = 2;
        BenthosBase = 2;
        Q10 = 1.5f;
        Colonization = 0;
        AlgaeAvail = 0.5f;
        MinSandScour = 500;
        ScourRemain = 0.7f;
        DryingLossPower = 0.5f;
        LakeDrift = 0.5f;
        NatDrift = 2;
        DriftRate = 3;
        DriftSink = 5;
        for (int i = 2; i <= 3; ++i) {
            WaterTemp(i) = 10;
            Physical::WidthAtMinStage(i) = Physical::WidthAtMaxStage(i) = 100;
            PrevWettedMin(i) = 100;
        }
        flow(2, 10000, 0, 400);
        flow(3, 12000, 2000, 300);
    }
    static void groups(float g1, float g2) {
        Production::BenthosGroup(2, 1) = g1;
        Production::BenthosGroup(2, 2) = g2;
    }
};

TEST_F(BenthosDrift, FeedingGroupsOverTheMonth) {
    using namespace Production;
    const double coef = 1.0 / 3, K = (2 * coef / 5.5) / 0.2;
    auto feeding = [&](double G, double F) {
        return 0.3 * coef * G * 5.5 * F / (G * coef / K + 0.55);
    };
    struct Case {
        const char* what;
        float temp, g1, g2, detritus, algae, sand, wMin, wMax, prev, colonization;
        double e1, e2;
    } cases[] = {
        // At 10 deg C the loss is BaseLoss; without food a group only loses.
        {"10 deg C", 10, 1, 2, 0, 0, 0, 100, 100, 100, 0, 0.7, 1.4},
        // (30 / 10)^1.5 x 0.3 is held at 0.9.
        {"loss held at 0.9", 30, 1, 1, 0, 0, 0, 100, 100, 100, 0, 0.1, 0.1},
        // An empty group grows by colonisation alone.
        {"empty group", 10, 0, 0, 1, 1, 0, 100, 100, 100, 0.01f, 0.01, 0.01},
        // Plenty of food: feeding held at (RmaxRatio + 1) x loss x biomass.
        {"feeding cap", 10, 1, 1, 1000, 2000, 0, 100, 100, 100, 0, 1.6, 1.6},
        {"food-limited", 10, 1, 1, 0.9f, 1.8f, 0, 100, 100, 100, 0, 0.7 + feeding(1, 0.9),
         0.7 + feeding(1, 0.9)},
        // Sand above 500 mg/L scours both groups to 70 %.
        {"scour", 10, 1, 2, 0, 0, 600 / (1000 / 28.317f), 100, 100, 100, 0, 0.49, 0.98},
        // The banks between the month's stages dry: (25 / 100)^0.5.
        {"drying", 10, 1, 2, 0, 0, 0, 25, 100, 1e6f, 0, 0.35, 0.7},
        // Newly wetted bed dilutes: 100 / 200.
        {"dilution", 10, 1, 2, 0, 0, 0, 200, 200, 100, 0, 0.35, 0.7},
        // Water at or below freezing loses nothing (no fractional power of a negative number).
        {"frozen", -2, 1, 2, 0, 0, 0, 100, 100, 100, 0, 1, 2},
    };
    for (const Case& c : cases) {
        WaterTemp(2) = c.temp;
        groups(c.g1, c.g2);
        Detritus(1) = Detritus(2) = c.detritus;
        Algae(2) = c.algae;
        Physical::MonSedConc(1, 2) = c.sand;
        Physical::WidthAtMinStage(2) = c.wMin;
        Physical::WidthAtMaxStage(2) = c.wMax;
        PrevWettedMin(2) = c.prev;
        Colonization = c.colonization;
        StepBenthosDrift();
        EXPECT_NEAR(BenthosGroup(2, 1), c.e1, 1e-5) << c.what;
        EXPECT_NEAR(BenthosGroup(2, 2), c.e2, 1e-5) << c.what;
        EXPECT_FLOAT_EQ(Benthos(2), BenthosGroup(2, 1) + BenthosGroup(2, 2)) << c.what;
        EXPECT_FLOAT_EQ(PrevWettedMin(2), c.wMin) << c.what;
        EXPECT_TRUE(std::isfinite(BenthosFeedRate(2))) << c.what;
    }
    EXPECT_FLOAT_EQ(BenthosFeedRate(2), 0); // the frozen month: no loss, no level
    EXPECT_TRUE(messages().empty()) << allMessages();
}

TEST_F(BenthosDrift, TheFirstMonthOfARunNeverThins) {
    using namespace Production;
    ResetState();
    Physical::WidthAtMinStage(2) = Physical::WidthAtMaxStage(2) = 400;
    groups(1, 1);
    Detritus(1) = Detritus(2) = 0;
    Algae(2) = 0;
    StepBenthosDrift();
    EXPECT_NEAR(BenthosGroup(2, 1), 0.7, 1e-6);
}

TEST_F(BenthosDrift, PredationRaisesTheLossAgainstTheBaseRatio) {
    using namespace Production;
    Popsubs::NSpecies = 3;
    Popsubs::OtherMortProp(4) = 0.5f;
    Popsubs::FoodConsRatio(2, 4) = 3;
    Popsubs::BaseFoodConsRatio(2, 4) = 2; // p = 0.5 + 0.5 x 1.5 = 1.25
    groups(1, 1);
    Detritus(1) = Detritus(2) = 0;
    Algae(2) = 0;
    StepBenthosDrift();
    EXPECT_NEAR(BenthosGroup(2, 1), 1 - 0.3 * 1.25, 1e-6);
}

TEST_F(BenthosDrift, DriftFromTheLakeRoutedDownTheReaches) {
    using namespace Production;
    groups(1, 1);
    BenthosGroup(3, 1) = BenthosGroup(3, 2) = 0.5f;
    Detritus(1) = Detritus(2) = Detritus(3) = 0;
    Algae(2) = Algae(3) = 0;
    StepBenthosDrift();
    EXPECT_FLOAT_EQ(Drift(1), 0.5f);
    auto settle = [](double above, double benthos, double w, double l, double q) {
        const double e = benthos * 3 / (5 * 0.31);
        return e + (above - e) * std::exp(-5280.0 / 86400 * 5 * w * l / q);
    };
    const double d2 = settle(0.5, Benthos(2), 400, 10, 10000);
    EXPECT_NEAR(Drift(2), d2, 1e-5);
    // Tributary water carries no drift.
    EXPECT_NEAR(Drift(3), settle(10000 * d2 / 12000, Benthos(3), 300, 20, 12000), 1e-5);

    // A month without flow: each reach at its equilibrium drift.
    flow(2, 0, 0, 400);
    StepBenthosDrift();
    EXPECT_NEAR(Drift(2), Benthos(2) * 3 / (5 * 0.31), 1e-5);

    Sediment::HistMVDSSConc = basic::True;
    Main::CurYear = 62;
    StepBenthosDrift();
    EXPECT_FLOAT_EQ(Drift(1), 2);
    Sediment::HistMVDSSConc = basic::False;
}

TEST_F(BenthosDrift, FailingParametersLeaveBenthosAndDriftWithOneMessagePerRun) {
    using namespace Production;
    struct Case {
        const char* what;
        float* parameter;
        float value;
    } cases[] = {{"no growth efficiency", &GrowthEff, 0},
                 {"no loss", &BaseLoss, 0},
                 {"K's denominator 0", &RmaxRatio, 0},
                 {"negative base", &BenthosBase, -1}};
    for (const Case& c : cases) {
        msgs_->clear();
        const float kept = *c.parameter;
        *c.parameter = c.value;
        Main::RunMessageScope run;
        ResetState();
        groups(1, 2);
        Drift(2) = 0.25f;
        for (int month = 0; month < 3; ++month)
            StepBenthosDrift();
        ASSERT_EQ(messages().size(), 1u) << c.what;
        EXPECT_EQ(messages()[0].text,
                  "benthos parameters would imply negative feeding rate; revise them");
        EXPECT_FLOAT_EQ(BenthosGroup(2, 1), 1) << c.what;
        EXPECT_FLOAT_EQ(BenthosGroup(2, 2), 2) << c.what;
        EXPECT_FLOAT_EQ(Drift(2), 0.25f) << c.what;
        *c.parameter = kept;
    }
    // Without a drift sink the drift passes unchanged, told once.
    msgs_->clear();
    Main::RunMessageScope run;
    DriftSink = 0;
    StepBenthosDrift();
    StepBenthosDrift();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_THAT(allMessages(), HasSubstr("DriftSink"));
    EXPECT_FLOAT_EQ(Drift(2), 0.5f);
}

} // namespace
