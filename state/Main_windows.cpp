// The panel, menus and start window as Main writes them.
#include "state/Main_windows.h"

#include "state/Main_state.h"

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
KESTRAVA_DEFINE_VAR(HeadlessStatusPanel, HeadlessPanelState, state::Plain);
KESTRAVA_DEFINE_VAR(HeadlessMenus, HeadlessMenuState, state::Plain);

HeadlessStatusPanel& HeadlessPanel() { return HeadlessPanelState; }
HeadlessMenus& HeadlessMenuBar() { return HeadlessMenuState; }
StatusPanelView& StatusPanel() { return boundPanel ? *boundPanel : HeadlessPanel(); }
MenuView& Menus() { return boundMenus ? *boundMenus : HeadlessMenuBar(); }
StartWindowView* StartWindow() { return boundStart; }

} // namespace Main
