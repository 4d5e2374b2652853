// The population parameter file (.fis): species, their habitat responses, harvest and
// hatchery settings, and the trophic links, read whole before they replace the parameters.
#include "biology/Popsubs.h"
#include "platform/inputs/failed_load.h"
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"
#include "state/Main_state.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Popsubs {

namespace {

using inputs::within;

// What the set-up and the year step can run on. A survival, a proportion or a rate is a share
// of the stock (a negative survival or a harvest above 1 gives no equilibrium, only non-finite
// populations). The set-up divides by 1 - Rho, 1 - Sbase, the eggs that become fry and a
// juvenile survival taken to the power of the years to maturity (up to 19): those stay away
// from 0 far enough that the equilibrium stock stays finite, and a fish grows (Alpha above 0).
// Weights, stocks and the rest lie far beyond any river's fish.
const inputs::Domain Share = within(0, 1), Growth = within(1e-3, 100), GrowthMax = within(0, 100),
                     Persistence = within(0, 0.99), AdultSurvival = within(0, 0.99),
                     JuvenileSurvival = within(0.1, 1), Density = within(0, 1e3),
                     Fecundity = within(1, 1e7), FrySurvival = within(1e-6, 1),
                     EggPredation = within(-3, 3), Stocking = within(0, 1e9),
                     Weight = within(0, 1e3), Suitability = within(0, 100);

// The counts of the file's head that the model does not keep: it always holds all its curve
// points, habitat factors, life stages and harvest years, and writes them all. A file may
// give fewer factors, stages and years; the ones it leaves out keep what they held.
Integer FileCurvePoints = NCurvePoints, FileFactors = NFactors, FileStages = NStages;
// Each type's harvest year count.
basic::Array<Integer> FileHarvestYears = [] {
    basic::Array<Integer> years;
    years.ReDim(basic::Bnd(0, MaxType));
    years.Fill(MaxHarvestYears);
    return years;
}();

// "species 2 (Chub)", as the file read so far names it.
std::string who(const inputs::At& at) {
    const auto& names = inputs::asReadSoFar(at, SpeciesName);
    return "species " + std::to_string(at.outer) + " (" +
           (names.InRange({at.outer}) ? names(at.outer) : std::string()) + ")";
}

// A species' responses run over its habitat factors and life stages as one index (inner):
// factor by factor, stage by stage within each.
// The counts as the tables hold them: a count the file gives beyond them is refused where it
// stands, before any row it would add is read.
int factors(const inputs::At& at) {
    return std::clamp<int>(inputs::asReadSoFar(at, FileFactors), 0, NFactors);
}
int stages(const inputs::At& at) {
    return std::clamp<int>(inputs::asReadSoFar(at, FileStages), 0, NStages);
}
int responses(const inputs::At& at) {
    return factors(at) * stages(at);
}
int factorOf(const inputs::At& at) {
    return (at.inner - 1) / std::max(1, stages(at)) + 1;
}
int stageOf(const inputs::At& at) {
    return (at.inner - 1) % std::max(1, stages(at)) + 1;
}
std::string response(const inputs::At& at) {
    return who(at) + ", the response to habitat factor " + std::to_string(factorOf(at)) +
           " of stage " + std::to_string(stageOf(at));
}

// A table of the species' habitat responses, staged at the file's species count, all 0.
template <class E> inputs::Target perResponse(basic::Array<E>& a, std::vector<inputs::Sub> subs) {
    return inputs::layout::entryStagedFrom(a, std::move(subs), [&a](const inputs::At& at) {
        return state::Fresh(a, NSpecies, inputs::asReadSoFar(at, NSpecies));
    });
}

using namespace inputs::layout;
using inputs::At;
using inputs::Kind;
using inputs::Value;

// A value of species {1}, named as the file's species.
Value of(const std::string& what, Value v) {
    return named([what](const At& at) { return who(at) + ", " + inputs::nameAt(what, at); },
                 std::move(v));
}
Value single(const char* what, basic::Array<float>& table, const inputs::Domain& d) {
    return of(what, value(what, entryKeepingUnread(table, {outer()}), d));
}
Value whole(const char* what, basic::Array<Integer>& table, const inputs::Domain& d = {}) {
    return of(what, value(what, entryKeepingUnread(table, {outer()}), d, Kind::Integer));
}
// Of a response of species {1}: its factor and stage from the running index.
Value ofResponse(const std::string& what, Value v) {
    return named([what](const At& at) { return response(at) + ": " + inputs::nameAt(what, at); },
                 std::move(v));
}
// A setting of a response: the value of its species, factor and stage.
template <class E>
Value setting(const char* what, basic::Array<E>& table, const inputs::Domain& d, Kind k) {
    return ofResponse(
        what,
        value(what, perResponse(table, {outer(), derived(factorOf), derived(stageOf)}), d, k));
}

// A species' own lines stand with its first response, its harvest with its last.
bool firstResponse(const At& at) {
    return at.inner == 1;
}
bool lastResponse(const At& at) {
    return at.inner == std::max(1, responses(at));
}
// A response whose habitat flag says it follows a curve, with its settings.
bool flagged(const At& at) {
    return at.inner <= responses(at) &&
           inputs::asReadSoFar(at, HabFlag)(at.outer, factorOf(at), stageOf(at)) == -1;
}

// The species count, which sizes the habitat tables, and the counts the reading keeps for
// itself (the model holds all its curve points, factors and stages).
inputs::Block counts() {
    return block({zoned(
        {count("the species count", NSpecies, within(1, MaxSpecies),
               [] { state::SizeAfresh(HabCurve, HabFlag, HabWhen, HabDur, HabWhere, HabScale); }),
         shapingLaterLines(
             keptByReading(value("the curve point count", FileCurvePoints, {}, Kind::Integer))),
         shapingLaterLines(keptByReading(
             value("the habitat factor count", FileFactors, within(0, NFactors), Kind::Integer))),
         shapingLaterLines(keptByReading(
             value("the life stage count", FileStages, within(0, NStages), Kind::Integer)))})});
}

// The names of the habitat factors. The sixth factor is always the warm tributaries and
// backwaters, whatever a file of fewer factors leaves of the names.
inputs::Block factorNames() {
    return block({zoned({textItem("the name of habitat factor {1}",
                                  entryStagedFrom(HabFactorName, {outer()},
                                                  [](const At&) {
                                                      auto names = HabFactorName;
                                                      names(6) = "Warm Trib/backwater Area";
                                                      return names;
                                                  }))})},
                 repeat(1, factors));
}

inputs::Block stageNames() {
    return block(
        {zoned({textItem("the name of life stage {1}", entryKeepingUnread(StageName, {outer()}))})},
        repeat(1, stages));
}

// A species' own lines: its name, its growth, survival and density response, its young, its
// predation and breeding, its stocking, and its juvenile mortality by month.
std::vector<inputs::Line> ownLines() {
    std::vector<inputs::Line> lines = {
        zoned({textItem("the name of species {1}", entryKeepingUnread(SpeciesName, {outer()}))}),
        zoned({single("BaseAbundance", BaseAbundance, inputs::AnySingle),
               single("Alpha", Alpha, Growth), single("AlphaMax", AlphaMax, GrowthMax),
               single("Rho", Rho, Persistence), whole("AgeMat", AgeMat, within(1, MaxAge)),
               single("Sbase", Sbase, AdultSurvival),
               single("SbaseJuv", SbaseJuv, JuvenileSurvival), single("CompK", CompK, Density),
               of("HabOnlyFlag",
                  truthWords("HabOnlyFlag", entryKeepingUnread(HabOnlyFlag, {outer()})))}),
        zoned({single("Fec", Fec, Fecundity), single("Sfry", Sfry, FrySurvival),
               single("SeJuv", SeJuv, FrySurvival),
               of("the first spare integer",
                  value("the first spare integer",
                        entryKeepingUnread(SpareInts, {outer(), fixed(1)}), {}, Kind::Integer)),
               of("the second spare integer",
                  value("the second spare integer",
                        entryKeepingUnread(SpareInts, {outer(), fixed(2)}), {}, Kind::Integer))}),
        zoned({single("Ppred", Ppred, Share), whole("RchFry", RchFry, within(0, MaxReach)),
               whole("Pwk1", Pwk1, within(0, 12)), whole("Pwk2", Pwk2, within(0, 12)),
               single("Htype", Htype, EggPredation)}),
        zoned({single("HatchAdd", HatchAdd, Stocking), whole("HatchYr1", HatchYr1),
               single("HatchYr2", HatchYr2, inputs::AnySingle)}),
        zoned({single("Wpo", Wpo, Share), whole("BreedMonth", BreedMonth, within(1, 12))}),
        // The year's juvenile mortality is shared out over the months by these weights.
        column({of("VulMonth of month of age {p}",
                   values(12, "VulMonth of month of age {p}",
                          entryKeepingUnread(VulMonth, {outer(), place()}), Weight))},
               {saying(
                   [](const At& at) {
                       return who(at) + ", the VulMonth weights are all 0; at least one month of "
                                        "age must weigh above 0";
                   },
                   sumAbove(0, 1, 12, {}))}),
    };
    for (inputs::Line& line : lines)
        line = onlyWhere(firstResponse, std::move(line));
    return lines;
}

// A species' response to one habitat factor at one life stage: its flag and, where it follows a
// curve, its settings and the curve.
std::vector<inputs::Line> responseLines() {
    return {
        onlyWhere([](const At& at) { return at.inner <= responses(at); },
                  zoned({shapingLaterLines(setting("HabFlag", HabFlag, {}, Kind::Integer))})),
        onlyWhere(flagged, zoned({setting("HabWhen", HabWhen, {}, Kind::Integer),
                                  setting("HabDur", HabDur, {}, Kind::Integer),
                                  setting("HabWhere", HabWhere, {}, Kind::Integer),
                                  setting("HabScale", HabScale, inputs::AnySingle, Kind::Single)})),
        onlyWhere(flagged,
                  column({ofResponse("HabCurve point {p}",
                                     values(NCurvePoints, "HabCurve point {p}",
                                            perResponse(HabCurve, {outer(), derived(factorOf),
                                                                   derived(stageOf), place()}),
                                            Suitability))})),
    };
}

// A species' harvest: the youngest age taken and the rate of each harvest year.
std::vector<inputs::Line> harvestLines() {
    const auto years = [](const At& at) {
        return std::clamp<int>(inputs::asReadSoFar(at, FileHarvestYears)(at.outer), 0,
                               MaxHarvestYears);
    };
    return {
        onlyWhere(
            lastResponse,
            zoned({whole("MinAgeTaken", MinAgeTaken),
                   of("the harvest year count",
                      shapingLaterLines(keptByReading(value(
                          "the harvest year count", entryKeepingUnread(FileHarvestYears, {outer()}),
                          within(0, MaxHarvestYears), Kind::Integer))))})),
        onlyWhere(lastResponse,
                  column({of("HarvestRate of year {p}",
                             values(years, "HarvestRate of year {p}",
                                    entryKeepingUnread(HarvestRate, {outer(), place()}), Share))})),
    };
}

// Each species: its own lines with the first of its responses, its harvest with the last.
inputs::Block species() {
    std::vector<inputs::Line> lines = ownLines();
    for (const auto& part : {responseLines(), harvestLines()})
        lines.insert(lines.end(), part.begin(), part.end());
    return block(
        std::move(lines),
        repeat(1, [](const At& at) { return static_cast<int>(inputs::asReadSoFar(at, NSpecies)); }),
        repeat(1, [](const At& at) { return std::max(1, responses(at)); }));
}

// A link's predator or prey: one of the file's species or its three food types.
Value linkType(const char* what, basic::Array<Integer>& table) {
    return bounded([](const At& at) { return within(1, inputs::asReadSoFar(at, NSpecies) + 3); },
                   value(what, entryKeepingUnread(table, {outer()}), {}, Kind::Integer));
}

// The trophic links run to the end of the file; blank lines after them make none. The links'
// shares of one type's diet (as predator) and of its mortality (as prey) are parts of a whole:
// the set-up keeps 1 less their sum for food and deaths from outside the links, and a sum above
// 1 leaves a negative share that the food web turns into non-finite populations.
inputs::Block trophicLinks() {
    return toEnd(block({zoned({linkType("trophic link {1}, its predator type", LinkPred),
                               linkType("trophic link {1}, its prey type", LinkPrey),
                               value("trophic link {1}, LinkFoodProp",
                                     entryKeepingUnread(LinkFoodProp, {outer()}), Share),
                               value("trophic link {1}, LinkPredProp",
                                     entryKeepingUnread(LinkPredProp, {outer()}), Share)})},
                       {}, {},
                       {sumAtMostBy(1, 3, 1,
                                    "the LinkFoodProp of the trophic links in which type {k} "
                                    "is the predator"),
                        sumAtMostBy(1, 4, 2,
                                    "the LinkPredProp of the trophic links in which type {k} "
                                    "is the prey")}),
                 scalar(NLinks), MaxLinks, "trophic links");
}

} // namespace

const inputs::ParameterFile& PopulationParameterFile() {
    static const inputs::ParameterFile file{
        "population parameter file",
        {counts(), factorNames(), stageNames(), species(), trophicLinks()}};
    return file;
}

std::string ReadParameters(const std::string& path) {
    inputs::Reading reading;
    std::optional<inputs::Staged> staged;
    try {
        staged = inputs::stage(PopulationParameterFile(), path, reading);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return inputs::whyNotTaken(
            e, path, " at line " + std::to_string(reading.line) + ", " + reading.value);
    }
    // A run's populations are set up for its species: another count would leave its tables
    // out of step until the next run.
    const Integer read = *staged->valueInFile(NSpecies);
    if (Main::RunInProgress != basic::False && read != NSpecies)
        return "holds " + std::to_string(read) + " species, but the run under way follows " +
               std::to_string(NSpecies) + ". Load it when the run has ended.";
    staged->apply();
    return {};
}

bool LoadParameters(const std::string& path) {
    return inputs::applied("population parameter file " + path, ReadParameters(path),
                           "The file is not loaded; the population parameters are unchanged.");
}

void SaveParameters(const std::string& path) {
    inputs::writeFileReplacing(
        path, [](basic::TextOut& out) { inputs::writeFile(PopulationParameterFile(), out); });
}

} // namespace Popsubs
