// Rafting: the launch schedule of a trip type, the camp size each party needs, the campsite
// assignment of a month, the camps read through the linked camping-beach sheet, and the usable
// campsites the band's sand leaves.
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "physical/tests/river_fixture.h"
#include "platform/basic/tests/full_disk.h"
#include "platform/workbook/workbook.h"
#include "recreation/Rec.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

using basic::Bnd;

namespace {

void daysOfMonths() {
    static const float days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        Main::DaysInMonth(m) = days[m - 1];
}

void tripTypes(int n) {
    Rec::NTripTypes = static_cast<basic::Integer>(n);
    Rec::DimTripArrays();
}

} // namespace

// ---- launch schedule --------------------------------------------------------------------------

struct ScheduleCase {
    const char* name;
    int parties;
    float pref[12];
    float policy[12];
    float expectSched[12]; // launches a day
    const char* warning;
};

class LaunchSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(LaunchSchedule, SpreadsPartiesWithinPolicy) {
    const ScheduleCase& c = GetParam();
    daysOfMonths();
    tripTypes(1);
    Rec::NParties(1) = static_cast<basic::Integer>(c.parties);
    for (int m = 1; m <= 12; ++m) {
        Rec::MonPref(1, m) = c.pref[m - 1];
        Rec::LaunchPolicy(1, m) = c.policy[m - 1];
        Rec::LaunchSched(1, m) = 99; // any old schedule is replaced
    }
    Rec::RaftingWarning.SetText("old");
    Rec::CreateLaunchSchedule(1);
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(Rec::LaunchSched(1, m), c.expectSched[m - 1], 1e-5) << "month " << m;
    EXPECT_EQ(Rec::RaftingWarning.Text(), c.warning);
}

constexpr float Big = 20;
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchSchedule,
    ::testing::Values(ScheduleCase{"NoParty",
                                   0,
                                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                   {Big, Big, Big, Big, Big, Big, Big, Big, Big, Big, Big, Big},
                                   {},
                                   ""},
                      ScheduleCase{"OnePartyIsNotLaunched",
                                   1,
                                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                   {Big, Big, Big, Big, Big, Big, Big, Big, Big, Big, Big, Big},
                                   {},
                                   "WARNING!!!  There will be 1 Parties that could not Launch"},
                      ScheduleCase{"EveryPolicyZero",
                                   40,
                                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                   {},
                                   {},
                                   "WARNING!!!  There will be 40 Parties that could not Launch"},
                      // June and July share 120 parties 1 : 2; August has no policy, so its
                      // preference counts for nothing.
                      ScheduleCase{"OnePassInProportion",
                                   120,
                                   {0, 0, 0, 0, 0, 1, 2, 5, 0, 0, 0, 0},
                                   {Big, Big, Big, Big, Big, Big, Big, 0, Big, Big, Big, Big},
                                   {0, 0, 0, 0, 0, 40.0f / 30, 80.0f / 31, 0, 0, 0, 0, 0},
                                   ""},
                      // July's share of 2 a day is capped at 1; its surplus of 31 parties goes to
                      // June in the next pass.
                      ScheduleCase{"CappedMonthRespreads",
                                   124,
                                   {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0},
                                   {Big, Big, Big, Big, Big, Big, 1, Big, Big, Big, Big, Big},
                                   {0, 0, 0, 0, 0, 93.0f / 30, 1, 0, 0, 0, 0, 0},
                                   ""},
                      // Open months nobody prefers cannot take the parties left: they are reported.
                      ScheduleCase{"OpenMonthsOfNoPreference",
                                   50,
                                   {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {1, Big, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   "WARNING!!!  There will be 19 Parties that could not Launch"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchScheduleRemainder, HalfAPartyIsNotReportedOneIs) {
    // January alone is open, at one launch a day: what it cannot take is left over.
    struct {
        float days;
        const char* warning;
    } cases[] = {{31.5f, ""}, {31, "WARNING!!!  There will be 1 Parties that could not Launch"}};
    for (const auto& c : cases) {
        daysOfMonths();
        Main::DaysInMonth(1) = c.days;
        tripTypes(1);
        Rec::NParties(1) = 32;
        Rec::MonPref(1, 1) = 1;
        Rec::LaunchPolicy(1, 1) = 1;
        Rec::CreateLaunchSchedule(1);
        EXPECT_EQ(Rec::LaunchSched(1, 1), 1);
        EXPECT_EQ(Rec::RaftingWarning.Text(), c.warning) << c.days;
    }
}

TEST(LaunchScheduleHooks, TakesTheWindowsBarsAndIgnoresUnknownTrips) {
    daysOfMonths();
    tripTypes(2);
    Rec::NParties(2) = 31;
    std::vector<int> drawn;
    Rec::TakeTripBars = [](basic::Integer i) {
        Rec::MonPref(i, 1) = 1;
        Rec::LaunchPolicy(i, 1) = 5;
    };
    Rec::DrawLaunchSched = [&](basic::Integer i) { drawn.push_back(i); };
    Rec::CreateLaunchSchedule(3); // no such trip type
    Rec::CreateLaunchSchedule(2);
    EXPECT_FLOAT_EQ(Rec::LaunchSched(2, 1), 1);
    EXPECT_EQ(drawn, std::vector<int>{2});
    Rec::TakeTripBars = nullptr;
    Rec::DrawLaunchSched = nullptr;
}

TEST(PartySizeClasses, ByTheLargestPartyOfSmallAndMediumCamps) {
    Rec::PeoplePerCamp(1) = 8;
    Rec::PeoplePerCamp(2) = 16;
    Rec::PeoplePerCamp(3) = 30;
    const int sizes[] = {0, 1, 8, 9, 16, 17, 45};
    const float classes[] = {0, 3, 3, 2, 2, 1, 1};
    tripTypes(7);
    for (int i = 1; i <= 7; ++i)
        Rec::PartySize(i) = static_cast<basic::Integer>(sizes[i - 1]);
    Rec::SetPartySizeClasses();
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Rec::PartySizeClass(i), classes[i - 1]) << "party of " << sizes[i - 1];
}

// ---- campsite assignment ------------------------------------------------------------------

// One trip type of one night whose candidates are camps 1..n in that order, every camp in
// reach 1; the month is June.
class Assignment : public ::testing::Test {
protected:
    void SetUp() override {
        Main::NReaches = 2;
        daysOfMonths();
        Rec::CampSizeClass.ReDim(Bnd(1, Rec::NCamps));
        Rec::CampReach.ReDim(Bnd(1, Rec::NCamps));
        Rec::CampUse.ReDim(Bnd(1, 3), Bnd(1, Rec::NCamps), Bnd(1, 12));
        Rec::ReachCampUse.ReDim(Bnd(1, 3), Bnd(1, 2), Bnd(1, 12));
        tripTypes(1);
        Rec::TripNights(1) = 1;
    }
    void candidates(std::initializer_list<int> sizes, float launches, float partyClass) {
        Rec::NCampCand.ReDim(Bnd(1, 1), Bnd(1, 1));
        Rec::CampCand.ReDim(Bnd(1, 2), Bnd(1, 1), Bnd(1, 1),
                            Bnd(1, static_cast<int>(sizes.size())));
        int k = 0;
        for (int s : sizes) {
            ++k;
            Rec::CampSizeClass(k) = static_cast<basic::Integer>(s);
            Rec::CampReach(k) = 1;
            Rec::CampCand(1, 1, 1, k) = static_cast<float>(100 - k);
            Rec::CampCand(2, 1, 1, k) = static_cast<float>(k);
        }
        Rec::NCampCand(1, 1) = static_cast<basic::Integer>(k);
        Rec::LaunchSched(1, June) = launches;
        Rec::PartySizeClass(1) = partyClass;
    }
    static float use(int c) {
        return Rec::CampUse(1, c, June) + Rec::CampUse(2, c, June) + Rec::CampUse(3, c, June);
    }
    static constexpr int June = 6;
};

TEST_F(Assignment, BestFittingCampsFirstAndTheSurplusSpread) {
    struct Case {
        const char* name;
        std::vector<int> sizes; // camp classes of the candidates, best first
        std::vector<float> before;
        float launches, partyClass;
        std::vector<float> after;
    } cases[] = {
        {"a small share stays in the best camp", {3, 3}, {0, 0}, 0.4f, 3, {0.4f, 0}},
        {"full camps pass the party on", {3, 3, 3}, {0, 0.3f, 0}, 1.5f, 3, {1, 0.8f, 0}},
        {"the overflow goes to every candidate",
         {1, 2, 3, 3},
         {0, 0, 0, 0},
         2.5f,
         1,
         {1.375f, 0.375f, 0.375f, 0.375f}},
        {"a large party skips medium and small camps", {3, 2, 1}, {0, 0, 0}, 1, 1, {0, 0, 1}},
        {"a small party takes any camp", {1, 2}, {0, 0}, 1, 3, {1, 0}},
        {"a party of nobody fits no camp", {1, 3}, {0, 0}, 1, 0, {0.5f, 0.5f}},
        {"a camp of no size is left out", {0, 3}, {0, 0}, 1.5f, 3, {0, 1.5f}},
    };
    for (const auto& c : cases) {
        Rec::CampUse.ReDim(Bnd(1, 3), Bnd(1, Rec::NCamps), Bnd(1, 12));
        Rec::NCampCand.ReDim(Bnd(1, 1), Bnd(1, 1));
        Rec::CampCand.ReDim(Bnd(1, 2), Bnd(1, 1), Bnd(1, 1),
                            Bnd(1, static_cast<int>(c.sizes.size())));
        for (std::size_t k = 1; k <= c.sizes.size(); ++k) {
            const int ki = static_cast<int>(k);
            Rec::CampSizeClass(ki) = static_cast<basic::Integer>(c.sizes[k - 1]);
            Rec::CampReach(ki) = 1;
            Rec::CampCand(2, 1, 1, ki) = static_cast<float>(ki);
            if (c.sizes[k - 1] >= 1)
                Rec::CampUse(c.sizes[k - 1], ki, June) = c.before[k - 1];
        }
        Rec::NCampCand(1, 1) = static_cast<basic::Integer>(c.sizes.size());
        Rec::LaunchSched(1, June) = c.launches;
        Rec::PartySizeClass(1) = c.partyClass;
        Rec::AssignCamps(June);
        for (std::size_t k = 1; k <= c.after.size(); ++k)
            EXPECT_NEAR(use(static_cast<int>(k)), c.after[k - 1], 1e-6) << c.name << ", camp " << k;
    }
}

TEST_F(Assignment, ReachUseCountsCampsiteDaysBySize) {
    candidates({1, 3}, 1.5f, 3);
    Rec::CampReach(2) = 2;
    Rec::AssignCamps(June);
    Rec::SumReachCampUse(June);
    EXPECT_FLOAT_EQ(Rec::ReachCampUse(1, 1, June), 30);
    EXPECT_FLOAT_EQ(Rec::ReachCampUse(3, 2, June), 15);
    EXPECT_FLOAT_EQ(Rec::ReachCampUse(3, 1, June), 0);
}

// ---- camps through the linked sheet ----------------------------------------------------------

// A river of two reaches over the trips' 226 miles (reach-file miles 15.62 on), and the
// physical workbook's camping beaches: camps at the given external miles, every third one
// large, then medium, then small, PREF rising down the river.
class LinkedCamps : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        basic::SetAppDir(dir_ + "/");
        river({{0, 15.62f}, {15.62f, 166.25f}, {166.25f, 260}}, 2, 3);
        daysOfMonths();
        Rec::PeoplePerCamp(1) = 8;
        Rec::PeoplePerCamp(2) = 16;
        Rec::PeoplePerCamp(3) = 30;
        tripTypes(1);
        Rec::TripNights(1) = 3;
        Rec::MaxNights = 3;
        Rec::PartySize(1) = 6; // small: any camp fits
    }
    void TearDown() override {
        basic::SetAppDir("");
        RiverTest::TearDown();
    }
    // 127 camps; `special` replaces rows by position (1-based) with a whole CSV line.
    void camps(std::vector<double> miles, std::map<int, std::string> special = {},
               int rows = Rec::NCamps) {
        while (static_cast<int>(miles.size()) < rows)
            miles.push_back(227 + static_cast<double>(miles.size()) * 0.05);
        std::ostringstream csv;
        csv.precision(10);
        csv << "INDEX,MILE,SIZE,PREF\n";
        static const char* sizes[] = {"L", "M", "S"};
        for (int i = 1; i <= rows; ++i) {
            if (special.count(i))
                csv << special[i] << "\n";
            else
                csv << i << "," << miles[static_cast<std::size_t>(i - 1)] << ","
                    << sizes[(i - 1) % 3] << "," << i << "\n";
        }
        workbook("physical.xls", {{"CampingBeaches", csv.str()}});
    }
};

TEST_F(LinkedCamps, ThreeNightTripTakesItsCampsNightByNight) {
    EXPECT_EQ(Rec::CampQuery(75.33334f, 150.6667f),
              "SELECT *  FROM Camps WHERE MILE >= 75.33334 AND MILE < 150.6667 ORDER BY PREF DESC");
    // Night bounds 0, 75.33334, 150.6667, 226 (single precision).
    camps({0, 10, 75.3, 75.33334, 100, 150.6, 150.67, 225.9, 226});
    Rec::LaunchSched(1, 7) = 1;
    Rec::InitRafting();
    EXPECT_FLOAT_EQ(Rec::MilesPerNight(1), 226.0f / 3);
    ASSERT_EQ(Rec::NCampCand(1, 1), 3);
    ASSERT_EQ(Rec::NCampCand(1, 2), 3);
    ASSERT_EQ(Rec::NCampCand(1, 3), 2);
    // Best PREF first: the camp furthest down each night's stretch.
    const float night1[] = {3, 2, 1}, night2[] = {6, 5, 4}, night3[] = {8, 7};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Rec::CampCand(2, 1, 1, k), night1[k - 1]);
        EXPECT_EQ(Rec::CampCand(2, 1, 2, k), night2[k - 1]);
    }
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(Rec::CampCand(2, 1, 3, k), night3[k - 1]);
    // Each night's best camp takes July's party every night; mile 226 is no camp of any night.
    EXPECT_FLOAT_EQ(Rec::CampUse(3, 3, 7), 1);
    EXPECT_FLOAT_EQ(Rec::CampUse(3, 6, 7), 1);
    EXPECT_FLOAT_EQ(Rec::CampUse(2, 8, 7), 1);
    EXPECT_FLOAT_EQ(Rec::CampUse(3, 9, 7), 0);
    EXPECT_FLOAT_EQ(Rec::CampMile(4), 75.33334f + 15.62f);
    // Camps 1..6 lie in reach 2 (to reach-file mile 166.25), the rest in reach 3; the first
    // simulated reach keeps no count.
    EXPECT_EQ(Rec::CampReach(6), 2);
    EXPECT_EQ(Rec::CampReach(7), 3);
    EXPECT_EQ(Rec::ReachCampCount(1, 2), 0);
    EXPECT_GT(Rec::ReachCampCount(1, 3), 0);
    EXPECT_TRUE(messages().empty());

    // A second set-up with nothing changed gives the same tables, not twice the use.
    Rec::InitRafting();
    EXPECT_FLOAT_EQ(Rec::CampUse(3, 3, 7), 1);
    EXPECT_FLOAT_EQ(Rec::ReachCampUse(3, 2, 7), 31 * 2);
}

// Every night's candidates are the rows that night's own query returns, in its order (equal
// PREF in sheet order), for trips of many lengths: the camps are read once, not per night.
TEST_F(LinkedCamps, EveryNightTakesTheRowsOfItsOwnQuery) {
    std::vector<double> miles;
    for (int i = 0; i < Rec::NCamps; ++i)
        miles.push_back(i * 1.8); // 0 .. 226.8, some on the nights' bounds
    std::ostringstream csv;
    csv.precision(10);
    csv << "INDEX,MILE,SIZE,PREF\n";
    for (int i = 1; i <= Rec::NCamps; ++i)
        csv << i << "," << miles[static_cast<std::size_t>(i - 1)] << ",S," << (i * 7) % 5 << "\n";
    workbook("physical.xls", {{"CampingBeaches", csv.str()}});
    const int nights[] = {1, 3, 7, 12, 18, 25, 113, 127};
    tripTypes(8);
    for (int i = 1; i <= 8; ++i)
        Rec::TripNights(i) = static_cast<basic::Integer>(nights[i - 1]);
    Rec::MaxNights = 127;
    Rec::InitRafting();
    ASSERT_TRUE(messages().empty()) << messages()[0].text;
    wb::Database db = wb::Database::openPath("Links");
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= nights[i - 1]; ++j) {
            auto rs =
                db.openRecordset(Rec::CampQuery(static_cast<float>(j - 1) * Rec::MilesPerNight(i),
                                                static_cast<float>(j) * Rec::MilesPerNight(i)));
            ASSERT_EQ(Rec::NCampCand(i, j), rs->RecordCount())
                << nights[i - 1] << " nights, night " << j;
            for (int k = 1; !rs->eof(); rs->MoveNext(), ++k) {
                EXPECT_EQ(Rec::CampCand(1, i, j, k), static_cast<float>(rs->field("PREF").num()));
                EXPECT_EQ(Rec::CampCand(2, i, j, k), static_cast<float>(rs->field("INDEX").num()));
            }
        }
}

TEST_F(LinkedCamps, BadRowsAreReportedAndLeftOut) {
    // Camp 2 has no size, camp 3 carries another camp's number, the last camp lies below the
    // river; the first two are the best of the first night.
    camps({1, 2, 3, 4, 5}, {{2, "2,2,X,200"}, {3, "30,3,S,300"}, {126, "126,300,L,126"}},
          Rec::NCamps - 1);
    Rec::LaunchSched(1, 1) = 1;
    Rec::InitRafting();
    ASSERT_EQ(messages().size(), 1u);
    const std::string& text = messages()[0].text;
    EXPECT_EQ(text.rfind("Error in Camps / SIZE data", 0), 0u) << text;
    // Its first line names the workbook and the sheet.
    EXPECT_THAT(text.substr(0, text.find('\n')),
                ::testing::HasSubstr("sheet \"CampingBeaches\" of " + dir_ + "/physical.xls"));
    EXPECT_THAT(text, ::testing::HasSubstr("126 camps, not 127"));
    EXPECT_THAT(text, ::testing::HasSubstr("camp 2 (\"X\")"));
    EXPECT_THAT(text, ::testing::HasSubstr("camp 3 in mile order has \"INDEX\" 30"));
    EXPECT_THAT(text, ::testing::HasSubstr("camp 30's number is carried by 2 rows"));
    EXPECT_THAT(text, ::testing::HasSubstr("camp 126 at mile 300 lies in no reach"));
    // The left-out camps take no party: the first night's goes to the next best, camp 5.
    EXPECT_FLOAT_EQ(Rec::CampUse(2, 5, 1), 1);
    for (int c : {2, 3, 30, 126})
        EXPECT_EQ(Rec::CampUse(1, c, 1) + Rec::CampUse(2, c, 1) + Rec::CampUse(3, c, 1), 0) << c;
}

// Rows holding none of the camp columns (blank rows, a stray cell far down and to the right)
// are no camps: told once, they take no camp's place in mile order, and every camp is kept.
TEST_F(LinkedCamps, RowsHoldingNoCampTakeNoCampsPlace) {
    std::ostringstream csv;
    csv << "INDEX,MILE,SIZE,PREF\n";
    for (int i = 1; i <= Rec::NCamps; ++i) {
        csv << i << "," << 1 + i * 1.5 << ",S," << i << "\n";
        if (i % 10 == 0)
            csv << ",,,\n";
    }
    csv << ",,,,,,,,,,,,7\n";
    workbook("physical.xls", {{"CampingBeaches", csv.str()}});
    Rec::InitRafting();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0].text.substr(messages()[0].text.find('\n') + 1),
        "13 rows hold none of \"MILE\", \"SIZE\", \"PREF\" and \"INDEX\": no camp, left out.");
    for (int c = 1; c <= Rec::NCamps; ++c) // every camp at its own place
        EXPECT_FLOAT_EQ(Rec::CampMile(c), static_cast<float>(1 + c * 1.5 + 15.62)) << c;
    EXPECT_EQ(Rec::ReachCampCount(3, 3), 28); // miles 150.63 on (the first reach keeps none)
}

TEST_F(LinkedCamps, MissingWorkbookOrSheetLeavesNoCamps) {
    Rec::LaunchSched(1, 1) = 1;
    Rec::InitRafting();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, ::testing::HasSubstr("physical.xls is missing"));
    workbook("physical.xls", {{"Other", "A\n1\n"}});
    Rec::InitRafting();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[1].text, ::testing::HasSubstr("CampingBeaches"));
    EXPECT_EQ(Rec::NCampCand(1, 1), 0);
    EXPECT_EQ(Rec::ReachCampCount(1, 3), 0);
    EXPECT_EQ(Rec::CampUse(3, 1, 1), 0);
}

// ---- the database "Links" on the machine ---------------------------------------------------

// What a camps set-up run in a program of its own did: the first night's candidates, what it
// told, and how long it took. When the tests run as the administrator, whom no permission
// stops, that program gives it up and runs as an ordinary user, so a protected file or folder
// stands in its way as it would in an analyst's.
struct SetUpSeen {
    int firstNight = -1;
    long ms = -1, secondMs = -1; // the first set-up's time, and the second's
    std::string told;
};

constexpr uid_t OrdinaryUser = 65534;

// `hold` makes the condition once that program has started (an engine's lock is nothing a
// started program may inherit) and gives what undoes it.
SetUpSeen setUpInAnotherProgram(const std::function<std::function<void()>()>& hold,
                                const std::vector<ui::MessageRecorder::Message>& messages) {
    int ends[2], go[2];
    if (::pipe(ends) != 0 || ::pipe(go) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        ::close(go[1]);
        char ready = 0;
        if (::read(go[0], &ready, 1) != 1)
            ::_exit(1);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryUser) != 0 ||
                                 ::setuid(OrdinaryUser) != 0))
            ::_exit(1);
        ::setenv("TMPDIR", "/tmp", 1); // a temporary folder every user may write
        // Twice, as a start-up sets it up.
        Rec::HeldLinksWaitedOnce startUp;
        const auto timed = [] {
            const auto start = std::chrono::steady_clock::now();
            Rec::InitRafting();
            return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
        };
        const long ms = timed(), secondMs = timed();
        std::string out = std::to_string(Rec::NCampCand(1, 1)) + "\n" + std::to_string(ms) + "\n" +
                          std::to_string(secondMs) + "\n";
        for (const auto& m : messages)
            out += m.text + "\n";
        writeAllTo(ends[1], out);
        ::_exit(0);
    }
    ::close(ends[1]);
    ::close(go[0]);
    const std::function<void()> undo = hold();
    const char ready = 1;
    if (::write(go[1], &ready, 1) != 1)
        ADD_FAILURE() << "the set-up's program was not started";
    ::close(go[1]);
    const std::string said = readAllFrom(ends[0]);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    undo();
    SetUpSeen seen;
    std::istringstream in(said);
    if (!(in >> seen.firstNight >> seen.ms >> seen.secondMs))
        return {};
    in.ignore(1);
    seen.told.assign(std::istreambuf_iterator<char>(in), {});
    return seen;
}

// The application's "Links" held by another program (a lock on the whole file, a lock of the
// database engine's), write-protected, or in a folder that lets nothing be made: the trips
// still get their camps, linked in a database of the set-up's own, the start-up's two set-ups
// wait the few seconds the message tells once between them, and the message names what stood
// in the way, once. Links itself is left as it is.
TEST_F(LinkedCamps, LinksHeldOrProtectedStillGivesTheCampsAndTellsWhy) {
    camps({0, 10, 75.3, 75.33334, 100, 150.6, 150.67, 225.9, 226});
    const std::string links = dir_ + "/Links";
    struct Case {
        const char* what;
        std::function<std::function<void()>()> hold; // makes the condition, gives its undoing
        const char* says;
    };
    const Case cases[] = {
        {"a lock on the whole file",
         [&] {
             const int fd = ::open(links.c_str(), O_RDONLY);
             EXPECT_EQ(::flock(fd, LOCK_EX), 0);
             return std::function<void()>([fd] { ::close(fd); });
         },
         "is held by another program"},
        {"a record lock over the file",
         [&] {
             const int fd = ::open(links.c_str(), O_RDWR);
             struct flock whole {};
             whole.l_type = F_WRLCK;
             whole.l_whence = SEEK_SET;
             EXPECT_EQ(::fcntl(fd, F_SETLK, &whole), 0);
             return std::function<void()>([fd] { ::close(fd); });
         },
         "another program holds the database"},
        {"the engine's exclusive lock",
         [&] {
             auto holder = std::make_shared<wb::Database>(wb::Database::openPath(links));
             holder->execute("BEGIN EXCLUSIVE");
             return std::function<void()>([holder] { holder->Close(); });
         },
         "another program holds the database"},
        {"a write-protected file",
         [&] {
             ::chmod(links.c_str(), 0444);
             return std::function<void()>([&] { ::chmod(links.c_str(), 0644); });
         },
         "Links is write-protected"},
        {"a folder that lets no journal be made",
         [&] {
             ::chmod(dir_.c_str(), 0555);
             return std::function<void()>([&] { ::chmod(dir_.c_str(), 0755); });
         },
         "does not let the journal of a change be made beside it"},
        {"a folder that lets no Links be made",
         [&] {
             std::filesystem::remove(links);
             ::chmod(dir_.c_str(), 0555);
             return std::function<void()>([&] { ::chmod(dir_.c_str(), 0755); });
         },
         "does not exist, and the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        // Links as an earlier start-up leaves it, the user's own.
        Rec::InitRafting();
        ASSERT_TRUE(messages().empty()) << messages()[0].text;
        const int camps = Rec::NCampCand(1, 1);
        ASSERT_EQ(camps, 3);
        ::chmod(dir_.c_str(), 0755);
        if (::geteuid() == 0) {
            for (const std::string& f : {dir_, links, dir_ + "/physical.xls"})
                ASSERT_EQ(::chown(f.c_str(), OrdinaryUser, OrdinaryUser), 0) << f;
        }
        const std::string before = readBytes(links);

        const SetUpSeen seen = setUpInAnotherProgram(c.hold, messages());

        EXPECT_EQ(seen.firstNight, camps);
        EXPECT_LT(seen.ms, wb::HeldDatabaseWaitMs + 2000);
        EXPECT_GE(seen.secondMs, 0);
        EXPECT_LT(seen.secondMs, wb::HeldDatabaseWaitMs);
        EXPECT_THAT(seen.told, ::testing::HasSubstr(c.says));
        EXPECT_EQ(seen.told.find(c.says), seen.told.rfind(c.says)) << seen.told;
        EXPECT_THAT(seen.told, ::testing::HasSubstr(dir_));
        EXPECT_THAT(seen.told, ::testing::HasSubstr("the rafting trips have their camps"));
        if (std::filesystem::exists(links))
            EXPECT_EQ(readBytes(links), before);
        else
            EXPECT_EQ(std::string(c.what), "a folder that lets no Links be made");
    }
}

// ---- campsite capacity ----------------------------------------------------------------------

class CampCapacity : public ::testing::Test {
protected:
    void SetUp() override {
        Main::NReaches = 2;
        Main::FirstReach = 2;
        Main::LastReach = 2;
        Sediment::SandStore.ReDim(Bnd(1, 3), Bnd(2, 2), Bnd(0, 10));
        Sediment::BeachSliceLo.ReDim(Bnd(2, 2));
        Sediment::BeachSliceHi.ReDim(Bnd(2, 2));
        Sediment::BeachStoreCap.ReDim(Bnd(2, 2));
        Sediment::BeachCurve.ReDim(Bnd(2, 2), Bnd(0, 3), Bnd(0, 50));
        for (int p = 0; p <= 50; ++p)
            for (int k = 1; k <= 3; ++k)
                Sediment::BeachCurve(2, k, p) = static_cast<float>(p * k);
        Rec::ReachCampCap.ReDim(Bnd(1, 3), Bnd(1, 2));
        Sediment::BeachSliceLo(2) = 3;
        Sediment::BeachSliceHi(2) = 4;
        Sediment::BaseBeachRelFull = 0.5f;
        // The band's eddy capacity (1000 g) times the base fullness.
        Sediment::BeachStoreCap(2) = 500;
    }
    static void band(float a, float b) {
        Sediment::SandStore(1, 2, 3) = a;
        Sediment::SandStore(1, 2, 4) = b;
        Sediment::SandStore(1, 2, 5) = 1e6f; // above the band: no part of it
    }
};

TEST_F(CampCapacity, PointOfTheBeachCurveFromTheBandsSand) {
    struct {
        float a, b, baseFull, cap;
        int point;
    } cases[] = {
        {0, 0, 0.5f, 500, 0},        // empty band
        {400, 600, 0.5f, 500, 50},   // filled to the eddy capacity
        {200, 300, 0.5f, 500, 25},   // at the base fullness
        {0, 0, 0.5f, 0, 0},          // a band that holds nothing
        {400, 600, 0, 500, 0},       // no base fullness
        {4000, 6000, 0.5f, 500, 50}, // more than the band holds: the curve's last point
    };
    for (const auto& c : cases) {
        band(c.a, c.b);
        Sediment::BaseBeachRelFull = c.baseFull;
        Sediment::BeachStoreCap(2) = c.cap;
        Rec::MonthStep(5);
        for (int k = 1; k <= 3; ++k)
            EXPECT_FLOAT_EQ(Rec::ReachCampCap(k, 2), static_cast<float>(c.point * k))
                << c.a << "+" << c.b << " size " << k;
    }
    EXPECT_EQ(Rec::RecMonth, 5);
    band(200, 300);
    Rec::MonthStep(0); // month 0: nothing moves
    EXPECT_EQ(Rec::RecMonth, 5);
    EXPECT_FLOAT_EQ(Rec::ReachCampCap(1, 2), 50);
}

TEST_F(CampCapacity, ChartsDrawOnlyWhileTheWindowIsShown) {
    Rec::ReachCampUse.ReDim(Bnd(1, 3), Bnd(1, 2), Bnd(1, 12));
    Rec::CampUse.ReDim(Bnd(1, 3), Bnd(1, Rec::NCamps), Bnd(1, 12));
    daysOfMonths();
    Rec::CampUse(2, 7, 4) = 0.5f;
    Rec::ReachCampUse(2, 2, 4) = 15;
    band(200, 300);
    // The charts live beside the state room: a test before this one may have drawn them.
    Rec::Graph.ClearAll();
    Rec::grCampUse.ClearAll();
    Rec::Graph.SetSeriesCount(6);
    Rec::grCampUse.SetSeriesCount(1);
    Rec::RaftingShown = basic::False;
    Rec::MonthStep(4);
    EXPECT_TRUE(Rec::grCampUse.values(0).empty());
    Rec::RaftingShown = basic::True;
    Rec::MonthStep(4);
    ASSERT_EQ(Rec::grCampUse.values(0).size(), 127u);
    EXPECT_DOUBLE_EQ(Rec::grCampUse.values(0)[6], 15);
    ASSERT_EQ(Rec::Graph.values(2).size(), 1u);
    EXPECT_DOUBLE_EQ(Rec::Graph.values(2)[0], 15);
    EXPECT_DOUBLE_EQ(Rec::Graph.values(3)[0], 50 * 30); // 50 medium campsites x 30 days
    Rec::RaftingShown = basic::False;
}

// ---- the year's rafting value -------------------------------------------------------------------

// July: one launch a day of every trip type; trip types 1 and 2 commercial at $100 a user-trip,
// 3 private at $10, 4 of no value. January and March: half a launch a day of one-person
// private trips at $1, $15.50 a month, each month taken to the nearest dollar (halves to even).
TEST(RaftingValue, CountsTripTypesOneToThreeMonthByMonth) {
    daysOfMonths();
    tripTypes(4);
    Rec::TripEconValue.Fill(0);
    Rec::TripEconValue(1, 7) = 100;
    Rec::TripEconValue(2, 7) = 10;
    Rec::TripEconValue(2, 1) = Rec::TripEconValue(2, 3) = 1;
    for (int i = 1; i <= 4; ++i) {
        Rec::PartySize(i) = 2;
        Rec::LaunchSched(i, 7) = 1;
    }
    Rec::PartySize(3) = 1;
    Rec::LaunchSched(3, 1) = Rec::LaunchSched(3, 3) = 0.5f;
    const Rec::RaftingYearValue v = Rec::RaftingValue();
    EXPECT_EQ(v.commercial, 2 * 31 * 2 * 100);
    EXPECT_EQ(v.privateTrips, 31 * 10 + 16 + 16);
    EXPECT_EQ(v.total, v.commercial + v.privateTrips);

    tripTypes(2); // no private trips at all
    Rec::PartySize(1) = Rec::PartySize(2) = 1;
    Rec::LaunchSched(2, 7) = 2;
    const Rec::RaftingYearValue two = Rec::RaftingValue();
    EXPECT_EQ(two.commercial, 2 * 31 * 100);
    EXPECT_EQ(two.privateTrips, 0);
    Rec::TripEconValue.Fill(0);
}
