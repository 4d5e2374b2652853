// The animal populations' month: six habitat factors per reach (with their base-year means),
// the habitat suitability of each species, reach and life stage, and the food web's risk
// ratios and food-consumption pressure.
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "state/Main_state.h"

#include <cmath>

namespace Popsubs {

using basic::Array;
using basic::Bnd;

namespace {

const Array<float>* const HabVars[NFactors + 1] = {nullptr,  &HabVar1, &HabVar2, &HabVar3,
                                                   &HabVar4, &HabVar5, &HabVar6};

float habVar(int f, int r, int m) { return (*HabVars[f])(r, m); }

// Month of age of species s in calendar month m: 1 in its breeding month.
int monthOfAge(int s, int m) {
    int a = m - BreedMonth(s) + 1;
    if (a < 1)
        a += 12;
    return a;
}

// A flow class of the tributary habitat curves: halves to even, at most 20, and a negative
// flow (no flow) class 0.
int flowClass(float flow, float perClass) {
    const float c = 20.0f / 3.0f;
    const float x = flow * c / perClass;
    if (!(x > 0))
        return 0;
    if (x >= 20)
        return 20;
    return static_cast<int>(std::nearbyint(x));
}

// Riparian cover of vegetation types 2 and 3, none before the vegetation has been set up.
float riparianCover(int r) {
    const Array<float>& v = Production::VegCoverReach;
    if (!v.IsDimensioned() || r < v.LBound(1) || r > v.UBound(1) || v.UBound(2) < 3)
        return 0;
    return v(r, 3) + v(r, 2);
}

} // namespace

void StepHabitatVariables(Integer& year, Integer& month) {
    const int y = year, m = month;
    if (y == 1 && m == 1) {
        HabVarMonthMean.Fill(0);
        HabVarSum.Fill(0);
    }
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        HabVar1(r, m) = Physical::MonMaxStage(r) - Physical::MonMinStage(r);
        HabVar2(r, m) = Physical::MonWidth(r) * Main::ReachLength(r);
        HabVar3(r, m) = riparianCover(r);
        HabVar4(r, m) = Production::WaterTemp(r);
        HabVar5(r, m) = Physical::MonSedConc(1, r) + Physical::MonSedConc(2, r);
        const int t = flowClass(morph::TribFlow(r, Main::HydMonth), 100);
        const int ms = flowClass(Physical::MonFlow(r), 10000);
        WarmTribArea(r, m) =
            morph::TribHabMax(1, r) * morph::TribAccessLength(r) * morph::TribHabCurve(1, r, t) +
            morph::TribHabCurve(2, r, ms) * morph::TribHabMax(2, r);
        BackwaterArea(r, m) =
            morph::TribHabCurve(3, r, ms) * morph::TribHabMax(3, r) * morph::NBackwaters(r);
        HabVar6(r, m) = WarmTribArea(r, m) + BackwaterArea(r, m);
        if (y != 1)
            continue;
        for (int f = 1; f <= NFactors; ++f) {
            const float v = habVar(f, r, m);
            for (int s = 1; s <= NSpecies; ++s) {
                const float vul = VulMonth(s, monthOfAge(s, m));
                HabVarMonthMean(s, f, m) += ReachShare(s, r) * v;
                HabVarSum(s, f, r) += v * vul;
                HabVarMonthMean(s, f, 0) += ReachShare(s, r) * vul * v;
            }
        }
    }
}

void StepHabitatSuitability(Integer& /*year*/, Integer& month) {
    const int m = month;
    for (int s = 1; s <= NSpecies; ++s)
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            for (int k = 1; k <= NStages; ++k) {
                float p = 1;
                for (int f = 1; f <= NFactors; ++f) {
                    if (HabFlag(s, f, k) != -1)
                        continue;
                    // Measured against the base: a factor whose base is 0 (no stage range in
                    // a steady-flow base year, no warm habitat anywhere) reads its base point.
                    const float base = HabVarMonthMean(s, f, m);
                    float x = base == 0 ? HabScale(s, f, k)
                                        : HabScale(s, f, k) * habVar(f, r, m) / base;
                    if (x >= 19)
                        x = 19;
                    else if (!(x >= 1))
                        x = 1;
                    p *= HabCurve(s, f, k, static_cast<int>(std::nearbyint(x)));
                }
                HabSuit(s, r, k, m) = p < 1e-6f ? 1e-6f : p;
            }
}

void SumFoodTypes() {
    const int n = NSpecies;
    for (int t = n + 1; t <= n + 3; ++t)
        TotalAbundance(t) = 1e-20f;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        TotalAbundance(n + 1) += Production::Benthos(r) + Production::Drift(r);
        TotalAbundance(n + 2) += Production::TerrInsects(r);
        TotalAbundance(n + 3) += Production::Algae(r);
    }
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        ReachShare(n + 1, r) = (Production::Benthos(r) + Production::Drift(r)) / TotalAbundance(n + 1);
        ReachShare(n + 2, r) = Production::TerrInsects(r) / TotalAbundance(n + 2);
        ReachShare(n + 3, r) = Production::Algae(r) / TotalAbundance(n + 3);
    }
}

namespace {

// Density of type a where type b lives, relative to the base; a type absent at set-up has no
// overlap and adds nothing.
float overlap(int a, int b) {
    if (!SpatialOverlap.IsDimensioned() || a > SpatialOverlap.UBound(1) ||
        b > SpatialOverlap.UBound(2))
        return 0;
    return SpatialOverlap(a, b);
}

} // namespace

void StepFoodWeb(Integer& month) {
    const int m = month, n = NSpecies;
    if (m == 1 || !MonthHabAccum.IsDimensioned() || MonthHabAccum.UBound(1) != n) {
        state::SizeAfresh(MonthHabAccum, StageHabSum);
    }
    SumFoodTypes();
    Array<float> mort{Bnd(0, MaxReach)}, food{Bnd(0, MaxReach)};
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        for (int t = 1; t <= n + 3; ++t) {
            mort(t) = OtherMortProp(t);
            food(t) = OtherFoodProp(t);
        }
        for (int l = 1; l <= NLinks; ++l) {
            const int p = LinkPred(l), q = LinkPrey(l);
            if (const float o = overlap(q, p); o != 0)
                mort(q) += ReachShare(p, r) * LinkPredProp(l) * TotalAbundance(p) / o;
            if (const float o = overlap(p, q); o != 0)
                food(p) += ReachShare(q, r) * LinkFoodProp(l) * TotalAbundance(q) / o;
        }
        for (int s = 1; s <= n; ++s) {
            const int a = monthOfAge(s, m);
            if (food(s) != 0)
                MonthHabAccum(s, r) += VulMonth(s, a) * mort(s) / food(s) * HabSuit(s, r, 2, m);
            for (int k = 1; k <= 2; ++k)
                StageHabSum(s, r, k) += MonthSurvCurve(s, a) / HabSuit(s, r, k, m);
            StageHabSum(s, r, 3) += HabSuit(s, r, 3, m);
        }
        for (int t = n + 1; t <= n + 3; ++t)
            FoodConsRatio(r, t) = mort(t) - OtherMortProp(t);
    }
}

void ResetFoodRatios() {
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int t = NSpecies + 1; t <= NSpecies + 3; ++t) {
            FoodConsRatio(r, t) = 1;
            BaseFoodConsRatio(r, t) = 1;
        }
}

void SaveBaseFoodRatios() {
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int t = NSpecies + 1; t <= NSpecies + 3; ++t)
            BaseFoodConsRatio(r, t) = FoodConsRatio(r, t);
}

} // namespace Popsubs
