// The rules behind the Select Graphics window and the legend editor that need no window: slot
// read-back, the Y-range check, the setting boxes, the category step and colours, limits from
// the stored results, and the legend file written whole or not at all.
#include "display/frmLegEd_logic.h"
#include "display/frmSetGraphics_logic.h"
#include "display/tests/maps_profiles_fixture.h"
#include "platform/basic/basic_textfile.h"
#include "platform/basic/tests/full_disk.h"
#include "platform/ui/ui_color.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(SelectGraphicsRules, SlotReadBack) {
    struct Case {
        bool visible;
        int index, entries;
        int slot;
    } cases[] = {
        {true, 3, 13, 4},                     // entry 3 is graph 4
        {true, 0, 13, 1},  {true, 13, 13, 0}, // the empty entry after the last graph hides the slot
        {true, -1, 13, 0},                    // no entry chosen
        {false, 3, 13, 0},                    // "Visible" cleared
        {true, 20, 13, 0},                    // beyond the list
    };
    for (const auto& c : cases)
        EXPECT_EQ(Graphs::SlotFromRow(c.visible, c.index, c.entries), c.slot)
            << c.visible << " " << c.index;
}

TEST(SelectGraphicsRules, YRangeCheckActsOnlyOnTwoNumbers) {
    struct Case {
        const char* min;
        const char* max;
        const char* after;
    } cases[] = {
        {"5", "5", "5.0001"},     {"10", "5", "10.0001"}, {"5", "", ""},
        {"", "5", "5"},           {"", "", ""},           {"0", "100", "100"},
        {" -2", "-2", "-1.9999"}, {"x", "3", "3"},
    };
    for (const auto& c : cases) {
        std::string max = c.max;
        Graphs::CheckMinMax(c.min, max);
        EXPECT_EQ(max, c.after) << "'" << c.min << "' / '" << c.max << "'";
    }
}

TEST(SelectGraphicsRules, TimeWindowAndProfileMonthBoxes) {
    struct Case {
        const char* text;
        bool taken;
        int years;
    } windows[] = {{"20", true, 20},    {"1", true, 1},         {"2.5", true, 2},
                   {"", false, 7},      {"0", false, 7},        {"-3", false, 7},
                   {"40000", false, 7}, {"32767", true, 32767}, {"2", true, 2}};
    for (const auto& c : windows) {
        basic::Integer years = 7;
        EXPECT_EQ(Graphs::TimeWindowFromText(c.text, years), c.taken) << c.text;
        EXPECT_EQ(years, c.years) << c.text;
    }
    basic::Integer month = 4;
    EXPECT_TRUE(Graphs::ProfileMonthFromText("0", month));
    EXPECT_EQ(month, 0);
    EXPECT_TRUE(Graphs::ProfileMonthFromText("7", month));
    EXPECT_FALSE(Graphs::ProfileMonthFromText("70000", month));
    // The setup file takes every month or one of the twelve: a 13th would not load back.
    EXPECT_FALSE(Graphs::ProfileMonthFromText("13", month));
    EXPECT_FALSE(Graphs::ProfileMonthFromText("-1", month));
    EXPECT_EQ(month, 7);
    EXPECT_EQ(Graphs::TypedYLimit("1e39", Main::YMax, 2, "")
                  .refusal.rfind("the Y maximum of slot 2 is 1e39", 0),
              0u);
    EXPECT_TRUE(Graphs::TypedYLimit("-3e38", Main::YMin, 2, "").taken());
}

TEST(SelectGraphicsRules, LabelOptionFollowsTheFileNameNotItsFolder) {
    EXPECT_TRUE(Graphs::LabelsAreReachBreaks("/opt/river/Reachlabels.csv"));
    EXPECT_FALSE(Graphs::LabelsAreReachBreaks("/opt/Reach files/CampingBeaches.csv"));
    EXPECT_FALSE(Graphs::LabelsAreReachBreaks("/opt/river/reachlabels.csv")); // case-sensitive
}

TEST(LegendEditRules, CategoryCountStepAndColours) {
    struct Count {
        double typed;
        int n;
    } counts[] = {{12, 10}, {10, 10}, {9.6, 10}, {5, 5}, {1, 2}, {0, 2}, {-4, 2}, {1e9, 10}};
    for (const auto& c : counts)
        EXPECT_EQ(Legend::CategoryCount(c.typed), c.n) << c.typed;

    Legend::LegendRec L;
    L.ScaleType = 1;
    L.Lower = 0;
    L.Upper = 100;
    Legend::SetCategoryCount(L, 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(L.Colors(i), ui::QBColor(16 - i)) << i; // colours 15 down to 6
    Legend::SetCategoryCount(L, 5);
    ASSERT_EQ(L.NCat, 5);
    const float five[5] = {0, 25, 50, 75, 100};
    for (int i = 1; i <= 5; ++i)
        EXPECT_FLOAT_EQ(L.Breaks(i), five[i - 1]) << i;
    Legend::SetCategoryCount(L, Legend::CategoryCount(1));
    EXPECT_FLOAT_EQ(L.Breaks(2), 100);

    // A continuous legend keeps its breakpoints and gets zeros for new categories.
    Legend::LegendRec C;
    C.Upper = 1;
    Legend::SetCategoryCount(C, 2);
    C.Breaks(1) = 0.3f;
    Legend::SetCategoryCount(C, 3);
    EXPECT_FLOAT_EQ(C.Breaks(1), 0.3f);
    EXPECT_FLOAT_EQ(C.Breaks(3), 0);
}

// One monthly graph (two series), one annual and one of another time type, reaches 2..4 simulated.
class StoredLimits : public mapstest::SmallRiver {
protected:
    void SetUp() override {
        mapstest::SmallRiver::SetUp();
        app.write(
            "graphleg.txt",
            "t\r\n2\r\n3\r\n4\r\n3, 2\r\n1, M, 2, \"Flow\"\r\n\" min\", \" max\"\r\n0, 1, 11\r\n"
            "2, MY, 2, \"Stage\"\r\n\" low\", \" high\"\r\n0, 1, 12\r\n"
            "3, W, 2, \"Sediment\"\r\n\" a\", \" b\"\r\n0, 1, 13\r\n");
        Graphs::LoadGraphFile(app.path("graphleg.txt"));
        Main::NYears = 3;
        for (basic::Integer slot : {1, 0}) {
            Main::RunSlot = slot;
            Main::PrepareResults();
        }
    }
};

TEST_F(StoredLimits, MonthlyAndAnnualSlotsOfSimulatedReachesUpToTheMonthsStored) {
    auto& R = Main::Results;
    float lo = -1, hi = -1;
    EXPECT_FALSE(Legend::GetMinMax(1, 2, lo, hi)); // no run yet
    EXPECT_EQ(lo, -1);

    Main::SlotMonths(0) = 24;
    for (int t = 1; t <= 24; ++t)
        for (int r = 2; r <= 4; ++r) {
            R.At(0, 1, 2, r, t) = 5.0f + t + r; // 8 .. 33
            R.At(0, 2, 1, r, t) = float(t);     // annual graph: only slots 13 (and 25) count
        }
    R.At(0, 1, 2, 1, 3) = -50;  // reach 1 is not simulated
    R.At(0, 1, 2, 3, 25) = 900; // past the months the run stored
    R.At(1, 1, 2, 3, 5) = 1000; // the overlaid run
    R.At(0, 1, 2, 4, 7) = NAN;  // no value
    ASSERT_TRUE(Legend::GetMinMax(1, 2, lo, hi));
    EXPECT_FLOAT_EQ(lo, 8);
    EXPECT_FLOAT_EQ(hi, 33);

    ASSERT_TRUE(Legend::GetMinMax(2, 1, lo, hi));
    EXPECT_FLOAT_EQ(lo, 13);
    EXPECT_FLOAT_EQ(hi, 13);

    lo = hi = -1;
    EXPECT_FALSE(Legend::GetMinMax(3, 1, lo, hi)); // neither monthly nor annual
    EXPECT_FALSE(Legend::GetMinMax(0, 1, lo, hi)); // a legend of no graph
    Main::SlotMonths(0) = 12;
    EXPECT_FALSE(Legend::GetMinMax(2, 1, lo, hi)); // one year: no January from the second
    EXPECT_EQ(lo, -1);
}

TEST_F(StoredLimits, LegendFileIsReplacedWholeOrLeftAsItWas) {
    Main::LegendFile = app.path("model.mde");
    Legend::Legends(0).Upper = 42;
    ASSERT_TRUE(Legend::SaveEditedLegends());
    Legend::LoadLegendFile(Main::LegendFile);
    EXPECT_FLOAT_EQ(Legend::Legends(0).Upper, 42);
}

// A save the machine refuses names the legend file and says why, as the other editors' saves
// do, and the old file stays.
TEST_F(StoredLimits, ALegendFileThatCannotBeWrittenIsToldWithItsReason) {
    enum Stands { OldFile, Protected, ReadOnlyFolder, Folder, Fifo, NoFolder };
    struct Case {
        const char* what;
        Stands stands;
        bool fullDisk;
        const char* says;
    } cases[] = {
        {"a full disk", OldFile, true, "could not be written: the file would grow larger"},
        {"a write-protected file", Protected, false, "is write-protected, so it is not replaced"},
        {"a read-only folder", ReadOnlyFolder, false, "does not let files be made in it"},
        {"a folder", Folder, false, "is not a regular file but a folder"},
        {"a FIFO", Fifo, false, "is not a regular file but a FIFO"},
        {"no such folder", NoFolder, false, "Path not found"},
    };
    const std::filesystem::path folder = app.path("legends");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold the administrator back.
        if (c.stands == ReadOnlyFolder && ::geteuid() == 0)
            continue;
        std::filesystem::create_directories(folder);
        const std::filesystem::path file =
            c.stands == NoFolder ? folder / "no such folder" / "model.mde" : folder / "model.mde";
        const std::string old = "the old legends\r\n";
        if (c.stands == OldFile || c.stands == Protected || c.stands == ReadOnlyFolder)
            std::ofstream(file, std::ios::binary) << old;
        if (c.stands == Protected)
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        if (c.stands == ReadOnlyFolder)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
        if (c.stands == Folder)
            std::filesystem::create_directory(file);
        if (c.stands == Fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        Main::LegendFile = file.string();
        const auto save = [&] {
            ui::ScopedRecorder told;
            const bool saved = Legend::SaveEditedLegends();
            return std::string(saved ? "saved" : "") +
                   (told->messages().empty() ? "" : told->lastText());
        };
        const std::string said = c.fullDisk ? onFullDisk(save) : save();
        EXPECT_NE(said.find("The Legend File " + file.string() + " could not be saved"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find("The file is left as it was."), std::string::npos) << said;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        if (c.stands == OldFile || c.stands == Protected || c.stands == ReadOnlyFolder) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        }
        std::size_t left = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
            ++left;
        EXPECT_EQ(left, c.stands == NoFolder ? 0u : 1u);
        std::filesystem::remove_all(folder);
    }
}

} // namespace
