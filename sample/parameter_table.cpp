// Prints a parameter file as its description reads it, for the sample's checker: one value a
// line, "line, outer, inner, place, key, name, value, lowest, highest" separated by tabs (key
// the value's name in the description, its indices unfilled; the domain's bounds as the reader
// holds them). A file the reader refuses is told as one line "refused" and the reader's words,
// and the status is 1.
//   parameter_table production|tributary-habitat|experimental-release-sequence FILE
#include "biology/morph_habitat.h"
#include "biology/Production.h"
#include "physical/Physical_hydroinputs.h"
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"
#include "state/Main_state.h"
#include "state/Popsubs_state.h"
#include "state/state.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {

const std::map<std::string, const inputs::ParameterFile& (*)()> Files = {
    {"production", Production::ProductionParameterFile},
    {"tributary-habitat", morph::TribHabitatFile},
    {"experimental-release-sequence", Physical::ExpSequenceFile},
};

} // namespace

int main(int argc, char** argv) {
    const auto file = argc == 3 ? Files.find(argv[1]) : Files.end();
    if (file == Files.end()) {
        std::fprintf(stderr, "usage: parameter_table "
                             "production|tributary-habitat|experimental-release-sequence FILE\n");
        return 2;
    }
    state::ResetToStart();
    // The tables by reach sized for as many reaches as a population may name, so that a file's
    // own reaches fit whatever river the sample gives; the checker compares them with it.
    Main::NReaches = Main::LastReach = static_cast<basic::Integer>(Popsubs::MaxReach);
    Main::FirstReach = 1;
    Main::AllocReachArrays();
    const inputs::ParameterFile& described = file->second();
    try {
        inputs::readWhole(described, argv[2]);
    } catch (const std::exception& e) {
        std::printf("refused\t%s\n", inputs::errorDescription(e, argv[2]).c_str());
        return 1;
    }
    inputs::forEachValueByLine(described, [](const inputs::Value& v, const inputs::At& at,
                                             int line) {
        const void* var = v.target->variable();
        const inputs::Domain d = inputs::domainOf(v);
        const double x = v.target->get(var, at);
        const std::string value = v.kind == inputs::Kind::Text     ? v.target->text(var, at)
                                  : v.kind == inputs::Kind::Single ? basic::GenS(float(x))
                                                                   : basic::GenS(x);
        std::printf("%d\t%d\t%d\t%d\t%s\t%s\t%s\t%.9g\t%.9g\n", line, at.outer, at.inner, at.place,
                    v.name.c_str(), inputs::nameOf(v, at).c_str(), value.c_str(), d.lo, d.hi);
    });
    return 0;
}
