// The profile points of the reaches (a short reach included), the profile filled from the
// store, and the graphics setup file written, read back and defaulted.
#include "biology/tests/parameter_edges.h"
#include "display/frmSetGraphics_logic.h"
#include "display/graphics_setup.h"
#include "display/Profiles.h"
#include "display/tests/maps_profiles_fixture.h"
#include "physical/Physical.h"
#include "physical/Sediment_profile.h"
#include "platform/basic/tests/scratch_dir.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using mapstest::SmallRiver;

TEST_F(SmallRiver, EveryReachGetsItsPointsAndTheAxisSpansTheRiver) {
    // Reaches 2..4: 10, 1.5 and 18.5 miles from mile 10.
    auto counts = Profiles::ReachPointCounts();
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0], 9);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 17);
    EXPECT_EQ(Profiles::ProfileXCount(), 30);

    Main::ProfileSel(1) = 1;
    Main::VisForms(3) = 1;
    Main::CumMonth = 2;
    Main::Results.At(0, 1, 1, 3, 2) = 6;
    Main::Results.At(0, 1, 2, 4, 2) = 9;
    Profiles::FormatProfiles();
    auto& ch = Profiles::Profile(1);
    EXPECT_EQ(ch.XCount(), 30);
    EXPECT_EQ(ch.SeriesCount(), 2);
    EXPECT_EQ(ch.Caption(), "Flow min max");
    EXPECT_EQ(ch.XLabel(5), " 40"); // the last label is the river's end, not beyond it
    EXPECT_EQ(ch.XLabel(1), " 16");
    Profiles::RedrawProfiles();
    const auto& v = ch.values(0);
    ASSERT_EQ(v.size(), 30u);
    EXPECT_EQ(v[9], 0);  // the 0 point after reach 2
    EXPECT_EQ(v[10], 6); // the short reach's one point
    EXPECT_EQ(v[11], 0);
    EXPECT_DOUBLE_EQ(ch.YMax(), 9); // the largest value of every series drawn
    EXPECT_DOUBLE_EQ(ch.values(1)[12], 9);
}

// Before a run has stored a month, rebuilding the display (Select Graphics' Apply, a setup
// loaded after the first) leaves each profile as start-up formatted it: no points, and the
// axis of the formatting rather than a flat line at 0 on a 0..1 axis. The first stored month
// is drawn.
TEST_F(SmallRiver, ProfilesStayEmptyUntilARunStoresAMonth) {
    Main::ProfileSel(1) = 1;
    Main::ProfileSel(2) = 1;
    Main::YMax(2, 2) = 5; // one profile on a scale of the analyst's own
    Main::VisForms(3) = 1;
    Main::TimeWindow = 10;
    Main::CumMonth = 0;
    Main::Results.At(0, 1, 1, 2, 1) = 4;
    Profiles::FormatProfiles();
    const std::string path = app.path("now.grs");
    Graphs::SaveGraphicsSetup(path);
    Graphs::SetupLoadedOnce = basic::True;
    for (const auto& rebuild : {std::function<void()>(Graphs::ApplyGraphicsSelection),
                                std::function<void()>([&] { Graphs::LoadGraphicsSetup(path); })}) {
        rebuild();
        for (int slot : {1, 2}) {
            const ui::Chart& ch = Profiles::Profile(slot);
            EXPECT_TRUE(ch.values(0).empty()) << slot;
            EXPECT_TRUE(ch.values(1).empty()) << slot;
        }
        EXPECT_DOUBLE_EQ(Profiles::Profile(1).yRange().lo, 0);
        EXPECT_NEAR(Profiles::Profile(1).yRange().hi, 0.001, 1e-9); // as formatted
        EXPECT_DOUBLE_EQ(Profiles::Profile(2).yRange().hi, 5);
    }
    EXPECT_TRUE(rec->messages().empty());

    Main::CumMonth = 1;
    Graphs::ApplyGraphicsSelection();
    ASSERT_EQ(Profiles::Profile(1).values(0).size(), 30u);
    EXPECT_EQ(Profiles::Profile(1).values(0)[0], 4);
}

TEST_F(SmallRiver, ProfileSlotNamingNoGraphIsSkipped) {
    Main::ProfileSel(2) = 9;
    Main::VisForms(3) = 1;
    EXPECT_NO_THROW(Profiles::FormatProfiles());
    EXPECT_NO_THROW(Profiles::RedrawProfiles());
}

TEST_F(SmallRiver, GraphicsSetupWrittenAndReadBack) {
    for (int i = 1; i <= 4; ++i)
        Main::VisForms(i) = Main::Integer(i % 2);
    Main::TimeWindow = 7;
    Physical::IndSliceKCFS(3) = 41000.5f;
    Main::ProfileMonth = 6;
    Sediment::ShowSandBox = basic::True;
    Main::TSGraph(2) = 1;
    Main::YMax(1, 2) = 3.5f;
    Main::MapSel(4) = 2;
    Main::ProfileSel(6) = 1;
    Main::YMin(2, 6) = -1;
    Main::CXProfile(3) = 1;
    std::string path = app.path("mine.grs");
    Graphs::SaveGraphicsSetup(path);
    std::ifstream f(path);
    int lines = 0;
    std::string line, first;
    while (std::getline(f, line))
        if (++lines == 1)
            first = line;
    EXPECT_EQ(lines, 33);
    EXPECT_EQ(first, "\"VisForms-1\",1\r");

    Main::TimeWindow = 0;
    Physical::IndSliceKCFS(3) = 0;
    Main::MapSel(4) = 0;
    Main::YMin(2, 6) = 0;
    Sediment::ShowSandBox = basic::False;
    Graphs::LoadGraphicsSetup(path);
    EXPECT_TRUE(rec->messages().empty());
    EXPECT_EQ(Main::TimeWindow, 7);
    EXPECT_FLOAT_EQ(Physical::IndSliceKCFS(3), 41000.5f);
    EXPECT_EQ(Main::ProfileMonth, 6);
    EXPECT_TRUE(Sediment::ShowSandBox);
    EXPECT_FLOAT_EQ(Main::YMax(1, 2), 3.5f);
    EXPECT_EQ(Main::MapSel(4), 2);
    EXPECT_FLOAT_EQ(Main::YMin(2, 6), -1);
    EXPECT_EQ(Main::CXProfile(3), 1);

    // A time window of no years would divide the time axis by zero: refused with a message.
    Main::TimeWindow = 0;
    Graphs::SaveGraphicsSetup(path);
    Graphs::LoadGraphicsSetup(path);
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->messages()[0].text.find("time window of 0 years"), std::string::npos);
    EXPECT_EQ(Main::TimeWindow, 10);
}

TEST_F(SmallRiver, UnreadableSetupGetsTheMessageAndTheDefaults) {
    Main::MapSel(1) = 2;
    Main::MapSel(6) = 0;
    Main::ProfileMonth = 7;
    // Cut short after the map lines: nothing of the file is kept, the maps keep what they
    // showed before.
    app.write("cut.grs",
              "\"VisForms-1\",0\r\n\"VisForms-2\",1\r\n\"VisForms-3\",0\r\n\"VisForms-4\",1\r\n"
              "\"TimeWindow\",4\r\n\"IndSliceKCFS-1\",1\r\n\"IndSliceKCFS-2\",2\r\n"
              "\"IndSliceKCFS-3\",3\r\n\"IndSliceKCFS-4\",4\r\n"
              "\"Profile Month\",0\r\n\"ShowSandBox\",#FALSE#\r\n\"PlotObsAvg\",#FALSE#\r\n"
              "\"TS_Graph-1\",1,0,0\r\n\"TS_Graph-2\",1,0,0\r\n\"TS_Graph-3\",1,0,0\r\n"
              "\"TS_Graph-4\",1,0,0\r\n\"TS_Graph-5\",1,0,0\r\n\"TS_Graph-6\",1,0,0\r\n"
              "\"Map-1\",1\r\n\"Map-2\",0\r\n\"Map-3\",0\r\n\"Map-4\",0\r\n\"Map-5\",0\r\n"
              "\"Map-6\",2\r\n");
    std::string path = app.path("cut.grs");
    Graphs::LoadGraphicsSetup(path);
    ASSERT_FALSE(rec->messages().empty());
    EXPECT_EQ(rec->messages()[0].text,
              "Failed to load Graphics SetUp File \r\n" + path +
                  "\r\n Will Use Defaults\r\nThe file cannot be used: it ends at line 24, "
                  "where \"Profile-1\" was to follow.");
    EXPECT_EQ(Main::TimeWindow, 10);
    EXPECT_EQ(Main::VisForms(1), 1);
    EXPECT_EQ(Main::VisForms(2), 0);
    EXPECT_FLOAT_EQ(Physical::IndSliceKCFS(4), 60000);
    EXPECT_EQ(Main::MapSel(1), 2);
    EXPECT_EQ(Main::MapSel(6), 0);
    EXPECT_EQ(Main::ProfileMonth, 7);
    // Defaults name graphs 1..6; this catalogue has one graph, so the others are hidden.
    EXPECT_EQ(Main::TSGraph(1), 1);
    EXPECT_EQ(Main::TSGraph(2), 0);
    EXPECT_EQ(Main::ProfileSel(6), 0);
}

TEST_F(SmallRiver, SetupValuesOutOfRangeAreRefusedWholeNamingTheLine) {
    Main::CXProfile(3) = 1;
    Graphs::SaveGraphicsSetup(app.path("good.grs"));
    std::ifstream f(app.path("good.grs"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(f)), {});
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"\"Profile Month\",", "\"Profile Month\",13\r\n",
         "line 10: the profile month is 13; it must lie in 0 to 12"},
        {"\"VisForms-2\",", "\"VisForms-2\",5\r\n",
         "line 2: the shown-window flag 2 is 5; it must lie in 0 to 1"},
        {"\"CX_Profile-3\",", "\"CX_Profile-3\",-2\r\n",
         "line 33: the profile panel flag 3 is -2; it must lie in 0 to 1"},
        {"\"IndSliceKCFS-2\",", "\"IndSliceKCFS-2\",1E+39\r\n", "Overflow: "},
        {"\"IndSliceKCFS-2\",", "\"IndSliceKCFS-2\",-5\r\n",
         "line 7: the index discharge 2 is -5; it must lie in 0 to 1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = good;
        const auto at = text.find(c.from);
        text.replace(at, text.find('\n', at) + 1 - at, c.to);
        app.write("bad.grs", text);
        Main::ProfileMonth = 4;
        rec->clear();
        Graphs::LoadGraphicsSetup(app.path("bad.grs"));
        ASSERT_FALSE(rec->messages().empty());
        EXPECT_NE(rec->messages()[0].text.find("Will Use Defaults"), std::string::npos);
        EXPECT_NE(rec->messages()[0].text.find(c.says), std::string::npos)
            << rec->messages()[0].text;
        EXPECT_EQ(Main::ProfileMonth, 4);
        EXPECT_EQ(Main::CXProfile(3), 0);
    }
}

TEST_F(SmallRiver, SlotsBeyondTheCatalogueGetTheDefaults) {
    Main::TSGraph(3) = 40;
    Main::ProfileSel(1) = 1;
    Main::ProfileSel(2) = 7;
    Main::MapSel(5) = 99;
    EXPECT_FALSE(Graphs::CheckGraphicsSlots("x.grs"));
    EXPECT_NE(rec->lastText().find("x.grs"), std::string::npos);
    EXPECT_EQ(Main::TSGraph(3), 0);
    EXPECT_EQ(Main::ProfileSel(1), 1);
    EXPECT_EQ(Main::ProfileSel(2), 0);
    EXPECT_EQ(Main::MapSel(5), 0);
    rec->clear();
    EXPECT_TRUE(Graphs::CheckGraphicsSlots("x.grs"));
    EXPECT_TRUE(rec->messages().empty());
}

} // namespace

// Every value the setup's description holds: each refused just outside its domain naming it,
// and the sample river run on mixes of all bounds, the slots beyond the catalogue taking their
// defaults as a load gives them.
TEST(SampleGraphicsSetup, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const TestFolder folder;
    const std::string path = folder.path("edges.grs");
    const std::size_t walked = edges::runAtDescribedBounds(
        Graphs::GraphicsSetupFile(), path,
        [](const std::string& p) -> std::string {
            ui::ScopedRecorder told;
            Graphs::LoadGraphicsSetup(p);
            for (const auto& m : told->messages())
                if (m.text.rfind("Failed to load", 0) == 0)
                    return m.text;
            return "";
        },
        "10");
    // The 4 shown-window flags, the time window, 4 index discharges, the profile month, 6
    // time-series and 6 profile slots with their Y ranges, 6 map slots and 3 panel flags.
    EXPECT_EQ(walked, 4u + 1 + 4 + 1 + 6 * 3 + 6 + 6 * 3 + 3);
}
