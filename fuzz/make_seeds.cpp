// make_fuzz_seeds <sample folder> <application directory> <folder>
// Writes into <folder> the files one month's release processing of the sample river makes, as
// the code of the processing, the dispatch program and the routing program makes them: the
// dispatch program's control and parameter files for January at a middle reference volume of
// the sample's "lowfluct" proposal, its output (peakshav.out), the on-peak day's routing command
// and inflow files and the routed flows (usflowON.dat), beside the month's load and price files
// and the river data they are made from. They seed the fuzz targets of those files' readers.
#include "dispatch/dovxbat_run.h"
#include "fuzz_common.h"
#include "physical/Physical_scenario.h"
#include "physical/Processor_process.h"
#include "platform/basic/basic.h"
#include "routing/usflow.h"
#include "sample/scenario_harness.h"
#include "state/Processor_state.h"
#include "state/state.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The dispatch run unattended: nothing is shown, an old output is replaced.
class Unattended : public dovxbat::RunHost {
public:
    void status(const std::string&) override {}
    void beep() override {}
    void message(dovxbat::MessageKind, const std::string& text) override {
        std::cerr << "dispatch: " << text << "\n";
    }
    bool confirm(const std::string&) override { return true; }
    std::optional<std::string> chooseOutputFile(const std::string&) override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_fuzz_seeds <sample folder> <application directory> <folder>\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path sample = fs::absolute(argv[1]), app = fs::absolute(argv[2]);
    const fs::path out = fs::absolute(argv[3]);
    fs::create_directories(out);
    const auto copy = [&](const fs::path& from) {
        fs::copy_file(from, out / from.filename(), fs::copy_options::overwrite_existing);
    };
    copy(sample / "hydro" / "cyjan96.prn");
    copy(sample / "hydro" / "jan96.hpr");
    copy(app / "hydro" / "caddqd.In");
    basic::ChDir(out.string());
    try {
        state::ResetToStart();
        fuzz::river(true);
        Physical::DimScenarioTables();
        if (!scenarios::setFlowParameters((sample / "scenario_parameters.csv").string(),
                                          "lowfluct"))
            return 1;
        const int volume = 3, month = 1;
        Processor::WriteDispatchInputs(volume, month, "peakshav.ctr", "peakshav.par");
        basic::RemoveIfExists("peakshav.out");
        Unattended host;
        const dovxbat::RunResult ran = dovxbat::Run("peakshav.ctr", host, "01/01/2000", "00:00:00");
        if (!ran.written) {
            std::cerr << "make_fuzz_seeds: the dispatch program wrote no peakshav.out\n";
            return 1;
        }
        Processor::ReadDispatchOutput("peakshav.out", volume, month);
        if (Processor::SteadyFlow) {
            std::cerr << "make_fuzz_seeds: the month's release is steady: nothing is routed\n";
            return 1;
        }
        Processor::USFlowDays = 3; // as the processing sets it
        Processor::WriteInflowFiles(month, 4, "inflowON.dat", "inflowOF.dat");
        Processor::WriteUSFlowCommand("ON");
        if (usflow::run("usflowON.in", std::cerr) != 0)
            return 1;
        // The routed flows are what the processing takes.
        Processor::ReadUSFlowOutput(month, 4, "usflowON.dat");
        basic::RemoveIfExists("inflowOF.dat");
    } catch (const std::exception& e) {
        std::cerr << "make_fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    std::cout << "seeds written to " << out.string() << "\n";
    return 0;
}
