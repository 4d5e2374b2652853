// The rules of the Select Graphics window that need no window: what a row of slot controls
// reads back, the Y-range check, the time-window and profile-month boxes, the label option,
// and the rebuilding of the display windows on Apply.
#pragma once
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"

#include <string>

namespace Graphs {

using basic::Integer;

// The slot number a row reads back: the chosen entry + 1 while "Visible" is ticked and a graph
// or legend is chosen; 0 for a hidden row, the empty entry after the last graph or legend, or
// no entry. `entries` counts the graphs or legends of the list (not its empty entry).
Integer SlotFromRow(bool visible, int listIndex, int entries);

// True when the text starts with a number (blanks before it allowed).
bool HoldsNumber(const std::string& text);

// The Y-range check of one pair of boxes: when both hold a number and max - min is below
// 0.0001, the max box gets min + 0.0001 as decimal text. True when the max text changed.
bool CheckMinMax(const std::string& minText, std::string& maxText);

// The time window typed into its box: whole years from 1 within 16 bits, rounded as the
// window's numbers are; anything else (an empty box, no number, 0, negative, overflowing) is
// refused naming the box, and the window stays as it was.
inputs::Typed TypedTimeWindow(const std::string& text);
bool TimeWindowFromText(const std::string& text, Integer& years);
// The profile month typed into its box, rounded: refused when the graphics setup file would
// refuse it (0 for every month, else a month 1 to 12).
inputs::Typed TypedProfileMonth(const std::string& text);
bool ProfileMonthFromText(const std::string& text, Integer& month);
// A Y limit (of Main::YMin or Main::YMax) typed into the box of a slot, named `caption`:
// refused when it opens with no number or the setup file would not take it back (beyond single
// precision). An empty box reads 0.
inputs::Typed TypedYLimit(const std::string& text, const basic::Array<float>& limits, int slot,
                          const std::string& caption);

// The maps mark the reach breaks (not the camping beaches) when the label file's own name,
// not its folder, contains "Reach".
bool LabelsAreReachBreaks(const std::string& labelFile);

// Apply: rebuilds every display window for the settings as a later setup load does, with the
// reach-by-depth window's panels, then the sand-storage window as ShowSandBox says.
void ApplyGraphicsSelection();

} // namespace Graphs
