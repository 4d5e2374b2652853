// The map readers, the reach index on the river line, the fit of a map into its picture, the
// hit test and the map query, and a map drawn offscreen.
#include "display/map_query.h"
#include "display/tests/maps_profiles_fixture.h"

namespace {

using namespace VectorMap;
using mapstest::SmallRiver;

TEST_F(SmallRiver, ReadersTakeTheLayersAndReportAMissingFileByName) {
    loadMaps();
    ASSERT_EQ(RiverPointCount(), 41); // the trailing blank line is no point
    EXPECT_EQ(RiverPtsWorld(1).X, 10000);
    EXPECT_EQ(RiverPtsWorld(41).Y, 28000);
    EXPECT_FLOAT_EQ(RiverPointInfo(41).RiverMile, 40);
    ASSERT_EQ(LakesWorld.UBound(), 3);
    EXPECT_EQ(LakesWorld(1).Kind, 2);
    EXPECT_EQ(LakesWorld(1).NPts, 4);
    EXPECT_EQ(LakesWorld(2).Kind, 0); // text between objects leaves an empty object
    EXPECT_EQ(LakesWorld(3).Kind, 1);
    EXPECT_EQ(LakesWorld(3).Pts(3).Y, 29000);
    EXPECT_FALSE(TribsWorld.IsDimensioned());
    EXPECT_EQ(rec->lastText(), "ERROR Failed to find file Loading Map Data: " + Main::TribsMapFile +
                                   " does not exist");
    ASSERT_EQ(MapLabels.UBound(), 2);
    EXPECT_EQ(MapLabels(1).Label, "Upper camp");
    EXPECT_FLOAT_EQ(MapMinX, 10000);
    EXPECT_FLOAT_EQ(MapMaxY, 40000);
}

TEST_F(SmallRiver, DamagedLayersAreReportedByFileAndLineAndLeftOut) {
    const std::string lakes = mapstest::LakesMif;
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = lakes;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::pair<std::string, const char*> cases[] = {
        {with("Columns 1", "Columns 1e300"), "line 5: the Columns value 1e300"},
        {with("Columns 1", "Columns 2147483647"), "line 5: the Columns value 2147483647"},
        {with("Region  1\r\n  4", "Region  1\r\n  40000"), "line 10: the region's point count"},
        {with("Pline 3", "Pline -3"), "line 19: the line's point count -3"},
        {with("70 30", "1E+30 30"),
         "line 11: the x coordinate is 1E+30; it must lie in -2147483 to 2147483"},
        {with("78 30", "nan 30"), "line 12: \"nan 30\" is no x and y of a point"},
        {with("78 40\r\n", "\r\n"), "line 13: \"\" is no x and y of a point"},
        {with("20 26", "20 26 3"), "line 21: \"20 26 3\" is no x and y of a point"},
        {with("Pline 3", "Pline nan"), "line 19: the line's point count nan"},
        {"", "the file is empty"},
        {"Version 300\r\nCharset\r\n", "it ends after line 2, before its Columns line"},
    };
    loadMaps();
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(says);
        rec->clear();
        app.write("lakes.mif", text);
        InitMaps();
        std::string lakeMessage;
        for (const auto& m : rec->messages())
            if (m.text.find("ERROR reading map file " + app.path("lakes.mif")) == 0)
                lakeMessage = m.text;
        EXPECT_NE(lakeMessage.find(says), std::string::npos) << lakeMessage;
        EXPECT_FALSE(LakesWorld.IsDimensioned());
        EXPECT_EQ(RiverPointCount(), 41); // the other layers are read as before
    }
    // A label file shorter than its count leaves no unnamed labels at mile 0.
    app.write("labels.csv", "\"River mile\",\"Label\"\r\n3\r\n12,\"Upper camp\"\r\n");
    rec->clear();
    Main::ReachLabelFile = app.path("labels.csv");
    InitMaps();
    EXPECT_NE(rec->lastText().find("labels.csv: Input past end of file"), std::string::npos)
        << rec->lastText();
    EXPECT_FALSE(MapLabels.IsDimensioned());
}

TEST_F(SmallRiver, RiverLineFilesAreRefusedByFileAndLineAndLeaveNoRiver) {
    const std::string mif = mapstest::riverMif(41, true), mid = mapstest::riverMid(41);
    auto with = [](std::string t, const std::string& from, const std::string& to) {
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    std::string tooLong = mapstest::riverMif(32768, false);
    const struct Case {
        std::string mif, mid;
        const char* file;
        std::string says;
    } cases[] = {
        {mif, with(mid, "\n5,4\r", "\n40000,4\r"), "riv.mid",
         "line 5: point 5 has the id 40000; the ids number the points 1, 2, 3 ... in their "
         "order"},
        {mif, with(mid, "\n2,1\r", "\n1,1\r"), "riv.mid", "line 2: point 2 has the id 1"},
        {mif, with(mid, "\n3,2\r", "\n3,nan\r"), "riv.mid",
         "line 3: \"3,nan\" is no id and river mile of point 3"},
        {mif, with(mid, "\n4,3\r", "\n4,1E+39\r"), "riv.mid",
         "line 4: the river mile is 1E+39; it must lie in"},
        {mif, with(mid, "\n4,3\r", "\n4,1\r"), "riv.mid",
         "line 4: the river mile is 1; it must not lie below 2, the value before it"},
        {mif, with(mid, "\n4,3\r", "\n4,3,7\r"), "riv.mid", "line 4: \"4,3,7\" is no id"},
        // A comma inside quotes parts no items.
        {mif, with(mid, "\n4,3\r", "\n\"4,3\"\r"), "riv.mid", "line 4: \"\"4,3\"\" is no id"},
        {mif, mapstest::riverMid(40), "riv.mid",
         "it gives 40 ids and river miles for the 41 points"},
        {mif, mapstest::riverMid(42), "riv.mid", "line 42: it holds more lines than the 41 points"},
        {with(mif, "Point 10 20", "Point nan 20"), mid, "riv.mif",
         "line 10: \"nan 20\" is no x and y of a point"},
        {with(mif, "Point 12 20.2", "Point 3e6 20.2"), mid, "riv.mif",
         "line 12: the x coordinate is 3000000; it must lie in -2147483 to 2147483"},
        {"", mid, "riv.mif", "the file is empty; it holds no river line"},
        {"a\r\nb\r\n\r\n\r\n", mid, "riv.mif", "it ends after line 2, within its 9 header lines"},
        {mapstest::riverMif(0, true), mid, "riv.mif",
         "it holds no river points after its 9 header lines"},
        {tooLong, mid, "riv.mif",
         "line " + std::to_string(10 + 2 * 32767) + ": a river line holds at most 32767 points"},
    };
    loadMaps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        app.write("riv.mif", c.mif);
        app.write("riv.mid", c.mid);
        rec->clear();
        InitMaps();
        std::string told;
        for (const auto& m : rec->messages())
            if (m.text.find("ERROR reading map file") == 0)
                told += m.text;
        EXPECT_EQ(told.find("ERROR reading map file " + app.path(c.file) + ": " + c.says), 0u)
            << told;
        EXPECT_EQ(RiverPointCount(), 0);
        EXPECT_FALSE(RiverPointInfo.IsDimensioned());
        EXPECT_EQ(PointAtRiverMile(5), 0);
    }
}

TEST_F(SmallRiver, BlankLinesInTheRiverLineAreNoPoints) {
    std::string mif = mapstest::riverMif(41, true);
    // Between records, between a point and its symbol line, and many at the end.
    mif.replace(mif.find("Point 14 "), 0, "\r\n  \r\n");
    mif.replace(mif.find("    Symbol", mif.find("Point 20 ")), 0, "\r\n");
    mif += std::string(5000, '\n');
    std::string mid = mapstest::riverMid(41);
    mid.replace(mid.find("7,6"), 0, "\r\n");
    // Quoted items are read as the numbers they hold.
    mid.replace(mid.find("\n9,8\r"), 5, "\n\"9\",\"8.5\"\r");
    loadMaps();
    app.write("riv.mif", mif);
    app.write("riv.mid", mid);
    rec->clear();
    InitMaps();
    ASSERT_EQ(RiverPointCount(), 41);
    for (int i = 1; i <= 41; ++i) {
        EXPECT_EQ(RiverPtsWorld(i).X, 10000 + 2000 * (i - 1)) << i;
        EXPECT_EQ(RiverPointInfo(i).Id, i);
    }
    EXPECT_FLOAT_EQ(RiverPointInfo(9).RiverMile, 8.5f);
    EXPECT_FLOAT_EQ(MapMinX, 10000);
    EXPECT_FLOAT_EQ(MapMinY, 20000);
    EXPECT_EQ(ReachFirstPoint(2), 11);
}

TEST_F(SmallRiver, MissingRiverLineLeavesAMapWithoutRiverThatStillDraws) {
    Main::RiverMapFile = app.path("absent.mif");
    Main::LakesMapFile = app.path("absent_lakes.mif");
    Main::TribsMapFile = app.path("absent_tribs.mif");
    Main::ReachLabelFile = app.path("absent.csv");
    Main::LegendFile = app.path("model.mde");
    InitMaps();
    EXPECT_EQ(RiverPointCount(), 0);
    EXPECT_EQ(PointAtRiverMile(5), 0);
    EXPECT_EQ(ReachOfPoint(3), 0);
    Main::MapSel(1) = 1;
    Maps(1).surface().resize(120, 80, ui::RGB(255, 255, 255));
    DrawMap(Maps(1), 1, 1, 1, 1);
    int shown = 0;
    Legend::BindMapQueryViewer([&](const Legend::MapQueryTable&) { ++shown; });
    HitTestMap(1);
    Legend::BindMapQueryViewer(nullptr);
    EXPECT_EQ(shown, 0); // no reach under the click: no query window
    EXPECT_GE(rec->messages().size(), 4u);
}

TEST_F(SmallRiver, PointAtRiverMileAndTheReachIndex) {
    loadMaps();
    struct Case {
        float mile;
        Long id;
    } cases[] = {{0, 1},      {10, 11}, {10.5f, 11}, {21.5f, 22},
                 {39.9f, 40}, {40, 41}, {41, 0},     {-3, 0}};
    for (auto c : cases)
        EXPECT_EQ(PointAtRiverMile(c.mile), c.id) << c.mile;
    // Reach starts 0, 10, 20, 21.5 fall on vertices 1, 11, 21, 22; the last entry is n.
    const int first[] = {1, 11, 21, 22, 41};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(ReachFirstPoint(r), first[r - 1]) << r;
    EXPECT_EQ(ReachOfPoint(11), 1); // a reach's first vertex counts to the reach above
    EXPECT_EQ(ReachOfPoint(12), 2);
    EXPECT_EQ(ReachOfPoint(22), 3);
    EXPECT_EQ(ReachOfPoint(41), 4);
    EXPECT_EQ(ReachOfPoint(42), 0);
    EXPECT_FLOAT_EQ(MinSingle(2, 3), 2);
    EXPECT_FLOAT_EQ(MaxSingle(2, 3), 3);
}

TEST_F(SmallRiver, FitTransformInBothAspectsAndAFlatExtent) {
    ui::Picture pic;
    pic.surface().resize(300, 200, ui::RGB(255, 255, 255));
    MapMinX = 0, MapMaxX = 1000, MapMinY = 0, MapMaxY = 100; // wide: 5 % of the width
    ComputeViewTransform(pic);
    EXPECT_FLOAT_EQ(ViewLeft, -25);
    EXPECT_NEAR(ViewTop, 50 + (1000 / 1.5 + 50) / 2 + 25, 1e-3);
    MapMinX = 0, MapMaxX = 100, MapMinY = 0, MapMaxY = 1000; // tall: 5 % of the height
    ComputeViewTransform(pic);
    EXPECT_NEAR(ViewLeft, 50 - (1500 + 50) / 2.0 - 25, 1e-3);
    EXPECT_FLOAT_EQ(ViewTop, 1025);
    MapMinX = MapMaxX = 500, MapMinY = MapMaxY = 70; // one point only
    EXPECT_NO_THROW(ComputeViewTransform(pic));
    MapMinX = 0, MapMaxX = 500, MapMinY = MapMaxY = 70; // a flat line
    ComputeViewTransform(pic);
    EXPECT_FLOAT_EQ(ViewLeft, -12.5f);
}

TEST_F(SmallRiver, HitTestBoxIsStrictAndTheQueryListsEachReachOnce) {
    loadMaps();
    Main::MapSel(1) = 2;
    ui::Picture& pic = Maps(1);
    pic.surface().resize(400, 200, ui::RGB(255, 255, 255));
    ComputeViewTransform(pic);
    // Put vertices 10..12 on a known horizontal run.
    RiverPtsScreen(10) = {100, 50};
    RiverPtsScreen(11) = {110, 50};
    RiverPtsScreen(12) = {120, 50};
    MapMouseDown(1, 110, 51);
    EXPECT_EQ(Selmap, 2);
    auto hits = HitList();
    EXPECT_NE(std::find(hits.begin(), hits.end(), 10), hits.end());
    EXPECT_NE(std::find(hits.begin(), hits.end(), 11), hits.end());
    MapMouseDown(1, 110, 52); // exactly 2 pixels off: outside the strict box
    hits = HitList();
    EXPECT_EQ(std::find(hits.begin(), hits.end(), 10), hits.end());

    Main::CumMonth = 3;
    Main::RunSlot = 0;
    Main::Results.At(0, 1, 2, 1, 3) = 4.5f;
    Main::Results.At(0, 1, 2, 2, 3) = 7.25f;
    auto table = Legend::MapClickResults({10, 11, 12}, 1);
    ASSERT_EQ(table.Headers.size(), 4u);
    EXPECT_EQ(table.Headers[3], "Flow max");
    ASSERT_EQ(table.Rows.size(), 2u); // vertices 10, 11 in reach 1, vertex 12 in reach 2
    EXPECT_EQ(table.Rows[0].Reach, 1);
    EXPECT_EQ(table.Rows[0].Mile, "9");
    EXPECT_EQ(table.Rows[0].Value, "4.5");
    EXPECT_EQ(table.Rows[1].Reach, 2);
    EXPECT_EQ(table.Rows[1].Value, "7.25");
}

TEST_F(SmallRiver, MapDrawsReachInItsLegendColourOverLakeAndLabelDot) {
    loadMaps();
    Main::VisForms(2) = 1;
    Main::MapSel(1) = 2; // legend "Flow max", 0 to 10
    Main::CumMonth = 1;
    Main::Results.At(0, 1, 2, 2, 1) = 10; // reach 2 full scale: ramp colour 25
    Main::Results.At(0, 1, 2, 4, 1) = 0;  // reach 4 at the bottom: ramp colour 1
    ui::Picture& pic = Maps(1);
    pic.surface().resize(400, 200, ui::RGB(255, 255, 255));
    MapRedraw(1) = basic::True;
    RedrawMaps();
    auto at = [&](int id) {
        return pic.surface().pixel(int(RiverPtsScreen(id).X), int(RiverPtsScreen(id).Y));
    };
    EXPECT_EQ(at(15), ui::Color(Legend::RampPalette(25)));
    EXPECT_EQ(at(30), ui::Color(Legend::RampPalette(1)));
    // The lake's middle is filled magenta.
    const auto& lake = LakesScreen(1);
    int cx = int((lake.Pts(1).X + lake.Pts(2).X) / 2),
        cy = int((lake.Pts(1).Y + lake.Pts(3).Y) / 2);
    EXPECT_EQ(pic.surface().pixel(cx, cy), ui::RGB(255, 0, 255));
    // The label at mile 12 is a red dot on vertex 13; the label off the river is skipped.
    const auto& dot = RiverPtsScreen(13);
    EXPECT_EQ(pic.surface().pixel(int(dot.X), int(dot.Y) - 2), ui::RGB(255, 0, 0));
    EXPECT_FALSE(MapRedraw(1));
}

// A new legend for a map (a graphics setup loaded, a selection applied) draws the map again
// at once, its title naming the new legend.
TEST_F(SmallRiver, MapTitleFollowsANewLegendAtOnce) {
    loadMaps();
    Main::VisForms(2) = 1;
    Main::MapSel(1) = 1;
    Main::CumMonth = 1;
    ui::Picture& pic = Maps(1);
    pic.surface().resize(400, 200, ui::RGB(255, 255, 255));
    MapsChanged();
    auto titled = [&](const std::string& name) {
        for (const auto& t : dynamic_cast<ui::RasterSurface&>(pic.surface()).texts())
            if (t.text == name)
                return true;
        return false;
    };
    EXPECT_TRUE(titled("Flow min"));
    Main::MapSel(1) = 2;
    MapsChanged();
    EXPECT_TRUE(titled("Flow max"));
    EXPECT_FALSE(titled("Flow min"));
}

// Before the first month of a run nothing is stored: a new size or selection still draws each
// map at its size, titled, with the river in black rather than coloured by a value never made.
TEST_F(SmallRiver, BeforeAnyRunAMapShowsItsRiverAndTitleInBlack) {
    loadMaps();
    Main::VisForms(2) = 1;
    Main::MapSel(1) = 2;
    Main::CumMonth = 0;
    Main::YearsDone = 0;
    ui::Picture& pic = Maps(1);
    pic.surface().resize(300, 150, ui::RGB(255, 255, 255));
    MapsChanged();
    EXPECT_FALSE(MapRedraw(1));
    bool titled = false;
    for (const auto& t : dynamic_cast<ui::RasterSurface&>(pic.surface()).texts())
        titled = titled || t.text == "Flow max";
    EXPECT_TRUE(titled);
    const MapPoint p15 = RiverPtsScreen(15);
    EXPECT_EQ(pic.surface().pixel(int(p15.X), int(p15.Y)), ui::RGB(0, 0, 0));
    // Larger now: drawn again over the whole new size.
    pic.surface().resize(600, 300, ui::RGB(255, 255, 255));
    MapsChanged();
    const auto& q15 = RiverPtsScreen(15);
    EXPECT_GT(q15.X, p15.X);
    EXPECT_EQ(pic.surface().pixel(int(q15.X), int(q15.Y)), ui::RGB(0, 0, 0));
}

TEST_F(SmallRiver, MapInAPictureOfNoSizeIsNotDrawn) {
    loadMaps();
    Main::VisForms(2) = 1;
    Main::MapSel(1) = 1;
    Maps(1).surface().resize(0, 0, ui::RGB(255, 255, 255));
    MapRedraw(1) = basic::True;
    EXPECT_NO_THROW(RedrawMaps());
    EXPECT_TRUE(MapRedraw(1));
}

} // namespace
