// Release-scenario files: written from the tables and read back, the no-action baseline, and
// files that do not fit the loaded reaches or end early.
#include "physical/Physical_month.h"
#include "physical/Physical_scenario.h"
#include "physical/Processor_scenariofile.h"
#include "river_fixture.h"
#include "scenario_fixture.h"
#include "state/Main_messages.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using testing::HasSubstr;

namespace {

void fillScenario() {
    using namespace Physical;
    ScenDesc = "Steady low fluctuation, summer peaks";
    MaxDailyFlow = 25000;
    DownRamp = 2500.5f;
    UpRamp = 4000;
    FlexiFlowFlag = basic::True;
    for (int r = 1; r <= 3; ++r) {
        FlexiFlow(1, r) = 600000 + 100000 * r;
        FlexiFlow(2, r) = 5000 + 1000 * r;
    }
    for (int m = 1; m <= 12; ++m) {
        MaxDailyFlowChange(m) = 8000.0f + m;
        for (int h = 1; h <= 24; ++h)
            MinDailyFlow(m, h) = h < 7 ? 5000.0f : 8000.25f;
    }
    for (int v = 1; v <= 6; ++v)
        MonRelVol(v) = 400000.0f + 150000.0f * v;
    DimScenarioTables();
    for (int v = 1; v <= 6; ++v)
        for (int m = 1; m <= 12; ++m) {
            PowerValue(m, v) = 1.25e6f * v + m;
            for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                ScenDailyFlow(m, v, r) = 10000.0f + 100 * v + m + r;
                for (int h = 1; h <= 24; ++h) {
                    ScenHourlyFlow(1, m, v, r, h) = 9000.0f + 10 * h + 0.5f; // a half: even
                    ScenHourlyFlow(2, m, v, r, h) = 7000.0f + 10 * h + 1.5f;
                }
            }
        }
}

void writeScenario(const std::string& path) {
    writeScenarioFile(path);
}

} // namespace

class ScenarioFile : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 5}, {5, 9}, {9, 14}}, 2, 3);
        fillScenario();
    }
};

TEST_F(ScenarioFile, ReadsBackWhatWasWrittenWithFlowsToTheWholeCfs) {
    writeScenario("test.sts");
    const std::string text = readBytes("test.sts");
    const std::string headings = text.substr(text.find("\"Month\",\"MRV\""));
    EXPECT_THAT(headings.substr(0, headings.find("\r\n")),
                testing::EndsWith("\"QDi_Off-22\",\"QDi_Off-23\",\"QDi-24\""));
    EXPECT_THAT(text, HasSubstr("\"Release-Driven_Max_Daily_Flow_Change\",#TRUE#,700000,800000,"
                                "900000,6000,7000,8000\r\n"));

    const float hourlyOn = Physical::ScenHourlyFlow(1, 4, 2, 3, 5);
    basic::Array<float> before = Physical::ScenHourlyFlow;
    Physical::ScenDesc.clear();
    Physical::MaxDailyFlow = Physical::DownRamp = 0;
    Physical::MonRelVol.Fill(0);
    Physical::MinDailyFlow.Fill(0);
    Physical::DimScenarioTables();

    ASSERT_TRUE(Physical::ReadScenarioFile("test.sts"));
    EXPECT_TRUE(messages().empty());
    using namespace Physical;
    EXPECT_EQ(ScenDesc, "Steady low fluctuation, summer peaks");
    EXPECT_EQ(MaxDailyFlow, 25000);
    EXPECT_EQ(DownRamp, 2500.5f);
    EXPECT_EQ(FlexiFlowFlag, basic::True);
    EXPECT_EQ(FlexiFlow(2, 3), 8000);
    EXPECT_EQ(MaxDailyFlowChange(12), 8012);
    EXPECT_EQ(MinDailyFlow(3, 6), 5000);
    EXPECT_EQ(MinDailyFlow(3, 7), 8000.25f);
    EXPECT_EQ(MonRelVol(6), 1300000);
    EXPECT_EQ(PowerValue(12, 6), 7.5e6f + 12);
    EXPECT_EQ(ScenDailyFlow(4, 2, 3), 10000 + 200 + 4 + 3);
    // 9050.5 goes to the even 9050, 7051.5 to 7052.
    EXPECT_EQ(hourlyOn, 9050.5f);
    EXPECT_EQ(ScenHourlyFlow(1, 4, 2, 3, 5), 9050);
    EXPECT_EQ(ScenHourlyFlow(2, 4, 2, 3, 5), 7052);
    EXPECT_EQ(ScenHourlyFlow(2, 12, 6, 2, 24), 7242);
    EXPECT_EQ(ScenHourlyFlow(1, 1, 1, 1, 1), 0); // reach 1 is not simulated
}

// A year whose own scenario cannot be loaded (its file missing, or no pattern of the list)
// runs on the tables last read, and the message names that scenario file.
TEST_F(ScenarioFile, AYearWithoutItsScenarioNamesTheScenarioItRunsOn) {
    Physical::NDiurnalScenarios = 2;
    Physical::DiurnalScenario(1) = "lowsteady";
    Physical::DiurnalScenario(2) = "unprocessed";
    Main::ExpFile = "default.exp";
    const struct {
        const char* what;
        const char* before; // the scenario file read before the year, if any
        basic::Integer code;
        const char* says;
    } cases[] = {
        {"a missing file", "lowsteady.sts", 2,
         "The release-scenario file unprocessed.sts of the year's diurnal pattern is missing"},
        {"no pattern", "lowsteady.sts", 0, "does not hold"},
        {"nothing read yet", nullptr, 2, "unprocessed.sts"},
    };
    writeScenario("lowsteady.sts");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        Physical::LoadedScenarioFile.clear();
        if (c.before) {
            ASSERT_TRUE(Physical::ReadScenarioFile(c.before));
        }
        Main::CurYear = 60;
        Physical::DiurnalCode(60) = c.code;
        basic::Integer year = 1;
        Physical::LoadYearScenario(year);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr(c.says));
        EXPECT_THAT(messages()[0].text,
                    HasSubstr(c.before ? "The run goes on with the release scenario already "
                                         "loaded, lowsteady.sts."
                                       : "The run goes on with no release scenario loaded."));
    }
}

// A file is parsed once and kept; when it changes on disk (the policy editor processed it
// anew) the next read takes the new file, and a later read of the first gives its tables.
TEST_F(ScenarioFile, AFileChangedOnDiskIsReadAgain) {
    writeScenario("a.sts");
    Physical::PowerValue(5, 2) = 1; // a second file with another value
    writeScenario("b.sts");
    ASSERT_TRUE(Physical::ReadScenarioFile("a.sts"));
    EXPECT_EQ(Physical::PowerValue(5, 2), 2.5e6f + 5);
    ASSERT_TRUE(Physical::ReadScenarioFile("b.sts"));
    EXPECT_EQ(Physical::PowerValue(5, 2), 1);
    ASSERT_TRUE(Physical::ReadScenarioFile("a.sts"));
    EXPECT_EQ(Physical::PowerValue(5, 2), 2.5e6f + 5);

    // a.sts rewritten with a new value (and a new time) between two runs.
    std::string text = readBytes("a.sts");
    const std::string old = basic::Trim(basic::Str(2.5e6f + 5));
    const std::string power = "\"Power Value=\"," + old + "\r\n";
    ASSERT_NE(text.find(power), std::string::npos);
    text.replace(text.find(power), power.size(), "\"Power Value=\",7\r\n");
    writeBytes("a.sts", text);
    std::filesystem::last_write_time("a.sts", std::filesystem::last_write_time("a.sts") +
                                                  std::chrono::seconds(2));
    ASSERT_TRUE(Physical::ReadScenarioFile("a.sts"));
    EXPECT_EQ(Physical::PowerValue(5, 2), 7);
    EXPECT_TRUE(messages().empty());
}

// A file put back with the size and modification time of the one read before (a copy that
// keeps times, an archive unpacked) is another file, and is read again.
TEST_F(ScenarioFile, AFilePutBackWithItsOldSizeAndTimeIsReadAgain) {
    writeScenario("a.sts");
    const auto written = std::filesystem::last_write_time("a.sts");
    std::string other = readBytes("a.sts");
    const std::string power = "\"Power Value=\"," + basic::Trim(basic::Str(2.5e6f + 5));
    ASSERT_NE(other.find(power), std::string::npos);
    other.replace(other.find(power), power.size(), "\"Power Value=\",0000007"); // as long
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"rewritten in place", [&] { writeBytes("a.sts", other); }},
        {"a new file moved over it",
         [&] {
             writeBytes("b.part", other);
             std::filesystem::rename("b.part", "a.sts");
         }},
    };
    for (const auto& [how, putBack] : cases) {
        SCOPED_TRACE(how);
        fillScenario();
        writeScenario("a.sts");
        std::filesystem::last_write_time("a.sts", written);
        ASSERT_TRUE(Physical::ReadScenarioFile("a.sts"));
        EXPECT_EQ(Physical::PowerValue(5, 2), 2.5e6f + 5);
        // The file system tells times in ticks: the copy comes a few of them later.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        putBack();
        std::filesystem::last_write_time("a.sts", written);
        ASSERT_TRUE(Physical::ReadScenarioFile("a.sts"));
        EXPECT_EQ(Physical::PowerValue(5, 2), 7);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ScenarioFile, OnlyTheNoActionFileNamedExactlySoSetsTheBaseline) {
    writeScenario("NoAction.sts");
    Physical::NoActionPowerValue.Fill(3);
    ASSERT_TRUE(Physical::ReadScenarioFile("NoAction.sts"));
    EXPECT_EQ(Physical::NoActionPowerValue(5, 2), 3);

    std::filesystem::rename("NoAction.sts", "noaction.sts");
    ASSERT_TRUE(Physical::ReadScenarioFile("noaction.sts"));
    EXPECT_EQ(Physical::NoActionPowerValue(5, 2), 2.5e6f + 5);
}

TEST_F(ScenarioFile, AFileOfOtherReachesIsRefusedAndTheTablesKeepTheirValues) {
    writeScenario("narrow.sts"); // reaches 2 to 3
    river({{0, 5}, {5, 9}, {9, 14}, {14, 20}}, 2, 4);
    fillScenario();
    writeScenario("wide.sts"); // reaches 2 to 4
    struct Case {
        const char* file;
        int first, last;
        const char* fileRange;
        const char* modelRange;
    } cases[] = {
        {"narrow.sts", 2, 4, "reaches 2 to 3", "reaches 2 to 4"},
        {"wide.sts", 2, 3, "reaches 2 to 4", "reaches 2 to 3"},
        {"wide.sts", 3, 4, "reaches 2 to 4", "reaches 3 to 4"},
    };
    for (const Case& c : cases) {
        msgs_->clear();
        Main::FirstReach = static_cast<basic::Integer>(c.first);
        Main::LastReach = static_cast<basic::Integer>(c.last);
        Physical::ScenDesc = "in use";
        EXPECT_FALSE(Physical::ReadScenarioFile(c.file));
        ASSERT_EQ(messages().size(), 1u) << c.file;
        EXPECT_THAT(messages()[0].text, HasSubstr(c.file));
        EXPECT_THAT(messages()[0].text, HasSubstr(c.fileRange));
        EXPECT_THAT(messages()[0].text, HasSubstr(c.modelRange));
        EXPECT_EQ(Physical::ScenDesc, "in use");
        EXPECT_EQ(Physical::ScenDailyFlow(4, 2, 4), 10000 + 200 + 4 + 4);
    }
}

TEST_F(ScenarioFile, AShortFileIsReportedAMissingOneRaisedAndTheTablesKeepTheirValues) {
    writeScenario("full.sts");
    const std::string text = readBytes("full.sts");
    writeBytes("short.sts", text.substr(0, text.size() / 2));
    Physical::ScenDesc = "in use";
    EXPECT_FALSE(Physical::ReadScenarioFile("short.sts"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("short.sts"));
    EXPECT_EQ(errorOf([] { Physical::ReadScenarioFile("absent.sts"); }), basic::ErrFileNotFound);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(Physical::ScenDesc, "in use");
    EXPECT_EQ(Physical::PowerValue(12, 6), 7.5e6f + 12);
}

TEST_F(ScenarioFile, HostileValuesAreRefusedNamingTheLineAndTheTablesKept) {
    writeScenario("full.sts");
    const std::string good = readBytes("full.sts");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::pair<std::string, const char*> cases[] = {
        {with("\"Flow Parameters\",25000", "\"Flow Parameters\",-25000"),
         "line 2: the maximum daily flow -25000 is negative"},
        {with("\"Flow Parameters\",25000", "\"Flow Parameters\",1E+39"),
         "Overflow: bad.sts, line 2: 1E+39"},
        {with("\"Flow Parameters\",25000", "\"Flow Parameters\",25000x"),
         "Type mismatch: bad.sts, line 2: \"25000x\""},
        // A reach number beyond the double range is told by its line.
        {with("\r\n2,10", "\r\n1E+309,10"), "line 37 is for reach "},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(says);
        msgs_->clear();
        writeBytes("bad.sts", text);
        Physical::ScenDesc = "in use";
        EXPECT_FALSE(Physical::ReadScenarioFile("bad.sts"));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr(says));
        EXPECT_EQ(Physical::ScenDesc, "in use");
    }
}

// A line with an item too many or too few, a reach line out of its place and an item that
// holds more than a number are told naming the file, the line and what the line holds; the
// hydrology step reads the year's file every year, and a run tells it once.
TEST_F(ScenarioFile, DamagedLinesAreToldByLineOncePerRun) {
    writeScenario("full.sts");
    const std::string good = readBytes("full.sts");
    // Line 37 is the first reach line (reach 2 of volume 1 in January), line 36 its month's.
    auto lineStart = [&](int line) {
        std::size_t at = 0;
        for (int l = 1; l < line; ++l)
            at = good.find("\r\n", at) + 2;
        return at;
    };
    auto endOf = [&](int line, const std::string& tail) {
        std::string t = good;
        return t.insert(t.find("\r\n", lineStart(line)), tail);
    };
    auto itemOf = [&](int line, int item, const std::string& to) {
        std::string t = good;
        std::size_t at = lineStart(line);
        for (int i = 1; i < item; ++i)
            at = t.find(',', at) + 1;
        const std::size_t end = t.find_first_of(",\r", at);
        return t.replace(at, end - at, to);
    };
    auto cutLast = [&](int line) {
        std::string t = good;
        const std::size_t end = t.find("\r\n", lineStart(line));
        return t.erase(t.rfind(',', end), end - t.rfind(',', end));
    };
    const std::pair<std::string, const char*> cases[] = {
        {endOf(37, ",99"), "bad.sts could not be read:\nline 37 holds more than the 50 items of "
                           "a reach line (the reach, the daily flow and 48 hourly flows)"},
        {cutLast(38), "line 38 holds fewer than the 50 items of a reach line"},
        {endOf(2, ",99"), "line 2 holds more than the 4 items of the flow parameters"},
        {cutLast(3), "line 3 holds fewer than the 8 items of the flow changes by release volume"},
        {endOf(20, ",0"), "line 20 holds more than the 13 items of an hour's minimum flows"},
        {cutLast(33), "line 33 holds fewer than the 7 items of the release volumes"},
        {endOf(36, ",5"), "line 36 holds more than the 4 items of a month's first line"},
        {itemOf(38, 1, "2"), "line 38 is for reach 2 where reach 3 belongs"},
        {itemOf(37, 30, "3O"), "Type mismatch: bad.sts, line 37: \"3O\""},
        {itemOf(37, 2, "0x10"), "Type mismatch: bad.sts, line 37: \"0x10\""},
        {itemOf(9, 4, ".0\xEF\xBC\x91"), "Type mismatch: bad.sts, line 9: \".0\xEF\xBC\x91\""},
        {itemOf(37, 1, "2O"), "Type mismatch: bad.sts, line 37: \"2O\""},
        {itemOf(36, 4, "1.5E+06x"), "Type mismatch: bad.sts, line 36: \"1.5E+06x\""},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(says);
        msgs_->clear();
        writeBytes("bad.sts", text);
        Physical::ScenDesc = "in use";
        {
            Main::RunMessageScope run;
            for (int year = 0; year < 3; ++year)
                EXPECT_FALSE(Physical::ReadScenarioFile("bad.sts"));
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_THAT(messages()[0].text, HasSubstr(says));
            EXPECT_THAT(Main::RunMessageSummary(), HasSubstr("2 more messages (bad.sts 2 times)"));
        }
        EXPECT_EQ(messages().size(), 2u); // the run's summary
        EXPECT_EQ(Physical::ScenDesc, "in use");
    }
    // The file as written still reads, with a blank before a line end or none at the very end.
    std::string loose = endOf(37, "  ");
    loose.erase(loose.size() - 2);
    writeBytes("loose.sts", loose);
    msgs_->clear();
    EXPECT_TRUE(Physical::ReadScenarioFile("loose.sts"));
    EXPECT_TRUE(messages().empty());
}
