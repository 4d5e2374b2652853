// A small river of our own in a temporary application directory, for the start-up and run
// tests: a reach-breaks file, a diurnal pattern list and the step recording.
#pragma once
#include "display/Legend.h"
#include "physical/Physical.h"
#include "platform/basic/basic.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"
#include "state/Main_windows.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Copies into `to` the entries of the sample application directory that `wanted` keeps. Other
// tests start the program in that directory at the same time, so a database journal or a
// writer's temporary file comes and goes there: a journal is passed over, and an entry gone by
// the time it is copied is left out; any other failure to copy fails the test.
inline void CopySampleData(const std::filesystem::path& to,
                           const std::function<bool(const std::filesystem::directory_entry&)>& wanted) {
    for (const auto& e : std::filesystem::directory_iterator(KESTRAVA_APP_DIR)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with("-journal") || !wanted(e))
            continue;
        std::error_code ec;
        if (e.is_directory(ec))
            std::filesystem::copy(e.path(), to / name, std::filesystem::copy_options::recursive,
                                  ec);
        else
            std::filesystem::copy_file(e.path(), to / name, ec);
        if (ec && std::filesystem::exists(e.path()))
            throw std::filesystem::filesystem_error("copying the sample data set", e.path(),
                                                    to / name, ec);
    }
}

// Three reaches below the dam boundary, reaches 2..3 simulated.
inline const char* SmallReaches = "Reach breaks,4,2,3\r\n"
                                  "ID,Name,StartRM,EndRM\r\n"
                                  "1,Dam,15.62,15.62\r\n"
                                  "2,Upper Gorge,15.62,40\r\n"
                                  "3,\"Marble, Lower\",40,61.5\r\n"
                                  "4,Canyon End,61.5,80\r\n";

// What an earlier test in the same process may leave behind, put back as the program starts
// with it: every module variable of the state room as a just-started program has it (no run in
// progress, paused or stopping, no run mode chosen, the clock at no month, no reaches, catalogue,
// legends or display slots, no parameters read), headless stand-ins of the panel and the menus
// nobody has used, and every step run. Left set, one of these makes a later run wait for a
// Continue that never comes, a start-up skip its start window, or a run store, dump or tell
// other things than on a fresh start.
inline void ResetProgramState() {
    state::ResetToStart();
    Main::HeadlessPanel() = Main::HeadlessStatusPanel();
    Main::HeadlessMenuBar() = Main::HeadlessMenus();
    Main::SetStepObserver(nullptr);
}

// Starts the program on the sample data set headless, in the run mode asked for.
inline bool StartSample(bool physicalOnly) {
    ResetProgramState();
    basic::SetAppDir(KESTRAVA_APP_DIR);
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = physicalOnly ? basic::True : basic::False;
    return Main::Initialize();
}

// A run of the years given, from the run panel as the Start button takes it.
inline void RunSample(const char* startYear, const char* nYears) {
    Main::HeadlessPanel().startYear = startYear;
    Main::HeadlessPanel().nYears = nYears;
    Main::PrepareRun();
    Main::RunSimulation();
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
