// Processor: building the reach hydraulic tables from the hydraulic model's sheet of stages,
// velocities and widths at twelve discharges, when the tables' files are missing.
#pragma once
#include "physical/Processor.h"
#include "platform/basic/basic.h"

#include <array>
#include <string>

namespace Processor {

// The twelve discharge classes of the hydraulic model's runs (cfs); class c is index c - 1.
inline constexpr std::array<basic::Long, 12> DischargeClass = {
    5000, 8000, 10000, 15000, 18000, 20000, 25000, 30000, 35000, 40000, 45000, 60000};

// Build work tables by reach and class (1 To NReaches, 0 To 12); class 0 is the origin row
// (stage 0, width 0). Freed once the stage table file is written.
extern basic::Array<float> StarsStage;
extern basic::Array<float> StarsWidth;
extern basic::Array<float> StarsVelocity;
extern basic::Array<basic::Integer> StarsCount; // sheet rows averaged into each cell

// Averages the sheet's rows into the build tables by reach and discharge class.
void ReadStarsOutput(const std::string& workbook, const std::string& sheet);
// Builds the slice areas from the build tables and writes the slice file.
void WriteHabFile(const std::string& reachBreaksFile);
// Writes the stage table file and frees the build tables.
void WriteQsvwFile(const std::string& reachBreaksFile);

} // namespace Processor
