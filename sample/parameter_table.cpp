// Prints parameter files as their descriptions read them, for the sample's checker, so that the
// checker keeps no layout or domain of its own: a walk over the model's described files
// (Main::DescribedFiles), with no word of any one file.
//   parameter_table                          the described files, "ext<TAB>kind" a line
//   parameter_table [--river FILE [--tributaries N]] FILE...   the values of each FILE
// Each FILE is read through the description its extension names, all of its sections, and put
// in place before the next is read, the files taken in the order the model lays out one file by
// another (a population file before a recreation file, whose angling lines follow its species);
// with --river the reach-breaks file is read first, and --tributaries gives the river's number
// of tributaries (which the physical workbook gives the program), for the files whose lines
// follow the river.
// One value a line: "file, line, outer, inner, place, key, name, value, lowest, highest"
// separated by tabs (file as given; key the value's name in the description, its indices
// unfilled; the domain's bounds as the reader holds them). A file that is not taken is told as
// one line "file, refused, why" in the program's words after the file's name ("is empty.",
// "cannot be used, line 14: ..."), and the status is 1; the other files are read all the same.
#include "platform/inputs/failed_load.h"
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"
#include "shell/Main.h"
#include "shell/Main_parameter_files.h"
#include "state/Main_state.h"
#include "state/morph_state.h"
#include "state/Popsubs_state.h"
#include "state/state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

using Main::DescribedFile;

const DescribedFile* describing(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : basic::LCase(path.substr(dot + 1));
    for (const DescribedFile& f : Main::DescribedFiles())
        if (f.ext == ext)
            return &f;
    return nullptr;
}

void printValues(const std::string& path, const DescribedFile& f) {
    int before = 0; // the lines of the sections before the one in hand
    for (const auto& section : f.sections) {
        const inputs::ParameterFile& described = section();
        inputs::forEachValueByLine(
            described, [&](const inputs::Value& v, const inputs::At& at, int line) {
                const void* var = v.target->variable();
                const inputs::Domain d = inputs::domainOf(v);
                const double x = v.target->get(var, at);
                const std::string value = v.kind == inputs::Kind::Text     ? v.target->text(var, at)
                                          : v.kind == inputs::Kind::Single ? basic::GenS(float(x))
                                                                           : basic::GenS(x);
                std::printf("%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%.9g\t%.9g\n", path.c_str(),
                            before + line, at.outer, at.inner, at.place, v.name.c_str(),
                            inputs::nameOf(v, at).c_str(), value.c_str(), d.lo, d.hi);
            });
        for (const inputs::Block& b : described.blocks)
            before += inputs::linesOfBlock(b);
    }
}

// Reads every section before any is put in place, as a load takes a file whole or not at all.
bool readAndPrint(const std::string& path, const DescribedFile& f) {
    try {
        std::vector<inputs::Staged> staged;
        for (const auto& section : f.sections)
            staged.push_back(inputs::stage(section(), path));
        for (inputs::Staged& s : staged)
            s.apply();
    } catch (const std::exception& e) {
        const std::string why =
            inputs::isMissingFile(e) ? "is missing." : inputs::whyNotTaken(e, path);
        std::printf("%s\trefused\t%s\n", path.c_str(), why.c_str());
        return false;
    }
    printValues(path, f);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        for (const DescribedFile& f : Main::DescribedFiles())
            std::printf("%s\t%s\n", f.ext.c_str(), f.kind.c_str());
        return 0;
    }
    state::ResetToStart();
    // Without a river, the tables by reach sized for as many reaches as a file may name.
    Main::NReaches = Main::LastReach = static_cast<basic::Integer>(Popsubs::MaxReach);
    Main::FirstReach = 1;
    Main::AllocReachArrays();
    if (args.size() >= 2 && args[0] == "--river") {
        try {
            Main::ReadReachBreaks(args[1]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", args[1].c_str(), basic::messageOf(e).c_str());
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() >= 2 && args[0] == "--tributaries") {
        morph::NTribs = static_cast<basic::Integer>(std::atoi(args[1].c_str()));
        args.erase(args.begin(), args.begin() + 2);
    }
    std::vector<std::pair<std::size_t, std::string>> files; // by the order of the descriptions
    for (const std::string& path : args) {
        const DescribedFile* f = describing(path);
        if (!f) {
            std::fprintf(stderr, "%s: no described parameter file has its extension\n",
                         path.c_str());
            return 2;
        }
        files.emplace_back(static_cast<std::size_t>(f - Main::DescribedFiles().data()), path);
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool allTaken = true;
    for (const auto& [index, path] : files)
        allTaken = readAndPrint(path, Main::DescribedFiles()[index]) && allTaken;
    return allTaken ? 0 : 1;
}
