// The dispatch program's files: the control, parameter, load and price files it reads and the
// output file it writes for the scenario processor.
#pragma once

#include "dispatch/dovxbat.h"

#include <optional>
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
    bool hoursGiven = false; // line 5 begins with a number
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
    const Hourly* prices = nullptr; // for the message when the economic value does not fit
    std::string runDate, runTime;
};
// A number of the output file that its field cannot hold: its text is wider than the field
// (or than what the scenario processor reads of it), or it is no number at all.
struct FieldOverflow {
    std::string what;   // the quantity, with its unit
    std::string text;   // as it would be written
    int room = 0;       // characters the layout gives it
    std::string source; // the input it comes from
    bool finite = true;
};
// The stop's message: what does not fit, by how much, and where it comes from.
std::string OverflowMessage(const FieldOverflow& overflow);
// The output file's text, lines ended by CR LF, and the first of its numbers, in the file's
// order, that does not fit its field: composed once, so that the text checked is the text
// written.
struct ComposedOutput {
    std::string text;
    std::optional<FieldOverflow> overflow;
};
ComposedOutput ComposeOutput(const OutputData& data);
std::string OutputText(const OutputData& data);
// Creates or replaces the file with the text, or with data's text; StopError when it cannot
// be written.
void WriteOutputFile(const std::string& path, const std::string& text);
void WriteOutputFile(const std::string& path, const OutputData& data);

} // namespace dovxbat
