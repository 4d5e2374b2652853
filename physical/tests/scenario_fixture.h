// Writes the scenario tables as they stand into a release-scenario file, as processing does.
#pragma once
#include "physical/Processor_scenariofile.h"
#include "platform/basic/basic.h"

#include <string>

inline void writeScenarioFile(const std::string& path) {
    basic::TextOut out;
    Processor::WriteScenarioHeader(path, out);
    for (int v = 1; v <= 6; ++v)
        for (int m = 1; m <= 12; ++m)
            Processor::WriteScenarioBlock(m, v, out);
    out.close();
}
