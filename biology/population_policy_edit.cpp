// The harvest, hatchery and trophic-link rules of the population windows.
#include "biology/population_policy_edit.h"

#include "biology/Popsubs.h"
#include "platform/inputs/parameter_file.h"
#include "platform/inputs/typed_value.h"
#include "state/preview_guard.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace Popsubs {

bool IntegerFromText(const std::string& text, Integer& value) {
    const inputs::Typed typed = inputs::typedNumber(text, "");
    if (!typed.taken())
        return false;
    const double v = typed.value;
    if (!(v >= -32768.5 && v < 32767.5))
        return false;
    value = basic::CInt(v);
    return true;
}

bool SingleFromText(const std::string& text, float& value) {
    const inputs::Typed typed = inputs::typedNumber(text, "");
    if (!typed.taken())
        return false;
    const double v = typed.value;
    if (!(std::fabs(v) <= FLT_MAX))
        return false;
    value = static_cast<float>(v);
    return true;
}

void StoreSingle(float& parameter, const std::string& text) {
    float v = 0;
    if (text != basic::GenS(parameter) && SingleFromText(text, v))
        parameter = v;
}

void StoreHarvestDrag(Integer s, double lastX, int n, double y) {
    if (lastX == n)
        return;
    // Within the rates the population file's reader takes.
    // The rates come from the file's description alone: a species' harvest the description
    // does not hold is a fault of the program, not a rate to guess.
    const inputs::Domain d = inputs::domainOf(
        inputs::describedValueOf(PopulationParameterFile(), &HarvestRate, inputs::At{s, 1, 0},
                                 "harvest rate of species " + std::to_string(s)));
    const float rate = static_cast<float>(std::clamp(y, d.lo, d.hi));
    // The pointer may be far outside the picture: only the years 1..100 between matter.
    const double from = std::clamp(std::nearbyint(lastX), -1.0, MaxHarvestYears + 1.0);
    const int to = std::clamp(n, -1, MaxHarvestYears + 1);
    const int step = to >= from ? 1 : -1;
    for (int g = static_cast<int>(from);; g += step) {
        if (g >= 1 && g <= MaxHarvestYears)
            HarvestRate(s, g) = rate;
        if (g == to)
            break;
    }
}

std::vector<float> HatcheryBaseJuveniles(std::string& refused) {
    const int n = NSpecies;
    std::vector<float> juveniles(n + 1, 0.0f);
    refused = CheckRunParameters();
    if (refused.empty()) {
        // During a run the set-up would reset the running populations: its state is kept
        // aside and put back once the juveniles are read.
        Main::PreviewGuard guard;
        guard.KeepPopulationSetUp();
        InitPopulations(0);
        for (int s = 1; s <= n; ++s)
            juveniles[s] = BaseJuveniles(s);
    } else {
        for (int s = 1; s <= n; ++s)
            juveniles[s] = BaseJuveniles(s);
    }
    return juveniles;
}

void LinkTable::Load() {
    types_ = std::clamp(NSpecies + 3, 0, MaxType);
    m_.assign((types_ + 1) * (types_ + 1), 0);
    mortSum_.assign(MaxType + 1, 0.0f);
    foodSum_.assign(MaxType + 1, 0.0f);
    for (int l = 1; l <= NLinks; ++l) {
        const int prey = LinkPrey(l), pred = LinkPred(l);
        if (prey < 0 || prey > types_ || pred < 0 || pred > types_)
            continue;
        at(prey, pred) = l;
        mortSum_[prey] += LinkPredProp(l);
        foodSum_[pred] += LinkFoodProp(l);
    }
}

int LinkTable::Link(int prey, int predator) const {
    if (prey < 0 || prey > types_ || predator < 0 || predator > types_)
        return 0;
    return m_[prey * (types_ + 1) + predator];
}

LinkTable::Change LinkTable::SetPredation(int prey, int predator, float v) {
    return set(prey, predator, v, true);
}

LinkTable::Change LinkTable::SetDiet(int prey, int predator, float v) {
    return set(prey, predator, v, false);
}

LinkTable::Change LinkTable::set(int prey, int predator, float v, bool predation) {
    Change c;
    if (prey < 1 || prey > types_ || predator < 1 || predator > types_)
        return c;
    int n = at(prey, predator);
    // A proportion that would take the prey's mortality or the predator's diet above the
    // whole is what the population file's reader refuses (its rule over the links, tried on
    // the links as they would stand): it is not stored.
    const float old = n == 0 ? 0.0f : predation ? LinkPredProp(n) : LinkFoodProp(n);
    const float next = v + (predation ? mortSum_[prey] : foodSum_[predator]) - old;
    // The links of this prey's mortality (or this predator's diet), the other share left out.
    std::vector<std::vector<double>> rows;
    const auto row = [&](int pred, int pry, double share) {
        if (predation ? pry == prey : pred == predator)
            rows.push_back(
                {double(pred), double(pry), predation ? 0.0 : share, predation ? share : 0.0});
    };
    for (int l = 1; l <= NLinks; ++l)
        row(LinkPred(l), LinkPrey(l), l == n ? v : predation ? LinkPredProp(l) : LinkFoodProp(l));
    if (n == 0)
        row(predator, prey, v);
    if (!inputs::editBlockRuleRefusal(PopulationParameterFile(), &LinkFoodProp, rows).empty()) {
        c.link = n;
        c.overOne = true;
        c.sum = next;
        return c;
    }
    if (n == 0) {
        if (!(v > 0))
            return c;
        if (NLinks >= MaxLinks) {
            c.refused = true;
            return c;
        }
        NLinks = static_cast<Integer>(NLinks + 1);
        n = NLinks;
        at(prey, predator) = n;
        LinkPrey(n) = static_cast<Integer>(prey);
        LinkPred(n) = static_cast<Integer>(predator);
        // A new link owes nothing to a removed link that held this place before.
        LinkPredProp(n) = 0;
        LinkFoodProp(n) = 0;
        c.created = true;
    }
    c.link = n;
    if (predation) {
        mortSum_[prey] = next;
        LinkPredProp(n) = v;
    } else {
        foodSum_[predator] = next;
        LinkFoodProp(n) = v;
    }
    return c;
}

int LinkTable::Remove(int prey, int predator) {
    const int n = Link(prey, predator);
    if (n == 0)
        return 0;
    at(prey, predator) = 0;
    mortSum_[prey] -= LinkPredProp(n);
    foodSum_[predator] -= LinkFoodProp(n);
    for (int l = n; l < NLinks; ++l) {
        LinkPrey(l) = LinkPrey(l + 1);
        LinkPred(l) = LinkPred(l + 1);
        LinkPredProp(l) = LinkPredProp(l + 1);
        LinkFoodProp(l) = LinkFoodProp(l + 1);
        if (Link(LinkPrey(l), LinkPred(l)) == l + 1)
            at(LinkPrey(l), LinkPred(l)) = l;
    }
    NLinks = static_cast<Integer>(std::max(0, NLinks - 1));
    return n;
}

} // namespace Popsubs
