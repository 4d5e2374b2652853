// A small river of our own in a temporary application directory, for the start-up and run
// tests: a reach-breaks file, a diurnal pattern list and the step recording.
#pragma once
#include "display/Legend.h"
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"
#include "shell/Main_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace shelltest {

class TempAppDir {
public:
    TempAppDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kestrava_shell_" + std::string(info->test_suite_name()) + "_" + info->name() +
                "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        basic::SetAppDir(dir_.string());
    }
    ~TempAppDir() {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path dir_;
};

// Three reaches below the dam boundary, reaches 2..3 simulated.
inline const char* SmallReaches = "Reach breaks,4,2,3\r\n"
                                  "ID,Name,StartRM,EndRM\r\n"
                                  "1,Dam,15.62,15.62\r\n"
                                  "2,Upper Gorge,15.62,40\r\n"
                                  "3,\"Marble, Lower\",40,61.5\r\n"
                                  "4,Canyon End,61.5,80\r\n";

// What an earlier test in the same process may leave behind, put back as the program starts
// with it: no run in progress, none paused or stopping, no pause at the year end, no overlaid
// earlier run; no run mode chosen on the start window; the clock at no month; no graph
// catalogue, no legends, no display windows or slots, maps and profiles every month (start-up
// checks a graphics setup file against the catalogue it finds); no spike months; headless
// stand-ins of the panel and the menus nobody has used; every step run. Left set, one of these makes a later
// run wait for a Continue that never comes, a start-up skip its start window, or a run store,
// dump or tell other things than on a fresh start.
inline void ResetProgramState() {
    Main::StopRun = basic::False;
    Main::Paused = basic::False;
    Main::RunInProgress = basic::False;
    Main::PauseAtYearEnd = basic::False;
    Main::OverlayOn = basic::False;
    Main::RunSlot = 0;
    Main::PhysicalOnly = basic::False;
    Main::SplashChoiceMade = basic::False;
    Main::PlotObsAvg = basic::False;
    Main::CumMonth = 0;
    Main::StepFlags.Fill(0);
    Main::YearsDone = 0;
    Main::NGraphs = 0;
    Legend::Legends.Erase();
    Main::LegGraphId.Erase();
    Main::LegSet.Erase();
    Main::DumpVarSel.Erase();
    for (auto* table : {&Main::TSGraph, &Main::MapSel, &Main::ProfileSel, &Main::CXProfile})
        table->Fill(0);
    Main::YMin.Fill(0);
    Main::YMax.Fill(0);
    Main::VisForms.Fill(0);
    Main::TimeWindow = 0;
    Main::ProfileMonth = 0;
    Physical::SpikeMonth.Fill(basic::False);
    Main::HeadlessPanel() = Main::HeadlessStatusPanel();
    Main::HeadlessMenuBar() = Main::HeadlessMenus();
    Main::SetStepObserver(nullptr);
}

// Main's own parts of start-up and of the clock run even when the submodels' steps are left out.
inline bool runsAlways(const std::string& name) {
    return name == "Main.SetSimDate" || name == "Main.ShowSimDate" ||
           name == "Main.ReadDiurnalScenarioList";
}

// Records every step name; with leaveOut the submodels' steps themselves are not run.
class StepRecorder {
public:
    explicit StepRecorder(bool leaveOut = true) {
        Main::SetStepObserver([this, leaveOut](const std::string& name) {
            names.push_back(name);
            return leaveOut && !runsAlways(name);
        });
    }
    ~StepRecorder() { Main::SetStepObserver(nullptr); }
    std::vector<std::string> names;
};

} // namespace shelltest
