// The experimental release sequence: the release plan by year, written and read back.
#include "biology/tests/parameter_edges.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_month.h"
#include "platform/basic/tests/scratch_dir.h"
#include "river_fixture.h"

#include <unistd.h>

using testing::HasSubstr;

class ReleasePlan : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 5}, {5, 9}}, 2, 2);
    }
};

TEST_F(ReleasePlan, ExperimentalSequenceWrittenAndReadBack) {
    Physical::NDiurnalScenarios = 3;
    for (int m = 1; m <= 12; ++m)
        Physical::ExpTemp(m) = 8.5f + m * 0.25f;
    for (int y = 48; y <= 147; ++y) {
        Physical::DiurnalCode(y) = static_cast<basic::Integer>(1 + y % 3);
        Physical::ExpTempYear(y) = basic::CBool(y % 7 == 0);
    }
    Physical::WriteExpSequence("trial.exp");
    const std::string text = readBytes("trial.exp");
    EXPECT_THAT(text, testing::StartsWith("\"Experimental monthly temperature pattern\"\r\n"
                                          "\"jan\",8.75\r\n"));
    EXPECT_THAT(text,
                HasSubstr("\"dec\",11.5\r\n\r\n\"Year\",\"Diurnal_Pattern\","
                          "\"Exp._Temp_Year\"\r\n\"1948\",1,#FALSE#\r\n\"1949\",2,#TRUE#\r\n"));
    EXPECT_THAT(text, testing::EndsWith("\"2047\",1,#TRUE#\r\n"));

    Physical::ExpTemp.Fill(0);
    Physical::DiurnalCode.Fill(0);
    Physical::ExpTempYear.Fill(basic::False);
    Physical::ReadExpSequence("TRIAL.EXP");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(Physical::ExpTemp(12), 11.5f);
    EXPECT_EQ(Physical::DiurnalCode(147), 1);
    EXPECT_EQ(Physical::ExpTempYear(49), basic::True);
    EXPECT_EQ(Physical::ExpTempYear(50), basic::False);
}

TEST_F(ReleasePlan, ADamTemperatureWaterCannotHaveIsRefusedWithItsLine) {
    Physical::NDiurnalScenarios = 1;
    Physical::WriteExpSequence("trial.exp");
    std::string text = readBytes("trial.exp");
    text.replace(text.find("\"mar\","),
                 text.find("\r\n", text.find("\"mar\",")) - text.find("\"mar\","), "\"mar\",-40");
    writeBytes("trial.exp", text);
    Physical::ExpTemp(3) = 9;
    Physical::ReadExpSequence("trial.exp");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text,
                HasSubstr("line 4: the temperature of month 3 is -40; it must lie in 0 to 100"));
    EXPECT_EQ(Physical::ExpTemp(3), 9);
}

TEST_F(ReleasePlan, ExperimentalSequenceCodesThatNameNoPatternAreReportedOnce) {
    Physical::NDiurnalScenarios = 2;
    std::string text = "\"Experimental monthly temperature pattern\"\r\n";
    for (int m = 1; m <= 12; ++m)
        text += "\"" + Main::MonthName(m) + "\",9\r\n";
    text += "\r\n\"Year\",\"Diurnal_Pattern\",\"Exp._Temp_Year\"\r\n";
    for (int y = 48; y <= 147; ++y)
        text += std::string("\"").append(std::to_string(1900 + y)) + "\"," +
                (y == 50  ? "99"
                 : y > 60 ? "3"
                          : "2") +
                ",#FALSE#\r\n";
    writeBytes("bad.exp", text);
    Physical::ReadExpSequence("bad.exp");
    ASSERT_EQ(messages().size(), 1u);
    // Line 18 is the year 1950; 87 years after 1960 carry code 3, and 1950 code 99. The codes
    // are kept as read, and told so, in the reader's message and by the run.
    EXPECT_THAT(messages()[0].text, HasSubstr("bad.exp"));
    EXPECT_THAT(messages()[0].text, HasSubstr("88 lines"));
    EXPECT_THAT(messages()[0].text, HasSubstr("first at line 18: code 99"));
    EXPECT_EQ(Physical::DiurnalCode(49), 2);
    EXPECT_EQ(Physical::DiurnalCode(50), 99);
    EXPECT_EQ(Physical::DiurnalCode(61), 3);
    Physical::DiurnalScenario(1) = "noaction";
    Main::ExpFile = "bad.exp";
    Main::CurYear = 50;
    basic::Integer year = 1;
    Physical::LoadYearScenario(year);
    EXPECT_THAT(messages().back().text,
                HasSubstr("bad.exp gives the calendar year 50 the diurnal pattern 99"));
}

TEST_F(ReleasePlan, AShortExperimentalSequenceLeavesTheSequenceInUse) {
    Physical::DiurnalCode(48) = 4;
    Physical::ExpTemp(1) = 12;
    writeBytes("short.exp", "\"Experimental monthly temperature pattern\"\r\n\"jan\",3\r\n");
    Physical::ReadExpSequence("short.exp");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("short.exp"));
    EXPECT_EQ(Physical::ExpTemp(1), 12);
    EXPECT_EQ(Physical::DiurnalCode(48), 4);
}

// Every value the sequence's description holds: each temperature refused just outside water's
// range naming it, and the sample river run on mixes of all bounds (the codes at the ends of
// 16 bits name no pattern, and the years run on the scenario loaded).
TEST(SampleExpSequence, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const TestFolder folder;
    const std::string path = folder.path("edges.exp");
    const std::size_t walked = edges::runAtDescribedBounds(
        Physical::ExpSequenceFile(), path,
        [](const std::string& p) { return Physical::ReadExpSequenceFile(p); }, "10");
    // Twelve monthly temperatures and a hundred years' diurnal codes.
    EXPECT_EQ(walked, 12u + 100);
}
