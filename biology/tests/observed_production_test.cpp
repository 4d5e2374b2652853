// The observed production of the sampling stations: monthly means by reach, the mean of the
// months with data, and rows that have no place in the tables.
#include "production_fixture.h"

namespace {

using testing::HasSubstr;

class ObservedProduction : public ProductionTest {};

// Reach 2 runs over external miles 0..10, reach 3 over 10..30.
TEST_F(ObservedProduction, SamplesOfAMonthAreAveragedAndEmptyMonthsStayOutOfTheMean) {
    workbook("lower_production.xls", {{"Benthos", "USGS_Mile,YR,MNTH,DO,SECCHI,ALGAE,TOTMASM\n"
                                                  "4.5,75,7,8,2,1,3\n"
                                                  "4.5,75,7,10,4,3,5\n"
                                                  "4.5,76,1,6,1,1,1\n"
                                                  "12,97,12,7,7,7,7\n"},
                                      {"Drift", "USGS_Mile,YR,MNTH,DETRITUS,INVERTS,ALGAE\n"
                                                "12,80,4,1.5,2,0.5\n"}});
    Production::LoadObservedProduction("lower_production.xls", "Benthos$", 48, 98);
    Production::LoadObservedProduction("lower_production.xls", "Drift$", 48, 98);
    EXPECT_TRUE(messages().empty()) << allMessages();
    using Production::ObsProduction;
    const int jul75 = (75 - 48) * 12 + 7, jan76 = jul75 + 6;
    EXPECT_FLOAT_EQ(ObsProduction(1, 2, jul75), 9);
    EXPECT_FLOAT_EQ(ObsProduction(4, 2, jul75), 4);
    EXPECT_FLOAT_EQ(ObsProduction(1, 2, jan76), 6);
    EXPECT_FLOAT_EQ(ObsProduction(1, 2, jul75 + 1), 0);
    // Index 0: the mean over the two months with data, not over all 600.
    EXPECT_FLOAT_EQ(ObsProduction(1, 2, 0), 7.5f);
    EXPECT_FLOAT_EQ(ObsProduction(2, 3, 600), 7);
    EXPECT_FLOAT_EQ(ObsProduction(5, 3, (80 - 48) * 12 + 4), 1.5f);
    EXPECT_FLOAT_EQ(ObsProduction(6, 3, (80 - 48) * 12 + 4), 4);
    EXPECT_FLOAT_EQ(ObsProduction(6, 3, 0), 4);
    EXPECT_FLOAT_EQ(ObsProduction(6, 2, 0), 0); // no data in any month
    EXPECT_FLOAT_EQ(ObsProduction(1, 3, 0), 7);

    // Only the years asked for enter the mean.
    Production::LoadObservedProduction("lower_production.xls", "Benthos$", 76, 98);
    EXPECT_FLOAT_EQ(ObsProduction(1, 2, 0), 6);
}

TEST_F(ObservedProduction, RowsWithoutAPlaceAreToldOncePerSheet) {
    workbook("lower_production.xls", {{"Drift", "USGS_Mile,YR,MNTH,DETRITUS,INVERTS,ALGAE\n"
                                                "5,80,4,1,1,1\n"     // row 2: kept
                                                "-3,80,4,9,9,9\n"    // reach 1, the dam's boundary
                                                "-20,80,4,9,9,9\n"   // no reach
                                                "5,98,1,9,9,9\n"     // record month 601
                                                "5,80,13,9,9,9\n"    // month 13
                                                "5,80,5,,9,9\n"      // an empty cell
                                                "5,81,4,2,2,2\n"}}); // row 8: kept
    Production::LoadObservedProduction("lower_production.xls", "Drift$", 48, 98);
    ASSERT_EQ(messages().size(), 1u) << allMessages();
    const std::string& m = messages()[0].text;
    EXPECT_THAT(m, HasSubstr("lower_production.xls, sheet Drift$"));
    EXPECT_THAT(m, HasSubstr("1 row at a mile outside the simulated reaches (first at row 3)"));
    EXPECT_THAT(m, HasSubstr("1 row at a mile that lies in no reach (first at row 4)"));
    EXPECT_THAT(m, HasSubstr("2 rows whose year and month give no record month"));
    EXPECT_THAT(m, HasSubstr("(first at row 5)"));
    EXPECT_THAT(m, HasSubstr("empty or non-numeric cell"));
    EXPECT_FLOAT_EQ(Production::ObsProduction(5, 2, 0), 1.5f);
    EXPECT_FLOAT_EQ(Production::ObsProduction(5, 2, (80 - 48) * 12 + 5), 0);
}

// Observations the series cannot hold are left out, told once per sheet with the first
// row and value; nothing infinite or negative reaches the series.
TEST_F(ObservedProduction, NegativeOrHugeObservationsAreSkippedAndToldOncePerSheet) {
    workbook("lower_production.xls",
             {{"Benthos", "USGS_Mile,YR,MNTH,DO,SECCHI,ALGAE,TOTMASM\n"
                          "5,80,4,8,2,1,3\n"    // row 2: kept
                          "5,80,4,8,2,1e39,3\n" // beyond single precision
                          "5,80,5,8,2,-inf,3\n" // a text where a number belongs
                          "5,80,6,8,2,-0.5,3\n" // negative
                          "5,80,7,-1,2,1,3\n"}, // negative oxygen
              {"Drift", "USGS_Mile,YR,MNTH,DETRITUS,INVERTS,ALGAE\n"
                        "5,80,4,1,1,1\n"
                        "5,80,4,3e38,3e38,1\n"}}); // the sum of three is beyond it
    Production::LoadObservedProduction("lower_production.xls", "Benthos$", 48, 98);
    ASSERT_EQ(messages().size(), 1u) << allMessages();
    EXPECT_THAT(messages()[0].text,
                HasSubstr("3 rows with an observation that is negative or beyond single "
                          "precision (first at row 3: ALGAE 1E+39)"));
    EXPECT_THAT(messages()[0].text, HasSubstr("1 row with an empty or non-numeric cell where a "
                                              "number belongs (first at row 4: \"-inf\")"));
    Production::LoadObservedProduction("lower_production.xls", "Drift$", 48, 98);
    ASSERT_EQ(messages().size(), 2u) << allMessages();
    EXPECT_THAT(messages()[1].text, HasSubstr("Drift$:\n1 row with an observation that is "
                                              "negative or beyond single precision (first at "
                                              "row 3: the sum of DETRITUS, INVERTS and ALGAE"));
    const int apr80 = (80 - 48) * 12 + 4;
    for (int c = 1; c <= 6; ++c)
        for (int k = 0; k <= 600; ++k) {
            const float v = Production::ObsProduction(c, 2, k);
            ASSERT_TRUE(std::isfinite(v) && v >= 0) << c << " " << k;
        }
    EXPECT_FLOAT_EQ(Production::ObsProduction(3, 2, apr80), 1);
    EXPECT_FLOAT_EQ(Production::ObsProduction(1, 2, apr80 + 3), 0);
    EXPECT_FLOAT_EQ(Production::ObsProduction(6, 2, apr80), 3);
}

// Values each within single precision whose samples of one reach and month sum beyond it: the
// row that would carry the sum over is left out, named with its reach and month, and the mean
// is taken over the rows before it.
TEST_F(ObservedProduction, SamplesWhoseSumOfAMonthOverflowsAreSkippedNamingReachAndMonth) {
    const struct {
        const char* sheet;
        std::string rows;
        int slot;
    } cases[] = {
        {"Benthos",
         "USGS_Mile,YR,MNTH,DO,SECCHI,ALGAE,TOTMASM\n5,80,4,8,2,3e38,3\n"
         "5,80,4,8,2,3e38,3\n",
         3},
        {"Drift",
         "USGS_Mile,YR,MNTH,DETRITUS,INVERTS,ALGAE\n5,80,4,1e38,1e38,0\n"
         "5,80,4,1e38,1e38,1e38\n",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        msgs_->clear();
        workbook("lower_production.xls", {{c.sheet, c.rows}});
        Production::LoadObservedProduction("lower_production.xls", std::string(c.sheet) + "$", 48,
                                           98);
        ASSERT_EQ(messages().size(), 1u) << allMessages();
        EXPECT_THAT(messages()[0].text,
                    HasSubstr(std::string("lower_production.xls, sheet ") + c.sheet +
                              "$:\n1 row whose observations summed with the others of their "
                              "reach and month go beyond single precision (first at row 3: "
                              "reach 2, YR 80 MNTH 4)"));
        const int apr80 = (80 - 48) * 12 + 4;
        EXPECT_FLOAT_EQ(Production::ObsProduction(c.slot, 2, apr80), c.slot == 3 ? 3e38f : 2e38f);
        EXPECT_FLOAT_EQ(Production::ObsProduction(c.slot, 2, 0), c.slot == 3 ? 3e38f : 2e38f);
    }
}

TEST_F(ObservedProduction, AMissingWorkbookSheetOrColumnIsNamedAndLeavesTheSeries) {
    Production::LoadObservedProduction("lower_production.xls", "Benthos$", 48, 98);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("lower_production.xls is missing"));

    workbook("lower_production.xls", {{"Drift", "USGS_Mile,YR,MNTH,DETRITUS,ALGAE\n5,80,4,1,1\n"}});
    for (const char* sheet : {"Benthos$", "Drift$"}) {
        msgs_->clear();
        Production::LoadObservedProduction("lower_production.xls", sheet, 48, 98);
        ASSERT_EQ(messages().size(), 1u) << sheet;
        EXPECT_THAT(messages()[0].text, HasSubstr("lower_production.xls"));
    }
    EXPECT_THAT(messages()[0].text, HasSubstr("INVERTS"));
    EXPECT_FLOAT_EQ(Production::ObsProduction(5, 2, (80 - 48) * 12 + 4), 0);
}

} // namespace
