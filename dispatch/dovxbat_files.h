// The dispatch program's files: the control, parameter, load and price files it reads and the
// output file it writes for the scenario processor.
#pragma once

#include "dispatch/dovxbat.h"

#include <stdexcept>
#include <string>

namespace dovxbat {

// A file that cannot be opened or ends too early: the program stops at once, no output.
struct StopError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* MsgCannotOpen = "ERROR: CANNOT OPEN FILE = ";

// What the control file names and the month's hours.
struct ControlFile {
    std::string parameterFile;
    long long hours = 0;
    std::string loadFile, priceFile, outputFile;
};

// Day identifiers, two per day: index 2(d-1) heads the hours 1..12 of day d, 2(d-1)+1 the
// hours 13..24.
using DayIds = std::array<double, 2 * MaxDays>;

// Each reader opens the file at path (already resolved), names it as name in its messages,
// and throws StopError or InputError.
ControlFile ReadControlFile(const std::string& path, const std::string& name);
Parameters ReadParameterFile(const std::string& path, const std::string& name);
// Hours 1..(H div 24) x 24 of values (sized H + 1) and the day identifiers.
void ReadLoadFile(const std::string& path, const std::string& name, int H, Hourly& load,
                  DayIds& ids);
void ReadPriceFile(const std::string& path, const std::string& name, int H, Hourly& price,
                   DayIds& ids);

struct OutputData {
    std::string parameterFile, priceFile, loadFile; // as the control file names them
    int hours = 0;
    Parameters params;
    DayIds dayIds{};
    const Dispatch* dispatch = nullptr;
    std::string runDate, runTime;
};
// The output file's text, lines ended by CR LF.
std::string OutputText(const OutputData& data);
// Creates or replaces the file; StopError when it cannot be written.
void WriteOutputFile(const std::string& path, const OutputData& data);

} // namespace dovxbat
