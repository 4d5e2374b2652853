// The physical and riverware workbooks' sheets, each loader on a small sheet of its own and on
// the rows that have no place in the tables.
#include "platform/inputs/input_report.h"
#include "physical/morph_loaders.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Processor_hydraulics.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "river_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

using testing::HasSubstr;

namespace {

// Class discharges in cfs, rising. Class c, counted from 1, lands in row c + 1 of the stage tables
// because row 1 is kept for the origin: 5000 cfs is row 2, 25000 row 8 and 60000 row 13.
const int Classes[12] = {5000,  8000,  10000, 15000, 18000, 20000,
                         25000, 30000, 35000, 40000, 45000, 60000};

// Hydraulic-model rows of one section at every class, the stage rising 2 ft a class;
// `skip` leaves classes out.
std::string starsRows(double mile, double stageOffset, std::vector<int> skip = {}) {
    // The mile goes in last and the columns follow the order of StarsHeader. Class 1 with an
    // offset of 1 gives "5000,3,2,110,-6" at mile -6.
    std::ostringstream csv;
    // Classes run upward, so a section without skips ends at 60000 cfs. A test that appends a row
    // of its own after a section relies on that, since a discharge of no class is averaged with
    // the class of the row before it.
    for (int c = 1; c <= 12; ++c)
        if (std::find(skip.begin(), skip.end(), c) == skip.end())
            csv << Classes[c - 1] << "," << 2 * c + stageOffset << ",2," << 100 + 10 * c << ","
                << mile << "\n";
    return csv.str();
}

// A plain character pointer, so whatever is added to it must already be a std::string. The names
// must stay in the order in which starsRows writes its values.
const char* const StarsHeader = "DISCHARGE,STAGE,VELOCITY,WIDTH,MILE\n";

} // namespace

// Reaches 1 (0-5 mi) and 4 (12-20 mi) are not simulated, 2 (5-10 mi) and 3 (10-12 mi) are. The
// hydraulic model's miles are 15.62 less than the reach file's.
class SheetLoaders : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        // The last two arguments are the first and last simulated reach. With the 15.62 mile
        // shift, section -12 is river mile 3.62 (reach 1), -8 is 7.62 and -6 is 9.62 (reach 2),
        // and -4.6 is 11.02 and -4.2 is 11.42 (reach 3).
        river({{0, 5}, {5, 10}, {10, 12}, {12, 20}}, 2, 3);
    }
};

// Runs the whole path from sheet to tables: the sheet is averaged into files named after the reach
// file, the two readers fill the arrays from those files, and the arrays are checked against
// averages worked out by hand.
TEST_F(SheetLoaders, StageTablesAreBuiltFromTheSectionAveragesOfEachReach) {
    // Reach 2 has two sections whose stages differ by 1 ft; a row at 26000 cfs, no class of
    // its own, is averaged into the class of the row before it. Reach 1 is not simulated.
    std::string csv = StarsHeader + starsRows(-8, 0) + starsRows(-6, 1) + "26000,20.5,2,170,-6\n" +
                      starsRows(-4.6, 0) + starsRows(-12, 0);
    workbook("physical.xls", {{"StarsOut", csv}});
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::True);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(messages().empty()) << messages().front().text;
    // The tables are filled from the files just built, so both reads must come after
    // EnsureHydraulicTables.
    Physical::ReadQsvwFile("Reaches.csv");
    Physical::ReadHabFile("Reaches.csv");
    EXPECT_TRUE(messages().empty()) << messages().front().text;
    using namespace Physical;
    // Reach 2 averages its two sections class by class: stages 2 and 3 give 2.5 at 5000 cfs, and
    // 14 and 15 give 14.5 at 25000 cfs.
    EXPECT_EQ(QTab(2, 2), 5000);
    EXPECT_FLOAT_EQ(StageTab(2, 2), 2.5f);
    EXPECT_FLOAT_EQ(StageTab(2, 8), 14.5f);
    // The 26000 cfs row follows a 60000 cfs row: stages 24, 25 and 20.5.
    EXPECT_FLOAT_EQ(StageTab(2, 13), (24 + 25 + 20.5f) / 3);
    // Reach 3 has one section with no offset, so its top stage is simply 2 x 12 = 24 ft.
    EXPECT_FLOAT_EQ(StageTab(3, 13), 24);
    // The sheet does hold a section in reach 1, at mile -12, and its rows must leave no trace in
    // the table.
    EXPECT_EQ(StageTab(1, 13), 0);
    EXPECT_GT(SliceArea(3, 1), 0);

    // The next start finds both files and reads them unchanged.
    const std::string qsvw = readBytes("Reaches.qsvw");
    // With the workbook gone the second call cannot rebuild anything, so its success and the
    // identical bytes show that the existing files were kept.
    std::filesystem::remove("physical.xls");
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::True);
    EXPECT_EQ(readBytes("Reaches.qsvw"), qsvw);
}

TEST_F(SheetLoaders, AReachLackingADischargeClassBuildsNoTable) {
    // Skipping classes 7 and 12 removes 25000 and 60000 cfs. Both sections of reach 3 skip them,
    // so the reach has no row left to average there, while reach 2 is complete.
    workbook("physical.xls",
             {{"StarsOut", StarsHeader + starsRows(-8, 0) + starsRows(-4.6, 0, {7, 12}) +
                               starsRows(-4.2, 0, {7, 12})}});
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::False);
    // An ASSERT ends the test here when the count is wrong, so messages()[0] below is not read
    // from an empty list.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text,
                testing::StartsWith("Failed to make file Reaches.qsvw (and Reaches.hab) from the "
                                    "sheet StarsOut$ of physical.xls"));
    EXPECT_THAT(messages()[0].text, HasSubstr("reach 3 (Reach 3) has no rows at 25000, 60000 cfs"));
    // A failed build must leave neither file behind. A file left here would be found at the next
    // start and taken as finished tables.
    EXPECT_FALSE(basic::FileExists("Reaches.qsvw"));
    EXPECT_FALSE(basic::FileExists("Reaches.hab"));
}

TEST_F(SheetLoaders, ARowBeforeAnyClassDischargeIsLeftOutOfTheOriginRow) {
    // The 4000 cfs row stands first, so there is no earlier class for it to join, and joining row
    // 1 would spoil the origin. The literal is wrapped in std::string because two character
    // pointers cannot be added.
    workbook("physical.xls", {{"StarsOut", StarsHeader + std::string("4000,3,1,80,-8\n") +
                                               starsRows(-8, 0) + starsRows(-4.6, 0)}});
    // Leaving the row out is reported but does not stop the build, so the result is still True.
    // Sheet rows are counted with the heading as row 1, which makes this one row 2.
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::True);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("1 row before the first row at a class discharge"));
    EXPECT_THAT(messages()[0].text, HasSubstr("row 2"));
}

// Record month is (YR - 48) x 12 + MNTH, so 97,12 is month 600 and 98,1 is month 601, one past the
// record. Column 0 of the table holds the mean of a reach's recorded months.
TEST_F(SheetLoaders, ObservedTemperaturesAveragePerReachOverAllItsRows) {
    // Reach 2 (miles 6 and 7) comes in two runs with reach 3 between; the 600-month record
    // ends with December 97.
    workbook("physical.xls", {{"MainTemp", "MVD_Mile,YR,MNTH,AVGTEMP\n"
                                           "6,48,1,8.4\n"
                                           "6,48,2,9.5\n"
                                           "11,48,1,12\n"
                                           "7,48,3,10.5\n"
                                           "7,98,1,11\n"
                                           "30,50,1,11\n"
                                           "7,97,12,13\n"}});
    // The loaders take a sheet name with a trailing $, while the workbook helper takes it without.
    Physical::ReadMainTemp("physical.xls", "MainTemp$");
    using Physical::MainTemp;
    // Temperatures are stored as whole numbers, with halves going to the even neighbour: 8.4
    // becomes 8, and both 9.5 and 10.5 become 10.
    EXPECT_EQ(MainTemp(2, 1), 8);
    EXPECT_EQ(MainTemp(2, 2), 10); // 9.5 to the even 10
    EXPECT_EQ(MainTemp(2, 3), 10);
    EXPECT_EQ(MainTemp(2, 600), 13);
    // The mean is taken over the rounded values, 41 / 4 = 10.25; the sheet's own figures would
    // give 41.4 / 4 = 10.35. Reach 2's rows must be gathered across the reach 3 row that splits
    // them.
    EXPECT_FLOAT_EQ(MainTemp(2, 0), (8 + 10 + 10 + 13) / 4.0f);
    EXPECT_EQ(MainTemp(3, 0), 12);
    // The two kinds of misplaced row share one message, each with its own count and the sheet row
    // where it first occurs.
    ASSERT_EQ(messages().size(), 1u);
    const std::string& text = messages()[0].text;
    EXPECT_THAT(text, HasSubstr("physical.xls, sheet MainTemp$"));
    EXPECT_THAT(text, HasSubstr("1 row whose year and month lie outside the record months 1..600 "
                                "(first at row 6)"));
    EXPECT_THAT(text, HasSubstr("1 row at a mile that lies in no reach (first at row 7)"));
}

// The row for month 13 of year 64 must be refused by its month. Put through the month formula it
// would give 16 x 12 + 13 = 205, the same record month as January 65, and land on a valid index.
TEST_F(SheetLoaders, ObservedSedimentByReachAndRecordMonth) {
    workbook("physical.xls", {{"Mainsed", "MVD_Mile,YR,MONTH,AVGSSMGL\n"
                                          "6,64,7,1250.5\n"
                                          "11,64,13,40\n"
                                          "11,65,1,35\n"}});
    Physical::ReadMainSed("physical.xls", "Mainsed$");
    EXPECT_EQ(Physical::MainSed(2, 16 * 12 + 7), 1250.5f);
    EXPECT_EQ(Physical::MainSed(3, 17 * 12 + 1), 35);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("first at row 3"));
}

// The historical sheet has year and month columns, but a trace sheet has only a year, so there the
// month follows from the row's position. Each value is a multiple of its row number, so a shift by
// one row or a wrong column shows at once.
TEST_F(SheetLoaders, ReleaseVolumesOfTheHistoricalSheetAndOfATrace) {
    std::string hist = "YR,MNTH,ACFT\n", trace = "YR,T1,T2\n";
    // Two rows more than the 600-month record: rows 601 and 602 are January and February 98.
    for (int j = 1; j <= 602; ++j) {
        const int y = 48 + (j - 1) / 12, m = (j - 1) % 12 + 1;
        hist += std::to_string(y) + "," + std::to_string(m) + "," + std::to_string(1000 * j) + "\n";
        trace +=
            std::to_string(y) + "," + std::to_string(7 * j) + "," + std::to_string(9 * j) + "\n";
    }
    workbook("riverware.xls", {{"Historical", hist}, {"out180", trace}});
    // A value the sheet cannot hold, so that the check below proves the element was written.
    Physical::RelVol(1) = -1;
    Physical::ReadReleaseVolumes("riverware.xls", "Historical$");
    EXPECT_TRUE(messages().empty()) << messages().front().text;
    using namespace Physical;
    EXPECT_EQ(RelVol(1), 1000);
    EXPECT_EQ(RelVol(600), 600000);
    // Months 1 to 12 add up to (1 + 12) x 6 = 78, so the year's total is 78000.
    EXPECT_EQ(AnnRelVol(48), 1000.0f * (1 + 12) * 6);
    EXPECT_EQ(AnnRelVol(98), 0); // rows past 600 are not read
    // Months 541 and 564 are January 93 and December 94, and here they equal the historical
    // volumes of the same months.
    EXPECT_EQ(WarmUpRelVol(541), 541000);
    EXPECT_EQ(WarmUpRelVol(564), 564000);

    // The third argument picks the trace column. Trace 1 gives 7 x 13 = 91 in month 13, where
    // trace 2 would give 117.
    ReadReleaseVolumes("riverware.xls", "out180$", 1);
    EXPECT_EQ(RelVol(13), 7 * 13);
    // Year 97 covers months 589 to 600. The annual totals must be formed anew from the trace, not
    // kept from the historical read.
    EXPECT_EQ(AnnRelVol(97), 7.0f * (589 + 600) * 6);
    EXPECT_EQ(WarmUpRelVol(541), 541000); // the warm-up keeps the historical volumes
}

TEST_F(SheetLoaders, SpikeMonthsFromTheTraceColumnKeepMonthsBeyondTheSheet) {
    workbook("riverware.xls", {{"spike180", "YR,T1,T2\n48,0,1\n48,2,0\n48,,1\n"}});
    // No trace number is passed to ReadSpikeFlags, so this must be set before the call. Column T1
    // reads 0, 2 and empty; column T2 would give the opposite flags for the first two months.
    Physical::TraceNo = 1;
    // Months 3 and 4 are set beforehand so that a kept flag can be told from one reset to False:
    // month 3 has an empty code and month 4 has no row at all.
    Physical::SpikeMonth(3) = basic::True;
    Physical::SpikeMonth(4) = basic::True;
    Physical::ReadSpikeFlags("riverware.xls", "spike180$");
    EXPECT_EQ(Physical::SpikeMonth(1), basic::False);
    // The code is 2, not 1: a nonzero code marks a spike month.
    EXPECT_EQ(Physical::SpikeMonth(2), basic::True);
    EXPECT_EQ(Physical::SpikeMonth(3), basic::True); // an empty code: reported, kept
    EXPECT_EQ(Physical::SpikeMonth(4), basic::True);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("first at row 4"));
}

TEST_F(SheetLoaders, TributaryInflowsAndTheirSumDownTheReaches) {
    workbook("physical.xls", {{"TribFlow", "MVD_Mile,YR,MNTH,CMONTH,AVGQW,SandMGL,FineMGL\n"
                                           "7,48,1,1,30,1000,2000\n"
                                           "7,48,2,2,40,0,0\n"
                                           "11,48,1,1,200,0,10\n"
                                           "11,48,2,2,100,0,0\n"
                                           "11,98,1,601,100,0,0\n"}});
    // One pass fills the flows, the concentrations, their Orig counterparts and the running sum
    // down the river. The first index of the concentrations is 1 for sand and 2 for fines, then
    // come reach and record month.
    morph::LoadTribInflows("physical.xls", "TribFlow$");
    using namespace morph;
    EXPECT_EQ(TribFlow(2, 1), 30);
    EXPECT_EQ(TribFlowOrig(3, 2), 100);
    // mg/L to grams per cubic foot: 1000 mg/L is 28.317 g in a cubic foot.
    EXPECT_FLOAT_EQ(TribSedConc(1, 2, 1), 28.317f);
    EXPECT_FLOAT_EQ(TribSedConcOrig(2, 2, 1), 2 * 28.317f);
    EXPECT_FLOAT_EQ(TribSedConc(2, 3, 1), 0.28317f);
    EXPECT_EQ(CumTribFlow(2, 1), 30); // the first simulated reach: its own inflow
    // Each simulated reach adds its own inflow to the sum from upstream: 30 + 200 = 230 in month 1
    // and 40 + 100 = 140 in month 2. Reach 1 lies above the first simulated reach and stays at 0.
    EXPECT_EQ(CumTribFlow(3, 1), 230);
    EXPECT_EQ(CumTribFlow(3, 2), 140);
    EXPECT_EQ(CumTribFlow(1, 1), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("record month lies outside 1..600 (first at row 6)"));
}

TEST_F(SheetLoaders, ReachCharacterCountsBackwatersMarginsAndEddiesBySize) {
    workbook("physical.xls", {{"RC90", "MVD_Mile,RCCHAR,Dep_Type,BE_Size\n"
                                       "6,RC,CM,\n"
                                       "6,NRC,R,VS\n"
                                       "6,,S,S\n"
                                       "7,RC,TFE/UP,L\n"
                                       "7,,cm,\n"
                                       "7,,R/CM,XL\n"
                                       "11,,CM/UP,\n"
                                       "11,RC,S/CM,M\n"
                                       "13,,CM,\n"
                                       "11,,CM,\n"}});
    // The first index of NEddies is the size: 1 small, 2 medium, 3 large. Rows 2 and 5 carry the
    // code RC and make the two backwaters of reach 2; NRC must not count as one.
    morph::LoadReachCharacteristics("physical.xls", "RC90$");
    using namespace morph;
    EXPECT_EQ(NBackwaters(2), 2);
    EXPECT_EQ(NChanMargins(2), 1); // "cm" in lower case is no margin
    EXPECT_EQ(NEddies(1, 2), 2);   // VS and S are small
    EXPECT_EQ(NEddies(3, 2), 1);
    // The XL row must not end up in element 0 as a size that was not recognised. It is left out of
    // the counts and gives the one message.
    EXPECT_EQ(NEddies(0, 2), 0);
    EXPECT_EQ(NBackwaters(3), 1);
    EXPECT_EQ(NChanMargins(3), 1); // the row after the one past the last reach is not read
    EXPECT_EQ(NEddies(2, 3), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("BE_Size is none of VS, S, M, L"));
}

TEST_F(SheetLoaders, FanBasinAreasSumPerReachUntilTheFirstRowBelowTheLastReach) {
    workbook("physical.xls",
             {{"Fans", "MVD_Mile,Basin_Area\n6,1.5\n7,0.25\n3,9\n11,2\n20,1\n11,4\n"}});
    // The areas are scaled by 1,000,000 and summed by reach: 1.5 + 0.25 becomes 1750000. The row
    // at mile 3 belongs to reach 1 and is reported. Mile 20 ends the reading, otherwise the last
    // row would raise reach 3 from 2000000 to 6000000.
    morph::LoadFanBasinAreas("physical.xls", "Fans$");
    EXPECT_EQ(morph::FanBasinArea(2), 1750000);
    EXPECT_EQ(morph::FanBasinArea(3), 2000000);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text,
                HasSubstr("of a reach the model does not simulate (first at row 4)"));
}

TEST_F(SheetLoaders, TwoTributariesInOneReachAndNoRoomForAThird) {
    workbook("physical.xls",
             {{"TribAttributes", "MVD_Mile,TribName\n11,Vetra\n11.5,KSR\n7,Third\n40,Lost\n"}});
    // TribReach is indexed by tributary but TribName by reach. With both tributaries in reach 3,
    // the later name, KSR, replaces Vetra there.
    morph::LoadTribAttributes("physical.xls", "TribAttributes$");
    EXPECT_EQ(morph::NTribs, 2);
    EXPECT_EQ(morph::TribReach(1), 3);
    EXPECT_EQ(morph::TribReach(2), 3);
    EXPECT_EQ(morph::TribName(3), "KSR");
    // The third tributary lies in reach 2 but finds no room, so that reach must not receive its
    // name either.
    EXPECT_EQ(morph::TribName(2), "");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("past the two tributaries"));
    EXPECT_THAT(messages()[0].text, HasSubstr("lies in no reach"));
}

TEST_F(SheetLoaders, SubstrateTransectsAverageAndAReachWithoutOneIsNamed) {
    // LoadSubstrate also works out the shares for each slice from the stage tables, so these must
    // be filled first. Here they are a straight line of 1000 cfs to the foot.
    Physical::QTab.ReDim(basic::Bnd(1, 3), basic::Bnd(1, 13));
    Physical::StageTab.ReDim(basic::Bnd(1, 3), basic::Bnd(1, 13));
    for (int r = 2; r <= 3; ++r)
        for (int k = 1; k <= 13; ++k) {
            Physical::QTab(r, k) = 1000.0f * (k - 1);
            Physical::StageTab(r, k) = static_cast<float>(k - 1);
        }
    workbook("physical.xls",
             {{"Substrate", "MVD_Mile,MaxQLevels,Discharge,Fines,Sand,Grav_Cob,Talus,Bedrock\n"
                            "6,2,5000,40,60,0,0,0\n"
                            "6,2,20000,10,10,80,0,0\n"
                            "7,9,5000,60,40,0,0,0\n"
                            "7,9,20000,30,10,60,0,0\n"}});
    // The two transects of reach 2 are averaged level by level and turned from percent to
    // fractions. Fines at 5000 cfs are (40 + 60) / 2 = 50%, and gravel and cobble at 20000 cfs are
    // (80 + 60) / 2 = 70%.
    morph::LoadSubstrate("physical.xls", "Substrate$");
    using namespace morph;
    // The number of levels comes from the first row. The 9 given by the second transect has no
    // effect.
    EXPECT_EQ(MaxQLevels, 2);
    EXPECT_EQ(SubstrateQ(2), 20000);
    EXPECT_FLOAT_EQ(SubstrateFrac(2, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(SubstrateFrac(2, 1, 2), 0.5f);
    EXPECT_FLOAT_EQ(SubstrateFrac(2, 2, 3), 0.7f);
    EXPECT_EQ(SubstrateName(3), "gravel/cobble");
    // Slice 1 (1000 cfs) lies below the first level, slice 20 (39000 cfs) above the last.
    EXPECT_FLOAT_EQ(SliceSubstrate(2, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(SliceSubstrate(2, 20, 3), 0.7f);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "There is no substrate transect in reach  3. Add one (or system "
                                  "average) in Substrate sheet in physical.xls for this reach.");
}

TEST_F(SheetLoaders, SpateNumbersByRecordMonth) {
    workbook("physical.xls", {{"SpateEvents", "cmonth,SpateNum\n3,1\n4,2.5\n0,7\n"}});
    // A count of 2.5 is stored as 2. Month 0 is no record month, so its 7 is reported and element
    // 0 stays 0.
    morph::LoadSpateEvents("physical.xls", "SpateEvents$");
    EXPECT_EQ(morph::SpateNum(3), 1);
    EXPECT_EQ(morph::SpateNum(4), 2);
    EXPECT_EQ(morph::SpateNum(0), 0);
    ASSERT_EQ(messages().size(), 1u);
}

TEST_F(SheetLoaders, AMissingSheetOrColumnIsNamedAndTheTablesKeepTheirValues) {
    workbook("physical.xls", {{"Fans", "MVD_Mile,Area\n6,1\n"}});
    // The table is dimensioned and given a value first, so the check for 5 shows that a failed
    // load neither clears nor resizes it.
    morph::FanBasinArea.ReDim(basic::Bnd(2, 3));
    morph::FanBasinArea(2) = 5;
    morph::LoadFanBasinAreas("physical.xls", "Fans$");
    morph::LoadTribInflows("physical.xls", "TribFlow$");
    EXPECT_EQ(morph::FanBasinArea(2), 5);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[0].text, HasSubstr("Basin_Area"));
    EXPECT_THAT(messages()[1].text, HasSubstr("TribFlow"));
    // A missing workbook is the caller's to report (start-up ends on it).
    EXPECT_EQ(errorOf([] { morph::LoadTribInflows("nowhere.xls", "TribFlow$"); }),
              basic::ErrFileNotFound);
}

// A record holding no cell is noted as a row with an empty cell without the reader seeing it,
// unless the reader asks for every record; the report is the same either way. (A sheet whose
// used extent a stray far cell runs down to row 65,536 then costs no reading of its blanks.)
TEST_F(SheetLoaders, RecordsHoldingNothingAreNotedUnread) {
    // Row 6 has no A or B but does hold a stray cell in the tenth column, so it is not an empty
    // record and reaches the reader in both modes. Rows 3 and 5 hold nothing.
    workbook("physical.xls", {{"S", "A,B\n1,2\n,\n3,4\n,\n,,,,,,,,,7\n5,6\n"}});
    for (const auto empty : {inputs::EmptyRecords::Noted, inputs::EmptyRecords::Read}) {
        // The report accumulates over a read, so each mode needs a fresh one for the counts to be
        // comparable.
        inputs::RowProblems problems("physical.xls, sheet S$");
        std::vector<int> seen;
        double sum = 0;
        EXPECT_TRUE(inputs::readSheetRows(
            "physical.xls", "S$", problems,
            [&](const wb::Recordset& rs, int row) {
                seen.push_back(row);
                // Asking an empty cell for its number adds 0 to the sum and notes the row as a
                // problem. That is how row 6 gets into the count of three even when the empty
                // records are not read.
                sum += rs.field("A").num();
                // Returning true asks for the next row.
                return true;
            },
            empty));
        EXPECT_EQ(seen,
                  (empty == inputs::EmptyRecords::Noted ? std::vector<int>{2, 4, 6, 7}
                                                        : std::vector<int>{2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(sum, 9);
        EXPECT_THAT(problems.text(), HasSubstr("3 rows with an empty or non-numeric cell where "
                                               "a number belongs (first at row 3)"));
    }
}

// A field's domain: finite always, its bounds inclusive unless it must be positive; the
// messages name the field, the value and the range the reader takes.
TEST(InputDomain, HoldsFiniteValuesWithinItsBoundsAndTellsTheOthers) {
    // NaN compares false with any bound, so a test for "below the low or above the high" would let
    // it through. Its case makes sure it is refused like any other value out of range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        inputs::Domain domain;
        double value;
        const char* why; // "" when held
    } cases[] = {
        {inputs::within(0, 1e6), 0, ""},
        {inputs::within(0, 1e6), 1e6, ""},
        {inputs::within(0, 1e6), 1e308, "DISCHARGE is 1E+308; it must lie in 0 to 1000000"},
        {inputs::within(0, 1e6), -1, "DISCHARGE is -1; it must lie in 0 to 1000000"},
        {inputs::within(0, 1e6), nan, "DISCHARGE is NaN; it must lie in 0 to 1000000"},
        {inputs::positiveUpTo(5000), 0, "DISCHARGE is 0; it must lie above 0, up to 5000"},
        {inputs::positiveUpTo(5000), 1e-30, ""},
        {inputs::AnySingle, -3e38, ""},
        {inputs::AnySingle, 3.5e38,
         "DISCHARGE is 3.5E+38; it must lie in -3.402823E+38 to 3.402823E+38"},
        {inputs::AnySingle, -inf,
         "DISCHARGE is -Inf; it must lie in -3.402823E+38 to 3.402823E+38"},
    };
    // The same call covers both outcomes: why() returns an empty text for a value that is held and
    // the full sentence for one that is not.
    for (const Case& c : cases)
        EXPECT_EQ(c.domain.why("DISCHARGE", c.value), c.why) << c.value;

    // The arguments are the name, the value before, the value itself and whether it must strictly
    // rise. Two equal values of 5 pass when strict is false and are told when it is true.
    EXPECT_EQ(inputs::notAscending("the end mile", 5, 5, false), "");
    EXPECT_EQ(inputs::notAscending("the end mile", 5, 5, true),
              "the end mile is 5; it must rise above 5, the value before it");
    EXPECT_EQ(inputs::notAscending("the end mile", 5, nan, false),
              "the end mile is NaN; it must not lie below 5, the value before it");

    // A sheet's rows: each value outside its column's domain is one row left out, the first
    // shown with its column, value and range.
    inputs::RowProblems problems("physical.xls, sheet TribFlow$");
    // check() answers whether the row may be used and keeps the tally itself. Row 5 raises the
    // count to 2, but the text goes on showing row 3, the first one refused.
    EXPECT_TRUE(problems.check(2, "AVGQW", 10, inputs::within(0, 1e6)));
    EXPECT_FALSE(problems.check(3, "AVGQW", 1e308, inputs::within(0, 1e6)));
    EXPECT_FALSE(problems.check(5, "MVD_Mile", -inf, inputs::AnySingle));
    EXPECT_THAT(problems.text(), HasSubstr("2 rows with a value outside what the model takes "
                                           "(first at row 3: AVGQW 1E+308, which must lie "
                                           "in 0 to 1000000); left out."));
}

// Damaged sheets as an analyst's copy of the workbooks might hold them: a value no run can
// compute with is told with its sheet, row, column and value and the rule it breaks, and its
// row left out; a sheet of nothing but its heading row where records are needed is told with
// what the run does without them. Each case is told in one message and raises nothing.
TEST_F(SheetLoaders, DamagedSheetsAreToldNamingSheetRowColumnAndValue) {
    // The returned flag is dropped on purpose: some of the stars cases still build the tables and
    // others do not, and what is compared is the message.
    const auto stars = [] { Processor::EnsureHydraulicTables("Reaches.csv"); };
    const auto history = [] { Physical::ReadReleaseVolumes("riverware.xls", "Historical$"); };
    const auto trace = [] { Physical::ReadReleaseVolumes("riverware.xls", "out180$", 1); };
    const auto tribs = [] { morph::LoadTribInflows("physical.xls", "TribFlow$"); };
    const auto temps = [] { Physical::ReadMainTemp("physical.xls", "MainTemp$"); };
    const auto seds = [] { Physical::ReadMainSed("physical.xls", "Mainsed$"); };
    const auto rc = [] { morph::LoadReachCharacteristics("physical.xls", "RC90$"); };
    const auto fans = [] { morph::LoadFanBasinAreas("physical.xls", "Fans$"); };
    const auto pools = [] { Sediment::LoadPoolStorageTable("physical.xls", "MCPool_Storage$"); };
    const auto substrate = [] { morph::LoadSubstrate("physical.xls", "Substrate$"); };
    const auto spates = [] { morph::LoadSpateEvents("physical.xls", "SpateEvents$"); };
    const auto attributes = [] { morph::LoadTribAttributes("physical.xls", "TribAttributes$"); };
    // Every simulated reach holds the most eddies of each size its counts take: at the largest
    // deposit the sheet takes, the reach's capacities stay finite.
    const auto eddies = [] {
        using namespace Sediment;
        // Eddies are set to 32767 of each size, the most a signed 16-bit count can hold. Together
        // with a deposit of 1E+12 and 48775 grams to the cubic foot that multiplies to about
        // 1.6E+21, well under the single-precision limit near 3.4E+38.
        for (int r = 2; r <= 3; ++r) {
            for (int size = 1; size <= 3; ++size)
                morph::NEddies(size, r) = 32767;
            for (int s = 0; s <= Physical::NSlices; ++s)
                Physical::SliceQ(r, s) = 2000.0f * static_cast<float>(s);
        }
        // The capacity arrays are dimensioned here because this case calls ComputeEddyCapacity
        // directly, on a fixture that does not set them up.
        SandStoreCap.ReDim(basic::Bnd(1, 3), basic::Bnd(2, 3), basic::Bnd(0, Physical::NSlices));
        ZoneStoreCap.ReDim(basic::Bnd(1, 2), basic::Bnd(2, 3), basic::Bnd(1, 4));
        ComputeEddyCapacity(1, 48775); // grams of deposited sand in a cubic foot
        // Walks the raw storage to cover all elements whatever their index bounds. A failing
        // ASSERT leaves just this lambda; the case loop carries on.
        for (std::size_t i = 0; i < SandStoreCap.size(); ++i)
            ASSERT_TRUE(std::isfinite(SandStoreCap.data()[i])) << i;
    };
    const std::string tribHeader = "MVD_Mile,YR,MNTH,CMONTH,AVGQW,SandMGL,FineMGL\n";
    // Besides the heading this holds a valid one-level row for reach 2, so rows added by a case
    // start at row 3. Those cases also give reach 3 a valid row, which avoids a second message
    // about a missing transect.
    const std::string substrateHeader = "MVD_Mile,MaxQLevels,Discharge,Fines,Sand,Grav_Cob,Talus,"
                                        "Bedrock\n6,1,5000,20,20,20,20,20\n";
    // Two complete sections make 24 rows. With the heading they fill rows 1 to 25, so a damaged
    // row appended by a case is row 26, and both simulated reaches still have all their classes
    // without it.
    const std::string reaches = starsRows(-8, 0) + starsRows(-4.6, 0);
    // Shared start of the message for a single refused row; each case adds the row number, column,
    // value and allowed range.
    const std::string outside = "1 row with a value outside what the model takes (first at row ";
    const struct {
        const char* what;
        const char* book;
        const char* sheet;
        std::string csv;
        std::function<void()> load;
        std::string says;
    } cases[] = {
        {"a discharge beyond any river", "physical.xls", "StarsOut",
         StarsHeader + reaches + "1E+308,3,2,120,-8\n", stars,
         outside + "26: DISCHARGE 1E+308, which must lie in 0 to 1E+07); left out."},
        {"a stage beyond the slices", "physical.xls", "StarsOut",
         StarsHeader + reaches + "60000,1E+308,2,120,-8\n", stars,
         outside + "26: STAGE 1E+308, which must lie in 0 to 1000); left out."},
        {"a negative velocity", "physical.xls", "StarsOut",
         StarsHeader + reaches + "60000,3,-1,120,-8\n", stars,
         outside + "26: VELOCITY -1, which must lie in 0 to 100); left out."},
        {"every width negative", "physical.xls", "StarsOut",
         "DISCHARGE,STAGE,VELOCITY,WIDTH,MILE\n5000,1,1,-1,-8\n8000,2,1,-1,-8\n", stars,
         "2 rows with a value outside what the model takes (first at row 2: WIDTH -1, which "
         "must lie above 0, up to 100000); left out.\nNo row is left to build the tables from."},
        {"stages that fall", "physical.xls", "StarsOut",
         StarsHeader + starsRows(-8, 0) + starsRows(-4.6, 0, {2}) + "8000,1,2,120,-4.6\n", stars,
         "Sheet StarsOut$ of physical.xls, reach 3 (Reach 3): the mean stage at 8000 cfs is 1; it "
         "must rise above 2, the value before it (at 5000 cfs)"},
        {"no hydraulic rows", "physical.xls", "StarsOut", StarsHeader, stars,
         "Sheet StarsOut$ of physical.xls holds only its heading row"},
        {"a release volume beyond the dam", "riverware.xls", "Historical",
         "YR,MNTH,ACFT\n48,1,1000\n48,2,1E+308\n", history,
         "riverware.xls, sheet Historical$:\n" + outside +
             "3: ACFT 1E+308, which must lie in 0 to 1E+07); left out."},
        {"a year beyond 16 bits", "riverware.xls", "Historical",
         "YR,MNTH,ACFT\n48,1,1000\n1E+308,2,1000\n", history,
         outside + "3: YR 1E+308, which must lie in -32768 to 32767); left out."},
        {"no release records", "riverware.xls", "Historical", "YR,MNTH,ACFT\n", history,
         "riverware.xls, sheet Historical$ holds only its heading row, no records. It gives the "
         "dam no monthly release volumes.\nThe release volumes in use are unchanged."},
        {"a negative trace volume", "riverware.xls", "out180", "YR,T1,T2\n48,5,6\n48,-5,6\n", trace,
         outside + "3: T1 -5, which must lie in 0 to 1E+07); left out."},
        {"a tributary flood beyond any river", "physical.xls", "TribFlow",
         tribHeader + "7,48,1,1,30,0,0\n7,48,2,2,1E+308,0,0\n", tribs,
         outside + "3: AVGQW 1E+308, which must lie in 0 to 1000000); left out."},
        {"a record month beyond 16 bits", "physical.xls", "TribFlow",
         tribHeader + "7,48,1,1E+308,30,0,0\n", tribs, outside + "2: CMONTH 1E+308"},
        {"a negative sand concentration", "physical.xls", "TribFlow",
         tribHeader + "7,48,1,1,30,-1,0\n", tribs, outside + "2: SandMGL -1"},
        {"no tributary records", "physical.xls", "TribFlow", tribHeader, tribs,
         "physical.xls, sheet TribFlow$ holds only its heading row, no records. The tributaries "
         "bring no water or sediment"},
        {"no reach characteristics", "physical.xls", "RC90", "MVD_Mile,RCCHAR,Dep_Type,BE_Size\n",
         rc,
         "physical.xls, sheet RC90$ holds only its heading row, no records. The reaches have "
         "no backwaters, channel margins or eddies"},
        {"a temperature no water has", "physical.xls", "MainTemp",
         "MVD_Mile,YR,MNTH,AVGTEMP\n6,48,1,1E+308\n", temps,
         outside + "2: AVGTEMP 1E+308, which must lie in 0 to 100); left out."},
        {"no observed temperatures", "physical.xls", "MainTemp", "MVD_Mile,YR,MNTH,AVGTEMP\n",
         temps, "holds only its heading row, no records. The graphs of observed temperatures"},
        {"a negative observed sediment", "physical.xls", "Mainsed",
         "MVD_Mile,YR,MONTH,AVGSSMGL\n6,48,1,-3\n", seds, outside + "2: AVGSSMGL -3"},
        {"an observed sediment just beyond single precision", "physical.xls", "Mainsed",
         "MVD_Mile,YR,MONTH,AVGSSMGL\n6,48,1,1E+39\n", seds,
         outside + "2: AVGSSMGL 1E+39, which must lie in 0 to 1000000); left out."},
        {"a fan basin beyond single precision", "physical.xls", "Fans",
         "MVD_Mile,Basin_Area\n6,1E+308\n", fans, outside + "2: Basin_Area 1E+308"},
        {"a fan basin beyond any river's", "physical.xls", "Fans", "MVD_Mile,Basin_Area\n6,1E+33\n",
         fans, outside + "2: Basin_Area 1E+33, which must lie in 0 to 1000000); left out."},
        {"no fans", "physical.xls", "Fans", "MVD_Mile,Basin_Area\n", fans,
         "physical.xls, sheet Fans$ holds only its heading row"},
        {"a pool volume beyond single precision", "physical.xls", "MCPool_Storage",
         "ReachNum,Discharge,V_Coarse\n2,5000,1E+308\n", pools, outside + "2: V_Coarse 1E+308"},
        {"a pool volume just beyond single precision", "physical.xls", "MCPool_Storage",
         "ReachNum,Discharge,V_Coarse\n2,5000,1E+39\n", pools,
         outside + "2: V_Coarse 1E+39, which must lie in 0 to 1E+12); left out."},
        {"an eddy deposit beyond single precision", "physical.xls", "Eddy_Storage",
         "Discharge,Vol_S,Vol_M,Vol_L\n5000,1E+12,1E+12,1E+12\n60000,3E+38,1,1\n", eddies,
         outside + "3: Vol_S 3E+38, which must lie in 0 to 1E+12); left out."},
        {"no pool volumes", "physical.xls", "MCPool_Storage", "ReachNum,Discharge,V_Coarse\n",
         pools, "The pools of every reach store no coarse sand."},
        {"an eddy discharge too small to spread a volume over", "physical.xls", "Eddy_Storage",
         "Discharge,Vol_S,Vol_M,Vol_L\n3e-45,0,5,0\n", eddies,
         outside + "2: Discharge 3E-45, which must lie in 1 to 1E+07); left out.\nNo row is "
                   "left; the eddies hold no sand."},
        {"a share above the whole bed", "physical.xls", "Substrate",
         substrateHeader + "7,1,5000,0,300,0,0,0\n11,1,5000,20,20,20,20,20\n", substrate,
         outside + "3: Sand 300, which must lie in 0 to 100); left out."},
        {"a level discharge beyond 32 bits", "physical.xls", "Substrate",
         substrateHeader + "7,1,1E+308,0,30,0,0,0\n11,1,5000,20,20,20,20,20\n", substrate,
         outside + "3: Discharge 1E+308"},
        {"levels beyond 16 bits", "physical.xls", "Substrate",
         "MVD_Mile,MaxQLevels,Discharge,Fines,Sand,Grav_Cob,Talus,Bedrock\n6,1E+308,5000,20,20,"
         "20,20,20\n",
         substrate, "row 2: MaxQLevels is 1E+308; it must lie in 1 to 1000"},
        {"a spate month beyond 16 bits", "physical.xls", "SpateEvents",
         "cmonth,SpateNum\n1E+308,1\n", spates, outside + "2: cmonth 1E+308"},
        {"a negative spate count", "physical.xls", "SpateEvents", "cmonth,SpateNum\n2,-1\n", spates,
         outside + "2: SpateNum -1, which must lie in 0 to 1000); left out."},
        {"no tributaries", "physical.xls", "TribAttributes", "MVD_Mile,TribName\n", attributes,
         "The river has no tributaries in the run."},
    };
    // The substrate of the slices is looked up by the stage tables.
    Physical::QTab.ReDim(basic::Bnd(1, 4), basic::Bnd(1, 13));
    // Row bounds 1 to 4 take in all reaches of the river, though values are set just for the
    // simulated reaches 2 and 3.
    Physical::StageTab.ReDim(basic::Bnd(1, 4), basic::Bnd(1, 13));
    for (int k = 1; k <= 13; ++k)
        for (int r = 2; r <= 3; ++r) {
            Physical::QTab(r, k) = 1000.0f * (k - 1);
            Physical::StageTab(r, k) = static_cast<float>(k - 1);
        }
    // The river is set up once for the whole table, so the arrays carry over from case to case.
    // What a case needs afresh is its message list, its workbook and the absence of hydraulic
    // files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        // Without this a file built by an earlier case would be found and accepted, the new
        // StarsOut sheet would not be read, and no message would come.
        std::filesystem::remove("Reaches.qsvw"); // the tables are built where they are missing
        workbook(c.book, {{c.sheet, c.csv}});
        // Damaged input must end in a message, not an error. A throw is recorded as a failure and
        // the checks below still run.
        EXPECT_NO_THROW(c.load());
        // Exactly one message: none would mean the damage passed silently, and two would mean that
        // one fault was told twice or led to another.
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr(c.says));
    }
}
