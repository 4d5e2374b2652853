// Physical: what the release policy editor works out for the analyst — the plot of a scenario's
// hourly release pattern and its Y range, the power-value loss against the no-action baseline,
// the spike months and the volume a spike needs.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"
#include "state/Physical_state.h"

#include <string>
#include <vector>

namespace Physical {

// Typical monthly release volumes January..December (thousands of acre-feet, 11,300 in the
// year): the annual loss of a scenario is priced at them.
extern const float TypicalMonthlyReleaseKaf[12];

// The year's power-value loss of the loaded scenario against the no-action scenario at the
// typical volumes: signed (scenario minus baseline), each month's term rounded to whole dollars
// (halves to even).
basic::Long AnnualPowerLoss();
// The month's power value and its loss against the baseline at reference volume v.
float MonthPowerValue(int month, int v);
float MonthPowerLoss(int month, int v);

// The Y range of the hourly plot: the first simulated reach's flows of both day types, rounded
// out to whole thousands below and above (a highest flow of 13,000 gives 14,000, a lowest of
// 8,000 gives 7,000).
struct FlowRange {
    basic::Long top = 0, bottom = 0;
};
FlowRange DiurnalYRange(int month, int v);
// Scales the plot to the range (x 0..24 hours) and draws the on-peak day in red and the
// off-peak day in blue for the reach.
void DrawDiurnalPattern(ui::Picture& plot, const FlowRange& range, int month, int v, int reach);
// The hour axis under the plot: a tick each hour, numbered every second hour from 2 to 22.
void DrawHourAxis(ui::Picture& axis);

// Record months and the spike list.
// The record month (1..600) of a two-digit year and a month, 0 when it has no slot.
int SpikeRecordMonth(int year, int month);
void YearMonthOfRecordMonth(int recordMonth, int& year, int& month);
// "Year: 48 Month: 12".
std::string SpikeListEntry(int recordMonth);
// The year and month of a spike list entry (the numbers after its two colons).
void SpikeOfListEntry(const std::string& entry, int& year, int& month);
// Every record month 1..600 that carries a spike, in order.
std::vector<int> SpikeRecordMonths();

// The volume a spike of `magnitude` cfs over `days` days needs (acre-feet) and the part of it
// above a day at the power plant's capacity of 31,500 cfs.
struct SpikeVolumes {
    float required = 0, excess = 0;
};
SpikeVolumes SpikeVolumeOf(float magnitude, float days);

// The analyst sets the spike months: none are left.
void UseUserSpikes();
// The spike months of the loaded Riverware trace: false (and nothing changed but the message
// shown) when no trace sheet is loaded. Sets the spike volume from the trace sheet's name and
// the magnitude that releases it over the stored duration.
bool UseRiverwareSpikes();

// Whether the next run uses a release-scenario file loaded in the editor. Each run year loads
// the file of the diurnal pattern the year sequence gives it, from the run's first January
// on, so a file that is no pattern of diurnal_scenarios.txt, or a pattern given no year, is
// replaced there. `yearCodes` are the patterns of the calendar years from 48 on, as the year
// sequence holds them. What the analyst is told of the files the next run does not use, with
// what to do about them; "" when every file is used.
std::string ScenarioUseNotice(const std::vector<std::string>& files,
                              const std::vector<int>& yearCodes);

} // namespace Physical
