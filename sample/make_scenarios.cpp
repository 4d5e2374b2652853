// make_scenarios <application directory> <scenario_parameters.csv> <folder> [--compare] [name ...]
// Processes the sample river's release scenarios ("noaction" and every diurnal pattern of the
// list, or the names given) from their proposed flow limits, through the dispatch and routing
// programs of the application directory, and writes <name>.sts into <folder>; with --compare
// it compares them with the files already there instead (exit status 1 when one differs).
#include "physical/Processor_process.h"
#include "sample/scenario_harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto flag = std::find(args.begin(), args.end(), "--compare");
    const bool compare = flag != args.end();
    if (compare)
        args.erase(flag);
    if (args.size() < 3) {
        std::cerr << "usage: make_scenarios <application directory> <scenario_parameters.csv> "
                     "<folder> [--compare] [name ...]\n";
        return 2;
    }
    const std::string appDir = std::filesystem::absolute(args[0]).string();
    const std::string parameters = std::filesystem::absolute(args[1]).string();
    const std::filesystem::path folder = std::filesystem::absolute(args[2]);
    if (!scenarios::startUp(appDir))
        return 1;
    std::vector<std::string> names(args.begin() + 3, args.end());
    if (names.empty()) {
        names = scenarios::patternNames();
        if (std::find(names.begin(), names.end(), "noaction") == names.end())
            names.insert(names.begin(), "noaction");
    }
    const std::string scratch = scenarios::useScratchAppDir(appDir);
    int status = 0;
    for (const std::string& name : names) {
        const std::string file = name + ".sts";
        if (!scenarios::setFlowParameters(parameters, name) || !Processor::ProcessHydro(file)) {
            scenarios::printMessages();
            status = 1;
            break;
        }
        const std::string made = scratch + "/" + file;
        if (compare) {
            if (readAll(made) != readAll((folder / file).string())) {
                std::cerr << (folder / file).string()
                          << " differs from what the processor writes for its flow limits\n";
                status = 1;
            } else {
                std::cout << file << " is what the processor writes\n";
            }
        } else {
            std::filesystem::copy_file(made, folder / file,
                                       std::filesystem::copy_options::overwrite_existing);
            std::cout << "wrote " << (folder / file).string() << "\n";
        }
    }
    scenarios::finish();
    return status;
}
