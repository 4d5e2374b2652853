// The control, parameter, load and price files as read, and the output file line by line.
#include "dispatch/dovx_text.h"
#include "dispatch/dovxbat_files.h"
#include "dovx_fixture.h"
#include "platform/basic/tests/full_disk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace dovxbat;
using dovxtest::MonthFixture;
using dovxtest::ScratchDir;

TEST(DispatchFiles, ControlFileAsTheScenarioProcessorWritesIt) {
    ScratchDir dir;
    MonthFixture m;
    m.month = 2;
    dovxtest::writeFile(dir.file("c.ctr"), m.control());
    ControlFile c = ReadControlFile(dir.file("c.ctr"), "c.ctr");
    EXPECT_EQ(c.parameterFile, "peakshav.par");
    EXPECT_EQ(c.hours, 696);
    EXPECT_EQ(c.loadFile, "cyfeb96.prn");
    EXPECT_EQ(c.priceFile, "feb96.hpr");
    EXPECT_EQ(c.outputFile, "peakshav.out");
    // The hour line may carry more after the number; names keep inner blanks.
    dovxtest::writeFile(dir.file("d.ctr"), "a\nb\nc\nmy par.par  \n720 hours\nl\np\no.out");
    c = ReadControlFile(dir.file("d.ctr"), "d.ctr");
    EXPECT_EQ(c.parameterFile, "my par.par");
    EXPECT_EQ(c.hours, 720);
    EXPECT_EQ(c.outputFile, "o.out");
    EXPECT_THROW(ReadControlFile(dir.file("none.ctr"), "none.ctr"), StopError);
}

TEST(DispatchFiles, ParameterFileValuesByLine) {
    ScratchDir dir;
    MonthFixture m;
    m.volume = 523456.5;
    m.elevation = 3690.5;
    m.nightMinFlow = 0.5; // written as .5 by the processor's number form
    std::string text = m.parameters();
    dovxtest::writeFile(dir.file("p.par"), text);
    Parameters p = ReadParameterFile(dir.file("p.par"), "p.par");
    EXPECT_EQ(p.volume, 523456.5);
    EXPECT_EQ(p.upRamp, 4000);
    EXPECT_EQ(p.downRamp, 2500);
    EXPECT_EQ(p.maxFlow, 25000);
    EXPECT_EQ(p.maxDailyChange, 8000);
    EXPECT_EQ(p.lakeElevation, 3690.5);
    EXPECT_EQ(p.minFlowAt(1), 0.5);
    EXPECT_EQ(p.minFlowAt(8), 8000);
    EXPECT_EQ(p.minFlowAt(24), 0.5);

    // A file cut short would give hours without a minimum flow: it stops the run.
    std::vector<std::string> ls = dovxtest::lines(text);
    std::string cut;
    for (size_t i = 0; i < 30; ++i)
        cut += ls[i] + "\r\n";
    dovxtest::writeFile(dir.file("short.par"), cut);
    try {
        ReadParameterFile(dir.file("short.par"), "short.par");
        FAIL();
    } catch (const StopError& e) {
        EXPECT_NE(std::string(e.what()).find("short.par has 30 lines"), std::string::npos)
            << e.what();
    }
}

TEST(DispatchFiles, LoadAndPriceHoursByDay) {
    ScratchDir dir;
    MonthFixture m;
    m.month = 2;
    dovxtest::writeFile(dir.file("l.prn"), m.hourly(false));
    dovxtest::writeFile(dir.file("p.hpr"), m.hourly(true));
    const int H = 696;
    Hourly load(H + 1, 0.0), price(H + 1, 0.0);
    DayIds ids{};
    ReadLoadFile(dir.file("l.prn"), "l.prn", H, load, ids);
    EXPECT_EQ(ids[0], 960201);
    ReadPriceFile(dir.file("p.hpr"), "p.hpr", H, price, ids);
    // Hour h of day d is hour (d - 1) x 24 + h; February's first Sunday is the 4th.
    EXPECT_EQ(load[1], dovxtest::fixtureLoad(1, false));
    EXPECT_EQ(load[13], dovxtest::fixtureLoad(13, false));
    EXPECT_EQ(load[3 * 24 + 15], dovxtest::fixtureLoad(15, true));
    EXPECT_EQ(load[H], dovxtest::fixtureLoad(24, false));
    EXPECT_EQ(price[3 * 24 + 10], dovxtest::fixturePrice(10, true));
    EXPECT_EQ(ids[2 * 28], 960229);
    EXPECT_EQ(ids[2 * 28 + 1], 960229);
}

// The fault mended: a file with fewer lines than the month's days stops the run, naming
// the file and its line count, for either file; a file that stops mid-line names that line.
TEST(DispatchFiles, ShortLoadOrPriceFileStops) {
    ScratchDir dir;
    MonthFixture m; // January, 31 days: 73 lines
    const int H = 744;
    Hourly values(H + 1, 0.0);
    DayIds ids{};
    struct Case {
        bool price;
        std::string text;
        const char* expected;
    } cases[] = {
        {false, m.hourly(false, 30), "Load file f has 71 lines, but 31 days need 73"},
        {true, m.hourly(true, 0), "Price file f has 11 lines, but 31 days need 73"},
        {false, m.hourly(false).substr(0, m.hourly(false).size() - 20),
         "Load file f, line 73 holds 9 numbers where day 31's hours 13 to 24 belong"},
    };
    for (const Case& c : cases) {
        dovxtest::writeFile(dir.file("f"), c.text);
        try {
            if (c.price)
                ReadPriceFile(dir.file("f"), "f", H, values, ids);
            else
                ReadLoadFile(dir.file("f"), "f", H, values, ids);
            ADD_FAILURE() << c.expected;
        } catch (const StopError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

namespace {
// One day: releases 1000 + 10 x hour, with a 12-character identifier file name.
OutputData oneDay(Dispatch& d, bool baseload) {
    OutputData o;
    o.parameterFile = "peakshav.par";
    o.priceFile = "jan96.hpr";
    o.loadFile = "a-much-longer-name.prn";
    o.hours = 24;
    o.params.volume = 1999.5;
    o.params.upRamp = 4000;
    o.params.downRamp = 2500;
    o.params.maxFlow = 25000;
    o.params.maxDailyChange = 8000;
    o.params.lakeElevation = 3677.7;
    o.params.minFlow.fill(5000);
    o.dayIds[0] = 960101;
    o.dayIds[1] = 960101.4;
    o.runDate = "12/15/2026";
    o.runTime = "15:22:47";
    for (Hourly* a : {&d.release, &d.generation, &d.dump, &d.value})
        a->assign(25, 0.0);
    for (int i = 1; i <= 24; ++i) {
        d.release[i] = 1000 + 10 * i;
        d.generation[i] = 25.125 + i;
        d.dump[i] = i == 5 ? 2.5 : 0;
        d.value[i] = 1e7 + 0.005;
    }
    d.iterations = 17;
    d.baseload = baseload;
    o.dispatch = &d;
    return o;
}
} // namespace

TEST(DispatchOutput, LayoutLineByLine) {
    Dispatch d;
    OutputData o = oneDay(d, false);
    std::string text = OutputText(o);
    // Every line ends with CR LF.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
    std::vector<std::string> l = dovxtest::lines(text);
    ASSERT_EQ(l.size(), 35u);
    const std::string sp45(45, ' ');
    std::vector<std::string> expected = {
        "PROGRAM dovxw95i       HWSA-QRT PEAK SHAVING MODEL        VER_1.0  05/06/98",
        "",
        "parameter file = peakshav.par" + std::string(26, ' ') + "run date = 12/15/2026",
        "price file =    jan96.hpr" + std::string(30, ' ') + "run time = 15:22:47",
        // A name longer than 12 characters pushes the rest of its line right.
        "load file = a-much-longer-name.prn" + std::string(31, ' ') + "iter =  17",
        "",
        "lake elevation (ft) = 3677.7" + std::string(17, ' ') + "actual maxflow (cfs) =    1240",
        "upramp rate (cfs/hr)   =   4000" + std::string(14, ' ') + "actual minflow (cfs) =    1010",
        "downramp rate (cfs/hr) =   2500" + std::string(14, ' ') + "max generation (mw) =    49.13",
        "max flow constr. (cfs) = 25000" + std::string(15, ' ') + "min generation (mw) =    26.13",
        "min flow constr. (cfs) =   5000" + std::string(14, ' ') +
            "total energy (mwhrs) =      903.00",
        "maximum daily change (cfs) =   8000" + std::string(10, ' ') +
            "dump energy (mwhrs)  =        2.50",
        "",
        "available volume (af) =    1999.50" + std::string(11, ' ') + "price factor = 1.00000",
        "volume released (af) =     2231.40" + std::string(11, ' ') +
            "hydro varcost ($/MWhr) =  1.80",
        sp45 + "economic value ($) = 240000000.12",
        "",
        "WARNING: none",
        "",
        "",
        "SIMULATED FLOW (CFS)   ",
        std::string(80, '='),
        "     id     1     2     3     4     5     6     7     8     9    10    11    12    ",
        " 960101  1010  1020  1030  1040  1050  1060  1070  1080  1090  1100  1110  1120",
        " 960101  1130  1140  1150  1160  1170  1180  1190  1200  1210  1220  1230  1240",
        "",
        "",
        "SIMULATED GENERATION (MW)   ",
        std::string(80, '='),
        "     id       1       2       3       4       5       6       7       8       9      "
        "10      11      12      ",
        " 960101   26.13   27.13   28.13   29.13   30.13   31.13   32.13   33.13   34.13   35.13"
        "   36.13   37.13",
        " 960101   38.13   39.13   40.13   41.13   42.13   43.13   44.13   45.13   46.13   47.13"
        "   48.13   49.13",
        "",
        "",
        std::string(32, '*') + " end of output  " + std::string(32, '*'),
    };
    ASSERT_EQ(expected.size(), 35u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(l[i], expected[i]) << "line " << i + 1;
}

TEST(DispatchOutput, WhatTheScenarioProcessorReadsBack) {
    Dispatch d;
    OutputData o = oneDay(d, true);
    o.params.minFlow[3] = 6000;
    std::vector<std::string> l = dovxtest::lines(OutputText(o));
    // Hourly minimum flows keep the width of a single value.
    EXPECT_EQ(l[10].substr(0, 31), "min flow constr. (cfs) = hourly");
    EXPECT_EQ(l[10].substr(31, 14), std::string(14, ' '));
    EXPECT_EQ(l[17], "WARNING: POWERPLANT IS BASELOADED");
    d.baseload = false;
    d.minFlowExceedsLoad = true;
    l = dovxtest::lines(OutputText(o));
    EXPECT_EQ(l[17], "WARNING: MINIMUM FLOW CONSTRAINT EXCEEDS SOME LOADS");

    // Line 16 without its leading blanks holds the value in 13 characters from 21 on, even
    // at 1e8 dollars and more.
    std::string v = l[15].substr(l[15].find_first_not_of(' '));
    EXPECT_EQ(v.substr(20, 13), " 240000000.12");
    // The flow table's heading is the first line beginning with "id"; the lines after it
    // each hold 13 numbers.
    size_t head = 0;
    auto beginsWithId = [](const std::string& s) {
        size_t first = s.find_first_not_of(' ');
        return first != std::string::npos && s.compare(first, 2, "id") == 0;
    };
    while (head < l.size() && !beginsWithId(l[head]))
        ++head;
    ASSERT_EQ(head, 22u);
    std::istringstream row(l[head + 2]);
    double x = 0;
    int n = 0;
    while (row >> x)
        ++n;
    EXPECT_EQ(n, 13);
}

// The output file is replaced whole: on a full disk the last month's file stays as it was
// (the scenario processor deletes it before each run, so it never reads half a table), and
// the stop names the file. A FIFO where an input file should be stops the dispatch naming it,
// where reading it once waited for ever.
TEST(DispatchOutput, AFullDiskOrAFifoStopsNamingTheFile) {
    ScratchDir dir;
    Dispatch d;
    OutputData o = oneDay(d, false);
    const std::string out = dir.file("peakshav.out");
    dovxtest::writeFile(out, "last month\r\n");
    const std::string said = onFullDisk([&] {
        try {
            WriteOutputFile(out, o);
        } catch (const StopError& e) {
            return std::string(e.what());
        }
        return std::string("written");
    });
    EXPECT_EQ(said, "The output file " + out + " could not be written completely");
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "last month\r\n");

    ASSERT_EQ(::mkfifo(dir.file("c.ctr").c_str(), 0600), 0);
    try {
        ReadControlFile(dir.file("c.ctr"), "c.ctr");
        ADD_FAILURE() << "read a FIFO";
    } catch (const StopError& e) {
        EXPECT_NE(std::string(e.what()).find("c.ctr is not a regular file but a FIFO"),
                  std::string::npos)
            << e.what();
    }
}
