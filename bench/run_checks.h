// What the benchmark harnesses share: the clock and the check that every reach's flows, stages
// and sand after a run are finite, not negative and within capacity, printed reach by reach.
#pragma once

#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "shell/Main.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace bench {

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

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
