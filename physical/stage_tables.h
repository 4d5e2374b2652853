// The values a reach's stage table may hold, in the hydraulic model's sheet it is built from
// and in the stage table and slice files it is kept in: one declaration for the builder and
// the readers, so that a table the builder writes is always one the readers take.
#pragma once
#include "platform/inputs/input_report.h"

namespace stagetables {

// A discharge, cfs. The month step extrapolates stages along a table's last two rows for any
// flow; the bounds keep every class and flow the river can carry.
inline constexpr inputs::Domain Discharge = inputs::within(0, 1e7);
// A stage above the reach's zero-flow water surface, ft: the slices span the lowest 100 ft,
// and a stage far above them only tops the highest slice.
inline constexpr inputs::Domain Stage = inputs::within(0, 1000);
// A section's mean velocity, ft/s.
inline constexpr inputs::Domain Velocity = inputs::within(0, 100);
// A wetted width, ft: every section the hydraulic model gives has water in it.
inline constexpr inputs::Domain Width = inputs::positiveUpTo(1e5);
// A river mile of a hydraulic-model section.
inline constexpr inputs::Domain Mile = inputs::within(-1e5, 1e5);
// A slice's area, sq ft: a width times a reach's length in feet.
inline constexpr inputs::Domain SliceArea = inputs::within(0, 1e15);

} // namespace stagetables
