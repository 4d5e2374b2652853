// Physical: the monthly hydrograph and tributary input editor's model side — the tributaries'
// sediment rating curves, drawing a one-year pattern of the editor's series (EditorSeries)
// with the mouse, and the commit of the series into the month tables of the dam's release and
// the tributaries' inflow and sediment.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"
#include "state/Physical_state.h"

#include <string>

namespace Physical {

// Sediment rating curves of the two tributaries (mg/L for a flow in cfs); kind "sand", any
// other text the fines; the second's fines depend on the month (July to October apart).
float Vetrased(float flow, const std::string& kind);
float KSRsed(float flow, int month, const std::string& kind);

// The months a series shows: 600 for the record type, else 12.
int SeriesMonths(const HydrographSeries& h, int s);
// Sum of months 1..12 of a series.
float SeriesYearVolume(const HydrographSeries& h, int s);
// Draws series s as red bars under its Y maximum, with month ticks for a one-year pattern.
void PlotSeries(ui::Picture& plot, const HydrographSeries& h, int s);

// "" when `v` may stand in the one-year pattern of series s (its row of UserMonSeq), else what
// the physical parameter file's reader would say of it, as a sentence ("The dam's monthly
// release volume is -100; it must lie in 0 to 1E+07").
std::string PatternValueRefusal(int s, double v);

// Mouse drawing on the plot of a one-year series, in the plot's scale (x months 0..12).
void DrawPress(HydrographSeries& h, double x);
// While drawing: the months of the bars from the last one drawn (at the press, the one
// pressed) to the one under x take y (taken into what the physical parameter file holds for
// the series' pattern: 0 and more, up to its top), for type 2 also into UserMonSeq; the bars
// are painted. True when months changed.
bool DrawMove(HydrographSeries& h, ui::Picture& plot, double x, double y);
void DrawRelease(HydrographSeries& h);

// The record month of January of a two-digit repeat year.
int RepeatYearJanuary(int year);
// Fills a one-year series from its repeat year: the dam's from the release record in use, a
// tributary's from the tributary sheet. False (series kept) when a sheet could not be read.
bool LoadRepeatYear(HydrographSeries& h, int s);
// The reach of series 2 or 3 (0 when that tributary does not exist).
int SeriesReach(int s);

// What "Exit" stores besides the series.
struct HydrographSettings {
    float maxRelSeasonAdjust = 0;
    bool relative = false;
    bool histMVDSSConc = false;
    float mvdSSConc = 0, preMVDPropSand = 0, postMVDPropSand = 0;
};
// The commit: the dam's release volumes, each existing tributary's inflow and sediment, the
// inflow accumulated down the reaches and the dam's sediment settings. False, with a message
// and nothing stored, when a setting is one the physical parameter file's reader refuses or
// a relative pattern has months that sum to 0.
bool CommitHydrograph(const HydrographSeries& h, const HydrographSettings& s);

} // namespace Physical
