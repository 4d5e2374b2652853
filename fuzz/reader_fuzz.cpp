// One libFuzzer target per file reader: the input is written to a file of the reader's kind in
// a scratch folder and read as the program reads it. A reader may refuse the file with its own
// error; a crash, a hang, a sanitizer report, a runaway allocation or an error that carries the
// C++ library's own text is a finding. KESTRAVA_FUZZ_READER names the reader (see CMakeLists).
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

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string g_dir;

void writeFile(const std::string& name, const std::uint8_t* d, std::size_t n) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(d), static_cast<std::streamsize>(n));
}

// The input split at the first "\n@@\n" into two files, for readers of file pairs.
std::pair<std::string, std::string> halves(const std::uint8_t* d, std::size_t n) {
    const std::string all(reinterpret_cast<const char*>(d), n);
    const auto at = all.find("\n@@\n");
    if (at == std::string::npos)
        return {all, {}};
    return {all.substr(0, at + 1), all.substr(at + 4)};
}

constexpr int RecParameterReader = 21, TribHabitatReader = 22, PopulationSheetsReader = 23;

// A small river of four reaches, two tributaries and 50 slices, as the readers expect it set
// before they run. The readers of files laid out by reach (the recreation and tributary
// habitat files, the catch sheet) get the sample's 13 reaches, so that the sample's files
// seed them past their reach lines.
void smallRiver() {
    const int reader = KESTRAVA_FUZZ_READER;
    const int reaches = reader >= RecParameterReader && reader <= PopulationSheetsReader ? 13 : 4;
    Main::NReaches = static_cast<basic::Integer>(reaches);
    Main::FirstReach = 2;
    Main::LastReach = static_cast<basic::Integer>(reaches);
    Physical::NSlices = 50;
    Physical::SliceThick = 2;
    morph::NTribs = 2;
    Main::NYears = 50;
    Main::AllocReachArrays();
    const float miles[5] = {0, 10, 20, 21.5f, 40};
    for (int r = 1; r <= reaches; ++r) {
        Main::ReachName(r) = "Reach " + std::to_string(r);
        Main::ReachMiles(r).StartRM = r <= 4 ? miles[r - 1] : 40.0f * static_cast<float>(r - 4);
        Main::ReachMiles(r).EndRM = r <= 4 ? miles[r] : 40.0f * static_cast<float>(r - 3);
        Main::ReachLength(r) = Main::ReachMiles(r).EndRM - Main::ReachMiles(r).StartRM;
    }
    Physical::DimScenarioTables();
    // The sample's three species with their juvenile age classes: the recreation file's
    // species lines and the angling survey are read for them.
    Popsubs::NSpecies = 3;
    const char* const names[] = {"Native sucker", "Canyon chub", "Rainbow trout"};
    const basic::Integer ages[] = {3, 2, 2};
    for (int sp = 1; sp <= 3; ++sp) {
        Popsubs::SpeciesName(sp) = names[sp - 1];
        Popsubs::AgeMat(sp) = ages[sp - 1];
    }
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "reader fault: %s\n", what);
    std::abort();
}

void read(const std::uint8_t* d, std::size_t n) {
    ui::ScopedRecorder messages; // message boxes are recorded and dropped with each input
    const std::string f = g_dir + "/in";
    switch (KESTRAVA_FUZZ_READER) {
    case 1: { // free and line reading of the text file forms
        if (n < 1)
            return;
        writeFile(f, d + 1, n - 1);
        basic::TextIn in(f);
        in.setOneNumberPerItem((d[0] & 0x80) != 0);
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
    case 2: { // workbooks
        const std::vector<std::uint8_t> file(d, d + n);
        for (const wb::Sheet& s : wb::detail::readBiff(file, "in.xls"))
            wb::detail::columnNames(s);
        return;
    }
    case 3: // the reach-breaks file
        writeFile(g_dir + "/Reaches.csv", d, n);
        Main::LoadReaches(g_dir + "/Reaches.csv");
        return;
    case 4: // the physical parameter file
        writeFile(f, d, n);
        Sediment::LoadPhysicalParameters(f);
        return;
    case 5: // the stage tables
        writeFile(g_dir + "/river.qsvw", d, n);
        Physical::ReadQsvwFile(g_dir + "/river.csv");
        return;
    case 6: // the stage slices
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
        auto [mif, mid] = halves(d, n);
        writeFile(g_dir + "/riv.mif", reinterpret_cast<const std::uint8_t*>(mif.data()),
                  mif.size());
        writeFile(g_dir + "/riv.mid", reinterpret_cast<const std::uint8_t*>(mid.data()),
                  mid.size());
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
    case 17: // the processor's readers of the dispatch and routing output
        writeFile(f, d, n);
        try {
            Processor::ReadDispatchOutput(f, 1, 1);
        } catch (const std::runtime_error&) {
        }
        Processor::ReadUSFlowOutput(1, 4, f);
        return;
    case 18: // the production parameter file
        writeFile(f, d, n);
        Production::LoadParameters(f);
        return;
    case 19: // the observed production and the dam temperature sheets
        writeFile(g_dir + "/in.xls", d, n);
        Production::LoadObservedProduction("in.xls", "Benthos$", 48, 98);
        Production::LoadObservedProduction("in.xls", "Drift$", 48, 98);
        Production::LoadTemperatures("in.xls", "MVDEQTemp$");
        return;
    case 20: // the population parameter file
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
    case PopulationSheetsReader: // the observed catch and the angling survey
        writeFile(g_dir + "/in.xls", d, n);
        Popsubs::LoadObservedCatch("in.xls", "Pop_Halvek_Zandor$", 48, 98);
        Popsubs::LoadTroutAngling("in.xls", "RBT_LF$", 48, 98);
        return;
    default:
        finding("no such reader");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/kestrava-fuzz-XXXXXX";
    if (!mkdtemp(tmpl))
        finding("no scratch folder");
    g_dir = tmpl;
    basic::ChDir(g_dir);
    smallRiver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    try {
        read(d, n);
    } catch (const std::exception& e) {
        // A refusal is the reader's own error; the library's text reaching a message is not.
        if (basic::libraryFailure(e))
            finding(e.what());
    }
    return 0;
}
