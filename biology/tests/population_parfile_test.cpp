// The population parameter file: written and read back whole, a file of fewer habitat factors,
// names with commas kept by quoting, and damaged or out-of-bounds files refused with a message
// naming the file, the line, the species and the parameter while the parameters keep what
// they held.
#include "parameter_edges.h"
#include "population_fixture.h"

#include <sstream>

using testing::HasSubstr;

namespace {

class PopParFile : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        speciesSet(2);
        using namespace Popsubs;
        for (int f = 1; f <= 6; ++f)
            HabFactorName(f) = "Factor " + std::to_string(f);
        for (int k = 1; k <= 3; ++k)
            StageName(k) = "Stage " + std::to_string(k);
        SpeciesName(1) = "Chub, canyon";
        BaseAbundance(1) = 1234.5f;
        HabOnlyFlag(1) = basic::True;
        SpareInts(1, 1) = 7;
        SpareInts(2, 2) = -3;
        HatchAdd(2) = 250;
        HatchYr1(2) = 5;
        HatchYr2(2) = 10.5f;
        HabFlag(1, 2, 3) = -1;
        HabWhen(1, 2, 3) = 4;
        HabDur(1, 2, 3) = 2;
        HabWhere(1, 2, 3) = 3;
        HabScale(1, 2, 3) = 7.5f;
        for (int j = 1; j <= 20; ++j)
            HabCurve(1, 2, 3, j) = j / 20.0f;
        HabFlag(1, 6, 1) = -1;
        HabScale(1, 6, 1) = 10;
        HabCurve(1, 6, 1, 20) = 0.125f;
        for (int y = 1; y <= 100; ++y)
            HarvestRate(2, y) = y / 1000.0f;
        MinAgeTaken(2) = 3;
    }
    static void clearAll() {
        using namespace Popsubs;
        for (auto* a : {&Alpha, &Sbase, &HatchYr2, &HatchAdd, &BaseAbundance})
            a->Fill(0);
        HabCurve.Fill(0);
        HabFlag.Fill(0);
        HabScale.Fill(0);
        HarvestRate.Fill(0);
        SpeciesName.Fill("");
        HabOnlyFlag.Fill(0);
        SpareInts.Fill(0);
        HatchYr1.Fill(0);
        NSpecies = 0;
    }
};

// Every value the description holds, set within its domain, written and read back by name: a
// value added to the description is round-tripped with no list here to extend. The flags that
// give a response lines of its own and the links at the end keep what the test gives them.
TEST_F(PopParFile, WrittenAndReadBackGivesEveryParameter) {
    using namespace Popsubs;
    const inputs::ParameterFile& described = PopulationParameterFile();
    HabFlag(2, 1, 1) = -1;
    NLinks = 3;
    edges::setEveryValue(described);
    const std::string before = edges::describedValues(described);
    SaveParameters("fish.fis");
    const std::string text = readBytes("fish.fis");

    edges::setEveryValue(described, 1);
    ASSERT_NE(edges::describedValues(described), before);
    NLinks = 1;
    ASSERT_TRUE(LoadParameters("fish.fis"));
    EXPECT_TRUE(messages().empty()) << messages()[0].text;
    EXPECT_EQ(NLinks, 3);
    EXPECT_EQ(HabCurve.UBound(1), 2);
    EXPECT_EQ(edges::describedValues(described), before);
    SaveParameters("again.fis");
    EXPECT_EQ(readBytes("again.fis"), text);
}

TEST_F(PopParFile, TheLayoutQuotesANameWithACommaAndWritesTruthsAsWords) {
    Popsubs::SaveParameters("fish.fis");
    const std::string text = readBytes("fish.fis");
    EXPECT_THAT(text, testing::StartsWith(" 2             20            6             3 \r\n"
                                          "Factor 1\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"Chub, canyon\"\r\n"));
    EXPECT_THAT(text, HasSubstr(" 1234.5        .5            .8"));
    EXPECT_THAT(text, HasSubstr("True\r\n"));
    // Species 2 has no flagged response: 18 flag lines, then the harvest line; no links follow.
    EXPECT_THAT(text, testing::EndsWith(" .1 \r\n"));
    clearAll();
    ASSERT_TRUE(Popsubs::LoadParameters("fish.fis"));
    EXPECT_EQ(Popsubs::SpeciesName(1), "Chub, canyon");
}

TEST_F(PopParFile, FourFactorsReadFourBlocksAndSaveSix) {
    using namespace Popsubs;
    std::ostringstream f;
    f << "1, 20, 4, 3\r\nRange\r\nArea\r\nCover\r\nHeat\r\nEggs\r\nYoung\r\nAdults\r\nSucker\r\n"
      << "100, .5, .8, .6, 3, .5, .6, 5, False\r\n5000, .1, .05, 0, 0\r\n.2, 3, 4, 6, .5\r\n"
      << "0, 0, 0\r\n.8, 5\r\n";
    for (int m = 1; m <= 12; ++m)
        f << ".5\r\n";
    for (int b = 1; b <= 12; ++b) {
        f << (b == 12 ? "-1\r\n1, 2, 3, 10\r\n" : "0\r\n");
        if (b == 12)
            for (int j = 1; j <= 20; ++j)
                f << ".75\r\n";
    }
    f << "2, 3\r\n.1\r\n.2\r\n.3\r\n"
      << "1, 4, .5, .25\r\n\r\n\r\n";
    writeBytes("four.fis", f.str());
    HabFactorName(5) = "Silt";
    ASSERT_TRUE(LoadParameters("four.fis"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(HabFactorName(4), "Heat");
    EXPECT_EQ(HabFactorName(5), "Silt");
    EXPECT_EQ(HabFactorName(6), "Warm Trib/backwater Area");
    EXPECT_EQ(HabFlag(1, 4, 3), -1);
    EXPECT_EQ(HabCurve(1, 4, 3, 20), 0.75f);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(HabFlag(1, 5, k) + HabFlag(1, 6, k), 0);
    EXPECT_EQ(HarvestRate(1, 3), 0.3f);
    EXPECT_EQ(HarvestRate(1, 4), 0);
    // The blank lines at the end make no second link.
    EXPECT_EQ(NLinks, 1);
    EXPECT_EQ(LinkPrey(1), 4);
    EXPECT_EQ(LinkPredProp(1), 0.25f);

    SaveParameters("six.fis");
    basic::TextIn in("six.fis");
    std::vector<std::string> lines;
    while (!in.eof())
        lines.push_back(in.lineInput());
    EXPECT_EQ(lines[5], "Silt");
    EXPECT_EQ(lines[6], "Warm Trib/backwater Area");
    // 1 + 6 + 3 + species (1 + 5 + 12 + 18 flags + 21 + 1 + 100) + 1 link.
    EXPECT_EQ(lines.size(), 1u + 6 + 3 + 1 + 5 + 12 + 18 + 21 + 1 + 100 + 1);
}

TEST_F(PopParFile, DamagedOrOutOfBoundsFilesAreRefusedAndTheParametersKept) {
    using namespace Popsubs;
    SaveParameters("good.fis");
    const std::string good = readBytes("good.fis");
    const auto edit = [&](const std::string& from, const std::string& to, std::size_t after = 0) {
        std::string t = good;
        const std::size_t at = t.find(from, after);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const std::size_t species2 = good.find("Fish 2");
    std::string weights, noWeights;
    for (const char* w :
         {".95", ".9", ".85", ".8", ".75", ".7", ".65", ".6", ".55", ".5", ".45", ".4"}) {
        weights += std::string(" ") + w + " \r\n";
        noWeights += " 0 \r\n";
    }
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"short.fis",
         good.substr(0, good.size() - 40),
         {"it ends at line 320", "species 2 (Fish 2), HarvestRate of year 96 was to follow"}},
        {"word.fis",
         edit(" 5000 ", " many "),
         {"line 13", "species 1 (Chub, canyon), Fec", "many"}},
        {"many.fis", edit(" 2 ", " 18 "), {"line 1", "the species count is 18", "1 to 17"}},
        {"factors.fis",
         edit(" 6 ", " 7 "),
         {"line 1", "the habitat factor count is 7; it must lie in 0 to 6"}},
        {"stages.fis",
         edit(" 3 \r\n", " 4 \r\n"),
         {"line 1", "the life stage count is 4; it must lie in 0 to 3"}},
        {"years.fis",
         edit(" 100 ", " 101 ", species2),
         {"species 2 (Fish 2), the harvest year count is 101", "0 to 100"}},
        {"reach.fis",
         edit(" 3             4             6 ", " 31            4             6 "),
         {"species 1 (Chub, canyon), RchFry is 31", "0 to 30"}},
        {"week.fis",
         edit(" 4             6 ", " 13            6 ", species2),
         {"species 2 (Fish 2), Pwk1 is 13"}},
        {"breed.fis",
         edit(" .8            5 ", " .8            0 "),
         {"BreedMonth is 0", "1 to 12"}},
        {"age.fis", edit(" .6            3 ", " .6            21 "), {"AgeMat is 21", "1 to 20"}},
        {"link.fis",
         good + " 1             7             .1            .1 \r\n",
         {"trophic link 1, its prey type is 7", "1 to 5"}},
        {"weightless.fis",
         edit(weights, noWeights),
         {"lines 17 to 28: species 1 (Chub, canyon), the VulMonth weights are all 0; at least "
          "one month of age must weigh above 0"}},
        {"diet.fis",
         good + " 1             4             .6            .1 \r\n"
                " 1             5             .5            .1 \r\n",
         {"the LinkFoodProp of the trophic links in which type 1 is the predator (lines ",
          "sum to 1.1; they must sum to at most 1"}},
        {"eaten.fis",
         good + " 4             2             .1            .7 \r\n"
                " 5             2             .1            .7 \r\n",
         {"the LinkPredProp of the trophic links in which type 2 is the prey (lines ",
          "sum to 1.4; they must sum to at most 1"}},
        {"juvenile.fis",
         edit(" .6            5 ", "-1            5 "),
         {"cannot be used, line 12: species 1 (Chub, canyon), SbaseJuv is -1; it must lie in "
          ".1 to 1"}},
        {"harvest.fis",
         edit(" .005 ", " 5 ", species2),
         {"species 2 (Fish 2), HarvestRate of "
          "year 5 is 5; it must lie in 0 to 1"}},
        {"stay.fis", edit(" .8            5 ", " 1.5           5 "), {"Wpo is 1.5"}},
        {"fecundity.fis",
         edit(" 5000 ", "-1 ", species2),
         {"species 2 (Fish 2), Fec is -1; it must lie in 1 to 1E+07"}},
        {"growth.fis", edit(" .6 ", " 1.5 "), {"species 1 (Chub, canyon), Rho is 1.5"}},
        {"letter.fis", edit(" 5000 ", " 50O0 "), {"line 13", "Type mismatch: line 13: \"50O0\""}},
        {"control.fis",
         edit(" 5000 ", std::string(" \x1b[31m "), species2),
         {"species 2 (Fish 2), Fec", "\"\\x1B[31m\""}},
    };
    const auto alpha = Alpha;
    const auto curves = HabCurve;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.name, c.text);
        msgs_->clear();
        EXPECT_FALSE(LoadParameters(c.name));
        ASSERT_EQ(messages().size(), 1u);
        const std::string& m = messages()[0].text;
        EXPECT_THAT(m, HasSubstr(c.name));
        EXPECT_EQ(m.find(c.name), m.rfind(c.name)) << m;
        EXPECT_THAT(m, HasSubstr("unchanged"));
        for (const auto& s : c.said)
            EXPECT_THAT(messages()[0].text, HasSubstr(s));
        EXPECT_EQ(NSpecies, 2);
        EXPECT_EQ(SpeciesName(1), "Chub, canyon");
        EXPECT_EQ(Alpha(1), alpha(1));
        EXPECT_EQ(HabCurve.UBound(1), 2);
        EXPECT_EQ(HabCurve(1, 2, 3, 7), curves(1, 2, 3, 7));
    }
}

TEST_F(PopParFile, DuringARunAFileOfAnotherSpeciesCountIsRefused) {
    using namespace Popsubs;
    SaveParameters("two.fis");
    NSpecies = 3;
    Main::RunInProgress = basic::True;
    EXPECT_FALSE(LoadParameters("two.fis"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("holds 2 species, but the run under way follows 3"));
    EXPECT_EQ(NSpecies, 3);
    NSpecies = 2;
    EXPECT_TRUE(LoadParameters("two.fis"));
    Main::RunInProgress = basic::False;
}

} // namespace

namespace {

// Saved, then loaded into other parameters, the file gives back what was saved (so saving it
// again writes the same bytes): for the sample's file and with hostile names in every name.
TEST_F(PopParFile, SavedThenLoadedGivesTheSameParametersWhateverTheNames) {
    using namespace Popsubs;
    const std::string sample = KESTRAVA_SOURCE_DIR "/sample/default.fis";
    const auto roundTrip = [&](const std::string& secondSpecies) {
        SaveParameters("p.fis");
        const std::string saved = readBytes("p.fis");
        clearAll();
        ASSERT_TRUE(LoadParameters("p.fis"));
        EXPECT_EQ(SpeciesName(2), secondSpecies);
        SaveParameters("again.fis");
        EXPECT_EQ(readBytes("again.fis"), saved);
    };
    ASSERT_TRUE(LoadParameters(sample)) << messages().back().text;
    SaveParameters("sample.fis");
    EXPECT_EQ(readBytes("sample.fis"), readBytes(sample));
    roundTrip("Canyon chub");
    for (const std::string name : {"marsh, wet", "  leading blanks", "trailing blank ", "\ttab", "",
                                   "say \"when\"", "#TRUE#", "1.5", ",", "a,b,c"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadParameters(sample));
        for (int f = 1; f <= NFactors; ++f)
            HabFactorName(f) = name + std::to_string(f);
        for (int k = 1; k <= NStages; ++k)
            StageName(k) = std::to_string(k) + name;
        for (int sp = 1; sp <= NSpecies; ++sp)
            SpeciesName(sp) = name + std::to_string(sp);
        roundTrip(name + "2");
    }
    EXPECT_TRUE(messages().empty());
}

// Every bound the reader takes, all at once and mixed, runs the sample river ten years.
// Walked from the file's description: each value refused just outside its domain naming it,
// and the sample river run on the mixes of all their bounds (all low, all high, and drawn).
TEST_F(PopParFile, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const std::size_t walked = edges::runAtDescribedBounds(
        Popsubs::PopulationParameterFile(), dir_ + "/edges.fis",
        [](const std::string& path) { return Popsubs::ReadParameters(path); }, "10");
    // The head's 4 counts; each of the 3 species' 23 numbers of its own lines, 12 weights, 18
    // habitat flags, its harvest line's 2 and 100 harvest rates; the 6 flagged responses' 4
    // settings and 20 curve points; the 6 links' 4 values.
    EXPECT_EQ(walked, 4u + 3 * (23 + 12 + 18 + 2 + 100) + 6 * (4 + 20) + 6 * 4);
}

} // namespace
