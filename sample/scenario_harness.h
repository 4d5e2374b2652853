// Headless processing of the sample river's release scenarios: start-up on an application
// directory, the flow limits of a diurnal pattern from scenario_parameters.csv, and a private
// copy of the hydrology folder to process in, so the application directory is left as it is.
#pragma once
#include <string>
#include <vector>

namespace scenarios {

// The start-up of a physical-only run on `appDir`, headless, with the programs of `appDir`
// found on the search path. False (the messages printed on standard error) when it failed.
bool startUp(const std::string& appDir);

// Makes a scratch application directory holding a copy of `appDir`'s hydrology folder and the
// launcher library, and makes it the application directory. Removed by finish().
std::string useScratchAppDir(const std::string& appDir);
void finish();

// Names of the diurnal patterns that start-up read.
std::vector<std::string> patternNames();

// Sets the flow limits and reference volumes of pattern `name` from the proposals file; false
// with a message on standard error when the file has no usable row for it.
bool setFlowParameters(const std::string& parametersFile, const std::string& name);

// Every message the model has shown so far, printed on standard error and then forgotten.
void printMessages();

} // namespace scenarios
