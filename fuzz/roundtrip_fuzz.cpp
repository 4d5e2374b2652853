// One libFuzzer target per parameter file, walking the file's description: the input is read by
// the program's own reader on the sample's river; a file it takes must hold every value finite
// and within its described domain, be written by the program's own writer and read back to the
// values written (a single-precision value as the seven digits the file gives it), every value
// the input gave that the written file holds too as it was taken, and a second write of what was
// read back must give the same bytes. A file may name other reaches than the river's (the
// reader fills the reaches it names, the writer writes the river's): then the values of the
// reaches both hold are compared. What a file carries beyond its description (the species lines
// kept while no species is loaded) is compared too. A refusal is the reader's own error; a
// crash, a sanitizer report, a value outside its domain, a writer's refusal of what the reader
// took or a file that does not read back is a finding. fuzz::targetName names the file and
// the session it is read in (see CMakeLists).
#include "fuzz_common.h"

#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/graphics_setup.h"
#include "display/Graphs.h"
#include "physical/Physical.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_scenario.h"
#include "physical/Sediment.h"
#include "physical/Sediment_parfile.h"
#include "platform/inputs/parameter_file.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "recreation/Rec.h"
#include "recreation/Rec_parfile.h"
#include "shell/Main.h"
#include "state/state.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// One value as the file holds it: a number (a single as its seven digits), or a text. `shapes`:
// the value lays out the lines after it (the reaches a file holds, a count of rows), so the
// writer gives it for what the model holds rather than as the file had it.
struct Held {
    std::string name, text;
    bool shapes = false;
};

struct Subject {
    const char* name; // the target's name after fuzz_roundtrip_
    // The file's sections, in file order.
    std::vector<const inputs::ParameterFile*> sections;
    // The program's reader: "" when it took the file (a message shown is a refusal too).
    std::function<std::string(const std::string&)> read;
    std::function<void(const std::string&)> write;
    // The session the file is read in, set on the sample's river (none: the sample's session).
    std::function<void()> session = {};
    // What the model keeps of the file beyond its described values.
    std::function<std::vector<Held>()> beyond = {};
};

std::vector<Held> keptSpeciesLines() {
    std::vector<Held> out;
    for (std::size_t i = 0; i < Rec::KeptSpeciesLines.size(); ++i)
        out.push_back({"kept species line " + std::to_string(i + 1), Rec::KeptSpeciesLines[i]});
    return out;
}

// A reader that tells a refusal by its result or by a message it shows.
template <class F> std::string shownOrTold(F&& read) {
    ui::ScopedRecorder shown;
    std::string why = read();
    if (why.empty() && !shown->messages().empty())
        why = shown->messages().front().text;
    return why;
}

std::string readRec(const std::string& p) {
    return shownOrTold(
        [&] { return Rec::LoadParameterFile(p) ? std::string() : std::string("refused"); });
}

const std::vector<Subject>& subjects() {
    static const std::vector<Subject> all = {
        {"phy",
         {&Sediment::PhysicalParameterFile()},
         [](const std::string& p) { return Sediment::ReadPhysicalParameters(p); },
         Sediment::SavePhysicalParameters},
        {"bhp",
         {&Production::ProductionParameterFile()},
         [](const std::string& p) { return Production::ReadParameters(p); },
         Production::SaveParameters},
        {"fis",
         {&Popsubs::PopulationParameterFile()},
         [](const std::string& p) { return Popsubs::ReadParameters(p); },
         Popsubs::SaveParameters},
        {"rec",
         {&Rec::AnglingSection(), &Rec::RaftingSection()},
         readRec,
         Rec::SaveParameters,
         {},
         keptSpeciesLines},
        // A session of the physical model alone: the species lines are kept as they stand and
        // written back.
        {"rec_no_species",
         {&Rec::AnglingSection(), &Rec::RaftingSection()},
         readRec,
         Rec::SaveParameters,
         [] { Popsubs::NSpecies = 0; },
         keptSpeciesLines},
        {"trb",
         {&morph::TribHabitatFile()},
         [](const std::string& p) { return morph::ReadTribHabitat(p); },
         morph::SaveTribHabitat},
        {"grs",
         {&Graphs::GraphicsSetupFile()},
         [](const std::string& p) {
             return shownOrTold([&] {
                 Graphs::LoadGraphicsSetup(p);
                 return std::string();
             });
         },
         Graphs::SaveGraphicsSetup},
        {"exp",
         {&Physical::ExpSequenceFile()},
         [](const std::string& p) { return Physical::ReadExpSequenceFile(p); },
         Physical::WriteExpSequence},
    };
    return all;
}

// Every value of the file in file order, each checked against its domain, and what the model
// keeps of it beyond them.
std::vector<Held> valuesOf(const Subject& s, bool checkDomains) {
    std::vector<Held> out;
    for (const inputs::ParameterFile* f : s.sections)
        inputs::forEachValue(*f, [&](const inputs::Value& v, const inputs::At& at) {
            const void* live = (*v.target).variable();
            const std::string name = inputs::nameOf(v, at);
            const bool shapes = v.shapesLaterLines;
            if (v.kind == inputs::Kind::Text) {
                out.push_back({name, v.target->text(live, at), shapes});
                return;
            }
            const double x = v.target->get(live, at);
            const inputs::Domain d = inputs::domainOf(v);
            if (checkDomains && !v.keptByReading) {
                const bool held = v.kind == inputs::Kind::Single
                                      ? std::isfinite(x) && d.holdsSingle(static_cast<float>(x))
                                      : std::isfinite(x) && d.holds(x);
                if (!held)
                    fuzz::finding(name + " is " + basic::GenD(x) + " after the " + f->kind +
                                  " was taken; it " + d.rule());
            }
            out.push_back({name,
                           v.kind == inputs::Kind::Single ? basic::GenS(static_cast<float>(x))
                                                          : basic::GenD(x),
                           shapes});
        });
    if (s.beyond)
        for (Held& h : s.beyond())
            out.push_back(std::move(h));
    return out;
}

// The values by name, a name that stands more than once told by its turn.
std::map<std::string, const Held*> byName(const std::vector<Held>& values) {
    std::map<std::string, const Held*> out;
    std::map<std::string, int> turns;
    for (const Held& h : values)
        out[h.name + "#" + std::to_string(turns[h.name]++)] = &h;
    return out;
}

// Every value the input gave that the file read back holds too is the one taken, but for those
// that lay out the file (the writer gives them for what the model holds).
void keptAsTaken(const std::vector<Held>& taken, const std::vector<Held>& back) {
    const auto held = byName(back);
    for (const auto& [key, t] : byName(taken)) {
        const auto b = held.find(key);
        if (b != held.end() && !t->shapes && b->second->text != t->text)
            fuzz::finding(t->name + " is " + t->text + " as taken, " + b->second->text +
                          " as read back");
    }
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void written(const Subject& s, const std::string& path) {
    try {
        s.write(path);
    } catch (const std::exception& e) {
        fuzz::finding(std::string("the writer refuses what the reader took: ") + e.what());
    }
}

const Subject* g_subject = nullptr;
const fuzz::Snapshot* g_start = nullptr;
std::string g_dir;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz::scratchFolder();
    g_subject = fuzz::chosen(subjects(), fuzz::targetName, "parameter file");
    state::ResetToStart();
    Main::BindModelHooks();
    fuzz::river(true);
    Physical::DimScenarioTables();
    if (g_subject->session)
        g_subject->session();
    g_start = new fuzz::Snapshot;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    const Subject& s = *g_subject;
    ui::ScopedRecorder messages; // message boxes are recorded and dropped with each input
    g_start->restore();
    const std::string in = g_dir + "/in", first = g_dir + "/first", second = g_dir + "/second";
    fuzz::writeFile(in, std::string(reinterpret_cast<const char*>(d), n));
    try {
        if (!s.read(in).empty())
            return 0;
    } catch (const std::exception& e) {
        fuzz::ownErrorOnly(e);
        return 0;
    }
    const std::vector<Held> taken = valuesOf(s, true);
    written(s, first);
    // What the writer wrote: on a file of other reaches than the river's, the river's.
    const std::vector<Held> wrote = valuesOf(s, false);
    // Read back from the start, so that each value is the one the written file gives.
    g_start->restore();
    std::string why;
    try {
        why = s.read(first);
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!why.empty())
        fuzz::finding("the file written is refused: " + why + "\n" + bytesOf(first));
    const std::vector<Held> back = valuesOf(s, true);
    keptAsTaken(taken, back);
    if (back.size() != wrote.size())
        fuzz::finding("the file written reads back " + std::to_string(back.size()) +
                      " values of the " + std::to_string(wrote.size()) + " written");
    for (std::size_t i = 0; i < wrote.size(); ++i)
        if (back[i].name != wrote[i].name || back[i].text != wrote[i].text)
            fuzz::finding(wrote[i].name + " is " + wrote[i].text + " as written, " + back[i].name +
                          " " + back[i].text + " as read back");
    written(s, second);
    if (bytesOf(first) != bytesOf(second))
        fuzz::finding("a second write of the file read back gives other bytes:\n" + bytesOf(first) +
                      "\n----\n" + bytesOf(second));
    wb::Workbook::ForgetRead();
    return 0;
}
