// The physical inputs of the sample data set as start-up loads them: the hydraulic tables are
// built on the first start and read on the next, every sheet loads without a message, and
// the Vetra Fan reach holds the figures worked out by hand from the sample's sources.
#include "physical/morph_loaders.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Processor.h"
#include "river_fixture.h"
#include "shell/Main_trace.h"

#include <set>

namespace {

// The loaders of this subsystem; start-up's others are left out here.
const std::set<std::string> PhysicalInputs = {
    "Processor.EnsureHydraulicTables", "Physical.ReadQsvwFile", "Physical.ReadHabFile",
    "morph.LoadTribInflows",           "Physical.ReadMainTemp", "Physical.ReadMainSed",
    "morph.LoadReachCharacteristics",  "morph.LoadSubstrate",   "morph.LoadTribAttributes",
    "morph.LoadFanBasinAreas"};

} // namespace

class SampleInputs : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        for (const char* f : {"Reaches.csv", "physical.xls", "riverware.xls", "default.exp",
                              "diurnal_scenarios.txt"})
            std::filesystem::copy_file(std::string(KESTRAVA_APP_DIR) + "/" + f, f);
        Physical::NSlices = 50;
        Physical::SliceThick = 2;
        Main::SetStepObserver([](const std::string& name) { return !PhysicalInputs.count(name); });
    }
    void TearDown() override {
        Main::SetStepObserver(nullptr);
        RiverTest::TearDown();
    }
};

TEST_F(SampleInputs, StartUpBuildsTheTablesOnceAndLoadsEverySheetQuietly) {
    ASSERT_FALSE(basic::FileExists("Reaches.qsvw"));
    Main::ReadReachBreaks("Reaches.csv");
    Main::LoadReachInputs("Reaches.csv");
    for (const auto& m : messages())
        ADD_FAILURE() << m.text;
    ASSERT_TRUE(basic::FileExists("Reaches.qsvw"));
    ASSERT_TRUE(basic::FileExists("Reaches.hab"));

    using namespace Physical;
    using namespace morph;
    // Vetra Fan, reach 3: two sections of the hydraulic model.
    EXPECT_EQ(QTab(3, 2), 5000);
    EXPECT_FLOAT_EQ(StageTab(3, 2), 8.095f);
    EXPECT_FLOAT_EQ(WidthTab(3, 2), 204.75f);
    EXPECT_EQ(QTab(3, 7), 20000);
    EXPECT_FLOAT_EQ(StageTab(3, 7), 14.28f);
    EXPECT_FLOAT_EQ(Interpolate(QTab, StageTab, 3, 9000), 9.81f + (10.75f - 9.81f) / 2);
    EXPECT_EQ(NBackwaters(3), 1);
    EXPECT_EQ(NChanMargins(3), 1);
    EXPECT_EQ(NEddies(1, 3), 1);
    EXPECT_EQ(NEddies(2, 3), 2);
    EXPECT_EQ(NEddies(3, 3), 1);
    // Slice 5 is centred at 9 ft, about 6580 cfs: the 10000 cfs level of the transect.
    const float slice5[] = {0.04f, 0.16f, 0.54f, 0.21f, 0.05f};
    // Slice 8 is centred at 15 ft, about 22600 cfs: the 30000 cfs level.
    const float slice8[] = {0.06f, 0.40f, 0.23f, 0.23f, 0.08f};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_FLOAT_EQ(SliceSubstrate(3, 5, c), slice5[c - 1]) << "class " << c;
        EXPECT_FLOAT_EQ(SliceSubstrate(3, 8, c), slice8[c - 1]) << "class " << c;
    }
    EXPECT_EQ(NTribs, 2);
    EXPECT_EQ(TribReach(1), 3);
    EXPECT_EQ(TribName(3), "Vetra");
    EXPECT_EQ(CumTribFlow(13, 1), TribFlow(3, 1) + TribFlow(8, 1));
    EXPECT_GT(MainTemp(2, 0), 0);

    // The next start reads the tables it built.
    const std::string qsvw = readBytes("Reaches.qsvw");
    const std::string hab = readBytes("Reaches.hab");
    std::filesystem::remove("physical.xls");
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::True);
    Physical::ReadQsvwFile("Reaches.csv");
    Physical::ReadHabFile("Reaches.csv");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(readBytes("Reaches.qsvw"), qsvw);
    EXPECT_EQ(readBytes("Reaches.hab"), hab);
    EXPECT_FLOAT_EQ(StageTab(3, 7), 14.28f);
}

TEST_F(SampleInputs, TheReleaseRecordAndPlanLoadQuietly) {
    Main::ReadReachBreaks("Reaches.csv");
    Main::LoadReachInputs("Reaches.csv");
    Main::ReadDiurnalScenarioList("diurnal_scenarios.txt");
    Physical::ReadExpSequence("default.exp");
    Physical::ReadReleaseVolumes("riverware.xls", "Historical$");
    morph::LoadSpateEvents("physical.xls", "SpateEvents$");
    Physical::TraceNo = 1;
    Physical::ReadSpikeFlags("riverware.xls", "spike180$");
    for (const auto& m : messages())
        ADD_FAILURE() << m.text;
    EXPECT_EQ(Physical::NDiurnalScenarios, 3);
    EXPECT_EQ(Physical::DiurnalCode(48), 1);
    EXPECT_EQ(Physical::DiurnalCode(97), 3);
    float year60 = 0;
    for (int m = 1; m <= 12; ++m)
        year60 += Physical::RelVol(12 * 12 + m);
    EXPECT_FLOAT_EQ(Physical::AnnRelVol(60), year60);
    EXPECT_EQ(Physical::WarmUpRelVol(541), Physical::RelVol(541));
}
