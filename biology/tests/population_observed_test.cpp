// The observed population workbook: means of the catch over the year range, year-47 rows, the
// first of duplicate lookup codes, rows outside the tables skipped with one message per sheet,
// and the trout survey rescaling the trout's index (or leaving it, with a message).
#include "population_fixture.h"

using testing::HasSubstr;

namespace {

class ObservedPopulations : public PopulationTest {
protected:
    void SetUp() override {
        PopulationTest::SetUp();
        speciesSet(3);
        Popsubs::SpeciesName(3) = "RAINBOW trout";
    }
    void book(const std::string& lookup, const std::string& catches,
              const std::string& survey = "YR,CPUE,ANGHR_1000,Catch\n") {
        workbook("pop.xls", {{"Lookup", lookup}, {"Catch", catches}, {"RBT_LF", survey}});
    }
};

TEST_F(ObservedPopulations, CatchMeansYear47RowsAndTheFirstOfDuplicateCodes) {
    book("SPCODE,ModelIndex\nSUC,1\nCHB,2\nSUC,3\nRBT,3\n",
         "SPECIES,REACH,YR,STDCATCH\n"
         "SUC,2,48,2\nSUC,2,49,4\nSUC,2,98,9\nSUC,3,47,5\n"
         "CHB,4,47,8\nCHB,4,60,2\nCHB,4,61,4\n" // a year-47 row met before the in-range rows
         "RBT,2,50,1\nXXX,2,50,1\n");
    Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
    EXPECT_TRUE(messages().empty());
    using Popsubs::StdCatch;
    EXPECT_EQ(StdCatch(1, 2, 47), 3.0f); // 98 is outside the range
    EXPECT_EQ(StdCatch(1, 2, 98), 9.0f);
    EXPECT_EQ(StdCatch(1, 3, 47), 5.0f); // only a year-47 row: no division
    EXPECT_EQ(StdCatch(1, 3, 48), 0.0f);
    EXPECT_EQ(StdCatch(2, 4, 47), 7.0f); // (8 + 2 + 4) / 2
    EXPECT_EQ(StdCatch(3, 2, 47), 1.0f);
    EXPECT_EQ(Popsubs::HasYear47Row(1), basic::True);
    EXPECT_EQ(Popsubs::HasYear47Row(2), basic::True);
    EXPECT_EQ(Popsubs::HasYear47Row(3), basic::False);
    EXPECT_EQ(StdCatch.UBound(2), Main::NReaches);
}

TEST_F(ObservedPopulations, RowsOutsideTheTablesAreSkippedWithOneMessagePerSheet) {
    // An index beyond an int is told as one beyond the table.
    std::string lookup = "SPCODE,ModelIndex\nSUC,1\nBIG,25\nHUGE,1E+10\nLOW,-1E+10\n";
    for (int i = 0; i < 22; ++i)
        lookup += std::string("X").append(std::to_string(i)) + ",1\n";
    book(lookup, "SPECIES,REACH,YR,STDCATCH\n"
                 "SUC,2,48,2\nSUC,1,48,3\nSUC,9,48,3\nSUC,2,99,3\nSUC,2,46,3\nBIG,2,48,3\n"
                 "SUC,3,48,\nSUC,3,49,6\nHUGE,2,48,3\nLOW,2,48,3\n");
    Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
    ASSERT_EQ(messages().size(), 1u);
    const std::string& m = messages()[0].text;
    EXPECT_THAT(m, HasSubstr("pop.xls, sheet Catch$"));
    EXPECT_THAT(
        m, HasSubstr("2 rows of a reach outside the simulated reaches 2 to 4 (first at row 3)"));
    EXPECT_THAT(m, HasSubstr("2 rows of a year outside 47 to 98 (first at row 5)"));
    EXPECT_THAT(m, HasSubstr("3 rows whose species has a model index outside 1 to 20"));
    EXPECT_THAT(m, HasSubstr("empty or non-numeric cell"));
    EXPECT_EQ(Popsubs::StdCatch(1, 2, 47), 2.0f);
    EXPECT_EQ(Popsubs::StdCatch(1, 3, 47), 6.0f);
}

// Catches the tables cannot hold are left out, told once per sheet with the first row and
// value; the means and the survey's series stay finite.
TEST_F(ObservedPopulations, NegativeOrHugeCatchesAreSkippedAndToldOncePerSheet) {
    book("SPCODE,ModelIndex\nRBT,3\n",
         "SPECIES,REACH,YR,STDCATCH\nRBT,2,48,10\nRBT,2,49,1e39\nRBT,2,50,-2\n"
         "RBT,3,48,4\nRBT,3,49,-inf\n",
         "YR,CPUE,ANGHR_1000,Catch\n48,50,60,100\n49,-5,60,100\n50,5,1e38,100\n"
         "51,5,60,1e39\n");
    Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text,
                HasSubstr("pop.xls, sheet Catch$:\n2 rows with a catch that is negative or "
                          "beyond single precision (first at row 3: STDCATCH 1E+39)"));
    EXPECT_THAT(messages()[0].text, HasSubstr("empty or non-numeric cell where a number belongs "
                                              "(first at row 6: \"-inf\")"));
    EXPECT_EQ(Popsubs::StdCatch(3, 2, 47), 10.0f);
    Popsubs::LoadTroutAngling("pop.xls", "RBT_LF$", 48, 97);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[1].text,
                HasSubstr("RBT_LF$:\n3 rows with a catch that is negative or beyond single "
                          "precision (first at row 3: CPUE -5)"));
    EXPECT_EQ(Popsubs::StdCatch(3, 2, 47), 50.0f);
    EXPECT_EQ(Popsubs::StdCatch(3, 3, 47), 20.0f);
    EXPECT_EQ(Popsubs::AnglerHours(2, 47), 10000.0f);
    EXPECT_EQ(Popsubs::TroutCatch(2, 50), 0.0f);
}

// Catches each within single precision whose sums for a mean, or whose rescaling by the
// survey, go beyond it: the row that would carry a sum over is left out, named with its
// species, reach and year; a rescaling that would leaves the trout's index as it was.
TEST_F(ObservedPopulations, CatchesWhoseMeanOrRescalingOverflowsAreRefused) {
    const struct {
        const char* what;
        std::string catches, survey, said;
        float rbt2mean; // the trout's index of reach 2, slot 47, after the survey
    } cases[] = {
        {"two years of a reach summed", "RBT,2,48,3e38\nRBT,2,49,3e38\nRBT,3,48,1\n", "48,1,1,1\n",
         "Catch$:\n1 row whose catch summed with the other years of its species and reach goes "
         "beyond single precision (first at row 3: RBT in reach 2, YR 49)",
         1},
        {"two years of the survey summed", "RBT,2,48,1\nRBT,3,48,1\n", "48,3e38,1,1\n49,3e38,1,1\n",
         "RBT_LF$:\n1 row whose survey summed with the other years goes beyond single precision "
         "(first at row 3: YR 49)",
         3e38f},
        {"the other reaches rescaled", "RBT,2,48,1e-30\nRBT,3,48,1e10\n", "48,1e20,1,1\n",
         "scales RAINBOW trout's catch index of reach 3, year 47 beyond single precision, so its "
         "catch index is left as it was",
         1e-30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        book("SPCODE,ModelIndex\nRBT,3\n", "SPECIES,REACH,YR,STDCATCH\n" + c.catches,
             "YR,CPUE,ANGHR_1000,Catch\n" + c.survey);
        Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
        Popsubs::LoadTroutAngling("pop.xls", "RBT_LF$", 48, 97);
        ASSERT_FALSE(messages().empty());
        std::string all;
        for (const auto& m : messages())
            all += m.text + "\n";
        EXPECT_THAT(all, HasSubstr(c.said));
        for (int r = 2; r <= 4; ++r)
            for (int y = 47; y <= 98; ++y)
                ASSERT_TRUE(std::isfinite(Popsubs::StdCatch(3, r, y))) << r << " " << y;
        EXPECT_EQ(Popsubs::StdCatch(3, 2, 47), c.rbt2mean);
    }
}

TEST_F(ObservedPopulations, AMissingSheetLeavesTheTablesDimensioned) {
    workbook("pop.xls", {{"Other", "A\n1\n"}});
    Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("Lookup$"));
    EXPECT_EQ(Popsubs::StdCatch.UBound(1), 20);
    EXPECT_EQ(Popsubs::StdCatch(2, 4, 98), 0.0f);
}

TEST_F(ObservedPopulations, SurveyReplacesTheTroutSeriesAndRescalesTheOtherReaches) {
    book("SPCODE,ModelIndex\nRBT,3\n",
         "SPECIES,REACH,YR,STDCATCH\nRBT,2,48,10\nRBT,2,49,30\nRBT,3,48,4\nRBT,4,47,6\n",
         "YR,CPUE,ANGHR_1000,Catch\n48,50,60,100\n49,30,120,300\n98,1000,6,5\n");
    Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
    Popsubs::LoadTroutAngling("pop.xls", "RBT_LF$", 48, 97);
    EXPECT_TRUE(messages().empty());
    using Popsubs::StdCatch;
    EXPECT_EQ(StdCatch(3, 2, 47), 40.0f); // mean CPUE of 48 and 49
    EXPECT_EQ(StdCatch(3, 2, 98), 1000.0f);
    EXPECT_EQ(Popsubs::AnglerHours(2, 48), 10000.0f);
    EXPECT_EQ(Popsubs::AnglerHours(2, 47), 15000.0f);
    EXPECT_EQ(Popsubs::TroutCatch(2, 47), 200.0f);
    // Old mean 20, new 40: the other reaches double.
    EXPECT_EQ(StdCatch(3, 3, 48), 8.0f);
    EXPECT_EQ(StdCatch(3, 4, 47), 12.0f);
}

TEST_F(ObservedPopulations, SurveyThatCannotRescaleLeavesTheTroutSeriesWithAMessage) {
    const struct {
        const char* what;
        std::string trout, catches, survey, said;
    } cases[] = {
        {"no rainbow species", "Brown trout, rainbow", "RBT,2,48,10\n", "48,50,60,100\n",
         "\"Rainbow...\""},
        {"no survey row in the range", "Rainbow", "RBT,2,48,10\n", "98,50,60,100\n",
         "no survey row in the years 48 to 97"},
        {"an old mean of 0", "rainbow", "RBT,3,48,10\n", "48,50,60,100\n",
         "no observed catch in reach 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Popsubs::SpeciesName(3) = c.trout;
        book("SPCODE,ModelIndex\nRBT,3\n", "SPECIES,REACH,YR,STDCATCH\n" + c.catches,
             "YR,CPUE,ANGHR_1000,Catch\n" + c.survey);
        Popsubs::LoadObservedCatch("pop.xls", "Catch$", 48, 97);
        const auto before = Popsubs::StdCatch;
        msgs_->clear();
        Popsubs::LoadTroutAngling("pop.xls", "RBT_LF$", 48, 97);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr(c.said));
        for (int r = 2; r <= 4; ++r)
            for (int y = 47; y <= 98; ++y)
                EXPECT_EQ(Popsubs::StdCatch(3, r, y), before(3, r, y));
    }
}

} // namespace
