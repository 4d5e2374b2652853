// The rules the population editors apply to what is typed into them.
#include "biology/FparEdit_logic.h"

#include "biology/Popsubs.h"

#include <algorithm>

namespace Popsubs {

bool StoreCompK(Integer s, float value, float& lastPositive) {
    CompK(s) = value;
    if (!(value > 0))
        return false;
    const float last = lastPositive;
    lastPositive = value;
    if (!(last > 0))
        return false;
    SeJuv(s) = SeJuv(s) * (value / last);
    return true;
}

WholeLimits LimitsOf(WholeParameter p) {
    switch (p) {
    case WholeParameter::AgeMat:
        return {"age mat.", 1, 20};
    case WholeParameter::RchFry:
        return {"Reac", 0, 30};
    case WholeParameter::Pwk1:
        return {"wk1", 0, 12};
    case WholeParameter::Pwk2:
        return {"wk2", 0, 12};
    default:
        return {"breeding month", 1, 12};
    }
}

bool WholeFromText(WholeParameter p, const std::string& text, Integer& value) {
    const double v = basic::Val(text);
    if (!(v >= -32768.5 && v < 32767.5))
        return false;
    const Integer n = basic::CInt(v);
    const WholeLimits lim = LimitsOf(p);
    if (n < lim.lo || n > lim.hi)
        return false;
    value = n;
    return true;
}

std::string WholeLimitMessage(WholeParameter p, Integer species) {
    const WholeLimits lim = LimitsOf(p);
    const std::string name = species >= SpeciesName.LBound() && species <= SpeciesName.UBound()
                                 ? SpeciesName(species)
                                 : std::string();
    return "Species " + std::to_string(species) + " (" + name + "): \"" + lim.name +
           "\" must be a whole number from " + std::to_string(lim.lo) + " to " +
           std::to_string(lim.hi) + ".\r\nThe value kept is the one shown.";
}

std::string SpeciesNameFromText(const std::string& text) {
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
}

} // namespace Popsubs
