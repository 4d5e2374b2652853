// What the sediment budget editor shows of the sand budget: the reach colours, the morphology
// and storage table, the storage-potential curves of each reach, the two capacity-reduction
// curves, and the camping-beach curves with their sketching. The window only places these.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"

#include <array>
#include <string>
#include <vector>

namespace SedEditor {

using Table = std::vector<std::vector<std::string>>;

// A reach's colour in the storage pictures and beside the table rows: the palette colour of
// its number, but reach 7 blue (1) and reach 8 bright white (15).
ui::Color ReachColor(int reach);
// The rim drawn round that colour on a background where it would fade (bright white or green
// on a white picture), -1 where it stands out: the colour itself stays, so reach 2's green
// and reach 10's bright green are told apart.
ui::Color ReachEdgeOn(int reach, ui::Color back);

// The slice that holds a reach's stage at a discharge, kept within the slices as the sand
// budget keeps its highest-stage slice.
int StageSlice(int reach, float cfs);

// The table of the "Storage Potential" page: heading row, one row per simulated reach and a
// "Sum" row. Morphology: deposit counts; storage: capacities in metric tons up to the slice
// of the stage at `cfs`. Standardised, both per mile of reach.
Table GridTable(bool standardise, bool storeMode, float cfs);

// The three storage-potential pictures (1 eddies, 2 channel margins, 3 bed) between 5000 and
// 45000 cfs, one line per reach in its colour; gives the largest value of each as its label
// shows it. A picture with nothing to scale (no capacity of its type) is only cleared.
std::array<std::string, 3> DrawStorage(const std::array<ui::Picture*, 3>& pictures);

// The reduction of eddy and margin storage potential with the peak flow's excess over a
// slice's discharge, 0..xMaxKcfs thousand cfs.
void DrawRelStore(ui::Picture& pic, int xMaxKcfs, double slope, double halfSat);

// The bed thickness against discharge, 0..75000 cfs.
void PlotBedThickCurve(ui::Picture& pic, double slope, double halfSat, double maxThick);

// ---- camping-beach curves ----------------------------------------------------------------
// The camps of a size class (1 large, 2 medium, 3 small) in a reach, 0 before the camps are
// read.
float CampCount(int size, int reach);
// A reach row and a size column of the campsite table that the curves have.
bool IsBeachCell(int reach, int size);
// The curve top typed for a cell: stored (rounded) when it lies in 1..32767, else refused.
bool SetBeachMax(int reach, int size, double value);
// The curve of a cell as bars, then its ticks.
void ShowBeachData(ui::Picture& pic, int reach, int size, double baseFull, float campCount);
// Ticks every 50 x baseFull points (ratio 1 and its multiples); the one at ratio 1 reaches the
// cell's camp count, with a line across to it, when there are camps. No ticks when the step
// rounds to 0.
void DrawTicks(ui::Picture& pic, int reach, int size, double baseFull, float campCount);

// A sketch of a beach curve, pressed and dragged over the picture.
struct BeachSketch {
    bool Sketching = false;
    basic::Integer SketchX = 0;
    void down(double x);
    void up() { Sketching = false; }
    // Stores the dragged points (curve points 1..50) at the mouse's height and redraws them.
    void move(ui::Picture& pic, int reach, int size, double x, double y, double baseFull,
              float campCount);
};

} // namespace SedEditor
