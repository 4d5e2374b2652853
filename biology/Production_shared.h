// What the production steps share among themselves: their once-per-run messages, the
// natural-system years and the grazing and predation pressure of the animal populations.
#pragma once
#include <string>

namespace Production {

// Shows `text` the first time (kind, item) comes up in a run; later ones are counted and told
// in the run's summary (the run messages of the driver).
void RunNotice(const std::string& kind, const std::string& item, const std::string& text);

// The kind of the benthos step's parameter check: the production editor tells it at every
// preview, not once.
inline constexpr char BenthosCheckKind[] = "Benthos parameters";

// The years before the dam closed (before 63) when the natural-system switch is on: the dam's
// outflow then carries the free river's temperature, detritus and drift.
bool NaturalSystemYear();

// How hard the animals eat food type `type` in `reach` against the base year: 1 while the
// populations have no base ratio for it.
float ConsumptionFactor(int reach, int type);

} // namespace Production
