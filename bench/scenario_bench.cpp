// scenario_bench [pattern]: processes one release scenario of the sample data set end to end
// ("noaction" unless named) and prints the time it took, the time spent in each started
// program and what a bare start of each program costs (it started, found nothing to do and
// ended).
#include "launcher/varnix_loader.h"
#include "physical/Processor_process.h"
#include "sample/scenario_harness.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Starts {
    int count = 0;
    double seconds = 0;
};

// Mean time of a start that does no work: the dispatch program without its control file, the
// routing program without its command file.
double bareStart(const std::string& program, const std::string& args, int times) {
    const auto t0 = Clock::now();
    for (int i = 0; i < times; ++i)
        Varnix::StartProcess(program, args);
    return secondsSince(t0) / times;
}

} // namespace

int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "noaction";
    if (!scenarios::startUp(KESTRAVA_APP_DIR))
        return 1;
    const std::string scratch = scenarios::useScratchAppDir(KESTRAVA_APP_DIR);
    if (!scenarios::setFlowParameters(KESTRAVA_SAMPLE_DIR "/scenario_parameters.csv", name))
        return 1;

    std::map<std::string, Starts> starts;
    Processor::SetLauncher([&starts](const std::string& program, const std::string& args) {
        const auto t0 = Clock::now();
        const std::int32_t r = Varnix::StartProcess(program, args);
        Starts& s = starts[program];
        ++s.count;
        s.seconds += secondsSince(t0);
        return r;
    });
    const auto t0 = Clock::now();
    const bool ok = Processor::ProcessHydro(name + ".sts");
    const double total = secondsSince(t0);
    Processor::SetLauncher(nullptr);
    scenarios::printMessages();
    if (!ok)
        return 1;

    basic::ChDir(scratch + "/hydro");
    const double bareDispatch = bareStart("dovxw95b.exe", "no-such-file.ctr", 5);
    const double bareRouting = bareStart("USFlow.exe", "", 5);
    std::printf("scenario %s processed in %.2f s\n", name.c_str(), total);
    for (const auto& [program, s] : starts) {
        const double bare = program == "dovxw95b.exe" ? bareDispatch : bareRouting;
        std::printf("  %-13s %3d runs  %6.2f s (%4.1f %%), of which process start %5.2f s "
                    "(%4.1f %%; %.3f s a start)\n",
                    program.c_str(), s.count, s.seconds, 100 * s.seconds / total, bare * s.count,
                    100 * bare * s.count / total, bare);
    }
    scenarios::finish();
    return 0;
}
