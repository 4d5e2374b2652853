// The graphics setup file (.grs): which display windows are shown, what each graph, map and
// profile slot shows, and the index discharges; read at start-up and from the File menu.
#pragma once
#include "platform/basic/basic.h"
#include "platform/inputs/parameter_file.h"
#include "state/Graphs_state.h"

#include <functional>
#include <string>

namespace Graphs {

// The window side of a later load; the main window binds these when it loads. Any left empty
// is skipped (headless).
struct SetupWindows {
    std::function<void()> changeGraphs, changeMaps, changeProfiles, changeLayout;
    std::function<void()> showSandBox, unloadSandBox;
    std::function<void()> initReachDepth; // the reach-by-depth window lays out its panels
};
void BindSetupWindows(SetupWindows windows);

// Rebuilds the display windows for the current settings, as a later load does; the
// sand-storage window follows ShowSandBox when asked, and the reach-by-depth window lays out
// its panels again when asked (the Select Graphics window's Apply).
void RefreshDisplay(bool withSandBox, bool withReachDepth = false);

// The Select Graphics window, while it is open, refills the pages it has shown after every
// load, so that its Apply does not write the old rows over the file just read.
void BindSelectionWindow(std::function<void()> refill);

// The graphics setup file as its reader, its writer, the editors of its settings and the
// bounds test take it: the 33 keyed lines, each value with its domain and the setting it fills.
const inputs::ParameterFile& GraphicsSetupFile();

// The defaults of a setup that cannot be read (slots, windows, time window, discharges).
void ApplySetupDefaults();
// Slots naming graphs or legends that the loaded catalogue does not have: a message naming
// the file and the defaults for those slots. Nothing while no catalogue is loaded. True when
// every slot was in range.
bool CheckGraphicsSlots(const std::string& path);

} // namespace Graphs
