// The reach indicator populations: once a year each responds to the food its reach offers
// (bottom insects, terrestrial insects and the first two populations themselves).
#include "biology/Production.h"

#include "biology/Production_shared.h"
#include "state/Main_state.h"

#include <cmath>

namespace Production {

namespace {

void cannotEvaluate(Integer j, const std::string& why) {
    const std::string name = "indicator population " + std::to_string(j) +
                             (IndPopName(j).empty() ? "" : " (" + IndPopName(j) + ")");
    RunNotice("Indicator populations", name,
              "The parameters of " + name + " cannot be evaluated: " + why +
                  ". It keeps its size; revise it in the production parameters.");
}

} // namespace

// Recruitment rises with food per head towards PopR. Each refusal returns before next is written,
// so the caller's value stays as it was.
std::string IndicatorPopUpdate(Integer population, float size, float food, float& next) {
    const Integer j = population;
    const float S = PopS(j);
    // Negated so that NaN is refused too; at 1 the divisor below would be 0.
    if (!(S > 0 && S < 1))
        return "PopS " + basic::GenS(S) + " does not lie strictly between 0 and 1";
    // 1 / S - 1 is the recruitment rate at which (r + 1) * S is 1, so the ratio tells how far PopR
    // exceeds bare replacement. At 1 or below, the root taken below would be 0 or not real.
    const float ratio = PopR(j) / (1 / S - 1);
    if (!(ratio > 1))
        return "PopR / (1 / PopS - 1) is " + basic::GenS(ratio) + ", not above 1";
    if (PopV(j) == 0)
        return "PopV is 0";
    const float base = size + PopA2(j);
    if (base == 0)
        return "its size plus PopA2 is 0";
    // Scales the curve so that the size holds, before immigration, when food * PopA1 equals size +
    // PopA2. With S 0.5, PopR 3 and PopV 1, ratio is 3 and d is 2; q is then 0.5, r is 3 * 0.5 /
    // 1.5 = 1, and (1 + 1) * 0.5 keeps the size.
    const float d = static_cast<float>(std::pow(double(ratio - 1), 1.0 / PopV(j)));
    const float q = food * (PopA1(j) / d) / base;
    const double qv = std::pow(double(q), double(PopV(j)));
    // A response so steep that q^PopV is infinite gives the full recruitment rate.
    float r = std::isinf(qv) ? PopR(j) : static_cast<float>(PopR(j) * qv / (qv + 1));
    // A negative q with a fractional PopV ends here, since its power is NaN.
    if (!std::isfinite(r))
        return "its food relation gives no real recruitment (q = " + basic::GenS(q) + ")";
    // Recruits join before survival is applied; immigrants come after it and are added in full.
    next = (r + 1) * size * S + PopImmig(j);
    return {};
}

void UpdateIndicatorPop(Integer population, Integer reach, float food) {
    float next = 0;
    const std::string why = IndicatorPopUpdate(population, IndPop(reach, population), food, next);
    if (!why.empty())
        return cannotEvaluate(population, why);
    IndPop(reach, population) = next;
}

// Populations are updated in place in ascending order, so from population 3 on the third food uses
// this year's sizes of 1 and 2, while population 1 still sees last year's.
void StepIndicatorPopsYear(Integer& /*year*/) {
    for (int i = Main::FirstReach; i <= Main::LastReach; ++i)
        for (int j = 1; j <= NIndPops; ++j) {
            // The food is a whole number: each addition is rounded, halves to even.
            double food = 0;
            for (int k = 1; k <= NIndFoodTypes; ++k) {
                double add = 0;
                if (k == 1)
                    add = Benthos(i) * PopFoodProp(j, 1);
                else if (k == 2)
                    add = TerrInsects(i) * PopFoodProp(j, 2);
                else if (k == 3)
                    add = ((NIndPops >= 2 ? IndPop(i, 2) : 0.0f) + IndPop(i, 1)) *
                          PopFoodProp(j, 3);
                // Small shares can vanish: three additions of 0.4 give 0, not 1.
                food = std::nearbyint(float(food + add));
                if (food > 32767 || food < -32768) {
                    food = food > 0 ? 32767 : -32768;
                    RunNotice("Indicator food", "",
                              "The food of indicator population " + std::to_string(j) +
                                  " in reach " + std::to_string(i) +
                                  " goes beyond 32767; it is held there. Revise the food "
                                  "shares (PopFoodProp) in the production parameters.");
                }
            }
            UpdateIndicatorPop(static_cast<Integer>(j), static_cast<Integer>(i),
                               static_cast<float>(food));
        }
}

} // namespace Production
