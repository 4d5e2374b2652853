/*
 * Turns the shared scenario tables into the text of a scenario file, as records of comma-style
 * fields built up over several writes. The header call opens the stream and must come first; block
 * calls then append to that same open stream, one month and volume at a time. The tables are only
 * read here, so a block's power value and flows must be in place before it is written.
 */
#include "physical/Processor_scenariofile.h"

#include "physical/Physical_scenario.h"
#include "state/Main_state.h"

namespace Processor {

using namespace Physical;

namespace {

// A label followed by the twelve months' values (or names) on one line.
template <class F> void writeMonthLine(basic::TextOut& out, const char* label, F&& item) {
    // True keeps the record open for more fields; the twelfth month passes false and ends it,
    // giving 13 fields.
    out.write({label}, true);
    for (int m = 1; m <= 12; ++m)
        out.write({item(m)}, m < 12);
}

} // namespace

void WriteScenarioHeader(const std::string& path, basic::TextOut& out) {
    out.open(basic::ResolvePath(path));
    out.write({ScenDesc});
    out.write({"Flow Parameters", MaxDailyFlow, DownRamp, UpRamp});
    out.write({"Release-Driven_Max_Daily_Flow_Change", basic::Bool(FlexiFlowFlag), FlexiFlow(1, 1),
               FlexiFlow(1, 2), FlexiFlow(1, 3), FlexiFlow(2, 1), FlexiFlow(2, 2),
               FlexiFlow(2, 3)});
    const auto monthName = [](int m) { return basic::Item(Main::MonthName(m)); };
    writeMonthLine(out, "Month", monthName);
    writeMonthLine(out, "MaxDailyFlowChange",
                   [](int m) { return basic::Item(MaxDailyFlowChange(m)); });
    out.write({"MinDailyFlow_By_Month_And_Hour"});
    writeMonthLine(out, "HR", monthName);
    // Hours run down and months across, although the table is indexed month first.
    for (int h = 1; h <= 24; ++h) {
        out.write({h}, true);
        for (int m = 1; m <= 12; ++m)
            out.write({MinDailyFlow(m, h)}, m < 12);
    }
    out.printLine();
    out.write({"Monthly Release Volumes"}, true);
    for (int v = 1; v <= 6; ++v)
        out.write({MonRelVol(v)}, v < 6);
    out.printLine();
    // These headings make 52 columns: 4 leading, 24 on-peak and 24 off-peak.
    out.write({"Month", "MRV", "Reach", "QAvg"}, true);
    for (int h = 1; h <= 24; ++h)
        out.write({"QDi_On-" + std::to_string(h)}, true);
    for (int h = 1; h <= 23; ++h)
        out.write({"QDi_Off-" + std::to_string(h)}, true);
    out.write({"QDi-24"});
}

void WriteScenarioBlock(int month, int volumeIndex, basic::TextOut& out) {
    const int m = month, v = volumeIndex;
    // The volume itself is written, not its index. Month and volume stand only on this line, so
    // each reach line below holds 50 fields: reach, daily flow and 48 hourly flows.
    out.write({m, MonRelVol(v), "Power Value=", PowerValue(m, v)});
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        // Flows are kept to the whole cfs, a half to the even neighbour.
        out.write({r, basic::CLng(ScenDailyFlow(m, v, r))}, true);
        // Day type 1 must come first to match the on-peak headings; only hour 24 of type 2 ends
        // the line.
        for (int d = 1; d <= 2; ++d)
            for (int h = 1; h <= 24; ++h)
                out.write({basic::CLng(ScenHourlyFlow(d, m, v, r, h))}, !(d == 2 && h == 24));
    }
    out.printLine();
}

} // namespace Processor
