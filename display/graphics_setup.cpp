// Reading and writing the graphics setup file, 33 keyed lines read back by position.
#include "display/graphics_setup.h"

#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/Profiles.h"
#include "display/VectorMap.h"
#include "physical/Physical.h"
#include "physical/Sediment_profile.h"
#include "platform/inputs/failed_load.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

namespace Graphs {

using basic::Integer;
using Main::CXProfile;
using Main::MapSel;
using Main::ProfileSel;
using Main::TSGraph;
using Main::VisForms;
using Main::YMax;
using Main::YMin;

namespace {

SetupWindows& windows() {
    static SetupWindows w;
    return w;
}

void call(const std::function<void()>& f) {
    if (f)
        f();
}

std::function<void()>& selectionRefill() {
    static std::function<void()> f;
    return f;
}

} // namespace

void RefreshDisplay(bool withSandBox, bool withReachDepth) {
    auto& w = windows();
    call(w.changeGraphs);
    ReplayGraphs();
    call(w.changeMaps);
    Profiles::FormatProfiles();
    call(w.changeProfiles);
    Profiles::RedrawProfiles();
    if (withReachDepth)
        call(w.initReachDepth);
    call(w.changeLayout);
    VectorMap::RedrawMaps();
    if (!withSandBox)
        return;
    if (Sediment::ShowSandBox) {
        call(w.showSandBox);
        Sediment::DrawSliceStorage();
    } else {
        call(w.unloadSandBox);
    }
}

void BindSetupWindows(SetupWindows w) {
    windows() = std::move(w);
}

void BindSelectionWindow(std::function<void()> refill) {
    selectionRefill() = std::move(refill);
}

void ApplySetupDefaults() {
    Main::TimeWindow = 10;
    const Integer vis[4] = {1, 0, 1, 0};
    for (int i = 1; i <= 4; ++i)
        VisForms(i) = vis[i - 1];
    const float kcfs[4] = {5000, 20000, 45000, 60000};
    for (int i = 1; i <= 4; ++i)
        Physical::IndSliceKCFS(i) = kcfs[i - 1];
    for (int i = 1; i <= 3; ++i)
        CXProfile(i) = 0;
    for (int i = 1; i <= 6; ++i) {
        TSGraph(i) = Integer(i);
        ProfileSel(i) = Integer(i);
        YMin(1, i) = YMax(1, i) = 0;
        YMin(2, i) = YMax(2, i) = 0;
    }
}

bool CheckGraphicsSlots(const std::string& path) {
    if (Main::NGraphs < 1)
        return true;
    Integer nLegends = Legend::LegendCount();
    bool ok = true;
    // The default graph of a slot, when the catalogue has that many graphs.
    auto fallback = [](int i) { return Integer(i <= Main::NGraphs ? i : 0); };
    for (int i = 1; i <= 6; ++i) {
        if (TSGraph(i) < 0 || TSGraph(i) > Main::NGraphs) {
            TSGraph(i) = fallback(i);
            YMin(1, i) = YMax(1, i) = 0;
            ok = false;
        }
        if (ProfileSel(i) < 0 || ProfileSel(i) > Main::NGraphs) {
            ProfileSel(i) = fallback(i);
            YMin(2, i) = YMax(2, i) = 0;
            ok = false;
        }
        if (MapSel(i) < 0 || MapSel(i) > nLegends) {
            MapSel(i) = 0;
            ok = false;
        }
    }
    if (!ok)
        ui::MsgBox("Graphics SetUp File " + path +
                   " names graphs or legends that the catalogue does not have\r\n"
                   " Will Use Defaults for those slots");
    return ok;
}

const inputs::ParameterFile& GraphicsSetupFile() {
    using namespace inputs::layout;
    using inputs::Kind;
    // A check-box value is 0 or 1; a slot names a graph or legend by its number, any that 16
    // bits hold (the catalogue's own are checked once it is loaded); the index discharges are
    // the flows whose stages mark the reference slices.
    static constexpr inputs::Domain CheckBox = inputs::within(0, 1),
                                    Whole = inputs::within(-32768, 32767),
                                    Discharge = inputs::within(0, 1e6);
    const auto slot = [](const char* key, const char* name, basic::Array<Integer>& table,
                         int yRow) {
        const std::string of = std::string(" of ") + name + " slot {1}";
        return block(
            {line(key, {value("the graph" + of, entry(table, {outer()}), Whole, Kind::Integer),
                        value("the Y minimum of slot {1}", entry(YMin, {fixed(yRow), outer()}),
                              inputs::AnySingle),
                        value("the Y maximum of slot {1}", entry(YMax, {fixed(yRow), outer()}),
                              inputs::AnySingle)})},
            repeat(1, 6));
    };
    static const inputs::ParameterFile file{
        "graphics setup file",
        {
            block({line("VisForms-{1}",
                        {value("the shown-window flag {1}", entry(VisForms, {outer()}), CheckBox,
                               Kind::Integer)})},
                  repeat(1, 4)),
            // A window of less than a year is told and replaced once the file is taken.
            block({line("TimeWindow",
                        {value("TimeWindow", Main::TimeWindow, Whole, Kind::Integer)})}),
            block({line("IndSliceKCFS-{1}",
                        {value("the index discharge {1}", entry(Physical::IndSliceKCFS, {outer()}),
                               Discharge)})},
                  repeat(1, 4)),
            // 0: the maps and profiles every month, else in that month only.
            block({line("Profile Month", {value("the profile month", Main::ProfileMonth,
                                                inputs::within(0, 12), Kind::Integer)}),
                   line("ShowSandBox", {truth("ShowSandBox", Sediment::ShowSandBox)}),
                   line("PlotObsAvg", {truth("PlotObsAvg", Main::PlotObsAvg)})}),
            slot("TS_Graph-{1}", "time-series", TSGraph, 1),
            block({line("Map-{1}", {value("the legend of map slot {1}", entry(MapSel, {outer()}),
                                          Whole, Kind::Integer)})},
                  repeat(1, 6)),
            slot("Profile-{1}", "profile", ProfileSel, 2),
            block({line("CX_Profile-{1}",
                        {value("the profile panel flag {1}", entry(CXProfile, {outer()}), CheckBox,
                               Kind::Integer)})},
                  repeat(1, 3)),
        }};
    return file;
}

void LoadGraphicsSetup(const std::string& path) {
    try {
        inputs::readWhole(GraphicsSetupFile(), path);
    } catch (const std::exception& e) {
        // Nothing of a file that fails part-way is kept: the defaults apply to what they name,
        // everything else keeps what it held before the load.
        const std::string cause = inputs::isMissingFile(e)
                                      ? std::string()
                                      : "\r\nThe file " + inputs::whyNotTaken(e, path);
        ui::MsgBox("Failed to load Graphics SetUp File \r\n" + path + "\r\n Will Use Defaults" +
                       cause,
                   ui::vbOKOnly);
        ApplySetupDefaults();
        CheckGraphicsSlots(path);
        if (SetupLoadedOnce)
            RefreshDisplay(false);
        SetupLoadedOnce = basic::True;
        call(selectionRefill());
        return;
    }
    // The graphs' time axis divides by the window: a window of no years is refused here.
    if (Main::TimeWindow < 1) {
        ui::MsgBox("Graphics SetUp File " + path + "\r\n gives a time window of " +
                   basic::CStr(Main::TimeWindow) + " years\r\n Will Use 10 years");
        Main::TimeWindow = 10;
    }
    CheckGraphicsSlots(path);
    if (SetupLoadedOnce)
        RefreshDisplay(true);
    SetupLoadedOnce = basic::True;
    call(selectionRefill());
}

void SaveGraphicsSetup(const std::string& path) {
    basic::TextOut out(path);
    inputs::writeFile(GraphicsSetupFile(), out);
    out.close();
}

} // namespace Graphs
