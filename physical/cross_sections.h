// The surveyed cross sections of the reaches, as the cross-section viewer shows them: the
// queries on "MileData", each section's stages at the twelve class discharges drawn against
// its reach's own stage table, and the reach's substrate composition by discharge level.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_picture.h"
#include "platform/workbook/workbook.h"

#include <optional>
#include <string>
#include <vector>

namespace CrossSections {

// The twelve discharges (cfs) at which every cross section carries a stage, in row order.
extern const basic::Long AxisQ[12];

// Cross-section miles in "MileData" are external miles: the reach-file mile minus this.
constexpr double ExternalMileShift = 15.62;

// The distinct cross-section miles strictly inside the reach.
std::string SQLForReach(int reach);
// The stages of the section at an external mile; the mile is written in full (15 digits), as
// the section list gives it, so a mile of more than 7 digits still finds its rows.
std::string SQLForMile(double mile);
// Highest and lowest stage of the reach's sections ("maxS", "minS").
std::string SQLForStageRange(int reach);

// The first reach of 1..NReaches with start mile <= mile < end mile (reach-file miles), 0 when
// none holds it.
basic::Integer GetReach(float mile);

// "MileData" in the current directory, or nothing after a message naming it and the folder.
std::optional<wb::Database> OpenMileData();

// The reach's cross sections, as the list shows them (first field of each record, as text).
std::vector<std::string> SectionList(wb::Database& db, int reach);

struct StageRange {
    float min = 0, max = 0;
};
StageRange MinMaxReachWidth(wb::Database& db, int reach);

// Clears the picture, scales it from 5000 to 60000 cfs and over the reach's stage range (shown
// in the two labels), then draws the reach's stage table in red and the section's stages in
// black. Any failure ends the drawing where it stands, without a message.
void PlotWidthDischarge(wb::Database& db, ui::Picture& pic, double mile, int reach,
                        ui::TextTarget& lbMaxWidth, ui::TextTarget& lbMinWidth);

// The substrate table of a reach: a heading row ("Discharge" and the five class names), then
// one row per discharge level: "<=" and the level's discharge, and the whole percentage of
// each class.
std::vector<std::vector<std::string>> SubstrateTable(int reach);

} // namespace CrossSections
