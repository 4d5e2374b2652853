// Sediment: the sand budget of one reach and flow period — tributary and upstream sand routed
// into the eddies, channel margins and bed, eroded and passed down slice by slice, the
// outflow's concentrations, and the reach's mass balance.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"
#include "state/Sediment_state.h"

#include <algorithm>
#include <cmath>

namespace Sediment {

// One flow period's pass of eddy or margin sand down a reach's slices, from the top slice to
// the bottom one: each slice loses what erodes, holds no more than it can under the period's
// peak flow, and hands what it cannot hold, with what eroded, to the slice below; the slice of
// the period's highest stage first takes the sand arriving in the reach.
struct SlicePass {
    float share;     // the period's share of the month
    int highSlice;   // the slice of the period's highest stage
    float peakFlow;  // cfs
    double slope;    // RelStoreSlope
    double halfSatS; // RelStoreHalfSat ^ RelStoreSlope
    bool fullAdjust; // FullAdjustErode
    float erodeRate, windErodeRate;
    float arriving;   // this type's share of the inflowing sand
    float bedSurplus; // this type's share of what the bed could not hold

    // What a slice of discharge sliceQ keeps of its capacity under the period's peak flow:
    // limited where the peak stands above the slice's discharge, to the share
    // 1 - dS / (halfSatS + dS) with dS = (peak - sliceQ) ^ slope. Eddies and margins share it.
    struct Keep {
        bool limited = false;
        double share = 1;
    };
    Keep keep(float sliceQ) const {
        const double d = peakFlow - sliceQ;
        if (!(d > 0))
            return {};
        const double dS = std::pow(d, slope);
        return {true, 1 - dS / (halfSatS + dS)};
    }

    // Slice s with its store, capacity and discharge; carry is what the slice above handed
    // down and becomes what this one hands on.
    void step(int s, float& store, float cap, float sliceQ, float& carry) const {
        step(s, store, cap, keep(sliceQ), carry);
    }
    void step(int s, float& store, float cap, Keep k, float& carry) const {
        const float phi = fullAdjust ? std::min(1.0f, store / (cap + 0.00000001f)) : 1.0f;
        const float rate = s > highSlice ? phi * windErodeRate : phi * erodeRate;
        const float e = std::clamp(store * rate * share, 0.0f, std::max(store, 0.0f));
        store -= e;
        float K = cap;
        if (k.limited) {
            K = static_cast<float>(cap * k.share);
            if (!(K >= 0))
                K = 0;
        }
        if (s == highSlice)
            carry = arriving + carry + bedSurplus;
        store += carry;
        if (store > K) {
            carry = store - K;
            store = K;
        } else {
            carry = 0;
        }
        carry += e;
    }
};

// reach, month 1..12, the period's share of the month, its daily flow (cfs), highest hourly
// stage (ft) and peak hourly flow (cfs).
void UpdateReachBudget(basic::Integer reach, basic::Integer month, float share, float flow,
                       float highestStage, float peakFlow);
void AddToZoneStorage(int type, int reach, int slice);

// The highest-stage slice of a period: the slice the stage stands in, kept within the slices.
int HighestStageSlice(float highestStage);

} // namespace Sediment
