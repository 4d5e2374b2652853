// The river data file of USFlow made from the river's cross-section table: one segment per
// cross-section, with the section's discharge, wetted area and top width as its rating.
#pragma once
#include "routing/usflow.h"

#include <string>
#include <vector>

namespace usflow {

// The river's mean bed gradient (ft per ft); the cross-section table carries no bed elevations.
constexpr double kRiverGradient = 0.0015;
// The dam in routing miles: the river data start here at the latest.
constexpr double kDamMile = -15.62;

// Reads a cross-section table (CSV; columns MILE, DISCHARGE, VELOCITY and WIDTH by name, in
// routing miles, cfs, ft/s and ft). Raises InputError naming the file, the row and the fault.
std::vector<Segment> riverFromCrossSections(const std::string& csvFile);

} // namespace usflow
