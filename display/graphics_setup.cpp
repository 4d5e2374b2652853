// Reading and writing the graphics setup file, 33 keyed lines read back by position.
#include "display/graphics_setup.h"

#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/Profiles.h"
#include "display/VectorMap.h"
#include "platform/inputs/input_report.h"
#include "physical/Physical.h"
#include "physical/Sediment_profile.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <stdexcept>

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

std::string key(const char* name, int i) { return name + std::to_string(i); }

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

void BindSetupWindows(SetupWindows w) { windows() = std::move(w); }

void BindSelectionWindow(std::function<void()> refill) { selectionRefill() = std::move(refill); }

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

namespace {

// Everything a setup file holds, read whole before any of it replaces the settings.
struct Setup {
    Integer visForms[5] = {};
    Integer timeWindow = 0;
    float indSliceKCFS[5] = {};
    Integer profileMonth = 0;
    Boolean showSandBox = 0, plotObsAvg = 0;
    Integer tsGraph[7] = {}, mapSel[7] = {}, profileSel[7] = {}, cxProfile[4] = {};
    float yMin[3][7] = {}, yMax[3][7] = {};
};

// A value the displays cannot use: the file is refused naming the line and the value.
[[noreturn]] void badSlot(const basic::TextIn& in, const std::string& what, double v) {
    throw std::runtime_error("line " + std::to_string(in.lastItemLine()) + ": " + what + " " +
                             basic::GenD(v));
}

Setup readSetup(const std::string& path) {
    Setup s;
    basic::TextIn in(path);
    // A check-box value is 0 or 1.
    auto checkBox = [&](Integer& v, const char* what) {
        in.inputString();
        v = in.inputInteger();
        if (v != 0 && v != 1)
            badSlot(in, std::string(what) + " is not 0 or 1:", v);
    };
    for (int i = 1; i <= 4; ++i)
        checkBox(s.visForms[i], "a shown-window flag");
    in.inputString();
    s.timeWindow = in.inputInteger();
    for (int i = 1; i <= 4; ++i) {
        in.inputString();
        s.indSliceKCFS[i] = in.inputSingle();
        if (s.indSliceKCFS[i] < 0)
            badSlot(in, "an index discharge is negative:", s.indSliceKCFS[i]);
    }
    in.inputString();
    s.profileMonth = in.inputInteger();
    if (s.profileMonth < 0 || s.profileMonth > 12)
        badSlot(in, "the profile month is not 0 (every month) or a month 1 to 12:",
                s.profileMonth);
    in.inputString();
    s.showSandBox = in.inputBool();
    in.inputString();
    s.plotObsAvg = in.inputBool();
    for (int i = 1; i <= 6; ++i) {
        in.inputString();
        s.tsGraph[i] = in.inputInteger();
        s.yMin[1][i] = in.inputSingle();
        s.yMax[1][i] = in.inputSingle();
    }
    for (int i = 1; i <= 6; ++i) {
        in.inputString();
        s.mapSel[i] = in.inputInteger();
    }
    for (int i = 1; i <= 6; ++i) {
        in.inputString();
        s.profileSel[i] = in.inputInteger();
        s.yMin[2][i] = in.inputSingle();
        s.yMax[2][i] = in.inputSingle();
    }
    for (int i = 1; i <= 3; ++i)
        checkBox(s.cxProfile[i], "a profile panel flag");
    return s;
}

void applySetup(const Setup& s) {
    for (int i = 1; i <= 4; ++i) {
        VisForms(i) = s.visForms[i];
        Physical::IndSliceKCFS(i) = s.indSliceKCFS[i];
    }
    Main::TimeWindow = s.timeWindow;
    Main::ProfileMonth = s.profileMonth;
    Sediment::ShowSandBox = s.showSandBox;
    Main::PlotObsAvg = s.plotObsAvg;
    for (int i = 1; i <= 6; ++i) {
        TSGraph(i) = s.tsGraph[i];
        MapSel(i) = s.mapSel[i];
        ProfileSel(i) = s.profileSel[i];
        for (int k = 1; k <= 2; ++k) {
            YMin(k, i) = s.yMin[k][i];
            YMax(k, i) = s.yMax[k][i];
        }
    }
    for (int i = 1; i <= 3; ++i)
        CXProfile(i) = s.cxProfile[i];
}

} // namespace

void LoadGraphicsSetup(const std::string& path) {
    Setup s;
    try {
        s = readSetup(path);
    } catch (const std::exception& e) {
        // Nothing of a file that fails part-way is kept: the defaults apply to what they name,
        // everything else keeps what it held before the load.
        const std::string cause =
            inputs::isMissingFile(e) ? std::string() : "\r\n" + inputs::errorDescription(e);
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
    applySetup(s);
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
    for (int i = 1; i <= 4; ++i)
        out.write({key("VisForms-", i), VisForms(i)});
    out.write({"TimeWindow", Main::TimeWindow});
    for (int i = 1; i <= 4; ++i)
        out.write({key("IndSliceKCFS-", i), Physical::IndSliceKCFS(i)});
    out.write({"Profile Month", Main::ProfileMonth});
    out.write({"ShowSandBox", basic::Bool(Sediment::ShowSandBox)});
    out.write({"PlotObsAvg", basic::Bool(Main::PlotObsAvg)});
    for (int i = 1; i <= 6; ++i)
        out.write({key("TS_Graph-", i), TSGraph(i), YMin(1, i), YMax(1, i)});
    for (int i = 1; i <= 6; ++i)
        out.write({key("Map-", i), MapSel(i)});
    for (int i = 1; i <= 6; ++i)
        out.write({key("Profile-", i), ProfileSel(i), YMin(2, i), YMax(2, i)});
    for (int i = 1; i <= 3; ++i)
        out.write({key("CX_Profile-", i), CXProfile(i)});
    out.close();
}

} // namespace Graphs
