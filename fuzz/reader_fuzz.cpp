// One libFuzzer target per file reader: the input is written to a file of the reader's kind in
// a scratch folder and read as the program reads it, the model's state put back before each
// input as the set-up left it: a just-started program's, on the river the reader expects. A reader
// may refuse the file with its own error; a crash, a hang, a sanitizer report, a runaway allocation
// or an error that carries the C++ library's own text is a finding. fuzz::targetName names the
// reader (see CMakeLists).
#include "fuzz_common.h"

#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "dispatch/dovxbat_files.h"
#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/VectorMap.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Physical_scenario.h"
#include "physical/Processor.h"
#include "physical/Processor_process.h"
#include "physical/Sediment.h"
#include "platform/basic/basic.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/wb_internal.h"
#include "platform/workbook/workbook.h"
#include "recreation/Rec.h"
#include "routing/usflow.h"
#include "shell/Main.h"
#include "state/state.h"

#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string g_dir;

using Input = std::string;

// What a reader is read on: none of the model's state (the text forms, the workbook bytes), a
// small river, or the sample's river, for the readers of files laid out by reach (the physical
// parameters' beach curves, the stage tables and slices, the routed flows, the recreation and
// tributary habitat files), whose sample files seed them.
enum class On { NoState, SmallRiver, SampleRiver };

struct Reader {
    const char* name; // the target's name after fuzz_
    On on;
    std::function<void(const Input&)> read;
};

// A reader of one file, given its path: the input is that file, named `name` in the scratch
// folder.
template <class F> std::function<void(const Input&)> asFile(const char* name, F read) {
    return [name, read](const Input& in) {
        const std::string path = g_dir + "/" + name;
        fuzz::writeFile(path, in);
        read(path);
    };
}

// Free and line reading of the text file forms, the first byte choosing the form each read
// after it takes.
void readTextForms(const Input& in) {
    if (in.empty())
        return;
    const auto pick = static_cast<unsigned char>(in[0]);
    const std::string f = g_dir + "/in";
    fuzz::writeFile(f, in.substr(1));
    basic::TextIn text(f);
    const std::function<void()> forms[] = {
        [&] { text.inputNumber(); }, [&] { text.inputSingle(); }, [&] { text.inputInteger(); },
        [&] { text.inputLong(); },   [&] { text.inputString(); }, [&] { text.inputBool(); },
        [&] { text.lineInput(); },
    };
    for (unsigned k = 0; !text.eof() && k < 4096; ++k)
        forms[(pick + k) % std::size(forms)]();
}

void readWorkbook(const Input& in) {
    const std::vector<std::uint8_t> file(in.begin(), in.end());
    for (const wb::Sheet& s : wb::detail::readBiff(file, "in.xls"))
        wb::detail::columnNames(s);
}

// The river line: its .mif and .mid files, indexed into reaches.
void readRiverLine(const Input& in) {
    const std::vector<std::string> files = fuzz::parts(in, 2);
    fuzz::writeFile(g_dir + "/riv.mif", files[0]);
    fuzz::writeFile(g_dir + "/riv.mid", files[1]);
    VectorMap::LoadRiverLine(g_dir + "/riv.mif");
    VectorMap::IndexReaches();
}

// The dispatch program's control, parameter and load files, each read from the input.
void readDispatchFiles(const std::string& f) {
    dovxbat::ReadControlFile(f, "in");
    dovxbat::ReadParameterFile(f, "in");
    dovxbat::Hourly values(745, 0.0);
    dovxbat::DayIds ids{};
    dovxbat::ReadLoadFile(f, "in", 744, values, ids);
}

// The dispatch program's price file, a month of 31 days.
void readDispatchPrices(const std::string& f) {
    dovxbat::Hourly prices(745, 0.0);
    dovxbat::DayIds ids{};
    dovxbat::ReadPriceFile(f, "in", 744, prices, ids);
}

// The routing program's command and inflow files read from the input, and a day's fluctuating
// release routed down a river read from it.
void routeRiverRead(const std::string& f) {
    try {
        usflow::readCommand(f);
    } catch (const usflow::InputError&) {
    }
    try {
        usflow::readInflow(f);
    } catch (const usflow::InputError&) {
    }
    const std::vector<usflow::Segment> river = usflow::readRiver(f);
    usflow::Command cmd;
    cmd.upMile = river.front().upMile;
    cmd.downMile = river.back().downMile;
    cmd.printEvery = 15;
    cmd.stations = {cmd.downMile};
    usflow::Inflow inflow;
    for (int i = 0; i < 360; ++i) {
        inflow.time.push_back(i / 15.0);
        inflow.flow.push_back(8000 + 4000 * (i % 30 > 15));
    }
    inflow.step = 1 / 15.0;
    usflow::writeRouted(g_dir + "/out.dat", usflow::route(cmd, inflow, river));
}

// The routing program as the processing runs it: its command file, the inflow and the river.
void runRoutingProgram(const Input& in) {
    const std::vector<std::string> files = fuzz::parts(in, 3);
    fuzz::writeFile(g_dir + "/usflowON.in", files[0]);
    fuzz::writeFile(g_dir + "/inflowON.dat", files[1]);
    fuzz::writeFile(g_dir + "/caddqd.In", files[2]);
    std::ostringstream said;
    usflow::run(g_dir + "/usflowON.in", said);
}

// The processor's readers of the dispatch and the routing output.
void readProcessorOutputs(const std::string& f) {
    try {
        Processor::ReadDispatchOutput(f, 1, 1);
    } catch (const std::runtime_error&) {
    }
    // A routing run of January's days, a record every 4 minutes, as the processing has it.
    Processor::ReadUSFlowOutput(1, 4, f);
}

// The recreation parameter file, for the species loaded and for none.
void readRecParameters(const std::string& f) {
    const basic::Integer species = Popsubs::NSpecies;
    Rec::LoadParameterFile(f);
    Popsubs::NSpecies = 0;
    Rec::LoadParameterFile(f);
    Popsubs::NSpecies = species;
}

const std::vector<Reader>& readers() {
    using enum On;
    static const std::vector<Reader> all = {
        {"text_file", NoState, readTextForms},
        {"workbook", NoState, readWorkbook},
        {"reach_breaks", SmallRiver, asFile("Reaches.csv", Main::ReadReachBreaks)},
        {"phys_parameters", SampleRiver, asFile("in", Sediment::LoadPhysicalParameters)},
        // The stage files are found beside the river's reach file, by its name.
        {"stage_tables", SampleRiver,
         asFile("river.qsvw",
                [](const std::string&) { Physical::ReadQsvwFile(g_dir + "/river.csv"); })},
        {"stage_slices", SampleRiver,
         asFile("river.hab",
                [](const std::string&) { Physical::ReadHabFile(g_dir + "/river.csv"); })},
        {"scenario", SmallRiver, asFile("in", Physical::ReadScenarioFile)},
        {"graph_file", SmallRiver, asFile("in", Graphs::LoadGraphFile)},
        {"legend_file", SmallRiver, asFile("in", Legend::LoadLegendFile)},
        {"graphics_setup", SmallRiver, asFile("in", Graphs::LoadGraphicsSetup)},
        {"map_objects", SmallRiver,
         asFile("in",
                [](const std::string& f) { VectorMap::LoadMifObjects(f, VectorMap::LakesWorld); })},
        {"river_line", SmallRiver, readRiverLine},
        {"map_labels", SmallRiver, asFile("in", VectorMap::LoadMapLabels)},
        // The experimental release sequence and the diurnal pattern list.
        {"release_lists", SmallRiver,
         asFile("in",
                [](const std::string& f) {
                    Physical::ReadExpSequence(f);
                    Main::ReadDiurnalScenarioList(f);
                })},
        {"dispatch_files", SmallRiver, asFile("in", readDispatchFiles)},
        {"usflow_files", SmallRiver, asFile("in", routeRiverRead)},
        {"processor_outputs", SampleRiver, asFile("in", readProcessorOutputs)},
        {"prod_parameters", SmallRiver, asFile("in", Production::LoadParameters)},
        {"pop_parameters", SmallRiver, asFile("in", Popsubs::LoadParameters)},
        {"rec_parameters", SampleRiver, asFile("in", readRecParameters)},
        {"trib_habitat", SampleRiver, asFile("in", morph::LoadTribHabitat)},
        {"dispatch_prices", SampleRiver, asFile("in", readDispatchPrices)},
        {"usflow_run", SampleRiver, runRoutingProgram},
    };
    return all;
}

const Reader* g_reader = nullptr;
const fuzz::Snapshot* g_start = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz::scratchFolder();
    g_reader = fuzz::chosen(readers(), fuzz::targetName, "reader");
    if (g_reader->on != On::NoState) {
        state::ResetToStart();
        Main::BindModelHooks(); // the catalogue reader checks the store's series, as after start-up
        fuzz::river(g_reader->on == On::SampleRiver);
        Physical::DimScenarioTables();
        Processor::USFlowDays = 3; // as the processing sets it
        g_start = new fuzz::Snapshot;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    // What an input read leaves (a reach table, a workbook kept in memory) never reaches the
    // next, so a finding replays from its input alone.
    if (g_start)
        g_start->restore();
    ui::ScopedRecorder messages; // message boxes are recorded and dropped with each input
    try {
        g_reader->read(Input(reinterpret_cast<const char*>(d), n));
    } catch (const std::exception& e) {
        fuzz::ownErrorOnly(e);
    }
    // Let go of the workbooks read, which a leak check would otherwise take for a leak.
    wb::Workbook::ForgetRead();
    return 0;
}
