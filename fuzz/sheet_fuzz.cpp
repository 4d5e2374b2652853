// One libFuzzer target per sheet reader of the analysts' workbooks: the input is the sheet as
// its comma-separated source holds it (a reader of two sheets gets the second after a line
// "@@"), made into a small workbook and read as start-up reads it, on the sample's river of 13
// reaches, put back as it was set for each input. The workbook's own bytes are the workbook
// target's; here the mutations go into the cells. A reader may refuse rows or the sheet with its
// message; a crash, a hang, a sanitizer report, the C++ library's text, an error escaping the
// reader that does not name the workbook, or a value no arithmetic can use left in the tables the
// reader filled is a finding. fuzz::targetName names the reader (see CMakeLists).
#include "fuzz_common.h"

#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Processor.h"
#include "physical/Sediment.h"
#include "physical/Sediment_capacity.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "recreation/Rec.h"
#include "state/Main_state.h"
#include "state/morph_state.h"
#include "state/Physical_state.h"
#include "state/Popsubs_state.h"
#include "state/Production_state.h"
#include "state/Sediment_state.h"
#include "state/state.h"

#include <functional>

namespace {

using basic::Bnd;
using fuzz::requireFinite;

struct Reader {
    const char* name;     // the target's name after fuzz_sheet_
    const char* workbook; // as start-up names it
    std::vector<const char*> sheets;
    std::function<void()> read;
    std::function<void()> check; // the tables filled, once the reader has returned
};

void eddyCapacity() {
    using namespace Sediment;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int size = 1; size <= 3; ++size)
            morph::NEddies(size, r) = 2;
    SandStoreCap.ReDim(Bnd(1, 3), Bnd(Main::FirstReach, Main::LastReach),
                       Bnd(0, Physical::NSlices));
    ZoneStoreCap.ReDim(Bnd(1, 2), Bnd(Main::FirstReach, Main::LastReach), Bnd(1, 4));
    ComputeEddyCapacity(1, 1.6f);
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
        {"starsout",
         "physical.xls",
         {"StarsOut"},
         [] {
             // The stage tables are made from the sheet and read back as start-up reads them.
             std::remove("Reaches.qsvw");
             std::remove("Reaches.hab");
             if (!Processor::EnsureHydraulicTables("Reaches.csv"))
                 return;
             Physical::ReadQsvwFile("Reaches.csv");
             Physical::ReadHabFile("Reaches.csv");
         },
         [] {
             requireFinite(Physical::QTab, "QTab");
             requireFinite(Physical::StageTab, "StageTab");
             requireFinite(Physical::WidthTab, "WidthTab");
             requireFinite(Physical::SliceArea, "SliceArea");
             requireFinite(Physical::SliceQ, "SliceQ");
             requireFinite(Physical::SliceWidth, "SliceWidth");
         }},
        {"tribflow",
         "physical.xls",
         {"TribFlow"},
         [] { morph::LoadTribInflows("physical.xls", "TribFlow$"); },
         [] {
             requireFinite(morph::TribFlow, "TribFlow");
             requireFinite(morph::CumTribFlow, "CumTribFlow");
             requireFinite(morph::TribSedConc, "TribSedConc");
         }},
        {"maintemp",
         "physical.xls",
         {"MainTemp"},
         [] { Physical::ReadMainTemp("physical.xls", "MainTemp$"); },
         [] { requireFinite(Physical::MainTemp, "MainTemp"); }},
        {"mainsed",
         "physical.xls",
         {"Mainsed"},
         [] { Physical::ReadMainSed("physical.xls", "Mainsed$"); },
         [] { requireFinite(Physical::MainSed, "MainSed"); }},
        {"rc90",
         "physical.xls",
         {"RC90"},
         [] { morph::LoadReachCharacteristics("physical.xls", "RC90$"); },
         [] {}},
        {"substrate",
         "physical.xls",
         {"Substrate"},
         [] { morph::LoadSubstrate("physical.xls", "Substrate$"); },
         [] {
             requireFinite(morph::SubstrateFrac, "SubstrateFrac");
             requireFinite(morph::SliceSubstrate, "SliceSubstrate");
         }},
        {"tribattributes",
         "physical.xls",
         {"TribAttributes"},
         [] { morph::LoadTribAttributes("physical.xls", "TribAttributes$"); },
         [] {}},
        {"fans",
         "physical.xls",
         {"Fans"},
         [] { morph::LoadFanBasinAreas("physical.xls", "Fans$"); },
         [] { requireFinite(morph::FanBasinArea, "FanBasinArea"); }},
        {"mcpool_storage",
         "physical.xls",
         {"MCPool_Storage"},
         [] { Sediment::LoadPoolStorageTable("physical.xls", "MCPool_Storage$"); },
         [] { requireFinite(Sediment::PoolVol, "PoolVol"); }},
        {"eddy_storage",
         "physical.xls",
         {"Eddy_Storage"},
         eddyCapacity,
         [] { requireFinite(Sediment::SandStoreCap, "SandStoreCap"); }},
        {"spateevents",
         "physical.xls",
         {"SpateEvents"},
         [] { morph::LoadSpateEvents("physical.xls", "SpateEvents$"); },
         [] {}},
        {"economic",
         "physical.xls",
         {"Economic"},
         [] { Rec::LoadEconomicValues("physical.xls", "Economic$"); },
         [] {}},
        {"mvdeqtemp",
         "physical.xls",
         {"MVDEQTemp"},
         [] { Production::LoadTemperatures("physical.xls", "MVDEQTemp$"); },
         [] {
             requireFinite(Production::BaseTemp, "BaseTemp");
             requireFinite(Production::EquilTemp, "EquilTemp");
         }},
        {"historical",
         "riverware.xls",
         {"Historical"},
         [] { Physical::ReadReleaseVolumes("riverware.xls", "Historical$"); },
         [] {
             requireFinite(Physical::RelVol, "RelVol");
             requireFinite(Physical::AnnRelVol, "AnnRelVol");
             requireFinite(Physical::WarmUpRelVol, "WarmUpRelVol");
         }},
        {"benthos",
         "lower_production.xls",
         {"Benthos"},
         [] { Production::LoadObservedProduction("lower_production.xls", "Benthos$", 48, 98); },
         [] { requireFinite(Production::ObsProduction, "ObsProduction"); }},
        {"drift",
         "lower_production.xls",
         {"Drift"},
         [] { Production::LoadObservedProduction("lower_production.xls", "Drift$", 48, 98); },
         [] { requireFinite(Production::ObsProduction, "ObsProduction"); }},
        {"catch",
         "population.xls",
         {"Pop_Halvek_Zandor", "Lookup"},
         [] { Popsubs::LoadObservedCatch("population.xls", "Pop_Halvek_Zandor$", 48, 98); },
         [] { requireFinite(Popsubs::StdCatch, "StdCatch"); }},
        {"rbt_lf",
         "population.xls",
         {"RBT_LF", "Pop_Halvek_Zandor", "Lookup"},
         [] {
             // The survey scales the trout's catch index, so the catch is read first.
             Popsubs::LoadObservedCatch("population.xls", "Pop_Halvek_Zandor$", 48, 98);
             Popsubs::LoadTroutAngling("population.xls", "RBT_LF$", 48, 98);
         },
         [] {
             requireFinite(Popsubs::StdCatch, "StdCatch");
             requireFinite(Popsubs::AnglerHours, "AnglerHours");
             requireFinite(Popsubs::TroutCatch, "TroutCatch");
         }},
    };
    return all;
}

const Reader* g_reader = nullptr;
const fuzz::Snapshot* g_start = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::scratchFolder();
    g_reader = fuzz::chosen(readers(), fuzz::targetName, "sheet reader");
    state::ResetToStart();
    fuzz::river(true);
    g_start = new fuzz::Snapshot;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    const Reader& reader = *g_reader;
    ui::ScopedRecorder messages; // message boxes are recorded and dropped with each input
    g_start->restore();
    const std::vector<std::string> texts = fuzz::parts(d, n, reader.sheets.size());
    std::vector<wb::Sheet> sheets;
    for (std::size_t i = 0; i < texts.size(); ++i)
        sheets.push_back(wb::sheetFromCsv(reader.sheets[i], texts[i]));
    try {
        wb::writeXls(reader.workbook, sheets);
    } catch (const wb::Error&) {
        return 0; // more than a workbook can hold: not a sheet any analyst can give
    }
    try {
        reader.read();
        reader.check();
    } catch (const std::exception& e) {
        fuzz::ownErrorOnly(e);
        // Start-up shows what escapes a reader as it stands: it must say which workbook.
        if (std::string(e.what()).find(reader.workbook) == std::string::npos)
            fuzz::finding(std::string("an error naming no workbook: ") + e.what());
    }
    // The workbook written next may keep this one's size and time within the file clock's
    // tick; and a leak check would take the workbook kept in memory for a leak.
    wb::Workbook::ForgetRead();
    return 0;
}
