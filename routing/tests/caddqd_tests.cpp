// The river data made from a cross-section table, and the sample river routed with them.
#include "routing/caddqd.h"
#include "routing_fixture.h"

#include <sstream>

using namespace routing_test;

namespace {

class CrossSections : public InFolder {};

TEST_F(CrossSections, EachSectionRatesTheRiverHalfwayToItsNeighbours) {
    // Sections out of order and rows out of discharge order, as a sheet may hold them.
    std::ofstream("StarsOut.csv") << "\"MILE\",\"DISCHARGE\",\"STAGE\",\"VELOCITY\",\"WIDTH\"\r\n"
                                     "10,8000,6,4,250\r\n"
                                     "2,5000,5,2.5,200\r\n"
                                     "2,8000,6.5,3.2,220\r\n"
                                     "10,5000,5,3.125,240\r\n"
                                     "4,5000,5,2,300\r\n"
                                     "4,8000,6,2.5,320\r\n";
    // The table was written as StarsOut.csv, so the reader must find it whatever the case of the
    // name.
    auto river = usflow::riverFromCrossSections("starsout.csv");
    ASSERT_EQ(river.size(), 3u);
    EXPECT_DOUBLE_EQ(river[0].upMile, usflow::kDamMile);
    // Halfway between miles 2 and 4; the next boundary is (4 + 10) / 2 = 7, and the last segment
    // ends at its own section.
    EXPECT_DOUBLE_EQ(river[0].downMile, 3.0);
    EXPECT_DOUBLE_EQ(river[1].upMile, 3.0);
    EXPECT_DOUBLE_EQ(river[1].downMile, 7.0);
    EXPECT_DOUBLE_EQ(river[2].downMile, 10.0);
    const auto& rows = river[2].rows;
    // Two table rows and the zero row put in front of them.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].discharge, 0);
    // 5000 / 3.125 = 1600 and 8000 / 4 = 2000, in rising order though the table lists 8000 first.
    EXPECT_DOUBLE_EQ(rows[1].area, 1600.0);
    EXPECT_DOUBLE_EQ(rows[2].area, 2000.0);
    EXPECT_DOUBLE_EQ(rows[2].width, 250.0);
    EXPECT_DOUBLE_EQ(river[1].slope, usflow::kRiverGradient);

    // What is written reads back as the same river.
    usflow::writeRiver("caddqd.In", river, "test");
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the file must hold the
    // numbers at nearly full precision.
    auto back = usflow::readRiver("caddqd.In");
    ASSERT_EQ(back.size(), river.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_DOUBLE_EQ(back[i].downMile, river[i].downMile);
        ASSERT_EQ(back[i].rows.size(), river[i].rows.size());
        for (std::size_t k = 0; k < back[i].rows.size(); ++k)
            EXPECT_DOUBLE_EQ(back[i].rows[k].area, river[i].rows[k].area);
    }
}

TEST_F(CrossSections, BadTablesAreRefusedNamingTheRow) {
    const std::string head = "MILE,DISCHARGE,STAGE,VELOCITY,WIDTH\n";
    // Each table breaks one rule, paired with a part of the message it must raise. Rows count from
    // the column names, so the second data line is row 3.
    const std::pair<std::string, std::string> cases[] = {
        {"MILE,DISCHARGE,STAGE,WIDTH\n2,5000,5,200\n", "has no column VELOCITY"},
        {head + "2,5000,5,2.5,200\n4,5000,5,x,200\n", "row 3: the VELOCITY \"x\" is not a number"},
        {head + "2,5000,5,2.5,200\n4,5000,5,0,200\n", "row 3: discharge, velocity and width"},
        {head + "2,5000,5,2.5,200\n2,8000,5,5,200\n4,5000,5,2,200\n",
         "row 3: at mile 2 the wetted area"},
        {head + "2,5000,5,2.5,200\n2,5000,5,2,200\n4,5000,5,2,200\n", "a second row for 5000"},
        {head + "2,5000,5,2.5,200\n2,8000,5,3,210\n", "two miles at least"},
    };
    for (const auto& [csv, expected] : cases) {
        SCOPED_TRACE(expected);
        std::ofstream("StarsOut.csv") << csv;
        try {
            usflow::riverFromCrossSections("StarsOut.csv");
            // Reached only when nothing was thrown; an exception of another type also fails the
            // test, as it is not caught here.
            ADD_FAILURE() << "accepted";
        } catch (const usflow::InputError& e) {
            EXPECT_NE(std::string(e.what()).find("StarsOut.csv"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

// The sample river's data as the build makes them: every simulated reach's middle is routed,
// and the daily volume arrives whole at each of them.
TEST_F(CrossSections, SampleRiverRoutesEveryReach) {
    fs::copy_file(std::string(KESTRAVA_APP_DIR) + "/hydro/caddqd.In", "caddqd.In");
    std::ifstream reaches(std::string(KESTRAVA_SOURCE_DIR) + "/sample/Reaches.csv");
    std::string line;
    std::getline(reaches, line);
    // Skips the last closing quote and the comma after it, leaving the plain numbers, so commas
    // inside quoted text do no harm.
    std::istringstream head(line.substr(line.rfind('"') + 2));
    int count = 0, first = 0, last = 0;
    char comma;
    head >> count >> comma >> first >> comma >> last;
    std::getline(reaches, line);
    std::vector<double> stations;
    double endMile = 0;
    while (std::getline(reaches, line)) {
        // std::stoi stops at the first character that is no digit, so the line must begin with the
        // reach number.
        int reach = std::stoi(line);
        std::string miles = line.substr(line.rfind('"') + 2);
        double start = std::stod(miles), end = std::stod(miles.substr(miles.find(',') + 1));
        if (reach >= first && reach <= last) {
            // The table's miles become routing miles by the dam's offset: a reach from 0 to 2 has
            // its middle at -14.62. The end mile below stays unshifted, as the command file
            // expects.
            stations.push_back((start + end) / 2 - 15.62);
            endMile = end;
        }
    }
    // A reach missing from the table would otherwise shorten the test unnoticed, and the reach
    // numbers in the messages below would be wrong.
    ASSERT_EQ(stations.size(), static_cast<std::size_t>(last - first + 1));
    writeCommand("usflowON.in", "ON", stations, endMile);
    writeInflow("inflowOn.dat", fluctuatingDay());
    std::ostringstream err;
    ASSERT_EQ(usflow::run("usflowON.in", err), 0) << err.str();
    auto records = readRecords("usflowON.dat");
    // Three days of 15 points an hour make 1080 inflow points; the routed file holds one record
    // fewer.
    ASSERT_EQ(records.size(), 1079u);
    double release = 0;
    // Each hour's 15 points climb from the previous mean to its own. Over a repeating day those
    // differences cancel, so the points sum to 15 times the sum of the means, here in cubic metres
    // per second.
    for (double q : fluctuatingDay())
        release += q * 0.028317 * 15;
    double lastPeak = 1e30;
    // Column 0 of a record is the time, so station s stands in column s.
    for (std::size_t s = 1; s <= stations.size(); ++s) {
        double volume = 0, peak = 0;
        // 24 hours of 15 records. The first day can carry the whole volume only if the routed flow
        // already repeats daily from the first record.
        for (std::size_t i = 0; i < 360; ++i) {
            volume += records[i][s];
            peak = std::max(peak, records[i][s]);
        }
        EXPECT_NEAR(volume, release, 1e-6 * release) << "reach " << first + s - 1;
        // The peak must fall strictly from each reach to the next; the huge starting value lets
        // the first one pass.
        EXPECT_LT(peak, lastPeak) << "reach " << first + s - 1;
        lastPeak = peak;
    }
}

} // namespace
