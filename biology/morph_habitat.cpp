// The tributary and backwater habitat file: per reach the tributary's accessible length, the
// size of each warm-water habitat kind at full extent and its extent against 21 flow classes.
#include "biology/morph_habitat.h"

#include "platform/inputs/failed_load.h"
#include "platform/inputs/parameter_file.h"
#include "state/Main_state.h"

#include <stdexcept>

namespace morph {

namespace {

constexpr int Kinds = 3;
constexpr int Classes = 20; // flow classes 0..20

std::string rangeText(int first, int last) {
    return std::to_string(first) + " to " + std::to_string(last);
}

const char* const KindName[Kinds + 1] = {"", "the tributary's usable width", "the pond area",
                                         "the area per warm backwater"};

// The reaches the file holds, as its first line gives them when it is read and as the writer
// gives them (the simulated reaches). The reader checks them against the river before any
// value, so as values of the file they take any reach number.
basic::Integer FileFirstReach = 0, FileLastReach = 0;
constexpr inputs::Domain AnyReach = inputs::within(-32768, 32767);

} // namespace

std::string ReadTribHabitat(const std::string& path) {
    try {
        {
            basic::TextIn in(path);
            const int first = in.inputInteger();
            const int last = in.inputInteger();
            if (first < 1 || last > Main::NReaches || first > last)
                return "holds reaches " + rangeText(first, last) +
                       ", but the river's reaches are " + rangeText(1, Main::NReaches) +
                       " (reaches " + rangeText(Main::FirstReach, Main::LastReach) + " simulated).";
        }
        inputs::readWhole(TribHabitatFile(), path);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return inputs::whyNotTaken(e, path);
    }
    return {};
}

bool LoadTribHabitat(const std::string& path) {
    return inputs::applied("tributary habitat file " + path, ReadTribHabitat(path),
                           "The file is not loaded; the tributary habitat is unchanged.");
}

void SaveTribHabitat(const std::string& path) {
    FileFirstReach = Main::FirstReach;
    FileLastReach = Main::LastReach;
    inputs::writeFileReplacing(
        path, [](basic::TextOut& out) { inputs::writeFile(TribHabitatFile(), out); });
}

const inputs::ParameterFile& TribHabitatFile() {
    using namespace inputs::layout;
    using inputs::asReadSoFar;
    using inputs::At;
    using inputs::Kind;
    const auto noTables = [] {};
    // Only the file's own reaches are filled (entryKeepingUnread), whatever reaches are
    // simulated now.
    static const inputs::ParameterFile file{
        "tributary habitat file",
        {
            block(
                {zoned({count("the first reach of the file", FileFirstReach, AnyReach, noTables),
                        count("the last reach of the file", FileLastReach, AnyReach, noTables)})}),
            // Each reach: its tributary's accessible length, then for each habitat kind its
            // size at full extent and its extent at each flow class, one to a line.
            block(
                {onlyWhere(
                     [](const At& at) { return at.inner == 1; },
                     zoned({value("the tributary's accessible length of reach {1}",
                                  entryKeepingUnread(TribAccessLength, {outer()}), AccessLength)})),
                 zoned({named(
                     [](const At& at) {
                         return KindName[at.inner] + std::string(" of reach ") +
                                std::to_string(at.outer);
                     },
                     value("the habitat size", entryKeepingUnread(TribHabMax, {inner(), outer()}),
                           HabitatSize))}),
                 column({named(
                     [](const At& at) {
                         return "the extent of " + std::string(KindName[at.inner]) +
                                " at flow class " + std::to_string(at.place - 1) + " of reach " +
                                std::to_string(at.outer);
                     },
                     values(Classes + 1, "the extent",
                            entryKeepingUnread(TribHabCurve, {inner(), outer(), place(-1)}),
                            Extent))})},
                repeat(
                    [](const At& at) { return static_cast<int>(asReadSoFar(at, FileFirstReach)); },
                    [](const At& at) { return static_cast<int>(asReadSoFar(at, FileLastReach)); }),
                repeat(1, Kinds)),
        }};
    return file;
}

} // namespace morph
