// Run lengths: start-up on the sample data set in the application directory without any
// window, then physical-only runs from year 48 of 10, 50 and 100 years (or the number of
// years given), each beside the lean floor of the same months (the same hydrology and sand
// budget on plain arrays, bench/lean_floor.h) in pairs, with the medians, the ratio of the
// run to its floor, the ratios between the run lengths, a digest of the results store and the
// end state (to compare builds by hand), and the peak memory printed. The floor's results are
// checked to be the run's, bit for bit. Run from anywhere: it finds the data beside itself.
#include "bench/lean_floor.h"
#include "bench/run_checks.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "state/Main_windows.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::implausibleReaches;
using bench::seconds;

void setRun(int years) {
    Main::HeadlessPanel().startYear = " 48";
    Main::HeadlessPanel().nYears = std::string(" ").append(std::to_string(years));
}

void runYears() {
    Main::PrepareRun();
    Main::RunSimulation();
}

// FNV-1a over the run's results store and its end sand store: equal digests from two builds
// mean equal results. The store is taken as its readers see it, in the order and extent of the
// dense store of earlier builds (both slots, every series place of the catalogue, at least 600
// months), so that their digests compare with this one.
std::uint64_t resultsDigest() {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](const float* v, std::size_t n) {
        const auto* b = reinterpret_cast<const unsigned char*>(v);
        for (std::size_t i = 0; i < n * sizeof(float); ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    const int months = std::max(600, Main::NYears * 12);
    for (int k = 0; k <= 1; ++k)
        for (int g = 1; g <= Main::NGraphs; ++g)
            for (int s = 1; s <= Main::MaxSets; ++s)
                for (int r = 1; r <= Main::NReaches; ++r)
                    for (int m = 1; m <= months; ++m) {
                        // The dense store held 0 wherever a slot now holds nothing.
                        const float v = Main::Results.Covers(k, g, s, r, m)
                                            ? Main::Results(k, g, s, r, m)
                                            : 0.0f;
                        add(&v, 1);
                    }
    add(Sediment::SandStore.data(), Sediment::SandStore.size());
    return h;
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

    const double startup = bench::timedStartUp(*messages);
    if (startup < 0)
        return 1;
    // Every length is refused as the panel would refuse it, before any is run.
    for (int years : lengths) {
        setRun(years);
        if (const std::string refused = Main::CheckRunStart(); !refused.empty()) {
            std::printf("run refused: %s\n", refused.c_str());
            return 1;
        }
    }
    const std::size_t startupMessages = messages->messages().size();

    struct Length {
        int years = 0;
        bench::Timings run, floor;
        std::vector<double> pairRatios;
        std::uint64_t digest = 0;
        std::vector<std::string> differences;
        std::string floorless;
    };
    std::vector<Length> out;
    for (int years : lengths) {
        Length l;
        l.years = years;
        setRun(years);
        Main::PrepareRun();
        bench::LeanFloor floor;
        const bool floored = floor.prepare(years, l.floorless);
        // One pair untimed first, so that neither side pays for the first touch of its memory.
        if (floored)
            floor.run();
        runYears();
        for (int k = 0; k < repeats; ++k) {
            if (floored)
                l.floor.add(bench::timed([&] { floor.run(); }));
            l.run.add(bench::timed(runYears));
            if (floored)
                l.pairRatios.push_back(l.run.cpu.back() / l.floor.cpu.back());
        }
        if (floored)
            l.differences = floor.differencesFromModel();
        l.digest = resultsDigest();
        out.push_back(std::move(l));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    for (std::size_t i = 0; i < messages->messages().size(); ++i)
        std::printf("%s message: %s\n", i < startupMessages ? "start-up" : "run",
                    messages->messages()[i].text.c_str());
    std::printf("start-up: %.3f s\n", startup);
    std::printf("times are medians of %d; processor time of the thread, wall-clock time in "
                "brackets\n",
                repeats);
    bool differ = false;
    for (const Length& l : out) {
        std::printf("%d-year physical-only run from year 48: %.4f s (%.4f s)\n", l.years,
                    l.run.cpuMedian(), l.run.wallMedian());
        if (!l.floorless.empty()) {
            std::printf("  no lean floor: %s\n", l.floorless.c_str());
        } else {
            std::printf("  lean floor of the same months: %.4f s (%.4f s)\n", l.floor.cpuMedian(),
                        l.floor.wallMedian());
            std::printf("  run / floor: %.2f (%.2f); median of the paired ratios %.2f\n",
                        l.run.cpuMedian() / l.floor.cpuMedian(),
                        l.run.wallMedian() / l.floor.wallMedian(), bench::median(l.pairRatios));
            std::printf("  floor's results %s\n",
                        l.differences.empty() ? "equal the run's, bit for bit"
                                              : "DIFFER from the run's:");
            for (const auto& d : l.differences)
                std::printf("    %s\n", d.c_str());
            differ = differ || !l.differences.empty();
        }
        std::printf("  results digest %016llx\n", static_cast<unsigned long long>(l.digest));
    }
    for (std::size_t i = 1; i < out.size(); ++i)
        std::printf("ratio %d-year / %d-year run: %.2f (%.2f; years %.2f)\n", out[i].years,
                    out[i - 1].years, out[i].run.cpuMedian() / out[i - 1].run.cpuMedian(),
                    out[i].run.wallMedian() / out[i - 1].run.wallMedian(),
                    double(out[i].years) / out[i - 1].years);
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return implausibleReaches() == 0 && !differ ? 0 : 2;
}
