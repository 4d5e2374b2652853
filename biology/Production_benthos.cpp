// The bottom insects of each reach in their two feeding groups (detritus feeders and algae
// grazers) and the insects drifting in the water, routed down the river.
#include "biology/Production.h"

#include "biology/Popsubs.h"
#include "biology/Production_shared.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "state/Main_state.h"

#include <cmath>

namespace Production {

namespace {

// The feeding constants from the parameters: the coefficient and K, or false when they do
// not give a positive feeding rate (a zero product or denominator counts as such).
bool feedingConstants(float& coef, float& K) {
    const float D0 = AvgDetritusInit * LabileAlgal;
    coef = 0;
    K = 0;
    if (!(D0 * GrowthEff != 0) || !(BaseLoss != 0))
        return false;
    coef = (RmaxRatio + 1) * (BaseLoss * 0.1f) / (D0 * GrowthEff);
    // GrowthEff x coef x D0 / BaseLoss - 0.1 is 0.1 x RmaxRatio; taken in that form, a ratio
    // of 0 gives an exact 0 instead of a rounding residue and a huge K.
    const float den = 0.1f * RmaxRatio;
    if (!(den != 0))
        return false;
    K = (BenthosBase * coef / 5.5f) / den;
    return coef > 0 && K > 0 && std::isfinite(coef) && std::isfinite(K);
}

// One feeding group over the month: feeding (at most RmaxRatio + 1 times its loss), loss and
// colonisation, then scour by sand, drying of the banks between the month's stages and
// dilution into newly wetted bed.
float stepGroup(int i, float G, float food, float L, float coef, float K) {
    float f = GrowthEff * coef * G * 5.5f * food / (G * coef / K + 0.1f * 5.5f);
    const float cap = (RmaxRatio + 1) * L * G;
    if (f > cap)
        f = cap;
    G = G + f - G * L + Colonization;
    if (Physical::MonSedConc(1, i) > MinSandScour / morph::MgLPerGFt3)
        G *= ScourRemain;
    const float wMin = Physical::WidthAtMinStage(i), wMax = Physical::WidthAtMaxStage(i);
    // A dry reach (no width even at its highest stage) is neither dried nor diluted.
    if (wMax > 0) {
        const double dried = std::pow(double(wMin / wMax), double(DryingLossPower));
        if (std::isfinite(dried))
            G = static_cast<float>(G * dried);
        if (wMin > PrevWettedMin(i))
            G = G * PrevWettedMin(i) / wMin;
    }
    return G;
}

} // namespace

void StepBenthosDrift() {
    float coef = 0, K = 0;
    const bool feeding = feedingConstants(coef, K);
    BenthosFeedCoef = coef;
    if (!feeding) {
        // Those months keep benthos and drift as they were.
        RunNotice(BenthosCheckKind, "",
                  "benthos parameters would imply negative feeding rate; revise them");
        return;
    }
    const int first = Main::FirstReach, last = Main::LastReach;
    for (int i = first; i <= last; ++i) {
        const float p = ConsumptionFactor(i, Popsubs::NSpecies + 1);
        // Water at or below freezing: no loss, and no fractional power of a negative number.
        const float T = std::max(0.0f, WaterTemp(i));
        float L = static_cast<float>(std::pow(double(T) / 10, double(Q10)) * BaseLoss * p);
        if (!(L <= 0.9f))
            L = 0.9f;
        const float detritusFood = (Detritus(i - 1) + Detritus(i)) / 2;
        const float algaeFood = Algae(i) * AlgaeAvail;
        BenthosFeedRate(i) =
            L > 0 ? (GrowthEff * coef * (detritusFood + algaeFood) / L - 0.1f) * (K * 5.5f / coef)
                  : 0.0f;
        Benthos(i) = 0;
        for (int k = 1; k <= 2; ++k) {
            BenthosGroup(i, k) =
                stepGroup(i, BenthosGroup(i, k), k == 1 ? detritusFood : algaeFood, L, coef, K);
            Benthos(i) += BenthosGroup(i, k);
        }
        PrevWettedMin(i) = Physical::WidthAtMinStage(i);
    }

    Drift(1) = NaturalSystemYear() ? NatDrift : LakeDrift;
    if (!(DriftSink > 0))
        RunNotice("Drift divisor", "DriftSink",
                  "DriftSink is " + basic::GenS(DriftSink) +
                      ": the drift divides by it. Revise it in the production parameters; until "
                      "then the drift passes the reaches unchanged.");
    for (int i = first; i <= last; ++i) {
        const float Q = Physical::MonFlow(i), Qt = morph::TribFlow(i, Main::HydMonth);
        // Tributary water carries no drift.
        const float x = Q > 0 ? (Q - Qt) * Drift(i - 1) / Q : Drift(i - 1);
        if (!(DriftSink > 0)) {
            Drift(i) = x;
            continue;
        }
        const float e = Benthos(i) * DriftRate / (DriftSink * 0.31f);
        if (!(Q > 0)) {
            Drift(i) = e;
            continue;
        }
        const double k = double(MileDayToFtSec) * DriftSink * Physical::MonWidth(i) *
                         Main::ReachLength(i) / Q;
        Drift(i) = static_cast<float>(e + (x - e) * std::exp(-k));
    }
}

} // namespace Production
