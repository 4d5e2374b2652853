// Start-up: the run mode from the start window, the first values of the shared state, every
// input file in its fixed order, the reach-breaks file, and the loads that hang on the reaches.
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/graphics_setup.h"
#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/Profiles.h"
#include "display/VectorMap.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Processor.h"
#include "physical/Sediment.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "recreation/Rec.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"
#include "state/Main_windows.h"
#include "state/state.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Main {

namespace {

// Limits of the reach table that the submodels rely on: reach 1 is the dam boundary from
// which the sand budget and the production routing take the dam's outflow, the sand budget
// holds reaches up to 13, and the fixed per-reach tables of production and populations go to
// reach 30.
constexpr int MaxReaches = 30;
constexpr int RequiredFirstReach = 2;
constexpr int MaxLastReach = 13;
constexpr int MaxDiurnalScenarios = 10;
// A reach's miles: far beyond any river, and near enough that a reach's length in feet, the
// areas of its slices and the sand and production sums over it stay within single precision.
constexpr inputs::Domain ReachMile = inputs::within(-10000, 10000);

bool isMissingFile(const basic::Error& e) {
    return e.number() == basic::ErrFileNotFound || e.number() == basic::ErrPathNotFound;
}

[[noreturn]] void missingInput(const basic::Error& e) {
    throw StartupError("A required input file is missing (" + std::string(e.what()) +
                       ", looked for in " + basic::CurDir() +
                       "). The model cannot start without it.");
}

// One loader of start-up: a missing input file ends start-up (unless the model can go on
// without it); any other error is shown and start-up goes on with the next loader.
template <class F> void load(const char* name, F&& call, bool missingEndsStartUp = true) {
    try {
        Step(name, std::forward<F>(call));
    } catch (const StartupError&) {
        throw;
    } catch (const basic::Error& e) {
        if (isMissingFile(e) && missingEndsStartUp)
            missingInput(e);
        if (isMissingFile(e))
            ui::MsgBox("An input file is missing (" + std::string(e.what()) + ", looked for in " +
                       basic::CurDir() + "). The model goes on without it.");
        else
            ui::MsgBox(e.runTimeText());
    } catch (const std::exception& e) {
        ui::MsgBox(e.what());
    }
}

// A file that a run cannot be computed without, refused by its reader (`why` follows the
// file's name): start-up ends naming it, rather than going on with parameters never loaded.
void requireApplied(const std::string& file, const std::string& why, const char* without) {
    if (!why.empty())
        throw StartupError("The " + file + " " + why + "\nThe model cannot start without " +
                           without + ".");
}

[[noreturn]] void badReachFile(const std::string& path, const std::string& what) {
    throw StartupError("The reach-breaks file " + path + " " + what + ".");
}

void setDefaultFileNames() {
    const std::string app = basic::AppDir();
    GraphLegFile = app + "graphleg.txt";
    GraphSetFile = app + "default.grs";
    LegendFile = app + "model.mde";
    RiverMapFile = app + "SRRiv.mif";
    ReachBreaksFile = app + "Reaches.csv";
    ReachLabelFile = app + "Reachlabels.csv";
    LakesMapFile = app + "Lakes.mif";
    TribsMapFile = app + "tribs.mif";
    ScenFile = "noaction.sts";
    ExpFile = "default.exp";
    PhysParFile = app + "default.phy";
    ProdParFile = app + "default.bhp";
    RecParFile = app + "default.rec";
    PopParFile = app + "default.fis";
    TribHabFile = app + "default.trb";
    DumpFile = app + "default.out";
}

// Waits on the start window until the analyst has chosen a run mode; false when the window
// went away without a choice.
bool waitForRunMode() {
    StartWindowView* splash = StartWindow();
    if (!splash)
        return true; // headless: the caller has set the run mode
    splash->ShowModeless();
    while (SplashChoiceMade == basic::False) {
        if (splash->ClosedWithoutChoice())
            return false;
        ui::DoEvents();
        ui::SleepMs(10);
    }
    return true;
}

void unloadStartWindow() {
    if (StartWindowView* splash = StartWindow())
        splash->Unload();
}

} // namespace

void SetMonthTables() {
    static const float days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    static const Integer sundays[] = {7, 4, 3, 7, 5, 2, 7, 4, 1, 6, 3, 1};
    static const Integer firstLight[] = {8, 7, 7, 6, 6, 5, 5, 6, 6, 7, 7, 8};
    static const Integer lastLight[] = {17, 18, 19, 20, 20, 21, 21, 20, 20, 19, 18, 17};
    for (int m = 1; m <= 12; ++m) {
        DaysInMonth(m) = days[m - 1];
        MonthName(m) = names[m - 1];
        FirstSunday(m) = sundays[m - 1];
        DayHours(1, m) = firstLight[m - 1];
        DayHours(2, m) = lastLight[m - 1];
    }
}

const std::vector<std::string>& BiologicalMenuItems() {
    static const std::vector<std::string> items = {
        "mnuLoadProdPar",     "mnuAnimal",   "mnubaseprod",    "mnuLoadTribHabData",
        "mnupopdyn",          "mnupophab",   "MnuPopharv",     "mnupophatch",
        "MnuPopParLoad",      "mnuReachPop", "MnuSavePopPars", "mnuSaveProdPar",
        "mnuSaveTribHabData", "mnuTribHab",  "mnuTrout",       "mnuVegetation",
        "mnublank6",          "mnublank4",   "mnublank99"};
    return items;
}

void HideBiologicalMenus() {
    for (const std::string& name : BiologicalMenuItems())
        Menus().SetMenuVisible(name, false);
}

std::string ReadStartMessage(const std::string& path) {
    if (!basic::FileExists(path))
        return {};
    basic::TextIn in(path);
    std::string text;
    while (!in.eof())
        text += in.lineInput();
    return text;
}

std::string StartMessage() {
    const std::string path = basic::AppDir() + "start_message.txt";
    if (!basic::FileExists(path)) {
        ui::MsgBox("An input file is missing (start_message.txt, looked for in " + basic::AppDir() +
                   "). The model goes on without it.");
        return {};
    }
    try {
        return ReadStartMessage(path);
    } catch (const basic::Error& e) {
        ui::MsgBox("An input file cannot be read (" + std::string(e.what()) +
                   "). The model goes on without it.");
        return {};
    }
}

void ReadDiurnalScenarioList(const std::string& path) {
    basic::TextIn in(path);
    int count = 0;
    std::string dropped;
    std::vector<std::string> names;
    while (!in.eof()) {
        const int line = in.lineNumber();
        std::string name = in.inputString();
        // A pattern is found by its name: an empty one names no scenario file.
        if (basic::Trim(name).empty()) {
            ui::MsgBox("The diurnal pattern list " + path + " names an empty pattern at line " +
                       std::to_string(line) + "; the list is not loaded.");
            return;
        }
        ++count;
        if (count <= MaxDiurnalScenarios)
            names.push_back(std::move(name));
        else
            dropped += (dropped.empty() ? "" : ", ") + name;
    }
    for (int k = 1; k <= static_cast<int>(names.size()); ++k)
        Physical::DiurnalScenario(k) = names[static_cast<std::size_t>(k - 1)];
    Physical::NDiurnalScenarios = static_cast<Integer>(std::min(count, MaxDiurnalScenarios));
    if (count > MaxDiurnalScenarios)
        ui::MsgBox("The diurnal pattern list " + path + " names " + std::to_string(count) +
                   " patterns; the model holds 10 and keeps the first 10. Left out: " + dropped +
                   ".");
}

bool Initialize() {
    BindModelHooks();
    // The rafting is set up twice below; a Links held by another program stalls it once.
    Rec::HeldLinksWaitedOnce waitOnce;
    try {
        if (!waitForRunMode())
            return false;
        ui::SetHourglass(true);
        basic::ChDir(basic::AppDir());
        NPhysGraphs = 13;
        NYears = 50;
        Production::MileDayToFtSec = 5280.0f / 86400.0f;
        StartYear = CurYear = 48;
        load("Main.ReadDiurnalScenarioList",
             [] { ReadDiurnalScenarioList("diurnal_scenarios.txt"); });
        setDefaultFileNames();
        state::SizeAfresh(Rec::PeoplePerCamp);
        load("Graphs.LoadGraphicsSetup", [] { Graphs::LoadGraphicsSetup(GraphSetFile); });
        load("Rec.LoadRaftingParameters", [] { Rec::LoadRaftingParameters(RecParFile); });
        ui::DoEvents();
        SetMonthTables();
        Physical::NSlices = 50;
        Physical::SliceThick = 2;
        Production::NElevBands = 100;
        // Every month's release pattern and the warm-up year come from the sequence.
        load("Physical.ReadExpSequence", [] {
            requireApplied("experimental release sequence " + ExpFile,
                           Physical::ReadExpSequenceFile(ExpFile), "its release sequence");
        });
        Physical::SpikeMag = 45000;
        Physical::SpikeDur = 2;
        Physical::SpikeStDay = 10;
        HydSheet = "Historical$";
        Physical::TraceNo = 1;
        // The dam's release drives every month of a run.
        load("Physical.ReadReleaseVolumes", [] {
            const std::string why = Physical::ReleaseRecordRefusal("riverware.xls", HydSheet);
            if (!why.empty())
                throw StartupError(why + "\nThe model cannot start without the dam's monthly "
                                         "release volumes.");
        });
        load("Production.LoadTemperatures",
             [] { Production::LoadTemperatures("physical.xls", "MVDEQTemp$"); });
        if (!PhysicalOnly) {
            load("morph.LoadSpateEvents",
                 [] { morph::LoadSpateEvents("physical.xls", "SpateEvents$"); });
            load("Rec.LoadEconomicValues",
                 [] { Rec::LoadEconomicValues("physical.xls", "Economic$"); });
            // The whole model computes production and populations from the first month on.
            load("Production.LoadParameters", [] {
                requireApplied("production parameter file " + ProdParFile,
                               Production::ReadParameters(ProdParFile),
                               "its production parameters");
            });
            load("Popsubs.LoadParameters", [] {
                requireApplied("population parameter file " + PopParFile,
                               Popsubs::ReadParameters(PopParFile), "its population parameters");
            });
        }
        ui::DoEvents();
        ReadReachBreaks(ReachBreaksFile);
        LoadReachInputs(ReachBreaksFile);
        // Every month's sand budget runs on the physical parameters: a file that cannot be
        // applied ends start-up rather than leaving them unset.
        load("Sediment.LoadPhysicalParameters", [] {
            requireApplied("physical parameter file " + PhysParFile,
                           Sediment::ReadPhysicalParameters(PhysParFile),
                           "its physical parameters");
        });
        if (!PhysicalOnly) {
            load("Production.LoadObservedProduction", [] {
                Production::LoadObservedProduction("lower_production.xls", "Benthos$", 48, 98);
            });
            load("Production.LoadObservedProduction", [] {
                Production::LoadObservedProduction("lower_production.xls", "Drift$", 48, 98);
            });
            load("Popsubs.LoadObservedCatch", [] {
                Popsubs::LoadObservedCatch("population.xls", "Pop_Halvek_Zandor$", 48, 98);
            });
            load("Popsubs.LoadTroutAngling",
                 [] { Popsubs::LoadTroutAngling("population.xls", "RBT_LF$", 48, 98); });
        }
        load("Rec.LoadAnglingParameters", [] { Rec::LoadAnglingParameters(RecParFile); });
        load("VectorMap.InitMaps", [] { VectorMap::InitMaps(); });
        load("Rec.InitRafting", [] { Rec::InitRafting(); });
        if (!PhysicalOnly)
            load("morph.LoadTribHabitat", [] {
                if (TribHabitatRefused == basic::False)
                    morph::LoadTribHabitat(TribHabFile);
            });
        // The setup file was read before the catalogue: its slots are checked against it here.
        load("Graphs.InitGraphs", [] {
            Graphs::InitGraphs();
            Graphs::CheckGraphicsSlots(GraphSetFile);
        });
        load("Profiles.FormatProfiles", [] { Profiles::FormatProfiles(); });
        load("Legend.SyncLegendsWithGraphFile", [] { Legend::SyncLegendsWithGraphFile(); });
        load("Rec.InitRafting", [] { Rec::InitRafting(); });
        if (!PhysicalOnly)
            load("Popsubs.ResetFoodRatios", [] { Popsubs::ResetFoodRatios(); });
        if (PhysicalOnly)
            HideBiologicalMenus();
        // Every sheet read now stands in the model's tables: the workbooks' memory goes to
        // the runs' results (a window that opens a workbook again reads it afresh).
        wb::Workbook::ForgetRead();
        ui::SetHourglass(false);
        unloadStartWindow();
        return true;
    } catch (const std::exception& e) {
        ui::SetHourglass(false);
        const auto* be = dynamic_cast<const basic::Error*>(&e);
        ui::MsgBox(be ? be->runTimeText() : std::string(e.what()));
        unloadStartWindow();
        return false;
    }
}

void ReadReachBreaks(const std::string& path) {
    basic::TextIn in;
    try {
        in.open(path);
    } catch (const basic::Error& e) {
        if (isMissingFile(e))
            throw StartupError("The reach-breaks file " + path +
                               " is missing. The model cannot start without it.");
        throw;
    }
    int nReaches = 0, firstReach = 0, lastReach = 0;
    try {
        in.inputString();
        nReaches = in.inputInteger();
        firstReach = in.inputInteger();
        lastReach = in.inputInteger();
    } catch (const basic::Error&) {
        badReachFile(path, "does not begin with a label and three whole numbers (the number "
                           "of reaches, the first and the last simulated reach)");
    }
    if (nReaches < 1 || nReaches > MaxReaches)
        badReachFile(path, "gives " + std::to_string(nReaches) + " reaches; the model holds 1 to " +
                               std::to_string(MaxReaches));
    if (firstReach != RequiredFirstReach)
        badReachFile(path, "gives " + std::to_string(firstReach) +
                               " as the first simulated reach; it must be 2, because reach 1 "
                               "is the dam outflow boundary");
    const int lastAllowed = std::min(nReaches, MaxLastReach);
    if (lastReach < firstReach || lastReach > lastAllowed)
        badReachFile(path, "gives " + std::to_string(lastReach) +
                               " as the last simulated reach; it must lie between 2 and " +
                               std::to_string(lastAllowed) +
                               " (the sand budget holds reaches up to 13, and the file has " +
                               std::to_string(nReaches) + " reaches)");
    NReaches = static_cast<Integer>(nReaches);
    FirstReach = static_cast<Integer>(firstReach);
    LastReach = static_cast<Integer>(lastReach);
    AllocReachArrays();

    int rows = 0;
    std::vector<int> rowLines{0};
    try {
        for (int h = 0; h < 4; ++h)
            in.inputString();
        while (!in.eof()) {
            if (rows == nReaches)
                badReachFile(path, "holds more reach rows than the " + std::to_string(nReaches) +
                                       " its first line gives");
            const int i = ++rows;
            in.inputInteger(); // the row's place, not its id, numbers the reach
            rowLines.push_back(in.lastItemLine());
            ReachName(i) = in.inputString();
            ReachMiles(i).StartRM = in.inputSingle();
            ReachMiles(i).EndRM = in.inputSingle();
            ReachLength(i) = ReachMiles(i).EndRM - ReachMiles(i).StartRM;
        }
    } catch (const basic::Error& e) {
        const std::string where =
            rows == 0 ? "in its column headings" : "in reach row " + std::to_string(rows);
        badReachFile(path, "cannot be read " + where + " (" + e.what() + ")");
    }
    in.close();
    if (rows != nReaches)
        badReachFile(path, "holds " + std::to_string(rows) + " reach rows; its first line gives " +
                               std::to_string(nReaches));
    for (int i = 1; i <= nReaches; ++i) {
        for (const auto& [what, mile] : {std::pair{"the start mile", ReachMiles(i).StartRM},
                                         std::pair{"the end mile", ReachMiles(i).EndRM}})
            if (const std::string why = ReachMile.why(what, mile); !why.empty())
                badReachFile(path, "at line " + std::to_string(rowLines[i]) + " (reach " +
                                       std::to_string(i) + ", " + ReachName(i) + "): " + why);
        // Every simulated reach has a length: the slice widths and the sand budget divide by
        // it. The dam boundary above them may be a point.
        const bool simulated = i >= firstReach && i <= lastReach;
        const bool within = ReachMiles(i).EndRM >= ReachMiles(i).StartRM &&
                            std::isfinite(ReachLength(i)) && (!simulated || ReachLength(i) > 0);
        const bool follows = i == 1 || ReachMiles(i).StartRM >= ReachMiles(i - 1).EndRM;
        if (!within || !follows)
            badReachFile(path, "gives reach " + std::to_string(i) + " (" + ReachName(i) +
                                   ", line " + std::to_string(rowLines[i]) + ") the miles " +
                                   basic::CStr(ReachMiles(i).StartRM) + " to " +
                                   basic::CStr(ReachMiles(i).EndRM) +
                                   "; the miles must ascend down the river, reach by reach, "
                                   "and every simulated reach must have a length");
    }
}

void LoadReachInputs(const std::string& path) {
    // Every month step looks its stages and slices up in the reach hydraulic tables.
    auto requireTables = [](const std::string& why) {
        if (!why.empty())
            throw StartupError(why + "\nThe model cannot start without the stage tables of its "
                                     "reaches.");
    };
    load("Processor.EnsureHydraulicTables", [&] {
        std::string failure;
        Processor::EnsureHydraulicTables(path, &failure);
        requireTables(failure);
    });
    load("Physical.ReadQsvwFile", [&] { requireTables(Physical::ReadQsvwFile(path)); });
    load("Physical.ReadHabFile", [&] { requireTables(Physical::ReadHabFile(path)); });
    load("morph.LoadTribInflows", [] { morph::LoadTribInflows("physical.xls", "TribFlow$"); });
    load("Physical.ReadMainTemp", [] { Physical::ReadMainTemp("physical.xls", "MainTemp$"); });
    load("Physical.ReadMainSed", [] { Physical::ReadMainSed("physical.xls", "Mainsed$"); });
    load("morph.LoadReachCharacteristics",
         [] { morph::LoadReachCharacteristics("physical.xls", "RC90$"); });
    load("morph.LoadSubstrate", [] { morph::LoadSubstrate("physical.xls", "Substrate$"); });
    TribHabitatRefused = basic::False;
    load("morph.LoadTribHabitat", [] {
        TribHabitatRefused = basic::CBool(!inputs::applied(
            "tributary habitat file " + TribHabFile, morph::ReadTribHabitat(TribHabFile),
            "The file is not loaded; the runs have no warm tributary or backwater habitat "
            "until a tributary habitat file is loaded."));
    });
    load("morph.LoadTribAttributes",
         [] { morph::LoadTribAttributes("physical.xls", "TribAttributes$"); });
    load("morph.LoadFanBasinAreas", [] { morph::LoadFanBasinAreas("physical.xls", "Fans$"); });
    load("Sediment.LoadPoolStorageTable",
         [] { Sediment::LoadPoolStorageTable("physical.xls", "MCPool_Storage$"); });
    // The release-scenario file is the program's own product (the policy editor processes
    // it), so a missing one is reported and start-up goes on without its tables.
    load(
        "Physical.ReadScenarioFile", [] { Physical::ReadScenarioFile(ScenFile); }, false);
    load("Physical.SetReferenceSlices", [] { Physical::SetReferenceSlices(); });
}

} // namespace Main
