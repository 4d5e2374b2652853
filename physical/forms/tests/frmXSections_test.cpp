// The cross-section viewer on a small surveyed river: which sections a reach lists, each drawn
// against its reach's rating curve (pixel samples), the substrate grid, and the window's
// refusal to open without its database.
#include "physical/cross_sections.h"
#include "physical/forms/frmXSections.h"
#include "physical/Physical_hydraulics.h"
#include "physical/morph_loaders.h"
#include "physical/forms/tests/picture_samples.h"
#include "physical/tests/river_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using CrossSections::AxisQ;
// The viewer draws the rating curve in red and the section in black, so a pixel's colour tells
// which of the two curves passes there.
constexpr ui::Color Red = ui::RGB(255, 0, 0), Black = ui::RGB(0, 0, 0);

class CrossSectionViewer : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        // Reach 2 spans external miles 0..10, reach 3 10..20, reach 4 20..30.
        river({{0, 15.62f}, {15.62f, 25.62f}, {25.62f, 35.62f}, {35.62f, 45.62f}}, 2, 4);
        using basic::Bnd;
        // Only columns 2..13 are filled. Column k belongs to AxisQ[k - 2], so the rating curve
        // starts at 14 ft at AxisQ[0] and ends at 36 ft at AxisQ[11].
        Physical::StageTab.ReDim(Bnd(1, 4), Bnd(1, 13));
        for (int r = 1; r <= 4; ++r)
            for (int k = 2; k <= 13; ++k)
                Physical::StageTab(r, k) = 14.0f + 2 * (k - 2); // 14 .. 36 ft
        morph::MaxQLevels = 2;
        morph::SubstrateQ.ReDim(Bnd(0, 2));
        morph::SubstrateQ(1) = 5000;
        morph::SubstrateQ(2) = 45000;
        morph::SubstrateName.ReDim(Bnd(0, 5));
        const char* names[] = {"fines", "sand", "gravel/cobble", "talus", "bedrock"};
        for (int c = 1; c <= 5; ++c)
            morph::SubstrateName(c) = names[c - 1];
        morph::SubstrateFrac.ReDim(Bnd(2, 4), Bnd(0, 2), Bnd(0, 5));
        // The fractions are chosen to show rounding to the nearest percent: 0.104 becomes 10, and
        // 0.396 becomes 40 where cutting off would give 39. Level 2 takes them in reverse order,
        // so a mix-up of the two levels changes the grid.
        const float fr[5] = {0.104f, 0.396f, 0.2f, 0.1f, 0.2f};
        for (int c = 1; c <= 5; ++c) {
            morph::SubstrateFrac(3, 1, c) = fr[c - 1];
            morph::SubstrateFrac(3, 2, c) = fr[5 - c];
        }
    }
    // MileData with sections: at reach 2's two ends (0 and 10), a short one at 4.5 with five
    // stages, and one at 7.123456789 with all twelve; reach 3 at 15; none in reach 4.
    static void mileData() {
        std::ostringstream csv;
        csv << "MILE,DISCHARGE,STAGE\n";
        // Writes one section as `rows` records at the first discharges of AxisQ, the stage rising
        // 2 ft a record: five rows from 10 give 10, 12, 14, 16 and 18 ft.
        auto section = [&](const char* mile, int rows, float first) {
            for (int k = 0; k < rows; ++k)
                csv << mile << "," << AxisQ[k] << "," << first + 2 * k << "\n";
        };
        // The sections at 0 and 10 reach 72 ft, well above the others. If a boundary section were
        // counted in reach 2, its largest stage would no longer be 42.
        section("0", 12, 50);
        section("4.5", 5, 10);
        section("7.123456789", 12, 20);
        section("10", 12, 50);
        section("15", 12, 10);
        auto db = wb::Database::create("MileData");
        db.tableFromCsv("StarsOut", csv.str());
        db.Close();
    }
    // Midpoint of segment b (1..11) of a line through stage first + 2 (k - 1) at AxisQ(k - 1).
    static bool segment(const ui::Picture& pic, int b, float first, ui::Color c) {
        // Midpoints are sampled because a vertex is shared by two segments, so a missing segment
        // could pass on its neighbour's end. For b = 1 and first = 14 the sample lies at 15 ft,
        // halfway between 14 and 16.
        const double x = (AxisQ[b - 1] + AxisQ[b]) / 2.0;
        return nearColour(pic, x, first + 2 * (b - 1) + 1, c);
    }
    static std::vector<std::string> listed(const frmXSections& w) {
        std::vector<std::string> v;
        for (int i = 0; i < w.cbXSection->ListCount(); ++i)
            v.push_back(w.cbXSection->List(i));
        return v;
    }
};

TEST_F(CrossSectionViewer, ReachListsOnlySectionsStrictlyInsideIt) {
    mileData();
    frmXSections w;
    w.show();
    w.Load();
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(w.cbReaches->ListCount(), 3);
    EXPECT_EQ(listed(w), (std::vector<std::string>{"4.5", "7.123456789"}));
    // List index 1 is reach 3, as the list starts at the first simulated reach, 2. Mile 10 is the
    // common end of both reaches and appears in neither list.
    w.cbReaches->SetListIndex(1);
    EXPECT_EQ(listed(w), std::vector<std::string>{"15"});
    EXPECT_EQ(CrossSections::SQLForReach(2),
              "SELECT DISTINCT MILE FROM StarsOut WHERE MILE <  10 AND MILE >  0");
    EXPECT_TRUE(messages().empty());
}

TEST_F(CrossSectionViewer, ShortSectionDrawsItsSegmentsBesideTheFullRatingCurve) {
    mileData();
    frmXSections w;
    w.show();
    w.Load();
    ASSERT_EQ(w.cbXSection->ListIndex(), 0); // 4.5, five stages
    const ui::Picture& pic = w.picGraph1->picture();
    // Reach 2's range runs over both its sections: 10 .. 42 ft.
    EXPECT_EQ(w.lbMaxWidth->Caption(), " 42");
    // The range joins both sections of the reach: 10 is the first stage at mile 4.5, and 42 is the
    // twelfth at 7.123456789 (20 + 2 x 11). The captions keep a leading blank.
    EXPECT_EQ(w.lbMinWidth->Caption(), " 10");
    for (int b = 1; b <= 11; ++b) {
        EXPECT_TRUE(segment(pic, b, 14, Red)) << "rating segment " << b;
        // Five stages make four segments, so black must be found for b = 1..4 and must be absent
        // from 5 on, while the red curve runs through all eleven.
        EXPECT_EQ(segment(pic, b, 10, Black), b <= 4) << "section segment " << b;
    }
}

TEST_F(CrossSectionViewer, LongDigitMileFindsAllItsStages) {
    mileData();
    frmXSections w;
    w.show();
    w.Load();
    // This mile has more digits than single precision keeps. A look-up by a rounded mile would not
    // equal the stored value, and the black line would be missing.
    w.cbXSection->SetListIndex(1);
    const ui::Picture& pic = w.picGraph1->picture();
    for (int b = 1; b <= 11; ++b)
        EXPECT_TRUE(segment(pic, b, 20, Black)) << b;
}

TEST_F(CrossSectionViewer, SectionWithoutStagesLeavesTheScaledPictureEmpty) {
    mileData();
    frmXSections w;
    w.show();
    w.Load();
    // Mile 4.25 lies in reach 2 but has no records. The caption still gives the reach's 42 ft, yet
    // not even the rating curve may be drawn.
    w.PlotWidthDischarge(4.25);
    const ui::Picture& pic = w.picGraph1->picture();
    EXPECT_EQ(w.lbMaxWidth->Caption(), " 42");
    for (int b = 1; b <= 11; ++b)
        EXPECT_FALSE(segment(pic, b, 14, Red)) << b;
}

TEST_F(CrossSectionViewer, ReachWithoutSectionsGetsEmptyListClearPictureAndItsSubstrate) {
    mileData();
    frmXSections w;
    w.show();
    w.Load();
    // Index 2 is reach 4. Loading has already drawn reach 2's curves, so the samples below show
    // that the change of reach removes them.
    w.cbReaches->SetListIndex(2);
    EXPECT_EQ(w.cbXSection->ListCount(), 0);
    const ui::Picture& pic = w.picGraph1->picture();
    for (int b = 1; b <= 11; ++b)
        EXPECT_FALSE(segment(pic, b, 14, Red)) << b;
    EXPECT_EQ(w.gd->Rows(), 3);
    EXPECT_EQ(w.gd->TextMatrix(0, 2), "sand");
    EXPECT_TRUE(messages().empty());
}

TEST_F(CrossSectionViewer, SubstrateGridShowsLevelsAndWholePercentages) {
    mileData();
    frmXSections w;
    w.show();
    w.Load();
    // Reach 3 is the one whose fractions SetUp fills. Three rows are the heading and two discharge
    // levels; six columns are the discharge and five substrate classes.
    w.cbReaches->SetListIndex(1);
    ASSERT_EQ(w.gd->Rows(), 3);
    ASSERT_EQ(w.gd->Cols(), 6);
    const std::vector<std::string> head{"Discharge", "fines", "sand", "gravel/cobble", "talus",
                                        "bedrock"};
    const std::vector<std::string> low{"<=5,000", "10", "40", "20", "10", "20"};
    const std::vector<std::string> high{"<=45,000", "20", "10", "20", "40", "10"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(w.gd->TextMatrix(0, c), head[c]);
        EXPECT_EQ(w.gd->TextMatrix(1, c), low[c]);
        EXPECT_EQ(w.gd->TextMatrix(2, c), high[c]);
    }
}

// mileData() is not called here, so there is no database to open. The single message must name
// both the database and the folder searched.
TEST_F(CrossSectionViewer, MissingDatabaseIsToldAndTheWindowStaysShut) {
    frmXSections w;
    w.Load();
    EXPECT_FALSE(w.isLoaded());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("\"MileData\""), std::string::npos);
    EXPECT_NE(messages()[0].text.find(basic::CurDir()), std::string::npos);
}

// Neighbouring reaches share a mile, so that mile must belong to just one of them: 15.62 gives
// reach 2, not 1. The end of the last reach belongs to none and gives 0.
TEST(CrossSectionReach, HoldsItsStartMileButNotItsEnd) {
    Main::NReaches = 2;
    Main::ReachMiles.ReDim(basic::Bnd(1, 2));
    Main::ReachMiles(1) = {0, 15.62f};
    Main::ReachMiles(2) = {15.62f, 25.62f};
    EXPECT_EQ(CrossSections::GetReach(0), 1);
    EXPECT_EQ(CrossSections::GetReach(15.62f), 2);
    EXPECT_EQ(CrossSections::GetReach(25.62f), 0);
}

} // namespace
