// Stage and slice tables: the look-up, the build from averaged hydraulic-model rows, the two
// files written and read back, and the readers on damaged files.
#include "physical/Physical_hydraulics.h"
#include "physical/Processor_hydraulics.h"
#include "platform/inputs/tests/saves_left.h"
#include "river_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using basic::Array;
using basic::Bnd;
using testing::HasSubstr;

namespace {

Array<float> row(Bnd rows, std::vector<float> values) {
    Array<float> t(Bnd(1, 1), rows);
    for (int k = rows.lo; k <= rows.hi; ++k)
        t(1, k) = values[k - rows.lo];
    return t;
}

} // namespace

TEST(Interpolate, BetweenOnAndAboveTheRows) {
    const Array<float> x = row(Bnd(1, 3), {0, 10, 20});
    const Array<float> y = row(Bnd(1, 3), {0, 5, 25});
    struct Case {
        float x, y;
    } cases[] = {
        {5, 2.5f}, {10, 5},  {15, 15},
        {20, 25},  {30, 45}, // above the last row: along the line through the last two
        {-4, 0},             // below the zero row of a stage table: the first row's value
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Physical::Interpolate(x, y, 1, c.x), c.y) << "x = " << c.x;
}

TEST(Interpolate, BuildTablesUseTheirOriginRowBelowTheFirstClass) {
    const Array<float> x = row(Bnd(0, 2), {0, 4, 8});
    const Array<float> y = row(Bnd(0, 2), {0, 2, 10});
    EXPECT_FLOAT_EQ(Physical::Interpolate(x, y, 1, 2), 1);
    EXPECT_FLOAT_EQ(Physical::Interpolate(x, y, 1, 6), 6);
}

TEST(Interpolate, TheMonthsSetOutTablesGiveTheSameValuesAndErrorsBitForBit) {
    // Two reaches of four rows; reach 3's stage does not rise over its last segment.
    Main::FirstReach = 2;
    Main::LastReach = 3;
    Array<float> q(Bnd(1, 3), Bnd(1, 4)), stage(Bnd(1, 3), Bnd(1, 4)), width(Bnd(1, 3), Bnd(1, 4));
    const float rows[2][3][4] = {
        {{0, 1000, 7000, 30000}, {0, 2.3f, 7.1f, 19.7f}, {0, 91, 133, 170}},
        {{0, 3000, 9000, 50000}, {0, 4.1f, 31, 31}, {0, 50, 77, 230}}};
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 4; ++k) {
            q(r, k) = rows[r == 3][0][k - 1];
            stage(r, k) = rows[r == 3][1][k - 1];
            width(r, k) = rows[r == 3][2][k - 1];
        }
    Physical::TableLookup stageAt, widthAt;
    stageAt.Set(q, stage);
    widthAt.Set(stage, width);
    const float flows[] = {-5, 0, 1, 999.5f, 1000, 6999, 12345.6f, 30000, 61000, 1e9f, NAN};
    for (int r = 1; r <= 3; ++r) // reach 1 is not simulated: Interpolate's own look-up
        for (float x : flows) {
            const float a = stageAt(r, x), b = Physical::Interpolate(q, stage, r, x);
            EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << "reach " << r << ", flow " << x;
        }
    // Below the flat segment the widths are looked up; above the table, along it, the look-up
    // divides by nothing, as Interpolate does.
    for (float s : {2.0f, 20.0f})
        EXPECT_EQ(widthAt(3, s), Physical::Interpolate(stage, width, 3, s));
    EXPECT_EQ(errorOf([&] { widthAt(3, 40); }), basic::ErrDivByZero);
    EXPECT_EQ(errorOf([&] { Physical::Interpolate(stage, width, 3, 40); }), basic::ErrDivByZero);

    // Set out again after an editor changed a row between months, the look-up follows the
    // table; set out again unchanged, it gives what it gave.
    stage(2, 3) = 9.5f;
    stageAt.Set(q, stage);
    EXPECT_EQ(stageAt(2, 7000), 9.5f);
    EXPECT_EQ(stageAt(2, 4000), Physical::Interpolate(q, stage, 2, 4000));
    stageAt.Set(q, stage);
    EXPECT_EQ(stageAt(2, 4000), Physical::Interpolate(q, stage, 2, 4000));
    q.ReDim(Bnd(1, 3), Bnd(1, 2));
    stage.ReDim(Bnd(1, 3), Bnd(1, 2));
    q(2, 2) = 10;
    stage(2, 2) = 5;
    stageAt.Set(q, stage);
    EXPECT_EQ(stageAt(2, 4), 2);

    // Tables of other rows (a build table with its origin row) are looked up by Interpolate.
    const Array<float> x = row(Bnd(0, 2), {0, 4, 8}), y = row(Bnd(0, 2), {0, 2, 10});
    Main::FirstReach = Main::LastReach = 1;
    Physical::TableLookup build;
    build.Set(x, y);
    EXPECT_FLOAT_EQ(build(1, 2), 1);
}

class HydraulicTables : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 1}, {1, 3}, {3, 4}}, 2, 3);
        using namespace Processor;
        for (Array<float>* t : {&StarsStage, &StarsWidth, &StarsVelocity})
            t->ReDim(Bnd(1, 3), Bnd(0, 12));
        StarsCount.ReDim(Bnd(1, 3), Bnd(0, 12));
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 12; ++c) {
                StarsStage(r, c) = 2.0f * c;
                StarsWidth(r, c) = 100.0f + 10.0f * c;
                StarsVelocity(r, c) = 1.5f;
            }
        // Reach 2 narrows at the second class: that slice adds no area.
        StarsWidth(2, 2) = 90;
    }
};

TEST_F(HydraulicTables, WrittenTablesReadBackIntoStageAndSliceTables) {
    Processor::WriteHabFile("Reaches.csv");
    Processor::WriteQsvwFile("Reaches.csv");
    EXPECT_FALSE(Processor::StarsStage.IsDimensioned());
    EXPECT_EQ(Physical::NQClass, 13);
    EXPECT_TRUE(savesLeftBeside("Reaches.qsvw").empty());
    EXPECT_TRUE(savesLeftBeside("Reaches.hab").empty());
    const std::string qsvw = readBytes("Reaches.qsvw");
    EXPECT_EQ(qsvw.substr(0, qsvw.find('\n') + 1),
              "\"Q\",\"STAGE\",\"VELOCITY\",\"WIDTH\",\"REACH\"\r\n");
    EXPECT_THAT(qsvw, HasSubstr("0,0,0,0,2\r\n5000,2,1.5,110,2\r\n"));
    EXPECT_THAT(readBytes("Reaches.hab"),
                HasSubstr("\"Number of slices = \",50\r\n\"Thickness of slice = \",2\r\n2,"));

    Physical::ReadQsvwFile("Reaches.csv");
    Physical::ReadHabFile("Reaches.csv");
    EXPECT_TRUE(messages().empty()) << messages().front().text;
    using namespace Physical;
    EXPECT_EQ(QTab(2, 1), 0);
    EXPECT_EQ(QTab(3, 13), 60000);
    EXPECT_EQ(StageTab(3, 13), 24);
    EXPECT_EQ(WidthTab(2, 3), 90);
    // Reach 1 is not simulated: nothing written, its tables stay 0.
    EXPECT_EQ(QTab(1, 13), 0);
    EXPECT_EQ(SliceArea(1, 1), 0);
    // Slice 1 of reach 2 (2 miles) adds 110 ft of width, slice 2 none, slice 3 is measured
    // from the narrower width of slice 2.
    EXPECT_FLOAT_EQ(SliceArea(2, 1), 110.0f * 2 * 5280);
    EXPECT_EQ(SliceArea(2, 2), 0);
    EXPECT_FLOAT_EQ(SliceArea(2, 3), 40.0f * 2 * 5280);
    EXPECT_FLOAT_EQ(SliceWidth(2, 3), 40);
    EXPECT_FLOAT_EQ(SliceArea(3, 1), 110.0f * 5280);
    // The discharge at mid-slice: 1 ft lies halfway to the 5000 cfs class, 5 ft between the
    // 8000 and 10000 cfs classes.
    EXPECT_FLOAT_EQ(SliceQ(3, 1), 2500);
    EXPECT_FLOAT_EQ(SliceQ(3, 3), 9000);
}

TEST_F(HydraulicTables, EnsureBuildsOnlyWhenAFileIsMissing) {
    EXPECT_EQ(Processor::EnsureHydraulicTables(""), basic::False);

    writeBytes("Reaches.qsvw", "kept");
    writeBytes("Reaches.hab", "kept");
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::True);
    EXPECT_TRUE(messages().empty());

    // A stage table without its slice file is rebuilt; with no workbook here the build fails,
    // is reported, and the old file stays as it was.
    std::filesystem::remove("Reaches.hab");
    EXPECT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::False);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text,
                testing::StartsWith("Failed to make file Reaches.qsvw (and Reaches.hab) from the "
                                    "sheet StarsOut$ of physical.xls"));
    EXPECT_EQ(readBytes("Reaches.qsvw"), "kept");
    EXPECT_FALSE(basic::FileExists("Reaches.hab"));
}

TEST_F(HydraulicTables, MissingTableFilesRaiseFileNotFoundForTheCaller) {
    EXPECT_EQ(errorOf([] { Physical::ReadQsvwFile("Reaches.csv"); }), basic::ErrFileNotFound);
    EXPECT_EQ(Physical::QTab.UBound(2), 13);
    EXPECT_EQ(errorOf([] { Physical::ReadHabFile("Reaches.csv"); }), basic::ErrFileNotFound);
    EXPECT_TRUE(messages().empty());
}

namespace {

// One hydraulic-model section in each simulated reach of the HydraulicTables river (reach 2 at
// mile 2, reach 3 at mile 3.5; the sheet counts miles from 15.62 miles further up), the stage
// 2 ft a class and the width 100 ft and 10 ft more a class.
std::string starsSheet() {
    const int classes[12] = {5000,  8000,  10000, 15000, 18000, 20000,
                             25000, 30000, 35000, 40000, 45000, 60000};
    std::string csv = "DISCHARGE,STAGE,VELOCITY,WIDTH,MILE\n";
    for (const char* mile : {"-13.62", "-12.12"})
        for (int c = 1; c <= 12; ++c)
            csv += std::to_string(classes[c - 1]) + "," + std::to_string(2 * c) + ",1.5," +
                   std::to_string(100 + 10 * c) + "," + mile + "\n";
    return csv;
}

// `text` with the first `from` replaced by `to`, or cut at `from` when `to` is null.
std::string damaged(std::string text, const std::string& from, const char* to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (to == nullptr)
        return text.substr(0, at + 2); // keeps the line end before it
    return text.replace(at, from.size(), to);
}

bool same(const Array<float>& a, const Array<float>& b) {
    return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data());
}

struct Damage {
    const char* what;
    const char* file; // "qsvw" or "hab"
    const char* from;
    const char* to; // null: the file is cut before `from`
    const char* says;
};

// Damaged copies of the tables built from starsSheet(): line 3 of the stage table is reach 2's
// 5000 cfs row, line 4 its 8000 cfs row; line 3 of the slice file holds reach 2's slices.
const Damage Damages[] = {
    {"a letter in a number", "qsvw", "5000,2,1.5", "5000,2x,1.5",
     "could not be read: Type mismatch: line 3: \"2x\""},
    {"a discharge beyond single precision", "qsvw", "5000,2,1.5", "1E+39,2,1.5",
     "could not be read: Overflow: line 3: 1E+39"},
    {"a discharge that falls", "qsvw", "8000,4,", "4000,4,",
     "line 4: the discharge 4000 of reach 2 does not rise above the row before (5000)"},
    {"a stage no table holds", "qsvw", "8000,4,", "8000,1E+30,",
     "line 4: the stage of reach 2 is 1E+30; it must lie in 0 to 1000"},
    {"a stage that does not rise", "qsvw", "10000,6,", "10000,4,",
     "line 5: the stage of reach 2 is 4; it must rise above 4, the value before it"},
    {"a negative velocity", "qsvw", "8000,4,1.5", "8000,4,-1.5",
     "line 4: the velocity of reach 2 is -1.5; it must lie in 0 to 100"},
    {"a class row without width", "qsvw", "8000,4,1.5,120", "8000,4,1.5,0",
     "line 4: the width of reach 2 is 0; it must lie above 0, up to 100000"},
    {"a reach the river does not have", "qsvw", "5000,2,1.5,110,2", "5000,2,1.5,110,9",
     "line 3 names reach 9"},
    {"a row of another reach", "qsvw", "5000,2,1.5,110,2", "5000,2,1.5,110,3",
     "line 3: a row of reach 3 stands in the 13 rows of the table of reach 2"},
    {"cut short", "qsvw", "\r\n8000,4,", nullptr, "past end of file: after line 3"},
    {"a simulated reach left out", "qsvw", "\r\n0,0,0,0,3", nullptr,
     "it holds no stage table for reach 3"},
    {"more slices than the model", "hab", "slices = \",50", "slices = \",60",
     "it holds 60 slices per reach; the model uses 50"},
    {"a negative area", "hab", "\r\n2,", "\r\n2,-5,",
     "line 3: the area of slice 1 of reach 2 is -5; it must lie in 0 to 1E+15"},
    {"a letter for an area", "hab", "\r\n2,", "\r\n2,x",
     "could not be read: Type mismatch: line 3"},
    {"a simulated reach left out", "hab", "\r\n3,", nullptr, "it holds no slices for reach 3"},
};

} // namespace

// A damaged stage table or slice file is made again from its workbook, as a missing one is:
// told once, naming the file and the fault, and the tables then read as built.
TEST_F(HydraulicTables, DamagedTableFilesAreMadeAgainFromTheirWorkbook) {
    workbook("physical.xls", {{"StarsOut", starsSheet()}});
    ASSERT_EQ(Processor::EnsureHydraulicTables("Reaches.csv"), basic::True);
    const std::string qsvw = readBytes("Reaches.qsvw"), hab = readBytes("Reaches.hab");
    ASSERT_THAT(qsvw, HasSubstr("\r\n5000,2,1.5,110,2\r\n8000,4,1.5,120,2\r\n"));
    ASSERT_EQ(Physical::ReadQsvwFile("Reaches.csv"), "");
    ASSERT_EQ(Physical::ReadHabFile("Reaches.csv"), "");
    ASSERT_TRUE(messages().empty()) << messages().front().text;
    const Array<float> stage = Physical::StageTab, area = Physical::SliceArea;
    for (const Damage& d : Damages) {
        SCOPED_TRACE(std::string(d.file) + ": " + d.what);
        const bool inQsvw = std::string(d.file) == "qsvw";
        writeBytes(inQsvw ? "Reaches.qsvw" : "Reaches.hab",
                   damaged(inQsvw ? qsvw : hab, d.from, d.to));
        Physical::StageTab.Fill(0.0f);
        Physical::SliceArea.Fill(0.0f);
        msgs_->clear();
        EXPECT_EQ(Physical::ReadQsvwFile("Reaches.csv"), "");
        EXPECT_EQ(Physical::ReadHabFile("Reaches.csv"), "");
        ASSERT_EQ(messages().size(), 1u);
        const std::string& m = messages()[0].text;
        EXPECT_THAT(m, testing::StartsWith(inQsvw ? "The stage table file Reaches.qsvw could not "
                                                    "be read: "
                                                  : "The stage slice file Reaches.hab could not be "
                                                    "read: "));
        EXPECT_THAT(m, HasSubstr(d.says));
        EXPECT_THAT(m, HasSubstr("have been made again from the sheet StarsOut$ of physical.xls"));
        EXPECT_EQ(readBytes("Reaches.qsvw"), qsvw);
        EXPECT_EQ(readBytes("Reaches.hab"), hab);
        EXPECT_TRUE(same(Physical::StageTab, stage));
        EXPECT_TRUE(same(Physical::SliceArea, area));
    }
}

// Without a workbook to make them from, a damaged table is refused with the fault and the
// failure (start-up ends on it), the file kept as it was and the tables as they stood.
TEST_F(HydraulicTables, ADamagedTableThatCannotBeMadeAgainIsRefusedNamingBoth) {
    const std::string header = "\"Q\",\"STAGE\",\"VELOCITY\",\"WIDTH\",\"REACH\"\r\n";
    const std::string text = header + "0,0,0,0,2\r\n5000,2x,1.5,110,2\r\n";
    writeBytes("Reaches.qsvw", text);
    const std::string why = Physical::ReadQsvwFile("Reaches.csv");
    EXPECT_THAT(why, testing::StartsWith("The stage table file Reaches.qsvw could not be read: "
                                         "Type mismatch: line 3"));
    EXPECT_THAT(why, HasSubstr("Making the stage tables again did not succeed:\nFailed to make "
                               "file Reaches.qsvw (and Reaches.hab) from the sheet StarsOut$ of "
                               "physical.xls"));
    EXPECT_TRUE(messages().empty()) << messages().front().text;
    EXPECT_EQ(readBytes("Reaches.qsvw"), text);
    EXPECT_EQ(Physical::QTab(2, 2), 0);
    EXPECT_EQ(Physical::QTab.UBound(2), 13);
    EXPECT_EQ(Physical::NQClass, 13);

    Physical::SliceArea(2, 1) = 7;
    writeBytes("Reaches.hab", "\"Number of slices = \",60\r\n\"Thickness of slice = \",2\r\n");
    EXPECT_THAT(Physical::ReadHabFile("Reaches.csv"), HasSubstr("60 slices"));
    EXPECT_EQ(Physical::SliceArea(2, 1), 7);
}
