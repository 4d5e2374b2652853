// The riparian vegetation editor's model side: the typed values of its boxes, the sketched
// mortality curves, the table of substrate classes each type grows on, and the succession
// test that grows one test slice from bare ground for a hundred years.
#pragma once
#include "platform/basic/basic_numbers.h"
#include "platform/ui/ui_picture.h"

#include <string>

namespace Main {
class PreviewGuard;
}

namespace VegEdit {

// The reach and slice the succession test grows.
constexpr int TestReach = 2, TestSlice = 1;
constexpr int TestYears = 100;

// The mortality picture of a type: x from 1 to NVegMortPoints + 1, y from 1 (top) to 0, a
// bar in palette colour 3 for each damage class.
void DrawMortality(ui::Picture& pic, int type);
// The mouse at (x, y) of a type's mortality picture: the point under it takes the mouse
// height, held to 0..1, and its bar is drawn again. Points outside 1..NVegMortPoints (a
// drag beyond the picture's sides) change nothing. Gives the point changed, 0 for none.
int SketchMortality(ui::Picture& pic, int type, double x, double y);

// The substrate names, type names and the climax table (green where the type grows on
// the class, red where it does not).
void DrawClimaxTable(ui::Picture& names, ui::Picture& types, ui::Picture& table);
// The mouse pressed at (x, y) of the climax table: that cell takes the brush (True
// "Present") and is painted again. Outside types 1..NVegTypes and classes 1..5 nothing
// changes. Gives whether a cell changed.
bool PaintClimaxCell(ui::Picture& table, double x, double y, bool brush);

// The succession test: slice 1 of reach 2 from the least cover of every type, a hundred
// yearly vegetation steps, a line per type in its palette colour. The reach range, slice
// count and clock are put back afterwards, also when a step fails, and so is what `guard`
// kept of a run in progress. False, with nothing run, when the reach tables hold no reach 2
// or no slice 1.
bool SuccessionTest(ui::Picture& pic, const Main::PreviewGuard* guard);

} // namespace VegEdit
