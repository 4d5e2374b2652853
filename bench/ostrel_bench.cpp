// The headless run harness: start-up on the sample data set in the application directory
// without any window, then a 50-year physical-only run from year 48, with the start-up time,
// the run time and the peak memory printed. Run from anywhere: it finds the data beside
// itself.
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/Main_windows.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Flows, stages and sand of every reach after the run: finite, not negative, within capacity.
int implausibleReaches() {
    int bad = 0;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        bool ok = std::isfinite(Physical::MonFlow(r)) && Physical::MonFlow(r) > 0 &&
                  std::isfinite(Physical::MonMaxStage(r)) && Physical::MonMaxStage(r) > 0;
        for (int t = 1; t <= 2; ++t)
            for (int s = 1; s <= Physical::NSlices; ++s) {
                const float v = Sediment::SandStore(t, r, s);
                ok = ok && std::isfinite(v) && v >= 0 &&
                     v <= Sediment::SandStoreCap(t, r, s) * 1.000001f;
            }
        ok = ok && std::isfinite(Sediment::SandStore(3, r, 0)) && Sediment::SandStore(3, r, 0) >= 0;
        double eddy = 0, eddyCap = 0;
        for (int s = 1; s <= Physical::NSlices; ++s) {
            eddy += Sediment::SandStore(1, r, s);
            eddyCap += Sediment::SandStoreCap(1, r, s);
        }
        std::printf("reach %2d: flow %8.0f cfs, stage %5.1f-%5.1f ft, eddies %5.1f %% full, "
                    "bed %.3g t%s\n",
                    r, Physical::MonFlow(r), Physical::MonMinStage(r), Physical::MonMaxStage(r),
                    eddyCap > 0 ? 100 * eddy / eddyCap : 0.0, Sediment::SandStore(3, r, 0) / 1e6,
                    ok ? "" : "  IMPLAUSIBLE");
        if (!ok)
            ++bad;
    }
    return bad;
}

} // namespace

int main(int argc, char** argv) {
    int years = argc > 1 ? std::atoi(argv[1]) : 50;
    ui::ScopedRecorder messages;
    Main::PhysicalOnly = basic::True;
    Main::SplashChoiceMade = basic::True;

    const auto t0 = std::chrono::steady_clock::now();
    if (!Main::Initialize()) {
        for (const auto& m : messages->messages())
            std::printf("start-up message: %s\n", m.text.c_str());
        std::printf("start-up failed\n");
        return 1;
    }
    const double startup = seconds(t0);
    const std::size_t startupMessages = messages->messages().size();

    Main::HeadlessPanel().startYear = " 48";
    Main::HeadlessPanel().nYears = " " + std::to_string(years);
    const auto t1 = std::chrono::steady_clock::now();
    Main::PrepareRun();
    Main::RunSimulation();
    const double run = seconds(t1);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    for (std::size_t i = 0; i < messages->messages().size(); ++i)
        std::printf("%s message: %s\n", i < startupMessages ? "start-up" : "run",
                    messages->messages()[i].text.c_str());
    std::printf("start-up: %.3f s\n", startup);
    std::printf("%d-year physical-only run from year 48: %.3f s\n", years, run);
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return implausibleReaches() == 0 ? 0 : 2;
}
