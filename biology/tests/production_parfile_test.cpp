// The production parameter file written and read back, and files that are refused whole.
#include "parameter_edges.h"
#include "production_fixture.h"

#include "platform/inputs/input_report.h"
#include "platform/inputs/tests/saves_left.h"

#include <filesystem>

namespace {

using testing::HasSubstr;

// Sets the parameters to values the layout tests below name, with `types` vegetation types of
// `points` mortality points and `pops` populations of `foods` food types.
void setParameters(int types, int points, int pops, int foods) {
    using namespace Production;
    // Steps of 1/64 keep every value exact in the file's seven digits and within the
    // reader's bounds.
    float v = 0.1875f;
    for (float* p : {&OxyExchange,
                     &GRa,
                     &GRb,
                     &GRc,
                     &LakeOutflowO2,
                     &FineWgt,
                     &BaseLightExt,
                     &TurbLightExt,
                     &MaxAlgae,
                     &MinWinterProd,
                     &PhotoEff,
                     &LakeDetritus,
                     &AvgDetritusInit,
                     &AlgalDetritusProd,
                     &DetritusSink,
                     &NatDetritus,
                     &TribDetritus,
                     &BenthosBase,
                     &GrowthEff,
                     &BaseLoss,
                     &Q10,
                     &Colonization,
                     &LakeDrift,
                     &DriftRate,
                     &DriftSink,
                     &NatDrift,
                     &RmaxRatio,
                     &AlgaeAvail,
                     &DryingLossPower,
                     &MinSandScour,
                     &TerrDetritusPerSpate,
                     &DetritusEaten,
                     &RefractDecay}) {
        *p = v;
        v += 1.0f / 64;
    }
    ScourRemain = 0.7f;
    LabileAlgal = 0.6f;
    LabileTerr = 1e-6f;
    NVegTypes = static_cast<basic::Integer>(types);
    NVegMortPoints = static_cast<basic::Integer>(points);
    MinVegCover = 0.01f;
    for (int t = 1; t <= types; ++t) {
        VegTypeName(t) = "type " + std::to_string(t);
        for (int c = 1; c <= 5; ++c)
            VegSubstrateOK(t, c) = (c + t) % 2 ? basic::True : basic::False;
        VegGrowth(t) = 0.1f * t;
        VegDkill(t) = 0.25f * t;
        VegWmin(t) = static_cast<basic::Integer>(-t);
        VegWmax(t) = static_cast<basic::Integer>(10 * t);
        VegBugProd(t) = 1.5f + t;
        VegDetrProd(t) = 2.5e-7f * t;
        for (int k = 1; k <= types; ++k)
            VegCompetition(t, k) = t == k ? 1.0f : 0.3f / k;
        for (int d = 1; d <= points; ++d)
            VegMortCurve(t, d) = d / 30.0f;
    }
    NIndPops = static_cast<basic::Integer>(pops);
    NIndFoodTypes = static_cast<basic::Integer>(foods);
    for (int f = 1; f <= foods; ++f)
        IndFoodName(f) = "food " + std::to_string(f);
    for (int j = 1; j <= pops; ++j) {
        PopR(j) = 1.5f * j;
        PopS(j) = 0.5f;
        PopV(j) = 2;
        PopA1(j) = 2;
        PopA2(j) = 12345.67f;
        PopImmig(j) = 0.1f;
        IndPopName(j) = "pop " + std::to_string(j);
        for (int f = 1; f <= foods; ++f)
            PopFoodProp(j, f) = 0.333333f * f;
    }
}

// Every value of the production parameter file, named, for comparing two sets.
std::string snapshot() {
    return edges::describedValues(Production::ProductionParameterFile());
}

// Every value of the file of its own, with `types` vegetation types of `points` mortality
// points and `pops` populations of `foods` food types: a value added to the description is
// round-tripped with no list here to extend.
void setEveryValue(int types, int points, int pops, int foods) {
    using namespace Production;
    NVegTypes = static_cast<basic::Integer>(types);
    NVegMortPoints = static_cast<basic::Integer>(points);
    NIndPops = static_cast<basic::Integer>(pops);
    NIndFoodTypes = static_cast<basic::Integer>(foods);
    edges::setEveryValue(ProductionParameterFile());
}

class ParameterFile : public ProductionTest {};

TEST_F(ParameterFile, WrittenAndReadBackGivesTheSameParameters) {
    struct Shape {
        int types, points, pops, foods;
    } shapes[] = {{3, 10, 3, 3}, {5, 26, 30, 5}, {2, 0, 1, 0}, {0, 0, 0, 0}};
    for (const Shape& sh : shapes) {
        setEveryValue(sh.types, sh.points, sh.pops, sh.foods);
        const std::string before = snapshot();
        Production::SaveParameters("p.bhp");
        setParameters(1, 1, 1, 1);
        ASSERT_TRUE(Production::LoadParameters("p.bhp"));
        EXPECT_EQ(snapshot(), before) << sh.types << " types, " << sh.foods << " foods";
    }
    EXPECT_TRUE(messages().empty()) << allMessages();
    EXPECT_TRUE(savesLeftBeside("p.bhp").empty());
}

TEST_F(ParameterFile, TheLayoutPutsValuesInPrintZones) {
    setParameters(1, 1, 1, 1);
    Production::SaveParameters("p.bhp");
    const std::string text = readBytes("p.bhp");
    EXPECT_EQ(text.substr(0, 14), " .1875" + std::string(8, ' '));
    EXPECT_THAT(text, HasSubstr("\r\ntype 1\r\n#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#\r\n"));
    EXPECT_THAT(text, HasSubstr(" 12345.67      .1           pop 1\r\n"));
}

TEST_F(ParameterFile, DamagedFilesAreRefusedWholeNamingTheLine) {
    setParameters(3, 10, 3, 3);
    Production::SaveParameters("good.bhp");
    const std::string good = readBytes("good.bhp");
    const std::string before = snapshot();
    auto lineStart = [&](int n) {
        std::size_t at = 0;
        for (int i = 1; i < n; ++i)
            at = good.find("\r\n", at) + 2;
        return at;
    };
    auto replaceLine = [&](int n, const std::string& text) {
        const std::size_t a = lineStart(n), b = good.find("\r\n", a);
        return good.substr(0, a) + text + good.substr(b);
    };
    struct Case {
        std::string file, said;
    } cases[] = {
        {good.substr(0, lineStart(40)), "it ends at line 39, where a line of 5 values"},
        {replaceLine(3, " 1 two 3"), "line 3"},
        {replaceLine(6, " 6 10 .01 "), "line 6: the number of vegetation types is 6"},
        {replaceLine(6, " -1 10 .01 "), "the number of vegetation types is -1"},
        {replaceLine(6, " 3 27 .01 "), "the number of mortality points is 27"},
        {replaceLine(9, " .1 -.25 0 10 1 1 "), "line 9: the flood damage (VegDkill) of "
                                               "vegetation type 1 (type 1) is -.25; it must lie "
                                               "in 0 to 1000"},
        {replaceLine(13, " 1.5 "), "line 13: mortality point 1 of vegetation type 1 (type 1) "
                                   "is 1.5; it must lie in 0 to 1"},
        {replaceLine(5, " 1.5 .5 1 1 1 "), "line 5: LabileAlgal is 1.5; it must lie in 0 to 1"},
        {replaceLine(1, " 1E+39 1 1 1 1 "), "Overflow: line 1: 1E+39"},
        // A value the month steps cannot run on, and a text that only opens with a number.
        {replaceLine(1, " 1.2 3E+38 38 33.5 7.5 "), "line 1: GRa is 3E+38; it must lie in 0 to"},
        {replaceLine(1, " 1.2 3O 38 33.5 7.5 "), "Type mismatch: line 1: \"3O\""},
        {replaceLine(3, " 2 .3 .3 1.2 .01 .5 3 0 2 "), "line 3: DriftSink is 0; it must lie in"},
        {replaceLine(10, " 0 "), "line 10: VegCompetition of vegetation type 1 (type 1) with "
                                 "type 1 is 0"},
    };
    for (const Case& c : cases) {
        msgs_->clear();
        writeBytes("bad.bhp", c.file);
        setParameters(3, 10, 3, 3);
        Main::ProdParFile = "good.bhp";
        EXPECT_FALSE(Production::LoadParameters("bad.bhp")) << c.said;
        ASSERT_EQ(messages().size(), 1u) << c.said;
        // The file is named once, by the message itself.
        const std::string& m = messages()[0].text;
        EXPECT_THAT(m, HasSubstr("bad.bhp")) << c.said;
        EXPECT_EQ(m.find("bad.bhp"), m.rfind("bad.bhp")) << m;
        EXPECT_THAT(messages()[0].text, HasSubstr(c.said));
        EXPECT_EQ(snapshot(), before) << c.said;
        EXPECT_EQ(Main::ProdParFile, "good.bhp");
    }
    // Counts of indicator populations and food types beyond the tables.
    setParameters(0, 0, 0, 0);
    Production::SaveParameters("none.bhp");
    const std::string none = readBytes("none.bhp");
    for (const char* counts : {" 31 0 ", " 2 6 ", " 0 -1 "}) {
        msgs_->clear();
        const std::size_t last = none.rfind("\r\n", none.size() - 3) + 2;
        writeBytes("bad.bhp", none.substr(0, last) + counts + "\r\n");
        EXPECT_FALSE(Production::LoadParameters("bad.bhp")) << counts;
        EXPECT_THAT(allMessages(), HasSubstr("indicator")) << counts;
    }
    EXPECT_EQ(errorOf([] { Production::LoadParameters("missing.bhp"); }), 53);
}

TEST_F(ParameterFile, AnotherNumberOfPopulationsRefitsTheirSizes) {
    setParameters(0, 0, 3, 0);
    Production::SaveParameters("three.bhp");
    setParameters(0, 0, 2, 0);
    Main::AllocReachArrays();
    Production::IndPop(2, 1) = 7;
    Production::IndPop(3, 2) = 9;
    ASSERT_TRUE(Production::LoadParameters("three.bhp"));
    ASSERT_EQ(Production::IndPop.UBound(2), 3);
    EXPECT_FLOAT_EQ(Production::IndPop(2, 1), 7);
    EXPECT_FLOAT_EQ(Production::IndPop(3, 2), 9);
    EXPECT_FLOAT_EQ(Production::IndPop(3, 3), 1);
    Production::ResetState(); // the next run indexes every population it has
    EXPECT_FLOAT_EQ(Production::IndPop(3, 3), 1);
}

} // namespace

namespace {

// Names an analyst may type that the file's free reading would split or trim unquoted.
const char* const HostileNames[] = {"marsh, wet",
                                    "  leading blanks",
                                    "trailing blank ",
                                    "\ttab",
                                    "",
                                    "say \"when\"",
                                    "#TRUE#",
                                    "1.5",
                                    ",",
                                    "a,b,c"};

void nameEverything(const std::string& name) {
    using namespace Production;
    for (int t = 1; t <= NVegTypes; ++t)
        VegTypeName(t) = name + std::to_string(t);
    for (int f = 1; f <= NIndFoodTypes; ++f)
        IndFoodName(f) = std::to_string(f) + name;
    for (int j = 1; j <= NIndPops; ++j)
        IndPopName(j) = name;
}

// Saved, then loaded into other parameters, the file gives back every parameter: for the
// sample's file as it stands and with hostile names in every name of it.
TEST_F(ParameterFile, SavedThenLoadedGivesTheSameParametersWhateverTheNames) {
    const std::string sample = KESTRAVA_SOURCE_DIR "/sample/default.bhp";
    const auto roundTrip = [&] {
        const std::string before = snapshot();
        Production::SaveParameters("p.bhp");
        setParameters(1, 1, 1, 1);
        ASSERT_TRUE(Production::LoadParameters("p.bhp")) << allMessages();
        EXPECT_EQ(snapshot(), before);
    };
    ASSERT_TRUE(Production::LoadParameters(sample)) << allMessages();
    roundTrip();
    for (const std::string name : HostileNames) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Production::LoadParameters(sample));
        nameEverything(name);
        roundTrip();
    }
    EXPECT_TRUE(messages().empty()) << allMessages();
}

// The sample's file, read and written again, is the same file byte for byte: its print zones,
// names and truth values as they stand.
TEST_F(ParameterFile, TheSamplesFileIsWrittenBackByteForByte) {
    const std::string sample = KESTRAVA_SOURCE_DIR "/sample/default.bhp";
    ASSERT_TRUE(Production::LoadParameters(sample)) << allMessages();
    Production::SaveParameters("p.bhp");
    EXPECT_EQ(readBytes("p.bhp"), readBytes(sample));
}

// A name that no item of the file reads back as is told naming it, and the file on disk stays.
TEST_F(ParameterFile, ANameTheFileCannotKeepIsRefusedOnSaveAndTheOldFileKept) {
    setParameters(2, 1, 2, 1);
    Production::SaveParameters("p.bhp");
    const std::string old = readBytes("p.bhp");
    for (const char* name : {"\"quoted", "marsh, \"wet\"", "two\r\nlines", " \"x\""}) {
        SCOPED_TRACE(name);
        Production::IndPopName(2) = name;
        try {
            Production::SaveParameters("p.bhp");
            ADD_FAILURE() << "saved";
        } catch (const inputs::Unwritable& e) {
            EXPECT_THAT(e.what(), HasSubstr("The file p.bhp is not saved: the name of indicator "
                                            "population 2, "));
        }
        EXPECT_EQ(readBytes("p.bhp"), old);
        EXPECT_TRUE(savesLeftBeside("p.bhp").empty());
    }
}

// Every bound the reader takes, all at once and mixed, runs the sample river ten years.
TEST_F(ParameterFile, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const std::size_t walked = edges::runAtDescribedBounds(
        Production::ProductionParameterFile(), dir_ + "/edges.bhp",
        [](const std::string& path) { return Production::ReadParameters(path); }, "10");
    // The 36 numbers of the first five lines, the two counts and MinVegCover; each of the
    // sample's 3 vegetation types' 6 numbers, 3 competitions and 10 mortality points; the two
    // counts of the populations; each of its 3 populations' 6 numbers and 3 food shares.
    EXPECT_EQ(walked, 36u + 3 + 3 * (6 + 3 + 10) + 2 + 3 * (6 + 3));
}

} // namespace
