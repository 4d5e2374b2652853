/*
 * Works out the figures, plots and spike settings behind the release policy editor from the shared
 * scenario tables, which ReadScenarioFile fills, so its losses and plots describe whichever
 * scenario was loaded last. A Y range is worked out first and then handed to the drawing step,
 * which sets the plot's scale from it. Spike months travel between record-month numbers and list
 * text, so the writer and the reader of that text must keep to one format. Choosing the analyst's
 * own spikes or a Riverware trace rewrites the shared spike state, while the notice about unused
 * scenario files only reads the pattern list and returns text.
 */
#include "physical/Physical_policy.h"

#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_month.h"
#include "physical/Physical_scenario.h"
#include "platform/basic/basic_files.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <algorithm>

namespace Physical {

// Element 0 is January, so month m is read at m - 1.
const float TypicalMonthlyReleaseKaf[12] = {1100, 950, 850, 825, 875, 1000,
                                            1050, 1100, 850, 850, 900, 950};

basic::Long AnnualPowerLoss() {
    basic::Long total = 0;
    for (int m = 1; m <= 12; ++m) {
        // Thousands of acre-feet become acre-feet, the unit the look-up needs: January's 1100 is
        // priced at 1,100,000.
        const float v = TypicalMonthlyReleaseKaf[m - 1] * 1000.0f;
        const float term =
            InterpByVolume(PowerValue, m, v) - InterpByVolume(NoActionPowerValue, m, v);
        total += basic::CLng(term);
    }
    return total;
}

float MonthPowerValue(int month, int v) { return PowerValue(month, v); }

// ReadScenarioFile copies the power values into the baseline when its path is exactly
// "noaction.sts". Here v is a reference volume index 1..6, so the tables are read directly without
// interpolation.
float MonthPowerLoss(int month, int v) {
    return PowerValue(month, v) - NoActionPowerValue(month, v);
}

FlowRange DiurnalYRange(int month, int v) {
    // The lowest flow starts at a high value so that the first real flow replaces it.
    basic::Long highest = 0, lowest = 1000000;
    for (int d = 1; d <= 2; ++d)
        for (int h = 1; h <= 24; ++h) {
            const basic::Long q = basic::CLng(ScenHourlyFlow(d, month, v, Main::FirstReach, h));
            highest = std::max(highest, q);
            lowest = std::min(lowest, q);
        }
    FlowRange r;
    // Adding or taking 1 after rounding down leaves room even when a flow is a whole thousand, and
    // keeps the range from collapsing when the flows are equal. A lowest flow of 8,600 gives
    // 7,000, and one of 500 gives -1,000.
    r.top = static_cast<basic::Long>((basic::Int(highest / 1000.0) + 1) * 1000);
    r.bottom = static_cast<basic::Long>((basic::Int(lowest / 1000.0) - 1) * 1000);
    return r;
}

void DrawDiurnalPattern(ui::Picture& plot, const FlowRange& range, int month, int v,
                        int reach) {
    plot.DrawWidth = 2;
    // The top value comes first so that larger flows plot higher. The scale must be set before the
    // lines, which are given in hours and flow units.
    plot.Scale(0, static_cast<double>(range.top), 24, static_cast<double>(range.bottom));
    plot.Cls();
    // Indexed by day type 1 or 2; entry 0 only fills the place.
    const ui::Color colours[3] = {0, ui::RGB(255, 0, 0), ui::RGB(0, 0, 255)};
    // Each segment joins hour h - 1 to hour h, so the loop starts at 2 and a day is 23 segments
    // from x = 1 to x = 24.
    for (int d = 1; d <= 2; ++d)
        for (int h = 2; h <= 24; ++h)
            plot.Line(h - 1, ScenHourlyFlow(d, month, v, reach, h - 1), h,
                      ScenHourlyFlow(d, month, v, reach, h), colours[d]);
    plot.Refresh();
}

void DrawHourAxis(ui::Picture& axis) {
    // Y runs from 100 at the top edge down to 0, so ticks ending at 100 hang from the edge;
    // numbered ones reach down to 60 and plain ones to 75.
    axis.Scale(0, 100, 24, 0);
    axis.Cls();
    for (int b = 0; b <= 25; ++b) {
        if (b % 2 == 0 && b >= 2 && b <= 22) {
            axis.Line(b, 60, b, 100);
            // Half an hour to the left, so the number sits roughly under its tick.
            axis.CurrentX = b - 0.5;
            axis.CurrentY = 50;
            axis.Print(basic::CStr(b));
        } else {
            axis.Line(b, 75, b, 100);
        }
    }
    axis.Refresh();
}

int SpikeRecordMonth(int year, int month) { return recordMonth(year, month); }

// Subtracting 1 before dividing keeps December in its own year: record month 12 gives year 48,
// month 12, and 13 gives year 49, month 1. The last, 600, gives year 97, month 12.
void YearMonthOfRecordMonth(int m, int& year, int& month) {
    const int k = static_cast<int>(basic::Int((m - 1) / 12.0));
    year = 48 + k;
    month = m - 12 * k;
}

// SpikeOfListEntry finds the numbers by the two colons, so a change of this wording must keep
// them.
std::string SpikeListEntry(int m) {
    int year = 0, month = 0;
    YearMonthOfRecordMonth(m, year, month);
    return "Year: " + std::to_string(year) + " Month: " + std::to_string(month);
}

void SpikeOfListEntry(const std::string& entry, int& year, int& month) {
    const auto first = entry.find(':');
    // When there is no first colon the second search is skipped, because adding 1 to npos would
    // wrap round to the start of the text.
    const auto second = first == std::string::npos ? first : entry.find(':', first + 1);
    // Three characters hold the space and up to two digits, as in " 48". A missing colon gives 0.
    auto numberAfter = [&](std::string::size_type at) {
        return at == std::string::npos ? 0 : basic::CInt(basic::Val(entry.substr(at + 1, 3)));
    };
    year = numberAfter(first);
    month = numberAfter(second);
}

std::vector<int> SpikeRecordMonths() {
    std::vector<int> months;
    for (int m = 1; m <= 600; ++m)
        if (SpikeMonth(m))
            months.push_back(m);
    return months;
}

// Cubic feet per second times 86,400 seconds a day, divided by 43,560 cubic feet in an acre-foot.
// 45,000 cfs over 7 days needs about 624,793 acre-feet, of which about 187,438 is excess. A
// magnitude below 31,500 cfs makes the excess negative.
SpikeVolumes SpikeVolumeOf(float magnitude, float days) {
    SpikeVolumes s;
    s.required = magnitude * 86400.0f * days / 43560.0f;
    s.excess = s.required - days * 2721600000.0f / 43560.0f;
    return s;
}

void UseUserSpikes() {
    RWSpikeFlag = basic::False;
    for (int m = 1; m <= 600; ++m)
        SpikeMonth(m) = basic::False;
}

bool UseRiverwareSpikes() {
    const std::string& sheet = Main::HydSheet;
    // Checked before any shared value is touched. The name must begin with lower-case "out" and
    // have at least three more characters for the code.
    if (sheet.size() < 6 || sheet.compare(0, 3, "out") != 0) {
        ui::MsgBox("You must select a Riverware spike flow-hydrologic trace from the 'Set MVD "
                   "Monthly Hydrograph' dialogue box",
                   ui::vbOKOnly);
        return false;
    }
    // For a sheet named "out083" the code is "083": the flags come from sheet "spike083$" and the
    // volume is 83,000 acre-feet.
    const std::string code = sheet.substr(3, 3);
    // The destructor takes the hourglass away on every way out, including an exception while the
    // flags are read.
    struct Hourglass {
        Hourglass() { ui::SetHourglass(true); }
        ~Hourglass() { ui::SetHourglass(false); }
    } hourglass;
    RWSpikeFlag = basic::True;
    ReadSpikeFlags("riverware.xls", "spike" + code + "$");
    // The magnitude below is the inverse of SpikeVolumeOf: 83,000 acre-feet over 3 days gives
    // about 13,949 cfs.
    SpikeVol = static_cast<float>(basic::Val(code) * 1000.0);
    // A stored duration of 0 days cannot carry the volume: the magnitude stays as it was.
    if (SpikeDur == 0)
        inputs::showInputMessage("The spike duration is 0 days, so the spike magnitude that "
                                 "releases the trace's spike volume cannot be worked out; the "
                                 "magnitude stays " +
                                 basic::Format(SpikeMag, "0") + " cfs.");
    else
        SpikeMag = SpikeVol * 43560.0f / (static_cast<float>(SpikeDur) * 86400.0f);
    // Still true for a duration of 0 days: the trace's months and volume are in use, and only the
    // magnitude was left alone.
    return true;
}

namespace {

// The pattern of the list whose release-scenario file the name is (matched without regard to
// case, as files are found), 0 when none.
int patternOfFile(const std::string& file) {
    // Empty names are passed over, since one would otherwise match a file called just ".sts". With
    // duplicate names the lowest pattern number wins.
    for (int n = 1; n <= NDiurnalScenarios; ++n)
        if (!DiurnalScenario(n).empty() &&
            basic::LCase(DiurnalScenario(n) + ".sts") == basic::LCase(file))
            return n;
    return 0;
}

// The ending is matched in any case, but the name keeps its own capitals. A name that is only
// ".sts" is returned whole.
std::string patternName(const std::string& file) {
    const std::string lower = basic::LCase(file);
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".sts") == 0
               ? file.substr(0, file.size() - 4)
               : file;
}

} // namespace

std::string ScenarioUseNotice(const std::vector<std::string>& files,
                              const std::vector<int>& yearCodes) {
    struct Unused {
        std::string file;
        int pattern;
    };
    std::vector<Unused> unused;
    for (const std::string& file : files) {
        // Pattern 0 means the file is not in the list, and it counts as unused even if a year code
        // is also 0.
        const int pattern = patternOfFile(file);
        if (pattern > 0 &&
            std::find(yearCodes.begin(), yearCodes.end(), pattern) != yearCodes.end())
            continue;
        // A file loaded more than once is named once, in the order first met.
        if (std::none_of(unused.begin(), unused.end(),
                         [&](const Unused& u) { return u.file == file; }))
            unused.push_back({file, pattern});
    }
    if (unused.empty())
        return {};
    // Left without a full stop because each message below continues or closes the sentence itself.
    const std::string why = "Each run year loads the release scenario of the diurnal pattern "
                            "that the year sequence gives it, from the run's first January on";
    const std::string tab = "on the tab \"Set Annual Sequence of Diurnal Patterns\" and press "
                            "Exit";
    const std::string list = "diurnal_scenarios.txt (in " + basic::AppDir() +
                             ", read when the program starts, so start it again afterwards)";
    if (unused.size() == 1) {
        // A single file gets exact steps: one outside the list must first be added to it, while a
        // listed one only needs years.
        const Unused& u = unused.front();
        const std::string head = "The next run will not use " + u.file + ". " + why;
        if (u.pattern == 0)
            return head + ", and " + patternName(u.file) +
                   " is not one of the patterns of diurnal_scenarios.txt.\n\nTo run with " +
                   u.file + ": add the line \"" + patternName(u.file) + "\" to " + list +
                   ", then give the pattern the run's years " + tab + ".";
        return head + ", and no year is given " + DiurnalScenario(u.pattern) + " (pattern " +
               std::to_string(u.pattern) + " of diurnal_scenarios.txt).\n\nTo run with " + u.file +
               ": give pattern " + std::to_string(u.pattern) + " the run's years " + tab + ".";
    }
    std::string names;
    for (const Unused& u : unused)
        names += (names.empty() ? "" : ", ") + u.file +
                 (u.pattern == 0 ? " (no pattern of diurnal_scenarios.txt)"
                                 : " (pattern " + std::to_string(u.pattern) + ", given no year)");
    return "The next run will not use these release-scenario files: " + names + ". " + why +
           ".\n\nTo run with one of them: a file that is no pattern needs its name (without "
           "\".sts\") added as a line to " +
           list + "; then give its pattern the run's years " + tab + ".";
}

} // namespace Physical
