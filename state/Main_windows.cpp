// The panel, menus and start window as Main writes them, and the reach lists of the windows.
#include "state/Main_windows.h"

#include "state/Main_state.h"
#include "state/Physical_state.h"

namespace Main {

namespace {
StatusPanelView* boundPanel = nullptr;
MenuView* boundMenus = nullptr;
StartWindowView* boundStart = nullptr;
} // namespace

void HeadlessReachList::Clear() {
    lines.clear();
    listIndex = -1;
}
void HeadlessReachList::AddItem(const std::string& line) { lines.push_back(line); }
void HeadlessReachList::SetListIndex(int index) { listIndex = index; }

void HeadlessStatusPanel::SetIndSliceText(int k, const std::string& text) {
    if (k >= 1 && k <= 4)
        indSlice[k] = text;
}

void BindStatusPanel(StatusPanelView* panel) { boundPanel = panel; }
void BindMenus(MenuView* menus) { boundMenus = menus; }
void BindStartWindow(StartWindowView* window) { boundStart = window; }

// What Main wrote into the stand-ins is state of the run like any other: a reset clears it.
KESTRAVA_VAR(HeadlessStatusPanel, HeadlessPanelState, state::Plain);
KESTRAVA_VAR(HeadlessMenus, HeadlessMenuState, state::Plain);

HeadlessStatusPanel& HeadlessPanel() { return HeadlessPanelState; }
HeadlessMenus& HeadlessMenuBar() { return HeadlessMenuState; }
StatusPanelView& StatusPanel() { return boundPanel ? *boundPanel : HeadlessPanel(); }
MenuView& Menus() { return boundMenus ? *boundMenus : HeadlessMenuBar(); }
StartWindowView* StartWindow() { return boundStart; }

const std::vector<std::string>& BiologicalMenuItems() {
    static const std::vector<std::string> items = {
        "mnuLoadProdPar", "mnuAnimal",      "mnubaseprod",        "mnuLoadTribHabData",
        "mnupopdyn",      "mnupophab",      "MnuPopharv",         "mnupophatch",
        "MnuPopParLoad",  "mnuReachPop",    "MnuSavePopPars",     "mnuSaveProdPar",
        "mnuSaveTribHabData", "mnuTribHab", "mnuTrout",           "mnuVegetation",
        "mnublank6",      "mnublank4",      "mnublank99"};
    return items;
}

void HideBiologicalMenus() {
    for (const std::string& name : BiologicalMenuItems())
        Menus().SetMenuVisible(name, false);
}

void FillReachCombo(ReachListView& combo) {
    combo.Clear();
    for (int r = FirstReach; r <= LastReach; ++r) {
        // Downstream miles are shown counted from the dam, which stands at reach-file mile 15.62.
        const double fromDam = static_cast<double>(ReachMiles(r).EndRM) - 15.62;
        combo.AddItem(basic::Str(r - FirstReach + 1) + " / " + ReachName(r) +
                      " / DS_RM = " + basic::CStr(static_cast<int>(basic::CInt(fromDam))));
    }
    combo.SetListIndex(0);
}

void RefreshStatusPanel() {
    StatusPanelView& panel = StatusPanel();
    FillReachCombo(panel.ReachList());
    for (int i = 1; i <= 4; ++i)
        panel.SetIndSliceText(i, basic::CStr(Physical::IndSliceKCFS(i)));
}

void ShowSimDate(Integer month) {
    // Years from 98 on reuse the record from 48, and the panel shows the record's year.
    StatusPanel().SetCurYearText(basic::Str(CurYear <= 97 ? CurYear : HydYear));
    StatusPanel().SetMonthText(MonthName(month));
}

} // namespace Main
