// The lines of a described parameter file, for a checker that names where each value stands.
#pragma once
#include "platform/inputs/parameter_file.h"

namespace inputs {

// Every value of the file with its place, in file order, as the indices stand now, and the
// line of the file that the writer puts it on (1 first).
void forEachValueByLine(const ParameterFile& file,
                        const std::function<void(const Value&, const At&, int line)>& visit);

} // namespace inputs
