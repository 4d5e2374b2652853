// Sediment: the physical parameter file (.phy) — the dam's sediment settings, the user's
// one-year flow pattern, every sand-budget and capacity parameter and the camping-beach
// curves of each reach.
#pragma once
#include "physical/Sediment.h"
#include "platform/basic/basic.h"
#include "platform/inputs/parameter_file.h"
#include "state/Sediment_state.h"

namespace Sediment::ParameterDomains {

// The values of the physical parameter file's fields, as its reader and the sediment editor
// take them, each within what the sand budget and the run's month steps compute with: shares
// within 0..1, and volumes, flows, rates and curves within bounds far above any river's, so
// that no accepted value overflows a run or makes a stored value non-finite.
inline constexpr inputs::Domain HeatExchange = inputs::within(0, 1000);
inline constexpr inputs::Domain DamMonthVolume = inputs::within(0, 1e7); // acre-ft
inline constexpr inputs::Domain TribMonthFlow = inputs::within(0, 1e6);  // cfs
inline constexpr inputs::Domain AnnualVolume = inputs::within(0, 1e6);   // million acre-ft
inline constexpr inputs::Domain Concentration = inputs::within(0, 1e6);  // mg/L
inline constexpr inputs::Domain Share = inputs::within(0, 1);
// Degrees: the margins' slope, whose tangent sizes them.
inline constexpr inputs::Domain Angle = inputs::within(0, 89);
inline constexpr inputs::Domain MarginLength = inputs::within(0, 1000);  // miles
inline constexpr inputs::Domain HalfSaturation = inputs::within(0, 1e7); // cfs
// The power a flow is raised to in the storage and bed-thickness curves.
inline constexpr inputs::Domain CurveSlope = inputs::within(0, 20);
inline constexpr inputs::Domain BedThickness = inputs::within(0, 1000); // ft
inline constexpr inputs::Domain BeachFlow = inputs::within(0, 1e7);     // cfs
inline constexpr inputs::Domain BeachTop = inputs::within(0, 32767);    // the beach curve's scale
inline constexpr inputs::Domain BeachCamps = inputs::within(0, 10000);  // camps a beach holds

} // namespace Sediment::ParameterDomains

namespace Sediment {

// The physical parameter file as its reader, its writer, the sediment editor and the bounds
// test take it: every value with its line, domain and the variable it fills.
const inputs::ParameterFile& PhysicalParameterFile();

} // namespace Sediment
