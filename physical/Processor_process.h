// Processor: the processing of a release policy into a release-scenario file. For every
// reference volume and month the dispatch program gives the month's power value and hourly
// release; a fluctuating release is averaged into an on-peak and an off-peak day that the
// routing program carries down the river; the result is the scenario file of the policy.
#pragma once
#include "physical/Processor.h"
#include "platform/basic/basic.h"
#include "platform/ui/ui_control.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace Processor {

// The release policy editor's progress labels (the volume and the month being processed);
// the editor binds them when it loads.
extern ui::TextTarget lbMonRelVol;
extern ui::TextTarget lbMon;

// A step of the processing cannot give what the scenario needs: a program did not start or
// wrote no usable output. The text says which file and what is wrong.
class ProcessingStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Processes the flow parameters in the scenario tables into the release-scenario file `name`
// (a bare file name ending in ".sts") in the hydrology folder "hydro" of the application
// directory, then copies it into the application directory, once the file made is one its
// reader takes. The folder is claimed for the whole processing: while one runs (in this or
// another copy of the program) a second is refused at once. The application directory is
// current again afterwards, whatever happened. False when the name is refused or processing
// stopped: the reason has been shown (with the end of a started program's standard error, kept
// in the folder as "dovxw95b.err" and "USFlow.err", when its output was missing or refused), no
// file of that name was replaced and the scenario tables are as they were before the call.
bool ProcessHydro(const std::string& name);

// The steps of the run; they work on files of the current directory.
// Writes the dispatch program's control and parameter files for reference volume v, month m.
void WriteDispatchInputs(int v, int m, const std::string& controlFile,
                         const std::string& parameterFile);
// The lake elevation given to the dispatch program (ft above mean sea level); 0 for a month
// outside 1..12.
double ReservoirElevation(int m);
// The power value of month m at volume v and the hourly flows of the dispatch output. Raises
// ProcessingStopped, naming the file and line, for what a scenario file cannot keep: a power
// value that is no number or beyond single precision, a flow that is negative or too large.
void ReadDispatchOutput(const std::string& path, int v, int m);
// Routing command file "usflow" & x & ".in" (x "ON" or "OF").
void WriteUSFlowCommand(const std::string& x);
// The average on-peak and off-peak day of the month's dispatch flows as inflow series of
// USFlowDays days, a point every `stepMinutes`.
void WriteInflowFiles(int m, int stepMinutes, const std::string& onPeakFile,
                      const std::string& offPeakFile);
// The routed hourly flows of one routing run. Raises ProcessingStopped when the file does not
// hold the records of a full run, or (naming the line) a time outside the run or a flow that is
// not finite, negative or too large for a scenario file.
void ReadUSFlowOutput(int m, int stepMinutes, const std::string& path);
// Adds the last routed day to day type d of month m at volume v; after the off-peak day the
// daily flow of every reach is the mean of the first reach's two days.
void AccumulateRoutedFlows(int m, int v, int d);

// Starts a program named without a directory with its argument string and waits for it: 1
// when it ran, 0 when it could not start. The launcher library's StartProcess unless the
// benchmark sets another (to time the starts); an empty one puts the library back. Returns the
// launcher that was in force.
using Launcher = std::function<std::int32_t(const std::string& program, const std::string& args)>;
Launcher SetLauncher(Launcher launcher);

} // namespace Processor
