// What the benchmark harnesses share: the clock and the check that every reach's flows, stages
// and sand after a run are finite, not negative and within capacity, printed reach by reach.
#pragma once

#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The processor time this thread has used: on a machine shared with other work it leaves
// out the time the run waited for a processor.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The pages this thread has touched for the first time (minor faults) so far: what a run
// costs the kernel beside its own instructions.
inline long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Starts the model from the sample data set as the program does and returns how long it took;
// when start-up refuses, prints what it said and returns a negative time.
inline double timedStartUp(ui::MessageRecorder& messages) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!Main::Initialize()) {
        for (const auto& m : messages.messages())
            std::printf("start-up message: %s\n", m.text.c_str());
        std::printf("start-up failed\n");
        return -1;
    }
    return seconds(t0);
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock and processor time of one piece of work.
struct Timing {
    double wall = 0, cpu = 0;
};
template <class Work> Timing timed(Work&& work) {
    const auto t = std::chrono::steady_clock::now();
    const double c = threadSeconds();
    work();
    return {seconds(t), threadSeconds() - c};
}
// Medians of several timings.
struct Timings {
    std::vector<double> wall, cpu;
    void add(Timing t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    double wallMedian() const { return median(wall); }
    double cpuMedian() const { return median(cpu); }
};

// Flows, stages and sand of every reach after the run: finite, not negative, within capacity.
inline int implausibleReaches() {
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

} // namespace bench
