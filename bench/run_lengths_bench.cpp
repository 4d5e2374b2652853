// Run lengths: start-up on the sample data set in the application directory without any
// window, then physical-only runs from year 48 of 10, 50 and 100 years (or the
// number of years given), each timed as the median of several runs, with the start-up time,
// the ratios between the run lengths and the peak memory printed. Run from anywhere: it finds
// the data beside itself.
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "bench/run_checks.h"
#include "shell/Main.h"
#include "shell/Main_windows.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::implausibleReaches;
using bench::seconds;

double runYears(int years) {
    Main::HeadlessPanel().startYear = " 48";
    Main::HeadlessPanel().nYears = " " + std::to_string(years);
    const auto t = std::chrono::steady_clock::now();
    Main::PrepareRun();
    Main::RunSimulation();
    return seconds(t);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> lengths = {10, 50, 100};
    if (argc > 1)
        lengths = {std::atoi(argv[1])};
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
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

    std::vector<double> medians;
    for (int years : lengths) {
        std::vector<double> times;
        for (int k = 0; k < repeats; ++k)
            times.push_back(runYears(years));
        medians.push_back(median(times));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    for (std::size_t i = 0; i < messages->messages().size(); ++i)
        std::printf("%s message: %s\n", i < startupMessages ? "start-up" : "run",
                    messages->messages()[i].text.c_str());
    std::printf("start-up: %.3f s\n", startup);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        std::printf("%d-year physical-only run from year 48: %.4f s (median of %d)\n",
                    lengths[i], medians[i], repeats);
    for (std::size_t i = 1; i < lengths.size(); ++i)
        std::printf("ratio %d-year / %d-year run: %.2f (years %.2f)\n", lengths[i],
                    lengths[i - 1], medians[i] / medians[i - 1],
                    double(lengths[i]) / lengths[i - 1]);
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return implausibleReaches() == 0 ? 0 : 2;
}
