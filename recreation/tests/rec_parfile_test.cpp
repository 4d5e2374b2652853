// The recreation parameter file written and read back, the files it refuses, the economic
// values of the physical workbook, and the sample data set's own file.
#include "biology/Popsubs.h"
#include "biology/tests/parameter_edges.h"
#include "physical/tests/river_fixture.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/inputs/tests/saves_left.h"
#include "recreation/Rec.h"
#include "recreation/Rec_parfile.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

using ::testing::HasSubstr;

namespace {

const char* const Angling = "#TRUE#,1,2,1.5\r\n"
                            "2,.75\r\n"
                            "3,.25\r\n"
                            "\"TotalMaxEffort\",5000\r\n"
                            "\"jan\",.5,1\r\n\"feb\",.5,1\r\n\"mar\",0,1\r\n\"apr\",0,1\r\n"
                            "\"may\",0,1\r\n\"jun\",0,1\r\n\"jul\",0,1\r\n\"aug\",0,1\r\n"
                            "\"sep\",0,1\r\n\"oct\",0,1\r\n\"nov\",0,1.25\r\n\"dec\",0,1\r\n"
                            "1,#FALSE#\r\n"
                            "2,#TRUE#\r\n"
                            "\"qMax\",.00001\r\n"
                            "\"AgeVul\",.2,.6\r\n";

// The angling section from its "TotalMaxEffort" line on.
std::string anglingTail() {
    // Lets a case put its own first line and reach lines in front of otherwise valid text, so the
    // refusal comes from the reaches alone.
    const std::string a = Angling;
    return a.substr(a.find("\"TotalMaxEffort\""));
}

// The text with the first `from` after the RAFTING line replaced by `to`.
std::string edit(std::string text, const std::string& from, const std::string& to) {
    // The search starts at the RAFTING line because short texts such as " .5 " or " 0 " could
    // otherwise match elsewhere. If RAFTING itself is absent, the inner find gives npos, the outer
    // one then finds nothing, and the "not found" text comes back. As a parameter file that text
    // cannot give the expected message, so a stale pattern fails its test instead of passing
    // unnoticed.
    const std::size_t at = text.find(from, text.find("RAFTING"));
    return at == std::string::npos ? "not found: " + from : text.replace(at, from.size(), to);
}

// The angling section with the first `from` replaced by `to`.
std::string replaced(const std::string& from, const std::string& to) {
    std::string text = Angling;
    const std::size_t at = text.find(from);
    return at == std::string::npos ? "not found: " + from : text.replace(at, from.size(), to);
}

// A rafting section for two trip types, with the RAFTING line and the two nights lines open to
// change. The nights are passed with their surrounding blanks because they are pasted in as whole
// lines. Monthly numbers stand in columns 14 wide, the first place being left for a sign, and the
// spacing matters: the write-back tests compare the saved file with this text byte for byte.
std::string rafting(const std::string& raftingLine = "RAFTING", const std::string& nights = " 4 ",
                    const std::string& nights2 = " 9 ") {
    return raftingLine +
           "\r\n 2 \r\nTrip Type\r\nMotor, 5 days\r\nPrivate\r\nLaunches\r\n 100 \r\n 7 \r\n"
           "Days\r\n" +
           nights + "\r\n" + nights2 +
           "\r\nParty\r\n 30 \r\n 8 \r\n"
           "Policy\r\n"
           " 0             0             0             4             4             4             4 "
           "            4             4             4             0             0 \r\n"
           " 1             1             1             1             1             1             1 "
           "            1             1             1             1             1 \r\n"
           "Preference\r\n"
           " 0             0             0             .3            .6            1             1 "
           "            .9            .6            .3            0             0 \r\n"
           " .1            .15           .3            .6            .8            1             1 "
           "            .9            .8            .5            .2            .1 \r\n"
           "Schedule\r\n"
           " 0             0             0             .5            .5            .5            "
           ".5            .5            .5            .5            0             0 \r\n"
           " .25           .25           .25           .25           .25           .25           "
           ".25           .25           .25           .25           .25           .25 \r\n"
           "People Per Camp\r\n12,\"S\"\r\n24,\"M\"\r\n40,\"L\"\r\n";
}

} // namespace

// Gives the tests a small river and a known starting state, since the parameters live in static
// members of Rec and Popsubs and outlast a single test.
class RecFile : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        // Three reaches are laid out but only 2 and 3 are simulated, so reach rows in the files
        // begin at 2 and a mix-up between a row's number and its position shows.
        river({{0, 10}, {10, 20}, {20, 30}}, 2, 3);
        // Loading a file can raise MaxNights but does not lower it, so a value left by an earlier
        // test would spoil the checks that expect 9.
        Rec::MaxNights = 0;
        Popsubs::NSpecies = 0; // a physical-only session unless a test loads species
    }
    void file(const std::string& name, const std::string& text) { writeBytes(name, text); }
};

// Every value the two sections' descriptions hold, set within their domains for three loaded
// species and two trip types, written and read back by name: a value added to a description is
// round-tripped with no list here to extend.
TEST_F(RecFile, WrittenAndReadBackGivesTheSameParameters) {
    // Species 1 to 3 get 2, 3 and 4 age classes. The differing counts make vulnerability lines of
    // different lengths, so a reader that used one species' count for another would fail.
    Popsubs::NSpecies = 3;
    for (int j = 1; j <= 3; ++j)
        Popsubs::AgeMat(j) = static_cast<basic::Integer>(j + 1);
    // DimTripArrays takes no argument, so the number of trip types has to be in place before the
    // call.
    Rec::NTripTypes = 2;
    Rec::DimTripArrays();
    // Joins the described values of both sections into one string, so a single comparison covers
    // them and a failure prints the values on both sides.
    const auto values = [] {
        return edges::describedValues(Rec::AnglingSection()) +
               edges::describedValues(Rec::RaftingSection());
    };
    const auto setEvery = [](int turn) {
        edges::setEveryValue(Rec::AnglingSection(), turn);
        edges::setEveryValue(Rec::RaftingSection(), turn);
    };
    // Whether a species is fished decides its later lines, so the walk keeps it: species 1
    // and 3 fished (their catchability and vulnerabilities written), species 2 not.
    for (int j = 1; j <= 3; ++j)
        Rec::Fished(j) = j == 2 ? basic::False : basic::True;
    setEvery(0);
    const std::string before = values();
    Rec::SaveParameters("a.rec");
    const std::string text = readBytes("a.rec");

    // Overwrites the parameters with a second set before loading. Without this, and the check that
    // the set really differs, a load that stored nothing would still pass the comparison below.
    setEvery(1);
    ASSERT_NE(values(), before);
    ASSERT_TRUE(Rec::LoadParameterFile("a.rec"));
    EXPECT_TRUE(messages().empty()) << messages()[0].text;
    EXPECT_EQ(values(), before);
    // Saving once more and comparing bytes also covers the text itself, such as number formats and
    // spacing, which equal values in memory would not reveal.
    Rec::SaveParameters("b.rec");
    EXPECT_EQ(readBytes("b.rec"), text);
}

// A file as an editor may have written it is read into its places, and with no species loaded
// (a physical-only session) written back as it stands, the species lines as read.
TEST_F(RecFile, TheLayoutIsReadInPlaceAndWrittenBackAsItStands) {
    // The two sections are loaded by their separate readers from one file, so each has to find its
    // own part of it.
    file("a.rec", std::string(Angling) + rafting());
    ASSERT_TRUE(Rec::LoadAnglingParameters("a.rec"));
    ASSERT_TRUE(Rec::LoadRaftingParameters("a.rec"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(Rec::DynamicEffort, basic::True);
    EXPECT_FLOAT_EQ(Rec::DyEffortMax, 1.5f);
    EXPECT_FLOAT_EQ(Rec::ReachEffort(3), 0.25f);
    EXPECT_EQ(Rec::TotalMaxEffort, 5000);
    EXPECT_FLOAT_EQ(Rec::MonthRelQ(11), 1.25f);
    EXPECT_EQ(Rec::NTripTypes, 2);
    // The comma belongs to the name: the line is taken whole, not split into fields as the angling
    // lines are.
    EXPECT_EQ(Rec::TripName(1), "Motor, 5 days");
    EXPECT_EQ(Rec::TripNights(2), 9);
    EXPECT_EQ(Rec::MaxNights, 9);
    EXPECT_EQ(Rec::PartySize(1), 30);
    // The trip type is the first index and the month the second: .3 is the third number in the
    // second Preference row.
    EXPECT_FLOAT_EQ(Rec::MonPref(2, 3), 0.3f);
    EXPECT_FLOAT_EQ(Rec::LaunchSched(1, 4), 0.5f);
    // The headings count from 0. "Trip Type", "Launches", "Days" and "Party" are 0 to 3, which
    // makes "Policy" 4 and "Schedule" 6, the one named when a file ends early.
    EXPECT_EQ(Rec::RecHeadings(4), "Policy");
    EXPECT_EQ(Rec::PeoplePerCamp(3), 40);

    Rec::SaveParameters("b.rec");
    EXPECT_EQ(readBytes("b.rec"), readBytes("a.rec"));
    EXPECT_TRUE(savesLeftBeside("b.rec").empty());
}

// Case is ignored but the line has to match as a whole: one trailing blank is enough for the file
// to be refused. The count of one message at the end also shows that the two accepted files raised
// none.
TEST_F(RecFile, RaftingLineInAnyCaseButAlone) {
    for (const char* line : {"rafting", "Rafting"}) {
        file("a.rec", std::string(Angling) + rafting(line));
        EXPECT_TRUE(Rec::LoadRaftingParameters("a.rec")) << line;
    }
    file("a.rec", std::string(Angling) + rafting("RAFTING "));
    EXPECT_FALSE(Rec::LoadRaftingParameters("a.rec"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("a.rec cannot be used: it has no line \"RAFTING\""));
}

// The second file's longest trip is 3 nights. TripNights follows that file, while MaxNights keeps
// the 9 reached by the first.
TEST_F(RecFile, MaxNightsIsNeverLowered) {
    file("long.rec", std::string(Angling) + rafting());
    file("short.rec", std::string(Angling) + rafting("RAFTING", " 2 ", " 3 "));
    ASSERT_TRUE(Rec::LoadRaftingParameters("long.rec"));
    ASSERT_TRUE(Rec::LoadRaftingParameters("short.rec"));
    EXPECT_EQ(Rec::TripNights(1), 2);
    EXPECT_EQ(Rec::MaxNights, 9);
}

// A good file is loaded first so that there are known values to lose. Several bad files go wrong
// only near their end, after other changed values have been read, so a reader that stored as it
// went would be caught.
TEST_F(RecFile, RefusedFilesLeaveTheParametersAsTheyWere) {
    file("good.rec", std::string(Angling) + rafting());
    ASSERT_TRUE(Rec::LoadParameterFile("good.rec"));
    const std::string full = std::string(Angling) + rafting();
    struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"no trip type", std::string(Angling) + "RAFTING\r\n 0 \r\n",
         "line 22: the number of trip types is 0; it must lie in 1 to 100"},
        {"a trip of no night", std::string(Angling) + rafting("RAFTING", " 0 "),
         "line 30: the number of nights of trip type 1 is 0; it must lie in 1 to 127"},
        {"more nights than camps", std::string(Angling) + rafting("RAFTING", " 127 ", " 128 "),
         "line 31: the number of nights of trip type 2 is 128; it must lie in 1 to 127"},
        {"ends early", full.substr(0, full.find("Schedule")),
         "cannot be used: it ends at line 40, where RecHeadings(6) was to follow"},
        {"a word for a number", std::string(Angling) + rafting("RAFTING", " four "),
         "Type mismatch"},
        {"other reaches", std::string("#TRUE#,1,2,1.5\r\n3,.75\r\n") + anglingTail() + rafting(),
         "line 2 is \"3\" where row 2 belongs; the file was written for 1 reach, but the river "
         "simulates 2"},
        {"one reach more",
         std::string("#TRUE#,1,2,1.5\r\n2,.75\r\n3,.25\r\n4,0\r\n") + anglingTail() + rafting(),
         "line 4 is \"4\" where \"TotalMaxEffort\" belongs; the file was written for 3 reaches"},
        {"a negative launch policy", edit(full, "Policy\r\n 0 ", "Policy\r\n-1 "),
         "line 36: the launch policy of trip type 1 in month 1 is -1; it must lie in 0 to 100"},
        {"a negative preference", edit(full, " .15 ", "-1 "),
         "line 40: the monthly preference of trip type 2 in month 2 is -1; it must lie in 0 to 1"},
        {"a negative schedule", edit(full, " .5            0 ", " .5           -1 "),
         "line 42: the launch schedule of trip type 1 in month 11 is -1"},
        {"a huge schedule", edit(full, " .5            0 ", " .5            3e38 "),
         "line 42: the launch schedule of trip type 1 in month 11 is 3E+38; it must lie in 0 to "
         "100"},
        {"a huge reach share", "#TRUE#,1,2,1.5\r\n2,3e38\r\n3,.25\r\n" + anglingTail() + rafting(),
         "line 2: the effort share of reach 2 is 3E+38; it must lie in 0 to 1"},
        {"a huge month share", replaced("\"feb\",.5", "\"feb\",3e38") + rafting(),
         "line 6: the effort share of month 2 is 3E+38; it must lie in 0 to 1"},
        {"shares short of the whole",
         "#TRUE#,1,2,1.5\r\n2,.5\r\n3,.25\r\n" + anglingTail() + rafting(),
         "lines 2 to 3: the effort shares of the reaches sum to .75; they must sum to 1"},
        {"months short of the whole", replaced("\"feb\",.5", "\"feb\",.25") + rafting(),
         "lines 5 to 16: the effort shares of the months sum to .75; they must sum to 1"},
        {"a year of too much effort",
         replaced("\"TotalMaxEffort\",5000", "\"TotalMaxEffort\",2000000") + rafting(),
         "line 4: TotalMaxEffort is 2000000; it must lie in 0 to 500000"},
        {"a letter for a digit",
         "#TRUE#,1,2,1.5O\r\n2,.75\r\n3,.25\r\n" + anglingTail() + rafting(),
         "could not be read: Type mismatch: line 1: \"1.5O\""},
    };
    for (const auto& c : cases) {
        file("bad.rec", c.text);
        // Messages pile up over the cases, so the count is taken before the load to show that a
        // refusal gives exactly one.
        const auto before = messages().size();
        EXPECT_FALSE(Rec::LoadParameterFile("bad.rec")) << c.name;
        ASSERT_EQ(messages().size(), before + 1) << c.name;
        const std::string& m = messages().back().text;
        EXPECT_THAT(m, HasSubstr(c.says)) << c.name;
        EXPECT_THAT(m, HasSubstr("bad.rec")) << c.name;
        // The first and last places where the name occurs are the same, so the message names the
        // file once and does not repeat it through nested error texts.
        EXPECT_EQ(m.find("bad.rec"), m.rfind("bad.rec")) << m;
        EXPECT_THAT(m, HasSubstr("the recreation parameters are unchanged")) << c.name;
        // These are the values of good.rec. A case with 0 trip types, 0 nights or a reach share of
        // .5 would change one of them if anything were stored before the refusal.
        EXPECT_EQ(Rec::NTripTypes, 2) << c.name;
        EXPECT_EQ(Rec::TripNights(1), 4) << c.name;
        EXPECT_FLOAT_EQ(Rec::ReachEffort(2), 0.75f) << c.name;
    }
    // A missing file is not treated like a bad one: the load raises the BASIC file-not-found error
    // to its caller instead of reporting a message and returning false.
    EXPECT_EQ(errorOf([] { Rec::LoadParameterFile("missing.rec"); }), basic::ErrFileNotFound);
}

TEST_F(RecFile, SpeciesLinesFollowTheLoadedSpecies) {
    Popsubs::NSpecies = 2;
    Popsubs::AgeMat(1) = 4;
    Popsubs::AgeMat(2) = 2;
    file("a.rec", std::string(Angling) + rafting());
    ASSERT_TRUE(Rec::LoadParameterFile("a.rec"));
    EXPECT_EQ(Rec::Fished(1), basic::False);
    EXPECT_EQ(Rec::Fished(2), basic::True);
    EXPECT_FLOAT_EQ(Rec::QMax(2), 1e-5f);
    EXPECT_FLOAT_EQ(Rec::AgeVul(2, 2), 0.6f);
    Rec::SaveParameters("b.rec");
    EXPECT_EQ(readBytes("b.rec"), readBytes("a.rec"));

    const std::string species = "1,#FALSE#\r\n2,#TRUE#\r\n";
    const std::string head = std::string(Angling).substr(0, std::string(Angling).find(species));
    // The file's species lines and the age classes of species 2 are varied together, as the
    // expected length of the "AgeVul" line comes from ageMat2. That length stops at 10: with 11
    // classes a line of 2 values is refused for not holding 10, and a line of 10 values has the
    // right length but is then refused because a fished species may not have 11 classes.
    struct {
        const char* name;
        std::string text;
        int ageMat2;
        const char* says;
    } cases[] = {
        {"a species too many",
         head + species + "\"qMax\",.00001\r\n\"AgeVul\",.2,.6\r\n3,#FALSE#\r\n", 2,
         "line 21 holds 2 values; the description ends at line 20"},
        {"no species lines", head, 2, "line 17 is \"RAFTING\" where row 1 belongs"},
        {"other ages", std::string(Angling), 3, "line 20 holds 2 values; the description gives 3"},
        {"too many ages to fish", std::string(Angling), 11,
         "line 20 holds 2 values; the description gives 10"},
        {"too many ages to fish, the most written",
         head + species + "\"qMax\",.00001\r\n\"AgeVul\",.5,.5,.5,.5,.5,.5,.5,.5,.5,.5\r\n", 11,
         "species 2 is fished but has 11 juvenile age classes"},
        {"a catchability above 1", head + species + "\"qMax\",2\r\n\"AgeVul\",.2,.6\r\n", 2,
         "line 19: the catchability of species 2 is 2; it must lie in 0 to 1"},
        {"a negative vulnerability", head + species + "\"qMax\",.00001\r\n\"AgeVul\",.2,-.6\r\n", 2,
         "line 20: the vulnerability of age 2 of species 2 is -.6; it must lie in 0 to 1"},
        {"a hexadecimal catchability", head + species + "\"qMax\",0x10\r\n\"AgeVul\",.2,.6\r\n", 2,
         "Type mismatch: line 19: \"0x10\""},
        // The species lines are sought after as many lines as the reaches and the months take:
        // a month short, the second species' line stands where the first's belongs.
        {"a month short", replaced("\"dec\",0,1\r\n", ""), 2,
         "line 16 is \"1\" where \"dec\" belongs"},
        {"a word for whether it is fished", replaced("1,#FALSE#", "1,#NO#"), 2,
         "Type mismatch: line 17: \"#NO#\""},
        {"no vulnerabilities", head + species + "\"qMax\",.00001\r\n", 2,
         "line 20 is \"RAFTING\" where \"AgeVul\" belongs"},
    };
    for (const auto& c : cases) {
        // Set anew for each case, since the value left by the case before would decide how many
        // vulnerabilities are expected.
        Popsubs::AgeMat(2) = static_cast<basic::Integer>(c.ageMat2);
        file("bad.rec", c.text + rafting());
        EXPECT_FALSE(Rec::LoadParameterFile("bad.rec")) << c.name;
        EXPECT_THAT(messages().back().text, HasSubstr(c.says)) << c.name;
        EXPECT_FLOAT_EQ(Rec::AgeVul(2, 2), 0.6f) << c.name;
    }
}

// Amounts are rounded to whole dollars, and a sheet with a fault in one cell changes none of the
// values held. The first index of TripEconValue is 1 for the Dol_Com_Trp column and 2 for
// Dol_Priv_Trp; the second is the month.
TEST_F(RecFile, EconomicValuesWholeOrNotAtAll) {
    // Month m gets 30 + m + .5 dollars per angler day, so the amounts all end in a half and show
    // how ties are rounded: 31.5 and 32.5 both become 32, and December's 42.5 becomes 42.
    std::string rows = "Month,Dol_Day_Ang,Dol_Com_Trp,Dol_Priv_Trp\n";
    for (int m = 1; m <= 12; ++m)
        rows += std::string("m").append(std::to_string(m)) + "," + std::to_string(30 + m) +
                ".5,900,400\n";
    // A thirteenth row follows the twelve months. It has to be passed over without a message, and
    // December's values must still be those of row 12.
    workbook("good.xls", {{"Economic", rows + "x,1,1,1\n"}});
    Rec::LoadEconomicValues("good.xls", "Economic$");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(Rec::DolDayAng(1), 32); // 31.5 to the even neighbour
    EXPECT_EQ(Rec::DolDayAng(2), 32);
    EXPECT_EQ(Rec::TripEconValue(1, 12), 900);
    EXPECT_EQ(Rec::TripEconValue(2, 12), 400);

    std::string holed = rows;
    // The pattern includes the start of the m6 row, so it matches in the row of month 5. Replacing
    // ",900" by "," leaves that month's Dol_Com_Trp cell empty.
    holed.replace(holed.find(",900,400\nm6"), 4, ",");
    std::string dear = rows;
    // Puts month 1 one dollar above the upper limit of 1000.
    dear.replace(dear.find("31.5"), 4, "1001");
    const std::pair<const char*, std::string> bad[] = {
        {"11 months", rows.substr(0, rows.find("m12"))},
        {"no value for \"Dol_Com_Trp\"", holed},
        {"\"1001\" for \"Dol_Day_Ang\", where a whole number of dollars from 0 to 1000", dear},
    };
    for (const auto& [says, text] : bad) {
        workbook("bad.xls", {{"Economic", text}});
        Rec::LoadEconomicValues("bad.xls", "Economic$");
        EXPECT_THAT(messages().back().text, HasSubstr(says));
        // Month 5 is the one with the empty cell and month 12 the one cut off, so these two checks
        // look where a partial load would most likely show.
        EXPECT_EQ(Rec::TripEconValue(1, 5), 900);
        EXPECT_EQ(Rec::DolDayAng(12), 42);
    }
    // A sheet that does not exist is reported in a message naming it, even though the workbook
    // itself is good.
    Rec::LoadEconomicValues("good.xls", "Nothing$");
    EXPECT_THAT(messages().back().text, HasSubstr("Nothing"));
}

// The launch schedule stored in the sample file has to agree with the one CreateLaunchSchedule
// computes from the file's other rafting parameters, so a change to either without the other fails
// here.
TEST(SampleRecreationFile, LaunchScheduleIsTheOneTheProgramWorksOut) {
    // This test does not use the river fixture, so it sets the month lengths itself, with 29 days
    // in February. The array counts from 0 and the months from 1.
    static const float days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        Main::DaysInMonth(m) = days[m - 1];
    ASSERT_TRUE(
        Rec::LoadRaftingParameters(std::string(KESTRAVA_SOURCE_DIR) + "/sample/default.rec"));
    ASSERT_GE(Rec::NTripTypes, 3);
    // Keeps the file's schedule for comparison, because CreateLaunchSchedule writes its result
    // into Rec::LaunchSched.
    basic::Array<float> stored = Rec::LaunchSched;
    for (basic::Integer i = 1; i <= Rec::NTripTypes; ++i) {
        EXPECT_GE(Rec::TripNights(i), 1);
        Rec::CreateLaunchSchedule(i);
        EXPECT_EQ(Rec::RaftingWarning.Text(), "") << "trip type " << i;
        // The tolerance is absolute near zero and relative for larger values: 1e-6 for a stored 0,
        // 4e-6 for a stored 3. A purely relative one would demand an exact match in months without
        // launches.
        for (int m = 1; m <= 12; ++m)
            EXPECT_NEAR(Rec::LaunchSched(i, m), stored(i, m), 1e-6 * (1 + stored(i, m)))
                << "trip type " << i << ", month " << m;
    }
    // The camp sizes have to rise from the first to the third.
    EXPECT_LT(Rec::PeoplePerCamp(1), Rec::PeoplePerCamp(2));
    EXPECT_LT(Rec::PeoplePerCamp(2), Rec::PeoplePerCamp(3));
}

// Every value the file's two sections hold, walked from their description: each refused just
// outside its domain naming it, and the sample river run ten years on mixes of all their
// bounds, the rafting set-up following each file as the File menu's load makes it.
TEST(SampleRecreationFile, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const TestFolder folder;
    const std::string path = folder.path("edges.rec");
    // The walk gets the two sections, the file to write and a loader that answers with an empty
    // string when the file is taken and with the refusal's text otherwise. It returns how many
    // values it visited. The total below is 43 for angling and 1 + 3 * 39 + 3 = 121 for rafting,
    // 164 in all, so a value added to or dropped from a description has to be accounted for there.
    const std::size_t walked = edges::runAtDescribedBounds(
        {&Rec::AnglingSection(), &Rec::RaftingSection()}, path,
        [](const std::string& file) -> std::string {
            // A new recorder for each load, so the text handed back belongs to this file and not
            // to an earlier refusal.
            ui::ScopedRecorder told;
            if (Rec::LoadParameterFile(file)) {
                // Runs only after a successful load, so that the set-up is made from the values
                // just read.
                Rec::InitRafting();
                return "";
            }
            return told->messages().empty() ? "refused" : told->messages().back().text;
        },
        "10");
    // Angling: the dynamic effort's 3 numbers, 12 reaches' shares, the year's effort, 12
    // months' share and catchability, and the one fished species' catchability and 2
    // vulnerabilities. Rafting: the number of trip types, and for each of the 3 trip types its
    // parties, nights and party size and 12 months of launch policy, preference and schedule,
    // and the 3 camp sizes.
    EXPECT_EQ(walked, (3u + 12 + 1 + 24 + 1 + 2) + (1u + 3 * (3 + 36) + 3));
    std::filesystem::remove(path);
}
