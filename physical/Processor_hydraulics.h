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

// Averages the sheet's rows into the build tables by reach and discharge class.
void ReadStarsOutput(const std::string& workbook, const std::string& sheet);
// Builds the slice areas from the build tables and writes the slice file.
void WriteHabFile(const std::string& reachBreaksFile);
// Writes the stage table file and frees the build tables.
void WriteQsvwFile(const std::string& reachBreaksFile);

} // namespace Processor
