// The legend editor's rules that need no window: the legend being edited, the number of
// categories with their breakpoints and colours, and limits taken from the stored results.
#pragma once
#include "display/Legend.h"

namespace Legend {

// The most categories the editor offers rows for.
constexpr int MaxEditCategories = 10;

// The category count typed into the editor: rounded; below 2 it is 2 (the breakpoint step
// divides by n - 1), above 9 it is 10.
Integer CategoryCount(double typed);

// Gives the legend n categories, keeping the colours and breakpoints it has: category i takes
// colour 16 - i of the basic palette, and a categorical legend the breakpoints Lower,
// Lower + g, ..., Upper with g = (Upper - Lower) / (n - 1). A continuous legend keeps its
// breakpoints (new ones are 0).
void SetCategoryCount(LegendRec& legend, Integer n);

// The lowest and highest value stored for series s of graph g by the run in slot 0: every
// month of a monthly graph, the January slots from the second year on of an annual one, over
// the simulated reaches and the months that run stored. False, and the limits untouched,
// when nothing is stored (no run yet, a graph of another time type, no such graph).
bool GetMinMax(Integer g, Integer s, float& lower, float& upper);

// Writes every legend to the legend file (through a new file put in its place); a failure is
// told naming the file, whose old content stays. True when written.
bool SaveEditedLegends();

} // namespace Legend
