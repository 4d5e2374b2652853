// The graph file read into the catalogue, its refusals, and the legends kept in line with it:
// the legend file read, synced and written back, the colour ramp and the colour of a value.
#include "display/Graphs.h"
#include "display/Legend.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Main::Integer;

// Runs the graph file reader and the legend code on small files written to a temporary folder,
// then checks the program's global state, the messages told and the bytes left on disk. A graph
// file is loaded first, since legends are matched to its series by map id and series number. A
// legend file is then loaded and synced, which reorders the legends, fills gaps and may write the
// file back. The fixtures reset the shared state before each of their tests. The last two tests
// use no files and check the colour ramp and the colour chosen for a value.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

const char* Header = "title\r\nline 2\r\nline 3\r\nline 4\r\n";

// Five graphs with the series the store writes for the first five numbers; records spread
// freely over lines, ids repeated and out of order.
const char* SmallCatalogue = "5, 3\r\n"
                             "7, \"WM\", 2, \"Flow\"\r\n\" min\", \" max\"\r\n0, 1, 11\r\n"
                             "7, MY, 2, Stage, \" lo\", \" hi\", 0, 1, 12\r\n"
                             "1, M, 3, \"Sediment, mg/L\"\r\n\" model\",\"  Obs data\",\" x\"\r\n"
                             "0 1 13\r\n"
                             "2, w, 1, Sand share\r\n0, 1, 14\r\n"
                             "3, Y, 1, Trib input\r\n1, 2, 15\r\n"
                             "anything after the last record\r\n";

// Each test gets its own folder and its own message recorder, so message counts start from
// nothing. Legends builds on this fixture and calls its SetUp first.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::ResetProgramState(); // the catalogue and legends loaded here are the only ones
        Main::BindModelHooks();         // the reader checks the store's series, as at start-up
        Main::NReaches = 3;
    }
    // Writes the text under the title lines and loads it at once. A refused file throws out of
    // here, so tests that expect a refusal write the file and call the loader themselves.
    void load(const std::string& text) {
        app.write("graphleg.txt", std::string(Header) + text);
        Graphs::LoadGraphFile(app.path("graphleg.txt"));
    }
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
};

TEST_F(Catalogue, ReadsRecordsTimeTypesCaptionsAndDimensionsTheStore) {
    load(SmallCatalogue);
    ASSERT_EQ(Main::NGraphs, 5);
    EXPECT_EQ(Main::MaxSets, 3);
    // Entry 0 is only a placeholder for the graph numbers, which start at 1. The records give WM
    // and M type 2, MY and Y type 3, and the lower-case w type 0, which is no time type.
    const int steps[] = {0, 2, 3, 2, 0, 3};
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(Main::GraphStep(g), steps[g]) << g;
    EXPECT_EQ(Main::GraphStep(0), 0);
    // Series captions are joined to the graph caption with no separator added. The space in "Flow
    // min" comes from the quoted " min", and the two spaces before "Obs" in graph 3 survive for
    // the same reason.
    EXPECT_EQ(Graphs::FullCaption(1), "Flow min max");
    EXPECT_EQ(Graphs::FullCaption(3), "Sediment, mg/L model  Obs data x");
    EXPECT_EQ(Graphs::FullCaption(4), "Sand share");
    // A graph of one series carries no series caption in its record. The stored name is therefore
    // empty, and the display name falls back to the graph caption alone.
    EXPECT_EQ(Main::GraphNames(4, 1), "");
    EXPECT_EQ(Graphs::SeriesDisplayName(2, 2), "Stage hi");
    EXPECT_EQ(Graphs::SeriesDisplayName(4, 1), "Sand share");
    EXPECT_TRUE(Graphs::IsObservedSeries(3, 2));
    EXPECT_FALSE(Graphs::IsObservedSeries(3, 1));
    // The three numbers that close a record are the two style values and the map id: "1, 2, 15"
    // for graph 5, "0 1 13" for graph 3. Blanks separate them as well as commas do.
    EXPECT_EQ(Main::GraphStyleA(5), 1);
    EXPECT_EQ(Main::GraphStyleB(5), 2);
    EXPECT_EQ(Main::GraphMapId(3), 13);
    EXPECT_EQ(Main::GraphNames.UBound(2), 3);
    EXPECT_EQ(Main::SetColors.UBound(), 6);
    EXPECT_TRUE(rec->messages().empty()) << rec->lastText();
}

// Duplicate map ids are a warning and not a refusal: the load returns and the catalogue stays in
// place with all its graphs.
TEST_F(Catalogue, GraphsSharingMapIdsAreToldOnceInOneList) {
    // Each graph of n series, one record a line, with the map ids given.
    auto catalogue = [](int series, const std::vector<int>& ids) {
        // Five series for each graph is enough for the store's check, which refuses a graph with
        // fewer series than the store keeps. More is accepted: graph 4 loads with one series in
        // the small catalogue and with five here.
        std::string t = std::to_string(ids.size()) + ", " + std::to_string(series) + "\r\n";
        for (std::size_t g = 0; g < ids.size(); ++g) {
            t += std::to_string(g + 1) + ", M, " + std::to_string(series) + ", G";
            for (int s = 1; s <= series; ++s)
                t += ", s" + std::to_string(s);
            t += ", 0, 1, " + std::to_string(ids[g]) + "\r\n";
        }
        return t;
    };
    // Id 9 belongs to graphs 1, 2 and 4, and id 4 to graphs 3 and 5, while id 7 stands alone and
    // is not told. The ids are listed in the order they first appear in the file, not by number.
    load(catalogue(5, {9, 9, 4, 9, 4, 7}));
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_EQ(rec->lastText(), "There are duplicate Map Ids in the Graph File " +
                                   app.path("graphleg.txt") +
                                   ":\r\nmap id 9: graphs 1 (line 6), 2 (line 7), 4 (line 9);"
                                   "\r\nmap id 4: graphs 3 (line 8), 5 (line 10)"
                                   "\r\nThe Maps may not draw correctly");
    EXPECT_EQ(Main::NGraphs, 6);

    // Many graphs on few ids (150 on id 1, twelve pairs after them): still one message, of a
    // few lines.
    std::vector<int> ids(150, 1);
    // Whole-number division gives two neighbouring graphs the same id: 0 and 1 give 1000, 22 and
    // 23 give 1011. With id 1 that makes 13 shared ids.
    for (int pair = 0; pair < 24; ++pair)
        ids.push_back(1000 + pair / 2);
    rec->clear();
    load(catalogue(5, ids));
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->lastText().find("map id 1: graphs 1 (line 6), 2 (line 7)"), std::string::npos);
    // Ten graphs are listed for an id and the rest counted: 150 - 10 = 140. Ids are cut off in the
    // same way, ten of the 13 being listed and 3 counted.
    EXPECT_NE(rec->lastText().find("10 (line 15) and 140 more;"), std::string::npos)
        << rec->lastText();
    EXPECT_NE(rec->lastText().find("and 3 more map ids shared"), std::string::npos);
    EXPECT_LT(rec->lastText().size(), 1500u);
}

TEST_F(Catalogue, DeclaredMaxSetsAboveTheLargestIsReportedAndKept) {
    // Both graphs have two series while the file declares 4. The declared number wins, so the
    // arrays are dimensioned to 4 and the load goes on after the message.
    load("2, 4\r\n1, M, 2, A, a, b, 0, 1, 1\r\n2, M, 2, B, a, b, 0, 1, 2\r\n");
    EXPECT_EQ(rec->lastText(), "MaxSets not equal to the Actual max number of sets in File " +
                                   app.path("graphleg.txt"));
    EXPECT_EQ(Main::MaxSets, 4);
    EXPECT_EQ(Main::GraphNames.UBound(2), 4);
}

TEST_F(Catalogue, UnusableFilesAreRefusedWithTheFileAndLineAndLeaveNoCatalogue) {
    // Each text breaks one rule: more series than MaxSets, fewer than the store keeps, a word
    // where a number belongs, fewer records than declared, no graphs, and counts beyond what the
    // store can hold.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"2, 1\r\n1, M, 2, A, a, b, 0, 1, 1\r\n", "more than its MaxSets"},
        {"2, 2\r\n1, M, 2, A, a, b, 0, 1, 1\r\n2, M, 1, B, 0, 1, 2\r\n",
         "graph 2 (line 7) 1 series, but the results store keeps 2"},
        {"2, 2\r\n1, M, 2, A, a, b, 0, 1, 1\r\n2, M, 2, B, a, b, x, 1, 2\r\n",
         "cannot be read at line 7"},
        {"2, 2\r\n1, M, 2, A, a, b, 0, 1, 1\r\n", "cannot be read"},
        {"0, 2\r\n", "declares 0 graphs"},
        // Counts that would ask the store for tens of gigabytes are refused before any
        // storage is asked for.
        {"5, 32767\r\n", "(line 5): the results store holds at most 7456 series"},
    };
    for (const auto& c : cases) {
        rec->clear();
        app.write("graphleg.txt", std::string(Header) + c.text);
        EXPECT_THROW(Graphs::LoadGraphFile(app.path("graphleg.txt")), inputs::Refused) << c.text;
        ASSERT_FALSE(rec->messages().empty()) << c.text;
        EXPECT_NE(rec->lastText().find(app.path("graphleg.txt")), std::string::npos);
        EXPECT_NE(rec->lastText().find(c.says), std::string::npos) << rec->lastText();
        // A refusal must leave no half-read catalogue. The graph count goes back to 0 and the
        // series array is released, so later code sees the same state as before any load.
        EXPECT_EQ(Main::NGraphs, 0);
        EXPECT_FALSE(Main::NSets.IsDimensioned());
    }
    rec->clear();
    EXPECT_THROW(Graphs::LoadGraphFile(app.path("none.txt")), inputs::Refused);
    EXPECT_NE(rec->lastText().find("none.txt"), std::string::npos);
}

// Read without the store's series counts (start-up not done), the file is not blamed: the
// reading stops naming the hook, and no catalogue is left.
TEST_F(Catalogue, WithoutTheStoresCountsTheReadingStopsNamingThem) {
    // Unbinding lasts for this test only, because SetUp binds the model hooks again for the next
    // one.
    Main::SeriesKeptByStore.bind(nullptr);
    app.write("graphleg.txt", std::string(Header) + SmallCatalogue);
    try {
        Graphs::LoadGraphFile(app.path("graphleg.txt"));
        // Without this line a load that throws nothing would pass the test unnoticed.
        ADD_FAILURE() << "read without the store's counts";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.runTimeText(), "Run-time error 51: Internal error: the hook "
                                   "Main::SeriesKeptByStore is not bound at start-up");
    }
    EXPECT_EQ(Main::NGraphs, 0);
    EXPECT_TRUE(rec->messages().empty());
}

// ---- legends -------------------------------------------------------------------------------

class Legends : public Catalogue {
protected:
    // The catalogue has three graphs of two series with map ids 11, 12 and 13, so a synced list
    // has six legends. Messages from this load are cleared so that the tests count only what the
    // legend code tells.
    void SetUp() override {
        Catalogue::SetUp();
        Main::LegendFile = app.path("model.mde");
        load("3, 2\r\n1, M, 2, Flow, \" min\", \" max\", 0, 1, 11\r\n"
             "2, M, 2, Stage, \" lo\", \" hi\", 0, 1, 12\r\n3, M, 2, Sed, a, \" obs\", 0, 1, "
             "13\r\n");
        rec->clear();
    }
    // A legend record in the file's layout.
    static std::string record(const std::string& name, int id, int set, const char* rest) {
        // A record is the name line, a line with map id and series number, then a line with
        // category count, scale type, lower and upper limit. One line of colour and breakpoint
        // follows for each category. So " 1 1 0 5 " and " 255 5 " mean one category, scale type 1,
        // limits 0 to 5, colour 255 up to 5.
        return name + "\r\n " + std::to_string(id) + " " + std::to_string(set) + " \r\n" + rest;
    }
};

TEST_F(Legends, SyncAddsRenamesDropsAndRewritesInCatalogueOrder) {
    // Out of order, one legend of a series the catalogue no longer has, one old name, and the
    // series of graph 3 missing altogether.
    const std::string file = " 5 \r\n" + record("Stage hi", 12, 2, " 1 1 0 5 \r\n 255 5 \r\n") +
                             record("Flow min", 11, 1, " 0 0 0 30 \r\n") +
                             record("Old flow name", 11, 2, " 0 0 0 30 \r\n") +
                             record("Gone", 99, 1, " 0 0 0 1 \r\n") +
                             record("Stage lo", 12, 1, " 0 0 0 40 \r\n");
    app.write("model.mde", file);
    Legend::LoadLegendFile(Main::LegendFile);
    ASSERT_EQ(Legend::LegendCount(), 5);
    // The selection is held by legend position, so once the list is reordered a set flag would
    // point at another legend. The sync clears the flags, as the loop below checks.
    Main::DumpVarSel(0) = basic::True;

    Legend::SyncLegendsWithGraphFile();

    ASSERT_EQ(Legend::LegendCount(), 6);
    // "Seda" has no space because the catalogue gives that series caption as a bare a, while "
    // obs" carries its own leading space.
    const char* names[] = {"Flow min", "Flow max", "Stage lo", "Stage hi", "Seda", "Sed obs"};
    const int ids[] = {11, 11, 12, 12, 13, 13};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(Legend::Legends(k - 1).Name, names[k - 1]) << k;
        EXPECT_EQ(Main::LegGraphId(k), ids[k - 1]);
        // Legend k belongs to graph (k + 1) / 2 and series 2 - k % 2, so k = 3 is graph 2, series
        // 1 and k = 4 is graph 2, series 2.
        EXPECT_EQ(Main::LegSet(k), 2 - k % 2);
        EXPECT_EQ(Legend::FindLegend(Integer((k + 1) / 2), Integer(2 - k % 2)), k);
        EXPECT_EQ(Main::DumpVarSel(k - 1), basic::False);
    }
    // Kept values travel with their legend; new ones get the defaults.
    const auto& hi = Legend::Legends(3);
    EXPECT_EQ(hi.ScaleType, 1);
    ASSERT_EQ(hi.NCat, 1);
    EXPECT_EQ(hi.Colors(1), 255);
    EXPECT_EQ(hi.Breaks(1), 5.0f);
    const auto& added = Legend::Legends(5);
    EXPECT_EQ(added.ScaleType, 0);
    EXPECT_EQ(added.Upper, 1.0f);
    EXPECT_EQ(added.NCat, 2);
    EXPECT_EQ(added.Colors(2), 0);
    EXPECT_EQ(Legend::GraphOfLegend(6), 3);
    EXPECT_EQ(Legend::CountLegendEntries(3, 2), 6);

    // The rewritten file is in the zoned layout and a second sync leaves it alone.
    const std::string written = readAll(Main::LegendFile);
    // In the zoned layout each number starts a field 14 columns wide. " 11" is filled up to column
    // 14 and " 1 " follows, which puts twelve blanks between the digits. The 32 characters are 5
    // for the count line, 10 for the name line and 17 for these two numbers.
    EXPECT_EQ(written.substr(0, 32), " 6 \r\nFlow min\r\n 11            1 ");
    Legend::SyncLegendsWithGraphFile();
    EXPECT_EQ(readAll(Main::LegendFile), written);
}

// Graphs of one map id share its legends, named after the last of them; of two legends of one
// series in the file the first serves, and the rewrite keeps it for each graph of the id.
TEST_F(Legends, GraphsOfOneMapIdShareTheFirstLegendOfEachSeries) {
    load("3, 2\r\n1, M, 2, Flow, \" min\", \" max\", 0, 1, 11\r\n"
         "2, M, 2, Stage, \" lo\", \" hi\", 0, 1, 12\r\n"
         "3, M, 2, Spill, \" min\", \" max\", 0, 1, 11\r\n");
    app.write("model.mde", " 3 \r\n" + record("Stage lo", 12, 1, " 0 0 0 30 \r\n") +
                               record("Stage lo again", 12, 1, " 0 0 0 40 \r\n") +
                               record("Flow max", 11, 2, " 0 0 0 50 \r\n"));
    Legend::LoadLegendFile(Main::LegendFile);
    Legend::SyncLegendsWithGraphFile();
    const struct {
        const char* name;
        int mapId, set;
        float upper;
    } want[] = {{"Spill min", 11, 1, 1}, {"Spill max", 11, 2, 50}, {"Stage lo", 12, 1, 30},
                {"Stage hi", 12, 2, 1},  {"Spill min", 11, 1, 1},  {"Spill max", 11, 2, 50}};
    ASSERT_EQ(Legend::LegendCount(), 6);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Legend::Legends(k - 1).Name, want[k - 1].name);
        EXPECT_EQ(Main::LegGraphId(k), want[k - 1].mapId);
        EXPECT_EQ(Main::LegSet(k), want[k - 1].set);
        EXPECT_EQ(Legend::Legends(k - 1).Upper, want[k - 1].upper);
    }
    // Series 2 of graph 3 stands at positions 2 and 6, and the lookup returns the first.
    EXPECT_EQ(Legend::FindLegend(3, 2), 2);
}

TEST_F(Legends, AFileInCatalogueOrderIsNeitherRewrittenNorReadAgain) {
    std::string file = " 6 \r\n";
    const char* names[] = {"Flow min", "Flow max", "Stage lo", "Stage hi", "Seda", "Sed obs"};
    // The last line of each record uses commas, which the reader takes but the writer does not
    // produce. Any rewrite would therefore change the bytes compared below.
    for (int k = 1; k <= 6; ++k)
        file += record(names[k - 1], 10 + (k + 1) / 2, 2 - k % 2, "0,0,0,1\r\n");
    app.write("model.mde", file);
    Legend::LoadLegendFile(Main::LegendFile);
    Main::DumpVarSel(2) = basic::True;
    Legend::SyncLegendsWithGraphFile();
    EXPECT_EQ(readAll(Main::LegendFile), file);
    EXPECT_EQ(Main::DumpVarSel(2), basic::True);
}

TEST_F(Legends, AMissingFileIsReportedAndRebuiltWithDefaults) {
    Legend::LoadLegendFile(Main::LegendFile);
    EXPECT_EQ(rec->lastText(),
              "ERROR Looking for Legend File: " + Main::LegendFile + " does not exist");
    // A missing file leaves an empty list, and the lookups then answer 0 instead of failing. The
    // sync that follows gives every series of the catalogue its defaults.
    EXPECT_EQ(Legend::LegendCount(), 0);
    EXPECT_EQ(Legend::FindLegend(1, 1), 0);
    EXPECT_EQ(Legend::GraphOfLegend(1), 0);
    Legend::SyncLegendsWithGraphFile();
    EXPECT_EQ(Legend::LegendCount(), 6);
    EXPECT_EQ(Legend::Legends(0).Name, "Flow min");
}

TEST_F(Legends, WithoutACatalogueTheLegendFileIsLeftAlone) {
    const std::string file = " 1 \r\n" + record("Flow min", 11, 1, " 0 0 0 30 \r\n");
    app.write("model.mde", file);
    // The refused graph file removes the catalogue that SetUp loaded. A sync against no graphs
    // would find every legend without a series and drop it, so both the file and the list must
    // stay untouched.
    app.write("graphleg.txt", std::string(Header) + "x, 2\r\n");
    EXPECT_THROW(Graphs::LoadGraphFile(app.path("graphleg.txt")), inputs::Refused);
    Legend::LoadLegendFile(Main::LegendFile);
    Legend::SyncLegendsWithGraphFile();
    EXPECT_EQ(readAll(Main::LegendFile), file);
    EXPECT_EQ(Legend::LegendCount(), 1);
}

TEST_F(Legends, SavedLegendsReadBackAlike) {
    Legend::SyncLegendsWithGraphFile();
    auto& L = Legend::Legends(2);
    L.ScaleType = 1;
    L.NCat = 3;
    L.Lower = -2.5f;
    L.Upper = 1e6f;
    // The defaults have two categories, so the arrays are enlarged before element 3 is set.
    L.Colors.ReDim(basic::Bnd(1, 3));
    L.Breaks.ReDim(basic::Bnd(1, 3));
    // White is 16777215, eight digits, so a writer that rounded colours to the seven digits of a
    // single would change it.
    L.Colors(3) = ui::RGB(255, 255, 255);
    L.Breaks(1) = -0.125f;
    L.Breaks(3) = 123456.7f;
    // The comma and the double blank show that the name is read as a whole line and not split into
    // fields.
    L.Name = "Stage, lo  (ft)";
    Legend::SaveLegendFile(Main::LegendFile);
    Legend::LoadLegendFile(Main::LegendFile);
    const auto& R = Legend::Legends(2);
    EXPECT_EQ(R.Name, "Stage, lo  (ft)");
    EXPECT_EQ(R.NCat, 3);
    EXPECT_EQ(R.Lower, -2.5f);
    EXPECT_EQ(R.Upper, 1e6f);
    EXPECT_EQ(R.Colors(3), ui::RGB(255, 255, 255));
    EXPECT_EQ(R.Breaks(1), -0.125f);
    EXPECT_EQ(R.Breaks(3), 123456.7f);
    // The legend after the enlarged one checks that the reader consumed exactly three category
    // lines and found the next name where it belongs.
    EXPECT_EQ(Legend::Legends(3).Name, "Stage hi");
}

TEST_F(Legends, AFileReadInPartIsToldOnceKeptAsItIsAndTheRestTakeDefaults) {
    const std::string flowMin = record("Flow min", 11, 1, " 0 0 0 30 \r\n");
    const struct Case {
        std::string text;
        const char* says; // after "<file> cannot be read at line "
        int kept;
    } cases[] = {
        {" 6 \r\n" + record("Flow min", 11, 1, " 0 0 0 nan \r\n"), "4: Type mismatch: \"nan\"", 0},
        {" 3 \r\n" + flowMin + record("Flow max", 11, 2, " 1 1 0 x \r\n"), "7: Type mismatch", 1},
        {" 2 \r\n" + flowMin + record("Flow max", 11, 2, " 0 0 -1E+39 30 \r\n"), "7: Overflow", 1},
        {" 2 \r\n" + flowMin + record("Flow max", 11, 2, " -1 0 0 30 \r\n"),
         "7: Subscript out of range: a legend with -1 categories", 1},
        {" 9 \r\n" + flowMin, "5: Input past end of file", 1},
        {" -2 \r\n", "1: Subscript out of range: a count of -2 legends", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        rec->clear();
        app.write("model.mde", c.text);
        Legend::LoadLegendFile(Main::LegendFile);
        EXPECT_EQ(Legend::LegendCount(), c.kept);
        Legend::SyncLegendsWithGraphFile();
        // Load and sync together tell the fault once. The sync completes the list in memory but
        // must not write it, since that would destroy the records after the fault that could not
        // be read.
        ASSERT_EQ(rec->messages().size(), 1u);
        EXPECT_NE(rec->lastText().find(Main::LegendFile + " cannot be read at line " + c.says),
                  std::string::npos)
            << rec->lastText();
        EXPECT_NE(rec->lastText().find("the file is kept as it is"), std::string::npos);
        EXPECT_EQ(readAll(Main::LegendFile), c.text);
        // The session has a legend for every series, in catalogue order: those read and the
        // catalogue's defaults.
        ASSERT_EQ(Legend::LegendCount(), 6);
        EXPECT_EQ(Legend::Legends(0).Name, "Flow min");
        EXPECT_EQ(Legend::Legends(0).Upper, c.kept ? 30.0f : 1.0f);
        EXPECT_EQ(Legend::Legends(5).Name, "Sed obs");
        EXPECT_EQ(Legend::Legends(5).Upper, 1.0f);
        EXPECT_EQ(Legend::FindLegend(3, 2), 6);
    }
    // The legend editor's Apply / Save still writes the file, which then reads whole.
    Legend::Legends(1).Upper = 7;
    // An explicit save is not held back by the earlier failed read. It replaces the damaged file
    // with the six legends of the session.
    Legend::SaveLegendFile(Main::LegendFile);
    rec->clear();
    Legend::LoadLegendFile(Main::LegendFile);
    Legend::SyncLegendsWithGraphFile();
    EXPECT_TRUE(rec->messages().empty()) << rec->lastText();
    ASSERT_EQ(Legend::LegendCount(), 6);
    EXPECT_EQ(Legend::Legends(1).Upper, 7.0f);
}

TEST(ColorRamp, RowsOfTheRamp) {
    Legend::BuildColorRamp(Legend::RampPalette);
    // Row 0 is black and lies outside the scale. Values are coloured with rows 1 to 25.
    EXPECT_EQ(Legend::RampPalette(0), 0);
    EXPECT_EQ(Legend::RampPalette(1), ui::RGB(178, 0, 190));
    EXPECT_EQ(Legend::RampPalette(13), ui::RGB(53, 234, 94));
    EXPECT_EQ(Legend::RampPalette(22), ui::RGB(255, 82, 0));
    EXPECT_EQ(Legend::RampPalette(25), ui::RGB(161, 0, 73));
}

TEST(ColorRule, ContinuousAndCategoricalValues) {
    Legend::BuildColorRamp(Legend::RampPalette);
    Main::NLegends = 4;
    // The legend arrays follow the legend count, so they are sized here before any legend is
    // filled in.
    state::SizeBy(Main::NLegends);
    auto continuous = [](int i, float lo, float hi) {
        Legend::Legends(i).ScaleType = 0;
        Legend::Legends(i).Lower = lo;
        Legend::Legends(i).Upper = hi;
    };
    continuous(0, 0, 1);
    continuous(1, 0, 100);
    // Equal limits leave no range to divide by. Values below 5 must take the first colour and
    // values from 5 up the last.
    continuous(3, 5, 5);
    auto& cat = Legend::Legends(2);
    cat.ScaleType = 1;
    cat.NCat = 2;
    cat.Colors.ReDim(basic::Bnd(1, 2));
    cat.Breaks.ReDim(basic::Bnd(1, 2));
    cat.Colors(1) = 111;
    cat.Colors(2) = 222;
    cat.Breaks(1) = 1;
    cat.Breaks(2) = 2;

    struct Case {
        int k;
        double v;
        int ramp; // ramp index, or -1 for a categorical colour given in `color`
        Legend::Long color;
    } cases[] = {
        {1, 0, 1, 0},    {1, 0.5, 13, 0}, {1, 1, 25, 0},     {1, 7, 25, 0},     {2, 50, 12, 0},
        {2, 100, 24, 0}, {2, 101, 25, 0}, {1, -0.01, 1, 0},  {1, -1e30, 1, 0},  {4, 4, 1, 0},
        {4, 5, 25, 0},   {3, 1, -1, 111}, {3, 0.5, -1, 111}, {3, 1.5, -1, 222}, {3, 2, -1, 222},
    };
    for (const auto& c : cases) {
        Legend::Long color = -1;
        ASSERT_TRUE(Legend::ValueColor(Integer(c.k), c.v, color)) << c.k << " " << c.v;
        EXPECT_EQ(color, c.ramp < 0 ? c.color : Legend::RampPalette(c.ramp)) << c.k << " " << c.v;
    }
    // The marker 7 shows that the colour is left untouched when no colour applies: a value above
    // the last breakpoint, a legend without categories, or a legend number beyond the four that
    // exist.
    Legend::Long color = 7;
    EXPECT_FALSE(Legend::ValueColor(3, 2.5, color));
    cat.NCat = 0;
    EXPECT_FALSE(Legend::ValueColor(3, 0, color));
    EXPECT_FALSE(Legend::ValueColor(9, 0, color));
    EXPECT_EQ(color, 7);

    // A range so narrow that its scale factor is infinite in single precision: the value at
    // the lower bound takes the first colour instead of a NaN index.
    continuous(0, 0, 1e-45f);
    // The value 1e-46 is nonzero only as a double, as a single it would become 0. It lies above
    // the lower limit, so the infinite factor carries it to the last row.
    const std::pair<double, int> narrow[] = {{0, 1}, {1e-46, 25}, {-1, 1}, {1, 25}};
    for (const auto& [v, ramp] : narrow) {
        ASSERT_TRUE(Legend::ValueColor(1, v, color)) << v;
        EXPECT_EQ(color, Legend::RampPalette(ramp)) << v;
    }
}

} // namespace
