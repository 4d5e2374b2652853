// Rec: the recreation parameter file — the angling section (effort by reach and month,
// catchability and vulnerability of the fished species) and, after the line "RAFTING", the
// trip types with their launch policies, preferences and schedules and the camp sizes.
#include "recreation/Rec_parfile.h"

#include "platform/inputs/failed_load.h"
#include "recreation/Rec.h"
#include "recreation/Rec_effort.h"

#include "biology/Popsubs.h"
#include "platform/inputs/input_report.h"
#include "state/Main_state.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Rec {

using inputs::Refused;

namespace {

constexpr const char* RaftingHeading = "RAFTING";

// Species the population model has loaded, with their juvenile age classes. The angling
// section is laid out for exactly these.
int loadedSpecies() {
    return std::clamp<int>(Popsubs::NSpecies, 0, MaxFishedSpecies);
}
int loadedAgeMat(int j) {
    return Popsubs::AgeMat.InRange({j}) ? Popsubs::AgeMat(j) : 0;
}
// The vulnerabilities a fished species' line holds: at least age 1, whatever its age classes.
int vulnerabilityAges(int j) {
    return std::clamp(loadedAgeMat(j), 1, MaxVulAges);
}

// The number of trip types sizes the trip tables; a trip's nights split its 226 miles, so it
// has at least one and no more than the river has camps. Parties, people and camp sizes are
// counts of the river's trips.
constexpr inputs::Domain TripTypes = inputs::within(1, 100), Parties = inputs::within(0, 32767),
                         Nights = inputs::within(1, NCamps), People = inputs::within(0, 32767);

// The angling section staged, to be put in place with the rafting section.
struct AnglingRead {
    inputs::Staged staged;
    void apply() {
        staged.apply();
        // Species lines are kept, to be written back, only while no species is loaded.
        if (loadedSpecies() != 0)
            KeptSpeciesLines.clear();
    }
};

AnglingRead readAngling(const std::string& path) {
    AnglingRead a{inputs::stage(AnglingSection(), path)};
    // A fished species' vulnerabilities cover its juvenile ages: more than the section holds
    // cannot be fished.
    if (const auto* fished = a.staged.valueInFile(Fished))
        for (int j = 1; j <= loadedSpecies(); ++j)
            if ((*fished)(j) != basic::False && loadedAgeMat(j) > MaxVulAges)
                throw Refused("species " + std::to_string(j) + " is fished but has " +
                              std::to_string(loadedAgeMat(j)) +
                              " juvenile age classes; the angling vulnerabilities cover at most " +
                              std::to_string(MaxVulAges));
    return a;
}

void applyRafting(inputs::Staged& staged) {
    staged.apply();
    for (int i = 1; i <= NTripTypes; ++i)
        MaxNights = std::max(MaxNights, TripNights(i));
}

// Reads with `read`; a file the model cannot use is reported, `without` telling what the model
// goes on with, and false returned. A missing file goes on to the caller as error 53.
template <class F>
bool readReported(const std::string& path, const char* section, const char* without, F&& read) {
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        std::string why = inputs::whyNotTaken(e, path);
        // An empty file is told as empty, whatever the reading met first; the angling section's
        // shape check words its refusal as a clause of its own.
        const bool empty = inputs::holdsNothing(path);
        const auto* be = dynamic_cast<const basic::Error*>(&e);
        if (!empty && dynamic_cast<const Refused*>(&e))
            why = "cannot be used: " + std::string(e.what()) + ".";
        else if (!empty && be && be->number() == basic::ErrPastEnd)
            why = "ends before its " + std::string(section) + " section is complete.";
        inputs::showInputMessage("The recreation parameter file " + path + " " + why + "\n" +
                                 without);
        return false;
    }
}

// Start-up reads the sections one by one into parameters that nothing has set yet.
constexpr const char* NoRafting =
    "The runs have no rafting trips until a recreation parameter file is loaded.";
constexpr const char* NoAngling =
    "The runs have no angling until a recreation parameter file is loaded.";
constexpr const char* Unchanged =
    "The file is not loaded; the recreation parameters are unchanged.";

} // namespace

bool LoadAnglingParameters(const std::string& path) {
    std::optional<AnglingRead> a;
    if (!readReported(path, "angling", NoAngling, [&] { a = readAngling(path); }))
        return false;
    a->apply();
    return true;
}

bool LoadRaftingParameters(const std::string& path) {
    if (path.empty())
        return false;
    std::optional<inputs::Staged> t;
    if (!readReported(path, "rafting", NoRafting,
                      [&] { t = inputs::stage(RaftingSection(), path); }))
        return false;
    applyRafting(*t);
    return true;
}

bool LoadParameterFile(const std::string& path) {
    std::optional<AnglingRead> a;
    std::optional<inputs::Staged> t;
    if (!readReported(path, "angling", Unchanged, [&] { a = readAngling(path); }) ||
        !readReported(path, "rafting", Unchanged,
                      [&] { t = inputs::stage(RaftingSection(), path); }))
        return false;
    a->apply();
    applyRafting(*t);
    return true;
}

void SaveParameters(const std::string& path) {
    if (path.empty())
        return;
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        inputs::writeFile(AnglingSection(), out);
        inputs::writeFile(RaftingSection(), out);
    });
}

const inputs::ParameterFile& AnglingSection() {
    using namespace inputs::layout;
    using inputs::At;
    using inputs::Kind;
    const auto fished = [](const At& at) {
        return inputs::asReadSoFar(at, Fished)(at.outer) != basic::False;
    };
    const auto noSpecies = [](const At&) { return loadedSpecies() == 0; };
    static const inputs::ParameterFile file{
        "angling section",
        {
            // A file of as many reach lines as the river simulates.
            block({lineOfValues({truth("DynamicEffort", DynamicEffort),
                                 value("DyEffort50", DyEffort50, EffortHalfPoint),
                                 value("DyEffortSlope", DyEffortSlope, EffortSlope),
                                 value("DyEffortMax", DyEffortMax, EffortMax)})}),
            // The effort of a reach and a month is its share of the year's: the shares sum to
            // one, as the angling window keeps them. A program that never had angling
            // parameters saves shares of 0: a year of no angling.
            holding({"the effort by reach", "reach", "reaches", "the river simulates"},
                    block({indexedLine({value("the effort share of reach {1}",
                                              entry(ReachEffort, {outer()}), EffortShare)})},
                          repeat([] { return static_cast<int>(Main::FirstReach); },
                                 [] { return static_cast<int>(Main::LastReach); }),
                          {},
                          {wholeOrNone(1, ShareSumTolerance, 1, 1,
                                       "the effort shares of the reaches")})),
            block({line("TotalMaxEffort",
                        {value("TotalMaxEffort", TotalMaxEffort, YearEffort, Kind::Long)})}),
            block({line([](const At& at) { return Main::MonthName(at.outer); },
                        {value("the effort share of month {1}", entry(MonthEffort, {outer()}),
                               EffortShare),
                         value("the relative catchability of month {1}",
                               entry(MonthRelQ, {outer()}), RelativeQ)})},
                  repeat(1, 12), {},
                  {wholeOrNone(1, ShareSumTolerance, 1, 1, "the effort shares of the months")}),
            // Each loaded species: whether it is fished and, when it is, its catchability and
            // the vulnerability of each juvenile age.
            block({indexedLine({shapingLaterLines(
                       truth("species {1} is fished", entry(Fished, {outer()})))}),
                   onlyWhere(fished, line("qMax", {value("the catchability of species {1}",
                                                         entry(QMax, {outer()}), Catchability)})),
                   onlyWhere(fished,
                             line("AgeVul",
                                  {values([](const At& at) { return vulnerabilityAges(at.outer); },
                                          "the vulnerability of age {p} of species {1}",
                                          entry(AgeVul, {outer(), place()}), Vulnerability)}))},
                  repeat([] { return 1; }, [] { return loadedSpecies(); })),
            // With no species loaded (a physical-only session) the species lines are kept as
            // they stand and written back.
            block({onlyWhere(noSpecies, keptLines("the species lines", KeptSpeciesLines))}),
        },
        RaftingHeading};
    return file;
}

const inputs::ParameterFile& RaftingSection() {
    using namespace inputs::layout;
    using inputs::Kind;
    const auto trips = [] {
        return repeat(1, [](const inputs::At& at) {
            return static_cast<int>(inputs::asReadSoFar(at, NTripTypes));
        });
    };
    // A trip table staged at the size the file's number of trip types gives it.
    const auto trip = [](auto& table, std::vector<inputs::Sub> subs) {
        return entryStagedFrom(table, std::move(subs), [&table](const inputs::At& at) {
            return state::Fresh(table, NTripTypes, inputs::asReadSoFar(at, NTripTypes));
        });
    };
    const auto counts = [&](const char* name, basic::Array<Integer>& table,
                            const inputs::Domain& d) {
        return block({zoned({value(name, trip(table, {outer()}), d, Kind::Integer)})}, trips());
    };
    // Twelve months of each trip type, each month in a print zone.
    const auto months = [&](const char* name, basic::Array<float>& table, const inputs::Domain& d) {
        return block({zoned({values(12, name, trip(table, {outer(), place()}), d)})}, trips());
    };
    // The people a camp of each size holds, and its size letter.
    const auto camp = [](int k, const char* letter) {
        return lineOfValues(
            {value("the size of a camp", entry(PeoplePerCamp, {fixed(k)}), People, Kind::Integer)},
            letter);
    };
    static const inputs::ParameterFile file = [&] {
        inputs::ParameterFile f{
            "rafting section",
            {block({seek(RaftingHeading),
                    zoned({count("the number of trip types", NTripTypes, TripTypes,
                                 [] { DimTripArrays(); })}),
                    textLine("Trip Type")}),
             block({textLine("TripName({1})", trip(TripName, {outer()}))}, trips())}};
        // The six tables of the trip types, each after its heading RecHeadings(1..6).
        const inputs::Block tables[] = {
            counts("the number of parties of trip type {1}", NParties, Parties),
            // Every night's camps lie 226 / nights miles apart.
            counts("the number of nights of trip type {1}", TripNights, Nights),
            counts("the party size of trip type {1}", PartySize, People),
            // Launches per day and a month's preference weight: the schedule and the camps
            // take them as counts and shares, which a negative value would turn into
            // negative parties.
            months("the launch policy of trip type {1} in month {p}", LaunchPolicy, Launches),
            months("the monthly preference of trip type {1} in month {p}", MonPref, Preference),
            months("the launch schedule of trip type {1} in month {p}", LaunchSched, Launches),
        };
        for (int h = 1; h <= 6; ++h) {
            f.blocks.push_back(block({textLine("RecHeadings(" + std::to_string(h) + ")",
                                               entry(RecHeadings, {fixed(h)}))}));
            f.blocks.push_back(tables[h - 1]);
        }
        f.blocks.push_back(
            block({textLine("People Per Camp"), camp(1, "S"), camp(2, "M"), camp(3, "L")}));
        return f;
    }();
    return file;
}

} // namespace Rec
