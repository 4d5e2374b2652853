// A small river in a scratch application directory with its hydrology folder, for the
// release-scenario processing: the month tables of 1996, flow limits that every month meets,
// the launcher library, and stand-in programs written as small scripts when a test needs a
// program that misbehaves.
#pragma once
#include "physical/Physical_scenario.h"
#include "physical/Processor_process.h"
#include "river_fixture.h"

#include <filesystem>
#include <string>

class ProcessorTest : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        // Reach 1 is the dam's boundary; the stations lie at routing miles 5 and 20.
        river({{0, 15.62f}, {15.62f, 25.62f}, {25.62f, 45.62f}}, 2, 3);
        static const float days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        static const basic::Integer sundays[] = {7, 4, 3, 7, 5, 2, 7, 4, 1, 6, 3, 1};
        for (int m = 1; m <= 12; ++m) {
            Main::DaysInMonth(m) = days[m - 1];
            Main::FirstSunday(m) = sundays[m - 1];
        }
        using namespace Physical;
        ScenDesc = "Fixture policy";
        MaxDailyFlow = 31500;
        UpRamp = 4000;
        DownRamp = 2500;
        FlexiFlowFlag = basic::False;
        for (int m = 1; m <= 12; ++m) {
            MaxDailyFlowChange(m) = 8000;
            for (int h = 1; h <= 24; ++h)
                MinDailyFlow(m, h) = h >= 8 && h <= 20 ? 5000.0f : 3000.0f;
        }
        for (int v = 1; v <= 6; ++v)
            MonRelVol(v) = 300000.0f + 100000.0f * static_cast<float>(v);
        DimScenarioTables();
        std::filesystem::create_directory("hydro");
        basic::SetAppDir(dir_);
    }
    void TearDown() override {
        basic::SetAppDir("");
        RiverTest::TearDown();
    }

    static std::string app(const std::string& name) { return KESTRAVA_APP_DIR "/" + name; }
    // Puts a program or library of the build's application directory at `where`.
    static void linkBuilt(const std::string& name, const std::string& where) {
        std::filesystem::create_symlink(app(name), where);
    }
    // A stand-in program: a shell script in the hydrology folder.
    static void script(const std::string& name, const std::string& body) {
        const std::string path = "hydro/" + name;
        writeBytes(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
};
