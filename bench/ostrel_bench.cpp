// The headless run harness: start-up on the sample data set in the application directory
// without any window, then a 50-year physical-only run from year 48 (or, with "whole" after
// the year count, a whole-model run; a count after "whole" or "phys" runs it so many times in
// the one process, as an analyst's later runs are), with the start-up time, each run's time and the
// pages it touched first, and the peak memory printed, after a whole-model run the range of every
// stored production series by reach, and each reach's campsites, their use and (whole model) the
// year's angling. Run from anywhere: it finds the data beside itself.
#include "bench/run_checks.h"
#include "biology/Production.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "shell/Main.h"
#include "state/Main_windows.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench::implausibleReaches;
using bench::seconds;

// The lowest and highest value of every stored series of the production graphs (13 to 22) and
// the population graphs (24, 27 to 30) by reach over the run's months, and how many are not
// finite.
int productionRanges() {
    int bad = 0;
    const int months = Main::SlotMonths(Main::RunSlot);
    for (int g = 13; g <= 30 && g <= Main::NGraphs; ++g)
        for (int s = 1; s <= Main::NSets(g); ++s) {
            if (g == 23 || g == 25 || g == 26)
                continue;
            std::printf("graph %d%s:\n", g, Main::GraphNames(g, s).c_str());
            for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                double lo = INFINITY, hi = -INFINITY, sum = 0;
                int nonFinite = 0;
                for (int m = 1; m <= months; ++m) {
                    const float v = Main::Results(Main::RunSlot, g, s, r, m);
                    if (!std::isfinite(v)) {
                        ++nonFinite;
                        continue;
                    }
                    lo = std::min(lo, double(v));
                    hi = std::max(hi, double(v));
                    sum += v;
                }
                std::printf("  reach %2d: %10.4g .. %10.4g, mean %10.4g%s\n", r, lo, hi,
                            sum / std::max(1, months), nonFinite ? "  NOT FINITE" : "");
                bad += nonFinite;
            }
        }
    // The indicator populations are not stored: their sizes at the end of the run.
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        std::printf("indicator populations, reach %2d:", r);
        for (int j = 1; j <= Production::NIndPops; ++j) {
            const float v = Production::IndPop(r, j);
            std::printf(" %s %.4g", Production::IndPopName(j).c_str(), v);
            bad += std::isfinite(v) && v > 0 ? 0 : 1;
        }
        std::printf("\n");
    }
    return bad;
}

// Each reach's campsites and their use in the last month, and the last year's angling.
int recreationValues(bool whole) {
    int bad = 0;
    const int m = std::clamp<int>(Rec::RecMonth, 1, 12);
    std::printf("recreation, month %d of the last year:\n", m);
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        float cap[4] = {}, use[4] = {};
        for (int k = 1; k <= 3; ++k) {
            cap[k] = Rec::ReachCampCap.InRange({k, r}) ? Rec::ReachCampCap(k, r) : 0;
            use[k] = Rec::ReachCampUse.InRange({k, r, m}) ? Rec::ReachCampUse(k, r, m) : 0;
        }
        std::printf("  reach %2d: campsites L/M/S %5.1f %5.1f %5.1f, campsite-days used "
                    "%6.1f %6.1f %6.1f",
                    r, cap[1], cap[2], cap[3], use[1], use[2], use[3]);
        if (whole)
            std::printf(", angler-days %8.1f, catch %9.4g, catch per day %9.4g",
                        Rec::AngEffortByReach(r), Rec::AngCatchByReach(r), Rec::AngCPUEByReach(r));
        std::printf("\n");
        for (int k = 1; k <= 3; ++k)
            bad += std::isfinite(cap[k]) && std::isfinite(use[k]) ? 0 : 1;
        if (whole)
            bad += std::isfinite(Rec::AngCatchByReach(r)) && std::isfinite(Rec::AngCPUEByReach(r))
                       ? 0
                       : 1;
    }
    if (whole)
        std::printf("  angling value of the last year: $%ld\n",
                    static_cast<long>(Rec::AngEconValue));
    return bad;
}

} // namespace

int main(int argc, char** argv) {
    int years = argc > 1 ? std::atoi(argv[1]) : 50;
    ui::ScopedRecorder messages;
    const bool whole = argc > 2 && std::string(argv[2]) == "whole";
    Main::PhysicalOnly = whole ? basic::False : basic::True;
    Main::SplashChoiceMade = basic::True;

    const double startupCpu0 = bench::threadSeconds();
    const double startup = bench::timedStartUp(*messages);
    if (startup < 0)
        return 1;
    const double startupCpu = bench::threadSeconds() - startupCpu0;
    const std::size_t startupMessages = messages->messages().size();

    Main::HeadlessPanel().startYear = " 48";
    Main::HeadlessPanel().nYears = std::string(" ").append(std::to_string(years));
    if (const std::string refused = Main::CheckRunStart(); !refused.empty()) {
        std::printf("run refused: %s\n", refused.c_str());
        return 1;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    bench::Timing run;
    for (int i = 1; i <= runs; ++i) {
        const long faults0 = bench::pageFaults();
        run = bench::timed([] {
            Main::PrepareRun();
            Main::RunSimulation();
        });
        if (runs > 1)
            std::printf("run %d: %.3f s (processor %.4f s), %ld pages touched first\n", i, run.wall,
                        run.cpu, bench::pageFaults() - faults0);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    for (std::size_t i = 0; i < messages->messages().size(); ++i)
        std::printf("%s message: %s\n", i < startupMessages ? "start-up" : "run",
                    messages->messages()[i].text.c_str());
    std::printf("start-up: %.3f s (processor %.3f s)\n", startup, startupCpu);
    std::printf("%d-year %s run from year 48: %.3f s (processor %.3f s)\n", years,
                whole ? "whole-model" : "physical-only", run.wall, run.cpu);
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    const int bad =
        implausibleReaches() + (whole ? productionRanges() : 0) + recreationValues(whole);
    return bad == 0 ? 0 : 2;
}
