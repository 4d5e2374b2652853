// The results dump: the marked variables and reaches of the current run slot, month by month,
// as a comma-separated text file for spreadsheets and other programs.
#include "shell/Main.h"

#include "display/Legend.h"
#include "platform/ui/ui_host.h"

#include <utility>
#include <vector>

namespace Main {

void DumpResults(const std::string& path) {
    ui::SetHourglass(true);
    try {
        // Legend j stands for the j-th series of the catalogue, graph by graph.
        std::vector<std::pair<int, int>> series;
        std::vector<int> legendOf;
        int g = 1, s = 1;
        for (int j = 0; j < Legend::LegendCount() && g <= NGraphs; ++j) {
            if (DumpVarSel(j)) {
                series.emplace_back(g, s);
                legendOf.push_back(j);
            }
            if (++s > NSets(g)) {
                s = 1;
                ++g;
                while (g <= NGraphs && NSets(g) < 1)
                    ++g;
            }
        }
        std::vector<int> reaches;
        for (int r = FirstReach; r <= LastReach; ++r)
            if (DumpReachSel(r))
                reaches.push_back(r);

        basic::TextOut out(path);
        out.write({"Yr", "Month", "CumMonth"}, true);
        for (int r : reaches)
            for (int j : legendOf)
                out.write({Legend::Legends(j).Name + " - " + std::to_string(r - FirstReach + 1)},
                          true);
        out.raw("\r\n");

        // Only the months the slot's own run stored.
        const int months = SlotMonths(RunSlot);
        for (int m = 1; m <= months; ++m) {
            const int month = (m - 1) % 12 + 1;
            out.write({Integer((m - 1) / 12 + StartYear), Integer(month), Integer(m)}, true);
            for (int r : reaches)
                for (const auto& [gg, ss] : series) {
                    if (GraphStep(gg) == 3 && month != 12)
                        out.write({"."}, true);
                    else
                        out.write({Results(RunSlot, gg, ss, r, m)}, true);
                }
            out.raw("\r\n");
        }
        out.close();
    } catch (const basic::Error& e) {
        ui::SetHourglass(false);
        // The error names the file and says why (a folder of that name, a protected file, a
        // full disk), which the analyst needs to choose another name.
        ui::MsgBox("The results could not be written to " + path + ".\n" + e.what(), ui::vbOKOnly);
        return;
    }
    ui::SetHourglass(false);
}

} // namespace Main
