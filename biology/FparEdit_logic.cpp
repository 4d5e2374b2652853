// The rules the population editors apply to what is typed into them.
#include "biology/FparEdit_logic.h"

#include "biology/Popsubs.h"
#include "platform/inputs/parameter_file.h"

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

namespace {
// The table a whole-number parameter fills, and its column's name.
std::pair<const basic::Array<Integer>*, const char*> wholeOf(WholeParameter p) {
    switch (p) {
    case WholeParameter::AgeMat:
        return {&AgeMat, "age mat."};
    case WholeParameter::RchFry:
        return {&RchFry, "Reac"};
    case WholeParameter::Pwk1:
        return {&Pwk1, "wk1"};
    case WholeParameter::Pwk2:
        return {&Pwk2, "wk2"};
    default:
        return {&BreedMonth, "breeding month"};
    }
}

// A species' parameter as the population file describes it. The editors' limits come from the
// file's description alone: a table it does not hold is a fault of the program, not a value to
// take unchecked.
const inputs::Value& describedSpeciesValue(const void* table, const std::string& what) {
    return inputs::describedValueOf(PopulationParameterFile(), table, inputs::At{1, 1, 0}, what);
}
} // namespace

WholeLimits LimitsOf(WholeParameter p) {
    // As the population file's description bounds the parameter.
    const auto [table, name] = wholeOf(p);
    const inputs::Domain d = inputs::domainOf(
        describedSpeciesValue(table, std::string("\"") + name + "\" of a species"));
    return {name, static_cast<int>(d.lo), static_cast<int>(d.hi)};
}

inputs::Typed TypedSpeciesValue(const void* table, int species, const std::string& text,
                                const std::string& caption) {
    describedSpeciesValue(table, "species' parameter for the table checked");
    return inputs::typedValue(PopulationParameterFile(), table, inputs::At{species, 1, 0}, text,
                              caption);
}

bool WholeFromText(WholeParameter p, const std::string& text, Integer& value) {
    const inputs::Typed typed = inputs::typedNumber(text, LimitsOf(p).name);
    if (!typed.taken())
        return false;
    const double v = typed.value;
    if (!(v >= -32768.5 && v < 32767.5))
        return false;
    const Integer n = basic::CInt(v);
    const WholeLimits lim = LimitsOf(p);
    if (n < lim.lo || n > lim.hi)
        return false;
    value = n;
    return true;
}

std::string SpeciesRefusal(Integer species, const std::string& why, const std::string& kept) {
    const std::string name = species >= SpeciesName.LBound() && species <= SpeciesName.UBound()
                                 ? SpeciesName(species)
                                 : std::string();
    return "Species " + std::to_string(species) + " (" + name +
           "): " + inputs::keptMessage(why, kept);
}

std::string WholeLimitMessage(WholeParameter p, Integer species, const std::string& text,
                              const std::string& caption, Integer kept) {
    std::string why = TypedSpeciesValue(wholeOf(p).first, species, text, caption).refusal;
    if (why.empty()) // a number the file takes, yet outside the limits once rounded
        why = "\"" + text + "\" is not a whole number from " + std::to_string(LimitsOf(p).lo) +
              " to " + std::to_string(LimitsOf(p).hi);
    return SpeciesRefusal(species, why, basic::GenS(float(kept)));
}

std::string SpeciesNameFromText(const std::string& text) {
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
}

} // namespace Popsubs
