// One libFuzzer target per file reader: the input is written to a file of the reader's kind in
// a scratch folder and read as the program reads it, the model's state put back before each
// input as the set-up left it: a just-started program's, on the river the reader expects. A reader
// may refuse the file with its own error; a crash, a hang, a sanitizer report, a runaway allocation
// or an error that carries the C++ library's own text is a finding. KESTRAVA_FUZZ_READER names the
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

#include <sstream>
#include <string>

namespace {

std::string g_dir;

void writeFile(const std::string& name, const std::uint8_t* d, std::size_t n) {
    fuzz::writeFile(name, std::string(reinterpret_cast<const char*>(d), n));
}

constexpr int TextFormReader = 1, WorkbookReader = 2, PhysParameterReader = 4, StageTableReader = 5,
              StageSliceReader = 6, ProcessorOutputReader = 17, RecParameterReader = 20,
              TribHabitatReader = 21, DispatchPriceReader = 22, RoutingProgram = 23;

// The readers of files laid out by reach (the physical parameters' beach curves, the stage
// tables and slices, the routed flows, the recreation and tributary habitat files) read the
// sample's river, whose files seed them.
bool sampleRiver() {
    const int reader = KESTRAVA_FUZZ_READER;
    return reader == PhysParameterReader || reader == StageTableReader ||
           reader == StageSliceReader || reader == ProcessorOutputReader ||
           reader >= RecParameterReader;
}

void read(const std::uint8_t* d, std::size_t n) {
    ui::ScopedRecorder messages; // message boxes are recorded and dropped with each input
    const std::string f = g_dir + "/in";
    switch (KESTRAVA_FUZZ_READER) {
    case TextFormReader: { // free and line reading of the text file forms
        if (n < 1)
            return;
        writeFile(f, d + 1, n - 1);
        basic::TextIn in(f);
        for (unsigned k = 0; !in.eof() && k < 4096; ++k) {
            switch ((d[0] + k) % 7) {
            case 0:
                in.inputNumber();
                break;
            case 1:
                in.inputSingle();
                break;
            case 2:
                in.inputInteger();
                break;
            case 3:
                in.inputLong();
                break;
            case 4:
                in.inputString();
                break;
            case 5:
                in.inputBool();
                break;
            default:
                in.lineInput();
            }
        }
        return;
    }
    case WorkbookReader: { // workbooks
        const std::vector<std::uint8_t> file(d, d + n);
        for (const wb::Sheet& s : wb::detail::readBiff(file, "in.xls"))
            wb::detail::columnNames(s);
        return;
    }
    case 3: // the reach-breaks file
        writeFile(g_dir + "/Reaches.csv", d, n);
        Main::ReadReachBreaks(g_dir + "/Reaches.csv");
        return;
    case PhysParameterReader: // the physical parameter file
        writeFile(f, d, n);
        Sediment::LoadPhysicalParameters(f);
        return;
    case StageTableReader: // the stage tables
        writeFile(g_dir + "/river.qsvw", d, n);
        Physical::ReadQsvwFile(g_dir + "/river.csv");
        return;
    case StageSliceReader: // the stage slices
        writeFile(g_dir + "/river.hab", d, n);
        Physical::ReadHabFile(g_dir + "/river.csv");
        return;
    case 7: // release scenarios
        writeFile(f, d, n);
        Physical::ReadScenarioFile(f);
        return;
    case 8: // the graph file
        writeFile(f, d, n);
        Graphs::LoadGraphFile(f);
        return;
    case 9: // the legend file
        writeFile(f, d, n);
        Legend::LoadLegendFile(f);
        return;
    case 10: // the graphics setup file
        writeFile(f, d, n);
        Graphs::LoadGraphicsSetup(f);
        return;
    case 11: // lake and tributary map files
        writeFile(f, d, n);
        VectorMap::LoadMifObjects(f, VectorMap::LakesWorld);
        return;
    case 12: { // the river line: its .mif and .mid files
        const std::vector<std::string> files = fuzz::parts(d, n, 2);
        fuzz::writeFile(g_dir + "/riv.mif", files[0]);
        fuzz::writeFile(g_dir + "/riv.mid", files[1]);
        VectorMap::LoadRiverLine(g_dir + "/riv.mif");
        VectorMap::IndexReaches();
        return;
    }
    case 13: // map labels
        writeFile(f, d, n);
        VectorMap::LoadMapLabels(f);
        return;
    case 14: // the experimental release sequence and the diurnal pattern list
        writeFile(f, d, n);
        Physical::ReadExpSequence(f);
        Main::ReadDiurnalScenarioList(f);
        return;
    case 15: { // the dispatch program's files
        writeFile(f, d, n);
        dovxbat::ReadControlFile(f, "in");
        dovxbat::ReadParameterFile(f, "in");
        dovxbat::Hourly values(745, 0.0);
        dovxbat::DayIds ids{};
        dovxbat::ReadLoadFile(f, "in", 744, values, ids);
        return;
    }
    case 16: { // the routing program's files, and a routing of a river read from the input
        writeFile(f, d, n);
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
        return;
    }
    case ProcessorOutputReader: // the processor's readers of the dispatch and routing output
        writeFile(f, d, n);
        try {
            Processor::ReadDispatchOutput(f, 1, 1);
        } catch (const std::runtime_error&) {
        }
        // A routing run of January's days, a record every 4 minutes, as the processing has it.
        Processor::ReadUSFlowOutput(1, 4, f);
        return;
    case 18: // the production parameter file
        writeFile(f, d, n);
        Production::LoadParameters(f);
        return;
    case 19: // the population parameter file
        writeFile(f, d, n);
        Popsubs::LoadParameters(f);
        return;
    case RecParameterReader: { // the recreation parameter file, for the species loaded and for none
        writeFile(f, d, n);
        const basic::Integer species = Popsubs::NSpecies;
        Rec::LoadParameterFile(f);
        Popsubs::NSpecies = 0;
        Rec::LoadParameterFile(f);
        Popsubs::NSpecies = species;
        return;
    }
    case TribHabitatReader: // the tributary habitat file
        writeFile(f, d, n);
        morph::LoadTribHabitat(f);
        return;
    case DispatchPriceReader: { // the dispatch program's price file, a month of 31 days
        writeFile(f, d, n);
        dovxbat::Hourly prices(745, 0.0);
        dovxbat::DayIds ids{};
        dovxbat::ReadPriceFile(f, "in", 744, prices, ids);
        return;
    }
    case RoutingProgram: { // the routing program: its command file, the inflow and the river
        const std::vector<std::string> files = fuzz::parts(d, n, 3);
        fuzz::writeFile(g_dir + "/usflowON.in", files[0]);
        fuzz::writeFile(g_dir + "/inflowON.dat", files[1]);
        fuzz::writeFile(g_dir + "/caddqd.In", files[2]);
        std::ostringstream said;
        usflow::run(g_dir + "/usflowON.in", said);
        return;
    }
    default:
        fuzz::finding("no such reader");
    }
}

// The text forms and the workbook bytes are read without the model's state.
constexpr bool readsState =
    KESTRAVA_FUZZ_READER != TextFormReader && KESTRAVA_FUZZ_READER != WorkbookReader;
const fuzz::Snapshot* g_start = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz::scratchFolder();
    if (readsState) {
        state::ResetToStart();
        Main::BindModelHooks(); // the catalogue reader checks the store's series, as after start-up
        fuzz::river(sampleRiver());
        Physical::DimScenarioTables();
        Processor::USFlowDays = 3; // as the processing sets it
        g_start = new fuzz::Snapshot;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    // What an input read leaves (a reach table, a workbook kept in memory) never reaches the
    // next, so a finding replays from its input alone.
    if (readsState)
        g_start->restore();
    try {
        read(d, n);
    } catch (const std::exception& e) {
        fuzz::ownErrorOnly(e);
    }
    // Let go of the workbooks read, which a leak check would otherwise take for a leak.
    wb::Workbook::ForgetRead();
    return 0;
}
