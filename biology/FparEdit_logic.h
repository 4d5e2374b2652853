// The population editors' rules that need no window: the "Comp K" box that rescales the fry
// survival, and the whole-number parameters that index tables or divide, kept within the
// population file's limits.
#pragma once
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"

#include <string>

namespace Popsubs {

using basic::Integer;

// "Comp K" of species s typed as `value`: stored into CompK(s). A value above 0 scales
// SeJuv(s) by value / lastPositive, the last value above 0 the box held (none: 0, and SeJuv
// stays), and becomes the new lastPositive; a 0 scales nothing. True when SeJuv changed.
bool StoreCompK(Integer s, float value, float& lastPositive);

// The whole-number parameters the editors keep within the limits the population file's
// description gives them (a parameter it does not describe: an internal error).
enum class WholeParameter { AgeMat, RchFry, Pwk1, Pwk2, BreedMonth };
struct WholeLimits {
    const char* name; // as the editor's column calls it
    int lo, hi;
};
WholeLimits LimitsOf(WholeParameter p);
// The typed text rounded to a whole number (halves to even); false when it lies outside the
// parameter's limits (or beyond 16 bits), and then nothing is to be stored.
bool WholeFromText(WholeParameter p, const std::string& text, Integer& value);
// A species' refused value as an editor tells it, naming the species and what the box keeps:
// "Species 1 (Trout): <why>.\nIt stays <kept>."
std::string SpeciesRefusal(Integer species, const std::string& why, const std::string& kept);
// The message told once when the box named `caption` is left holding `text`, a value outside
// the parameter's limits or no number; the box keeps `kept`.
std::string WholeLimitMessage(WholeParameter p, Integer species, const std::string& text,
                              const std::string& caption, Integer kept);

// For a species' parameter table (Alpha, Rho, HatchAdd, ...): the text typed into the box
// named `caption`, refused when it is no number or the population file's reader would not
// take it ("Survival is 2; it must lie in 0 to 1 (Sbase in the population parameter file)"),
// as the file's description has it. A table the file does not hold is a fault of the program:
// an internal error (basic::ErrInternal), told by the handler that called.
inputs::Typed TypedSpeciesValue(const void* table, int species, const std::string& text,
                                const std::string& caption);

// A species name as the population file can keep it: without commas.
std::string SpeciesNameFromText(const std::string& text);

} // namespace Popsubs
