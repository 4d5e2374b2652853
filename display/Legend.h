// Legend: the colour legends of the maps (one per catalogue series), the legend file, the
// continuous colour ramp and the rule that turns a stored value into a reach's colour.
#pragma once
#include "platform/basic/basic.h"
#include "state/Legend_state.h"

#include <string>

namespace Legend {

using basic::Boolean;
using basic::Integer;
using basic::Long;

// Number of legends (0 when none has been read).
Integer LegendCount();

void LoadLegendFile(const std::string& path);
void SaveLegendFile(const std::string& path);
void SyncLegendsWithGraphFile();
void RewriteLegendFile();
void WriteLegendRecord(basic::TextOut& out, Integer k);
void BuildColorRamp(basic::Array<Long>& palette);

Boolean LegendExists(Integer mapId, Integer series);
Integer FindLegend(Integer graph, Integer series);
Integer GraphOfLegend(Integer k);
Integer GraphOfMapId(Integer mapId);
void AppendLegend(Integer graph, Integer series);
void InitDefaultLegend(Integer graph, Integer series, LegendRec& legend);
Boolean RenameLegend(Integer graph, Integer series);
Integer CountLegendEntries(Integer graphCount, Integer lastSeriesCount);

// The colour of value v under legend k, from RampPalette for a continuous legend. False when
// the legend gives none (a categorical value above the last breakpoint, or no category): the
// drawing then keeps its previous colour. A continuous value below Lower takes the ramp's
// first colour; a legend whose Upper equals its Lower gives the first colour below that
// value and the last from it up.
bool ValueColor(Integer k, double v, Long& color);

} // namespace Legend
