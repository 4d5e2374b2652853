// The lean floor the run-length benchmark measures the month loop against is the same
// arithmetic: stepped beside a short physical-only run of the sample river, its results store
// and end state equal the run's bit for bit, and a changed stored value is found.
#include "bench/lean_floor.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "state/Main_windows.h"

#include <gtest/gtest.h>

namespace {

TEST(LeanFloor, StepsTheSameMonthsAsAPhysicalOnlyRunBitForBit) {
    basic::SetAppDir(KESTRAVA_APP_DIR);
    ui::ScopedRecorder messages;
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = basic::True;
    ASSERT_TRUE(Main::Initialize());
    constexpr int years = 3;
    Main::HeadlessPanel().startYear = "48";
    Main::HeadlessPanel().nYears = std::to_string(years);
    Main::PrepareRun();
    bench::LeanFloor floor;
    std::string why;
    ASSERT_TRUE(floor.prepare(years, why)) << why;
    floor.run();
    Main::PrepareRun();
    Main::RunSimulation();
    ASSERT_EQ(Main::CumMonth, 12 * years);
    const auto differences = floor.differencesFromModel();
    EXPECT_TRUE(differences.empty()) << differences.front();

    // The comparison sees one stored stage of one month.
    Main::Results.At(0, 2, 2, Main::LastReach, 20) += 0.001f;
    EXPECT_FALSE(floor.differencesFromModel().empty());
}

} // namespace
