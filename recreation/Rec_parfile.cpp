// Rec: the recreation parameter file — the angling section (effort by reach and month,
// catchability and vulnerability of the fished species) and, after the line "RAFTING", the
// trip types with their launch policies, preferences and schedules and the camp sizes.
#include "recreation/Rec.h"
#include "recreation/Rec_effort.h"

#include "biology/Popsubs.h"
#include "platform/inputs/input_report.h"
#include "state/Main_state.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace Rec {

using basic::Bnd;
using basic::Item;
using basic::PrintItem;
using basic::Sep;

namespace {

using inputs::Refused;

// Species the population model has loaded, with their juvenile age classes. The angling
// section is laid out for exactly these.
int loadedSpecies() {
    return std::clamp<int>(Popsubs::NSpecies, 0, MaxFishedSpecies);
}
int loadedAgeMat(int j) {
    return Popsubs::AgeMat.InRange({j}) ? Popsubs::AgeMat(j) : 0;
}

struct Species {
    Boolean fished = basic::False;
    float qMax = 0;
    std::vector<float> ageVul; // ages 1..
};

struct Angling {
    Boolean dynamic = basic::False;
    float d50 = 0, slope = 0, max = 0;
    std::vector<float> reachEffort; // FirstReach..LastReach
    Long totalMaxEffort = 0;
    float monthEffort[13] = {}, monthRelQ[13] = {};
    bool speciesRead = false;     // else keptLines hold the species lines as they stand
    std::vector<Species> species; // 1..NSpecies at [j - 1]
    std::vector<std::string> keptLines;
};

struct Rafting {
    int n = 0;
    std::vector<std::string> names, headings;
    std::vector<Integer> parties, nights, sizes;
    std::vector<float> policy, pref, sched; // trip-major, 12 months each
    Integer people[3] = {};
};

bool isRaftingLine(const std::string& line) {
    return basic::UCase(line) == "RAFTING";
}

std::string lineText(int line) {
    return "line " + std::to_string(line);
}

// A number of the file within the values the angling and rafting steps can run on.
float number(basic::TextIn& in, const std::string& what, const inputs::Domain& domain) {
    const float v = in.inputSingle();
    if (const std::string why = domain.why(what, v); !why.empty())
        throw Refused(lineText(in.lastItemLine()) + ": " + why);
    return v;
}

// The items of one comma-form line without the blanks around them.
std::vector<std::string> lineItems(const std::string& line) {
    std::vector<std::string> items = inputs::commaItems(line);
    for (auto& s : items)
        s = basic::Trim(s);
    return items;
}

void readSpecies(const std::vector<std::pair<int, std::string>>& lines, Angling& a) {
    const int nSpecies = loadedSpecies();
    std::size_t k = 0;
    auto next = [&](const char* what, int j) -> const std::pair<int, std::string>& {
        if (k >= lines.size())
            throw Refused(std::string("it ends its angling section before ") + what +
                          " of species " + std::to_string(j) + "; the population model has " +
                          std::to_string(nSpecies) + " species");
        return lines[k++];
    };
    for (int j = 1; j <= nSpecies; ++j) {
        Species s;
        const auto& [line, text] = next("the line", j);
        const auto items = lineItems(text);
        double num = 0;
        if (items.size() != 2 || !basic::NumberItem(items[0], num) || num != j)
            throw Refused(lineText(line) + ": " + basic::quoteToken(text) +
                          " where the line of species " + std::to_string(j) +
                          " belongs (its number and whether it is "
                          "fished); the file was written for other species than the " +
                          std::to_string(nSpecies) + " loaded");
        const std::string f = basic::UCase(items[1]);
        if (f == "#TRUE#")
            s.fished = basic::True;
        else if (f != "#FALSE#")
            throw Refused(lineText(line) + ": " + basic::quoteToken(items[1]) +
                          " where #TRUE# or #FALSE# belongs");
        if (s.fished != basic::False) {
            const int ageMat = loadedAgeMat(j);
            if (ageMat > MaxVulAges)
                throw Refused("species " + std::to_string(j) + " is fished but has " +
                              std::to_string(ageMat) +
                              " juvenile age classes; the angling "
                              "vulnerabilities cover at most " +
                              std::to_string(MaxVulAges));
            const auto& [qLine, qText] = next("the qMax line", j);
            const auto q = lineItems(qText);
            if (q.size() != 2 || !basic::NumberItem(q[1], num))
                throw Refused(lineText(qLine) + ": " + basic::quoteToken(qText) +
                              " where the qMax line of "
                              "species " +
                              std::to_string(j) + " belongs");
            if (const std::string why =
                    Catchability.why("qMax of species " + std::to_string(j), num);
                !why.empty())
                throw Refused(lineText(qLine) + ": " + why);
            s.qMax = static_cast<float>(num);
            const auto& [vLine, vText] = next("the AgeVul line", j);
            const auto v = lineItems(vText);
            // At least age 1 is written for a fished species, whatever its age classes.
            const std::size_t ages = static_cast<std::size_t>(std::max(1, ageMat));
            if (v.size() != ages + 1)
                throw Refused(lineText(vLine) + ": the AgeVul line of species " +
                              std::to_string(j) + " holds " + std::to_string(v.size() - 1) +
                              " values; the species "
                              "has " +
                              std::to_string(ages) + " juvenile age classes");
            for (std::size_t i = 1; i < v.size(); ++i) {
                if (!basic::NumberItem(v[i], num))
                    throw Refused(lineText(vLine) + ": " + basic::quoteToken(v[i]) +
                                  " is no number");
                if (const std::string why =
                        Vulnerability.why("the vulnerability of age " + std::to_string(i) +
                                              " of species " + std::to_string(j),
                                          num);
                    !why.empty())
                    throw Refused(lineText(vLine) + ": " + why);
                s.ageVul.push_back(static_cast<float>(num));
            }
        }
        a.species.push_back(std::move(s));
    }
    for (; k < lines.size(); ++k)
        if (!basic::Trim(lines[k].second).empty())
            throw Refused(lineText(lines[k].first) + ": " + basic::quoteToken(lines[k].second) +
                          " follows the last of the " + std::to_string(nSpecies) +
                          " species the population model has loaded");
    a.speciesRead = true;
}

void readAngling(const std::string& path, Angling& a) {
    basic::TextIn in(path);
    a.dynamic = in.inputBool();
    a.d50 = number(in, "DyEffort50", EffortHalfPoint);
    a.slope = number(in, "DyEffortSlope", EffortSlope);
    a.max = number(in, "DyEffortMax", EffortMax);
    // The shares of the year's effort sum to one, as the angling window keeps them: the
    // effort of a reach and a month is its share of the whole. A program that never had
    // angling parameters saves shares of 0: a year of no angling.
    const auto shares = [&](float sum, int first, int last, const char* of) {
        if (!SharesSumToOne(sum) && sum != 0)
            throw Refused("lines " + std::to_string(first) + " to " + std::to_string(last) +
                          ": the effort shares of the " + of + " sum to " + basic::GenS(sum) +
                          "; they must sum to 1 (or all be 0)");
    };
    const int firstReachLine = in.lineNumber();
    float reachSum = 0;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        const int line = in.lineNumber();
        const int n = in.inputInteger();
        if (n != r)
            throw Refused(
                lineText(line) + " gives the effort of reach " + std::to_string(n) +
                " where reach " + std::to_string(r) + " belongs; the river simulates reaches " +
                std::to_string(Main::FirstReach) + " to " + std::to_string(Main::LastReach));
        a.reachEffort.push_back(
            number(in, "the effort share of reach " + std::to_string(r), EffortShare));
        reachSum += a.reachEffort.back();
    }
    const int lastReachLine = in.lastItemLine();
    {
        const int line = in.lineNumber();
        const std::string label = in.inputString();
        double num = 0;
        if (basic::NumberItem(label, num))
            throw Refused(lineText(line) +
                          " gives the effort of a "
                          "reach beyond " +
                          std::to_string(Main::LastReach) + "; the river simulates reaches " +
                          std::to_string(Main::FirstReach) + " to " +
                          std::to_string(Main::LastReach));
        shares(reachSum, firstReachLine, lastReachLine, "reaches");
        a.totalMaxEffort = in.inputLong();
        if (const std::string why =
                YearEffort.why("TotalMaxEffort", static_cast<double>(a.totalMaxEffort));
            !why.empty())
            throw Refused(lineText(in.lastItemLine()) + ": " + why);
    }
    const int firstMonthLine = in.lineNumber();
    float monthSum = 0;
    for (int m = 1; m <= 12; ++m) {
        const std::string month = in.inputString();
        a.monthEffort[m] = number(in, "the effort share of " + month, EffortShare);
        a.monthRelQ[m] = number(in, "the relative catchability of " + month, RelativeQ);
        monthSum += a.monthEffort[m];
    }
    shares(monthSum, firstMonthLine, in.lastItemLine(), "months");
    std::vector<std::pair<int, std::string>> lines;
    while (!in.eof()) {
        const int line = in.lineNumber();
        std::string text = in.lineInput();
        if (isRaftingLine(text))
            break;
        lines.emplace_back(line, std::move(text));
    }
    if (loadedSpecies() > 0) {
        readSpecies(lines, a);
    } else {
        while (!lines.empty() && basic::Trim(lines.back().second).empty())
            lines.pop_back();
        for (auto& l : lines)
            a.keptLines.push_back(std::move(l.second));
    }
}

void readRafting(const std::string& path, Rafting& t) {
    basic::TextIn in(path);
    bool found = false;
    while (!in.eof())
        if (isRaftingLine(in.lineInput())) {
            found = true;
            break;
        }
    if (!found)
        throw Refused("it has no line \"RAFTING\" that starts its rafting section");
    {
        const int line = in.lineNumber();
        t.n = in.inputInteger();
        if (t.n < 1)
            throw Refused(lineText(line) + ": " + std::to_string(t.n) +
                          " trip types; the rafting section needs at least 1");
    }
    const int n = t.n;
    in.lineInput(); // "Trip Type"
    for (int i = 0; i < n; ++i)
        t.names.push_back(in.lineInput());
    auto wholes = [&](std::vector<Integer>& into, int least, const char* what, int most = 32767,
                      const char* why = "") {
        for (int i = 0; i < n; ++i) {
            const int line = in.lineNumber();
            const Integer v = in.inputInteger();
            if (v < least)
                throw Refused(lineText(line) + ": " + what + " of " + std::to_string(v) +
                              " for trip type " + std::to_string(i + 1) + " (at least " +
                              std::to_string(least) + ")");
            if (v > most)
                throw Refused(lineText(line) + ": " + what + " of " + std::to_string(v) +
                              " for trip type " + std::to_string(i + 1) + " (at most " +
                              std::to_string(most) + why + ")");
            into.push_back(v);
        }
    };
    // Launches per day and a month's preference weight: the schedule and the camps take them
    // as counts and shares, which a negative value would turn into negative parties.
    auto months = [&](std::vector<float>& into, const char* what, const inputs::Domain& domain) {
        for (int i = 0; i < n * 12; ++i)
            into.push_back(number(in,
                                  std::string(what) + " of trip type " +
                                      std::to_string(i / 12 + 1) + " in month " +
                                      std::to_string(i % 12 + 1),
                                  domain));
    };
    t.headings.push_back(in.lineInput());
    wholes(t.parties, 0, "a number of parties");
    t.headings.push_back(in.lineInput());
    // Every night's camps lie 226 / nights miles apart: a trip needs at least one night, and
    // a trip of more nights than the river has camps cannot camp every night.
    wholes(t.nights, 1, "a number of nights", NCamps, ", the river's camps");
    t.headings.push_back(in.lineInput());
    wholes(t.sizes, 0, "a party size");
    t.headings.push_back(in.lineInput());
    months(t.policy, "the launch policy", Launches);
    t.headings.push_back(in.lineInput());
    months(t.pref, "the monthly preference", Preference);
    t.headings.push_back(in.lineInput());
    months(t.sched, "the launch schedule", Launches);
    in.lineInput(); // "People Per Camp"
    for (int k = 0; k < 3; ++k) {
        const int line = in.lineNumber();
        t.people[k] = in.inputInteger();
        if (t.people[k] < 0)
            throw Refused(lineText(line) + ": a camp size of " + std::to_string(t.people[k]) +
                          " people");
        in.inputString(); // the size letter
    }
}

void applyAngling(Angling& a) {
    DynamicEffort = a.dynamic;
    DyEffort50 = a.d50;
    DyEffortSlope = a.slope;
    DyEffortMax = a.max;
    if (ReachEffort.IsDimensioned())
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            ReachEffort(r) = a.reachEffort[static_cast<std::size_t>(r - Main::FirstReach)];
    TotalMaxEffort = a.totalMaxEffort;
    for (int m = 1; m <= 12; ++m) {
        MonthEffort(m) = a.monthEffort[m];
        MonthRelQ(m) = a.monthRelQ[m];
    }
    if (a.speciesRead) {
        KeptSpeciesLines.clear();
        for (int j = 1; j <= static_cast<int>(a.species.size()) && j <= MaxFishedSpecies; ++j) {
            const Species& s = a.species[static_cast<std::size_t>(j - 1)];
            Fished(j) = s.fished;
            if (s.fished == basic::False)
                continue;
            QMax(j) = s.qMax;
            for (int age = 1; age <= static_cast<int>(s.ageVul.size()) && age <= MaxVulAges; ++age)
                AgeVul(j, age) = s.ageVul[static_cast<std::size_t>(age - 1)];
        }
    } else {
        KeptSpeciesLines = std::move(a.keptLines);
    }
}

void applyRafting(const Rafting& t) {
    NTripTypes = static_cast<Integer>(t.n);
    DimTripArrays();
    for (int i = 1; i <= t.n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        TripName(i) = t.names[k];
        NParties(i) = t.parties[k];
        TripNights(i) = t.nights[k];
        MaxNights = std::max(MaxNights, TripNights(i));
        PartySize(i) = t.sizes[k];
        for (int m = 1; m <= 12; ++m) {
            const auto x = k * 12 + static_cast<std::size_t>(m - 1);
            LaunchPolicy(i, m) = t.policy[x];
            MonPref(i, m) = t.pref[x];
            LaunchSched(i, m) = t.sched[x];
        }
    }
    for (int h = 1; h <= 6; ++h)
        RecHeadings(h) = t.headings[static_cast<std::size_t>(h - 1)];
    for (int k = 1; k <= 3; ++k)
        PeoplePerCamp(k) = t.people[k - 1];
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
        const bool refused = dynamic_cast<const Refused*>(&e) != nullptr;
        std::string why = inputs::errorDescription(e, path);
        if (auto* be = dynamic_cast<const basic::Error*>(&e);
            be && be->number() == basic::ErrPastEnd)
            why = "it ends before its " + std::string(section) + " section is complete";
        inputs::showInputMessage("The recreation parameter file " + path +
                                 (refused ? " cannot be used: " : " could not be read: ") + why +
                                 ".\n" + without);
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
    Angling a;
    if (!readReported(path, "angling", NoAngling, [&] { readAngling(path, a); }))
        return false;
    applyAngling(a);
    return true;
}

bool LoadRaftingParameters(const std::string& path) {
    if (path.empty())
        return false;
    Rafting t;
    if (!readReported(path, "rafting", NoRafting, [&] { readRafting(path, t); }))
        return false;
    applyRafting(t);
    return true;
}

bool LoadParameterFile(const std::string& path) {
    Angling a;
    Rafting t;
    if (!readReported(path, "angling", Unchanged, [&] { readAngling(path, a); }) ||
        !readReported(path, "rafting", Unchanged, [&] { readRafting(path, t); }))
        return false;
    applyAngling(a);
    applyRafting(t);
    return true;
}

void SaveParameters(const std::string& path) {
    if (path.empty())
        return;
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        out.write({basic::Bool(DynamicEffort), DyEffort50, DyEffortSlope, DyEffortMax});
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            out.write({static_cast<Integer>(r), ReachEffort.InRange({r}) ? ReachEffort(r) : 0.0f});
        out.write({"TotalMaxEffort", static_cast<long long>(TotalMaxEffort)});
        for (int m = 1; m <= 12; ++m)
            out.write({Main::MonthName(m), MonthEffort(m), MonthRelQ(m)});
        const int nSpecies = std::min(loadedSpecies(), MaxFishedSpecies);
        if (nSpecies == 0) {
            for (const auto& line : KeptSpeciesLines)
                out.printLine(line);
        }
        for (int j = 1; j <= nSpecies; ++j) {
            out.write({static_cast<Integer>(j), basic::Bool(Fished(j))});
            if (Fished(j) == basic::False)
                continue;
            out.write({"qMax", QMax(j)});
            const int ages = std::clamp(loadedAgeMat(j), 1, MaxVulAges);
            out.write({"AgeVul"}, true);
            for (int age = 1; age <= ages; ++age)
                out.write({AgeVul(j, age)}, age < ages);
        }

        out.printLine("RAFTING");
        out.print({NTripTypes});
        out.printLine("Trip Type");
        for (int i = 1; i <= NTripTypes; ++i)
            out.printLine(TripName(i));
        auto wholes = [&](int h, const basic::Array<Integer>& v) {
            out.printLine(RecHeadings(h));
            for (int i = 1; i <= NTripTypes; ++i)
                out.print({v(i)});
        };
        auto months = [&](int h, const basic::Array<float>& v) {
            out.printLine(RecHeadings(h));
            for (int i = 1; i <= NTripTypes; ++i) {
                for (int m = 1; m < 12; ++m)
                    out.print({v(i, m), Sep::Zone});
                out.print({v(i, 12)});
            }
        };
        wholes(1, NParties);
        wholes(2, TripNights);
        wholes(3, PartySize);
        months(4, LaunchPolicy);
        months(5, MonPref);
        months(6, LaunchSched);
        out.printLine("People Per Camp");
        out.write({PeoplePerCamp(1), "S"});
        out.write({PeoplePerCamp(2), "M"});
        out.write({PeoplePerCamp(3), "L"});
    });
}

} // namespace Rec
