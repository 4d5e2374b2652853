// Timing of one dispatch month on the sample data set (January, the "noaction" limits at
// 800,000 af): the computation alone, the whole run with its files, and the program from its
// start to its first status line and to its end. Plain figures, medians of repeated runs.
#include "dispatch/dovxbat.h"
#include "dispatch/dovxbat_files.h"
#include "dispatch/dovxbat_run.h"
#include "platform/basic/basic_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, so the caller's figures keep their order. An even count gives the upper of
// the two middle values: 20 runs give the 11th smallest. No figures give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Lets the run go on with nobody to answer: a question gets yes, a request for another output file
// gets no name. Messages still go to stderr, so that a run that complains is noticed beside its
// timing.
struct Quiet : dovxbat::RunHost {
    void status(const std::string&) override {}
    void beep() override {}
    void message(dovxbat::MessageKind, const std::string& t) override {
        std::fprintf(stderr, "message: %s\n", t.c_str());
    }
    bool confirm(const std::string&) override { return true; }
    std::optional<std::string> chooseOutputFile(const std::string&) override { return {}; }
};

// Binary mode keeps each CR LF as written. The 744 hours named in the control file must agree with
// the 744 that main passes to the readers and the computation.
void writeRunFiles(const fs::path& dir) {
    std::ofstream c(dir / "peakshav.ctr", std::ios::binary);
    c << "filename = peakshav.ctr\r\nCONTROL FILE FOR DovxW95B\r\n*\r\npeakshav.par\r\n744\r\n"
         "cyjan96.prn\r\njan96.hpr\r\npeakshav.out\r\n";
    std::ofstream p(dir / "peakshav.par", std::ios::binary);
    p << "filename = peakshav.par\r\nE_VASKOLT\r\n10/24/96\r\nPARAMETER FILE FOR Dovx02g ver "
         "1.2\r\nREMARK\r\nREMARK\r\nREMARK\r\n"
      << std::string(60, '=') << "\r\n*\r\n";
    for (double v : {800000.0, 4000.0, 2500.0, 31500.0, 8000.0, 3677.7})
        p << " " << v << "  {value}\r\n";
    // Hours 8 to 20 get 5000 cfs and the other 11 get 3000, which is 98,000 cfs-hours or about
    // 8,099 af a day. Over 31 days that makes about 251,000 af, well under the 800,000 af to be
    // released, so the minimum flows leave water to shape.
    for (int h = 1; h <= 24; ++h)
        p << " " << (h >= 8 && h <= 20 ? 5000 : 3000) << "  {hour minimum flow (cfs)}\r\n";
}

// Starts the program in dir; returns milliseconds to its first status line and to its end.
std::pair<double, double> startProgram(const std::string& program, const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, -1};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // The child needs no display, and with the second variable set its main does not enter the
    // event loop when a run is left waiting, which would hold the benchmark until a window was
    // closed.
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("DOVXW95B_UNATTENDED=1");
    // The pointers are taken only after env has its last entry: a growing vector moves its
    // strings, and pointers taken earlier could dangle. env must also outlive the spawn call.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    // The environment array has no length of its own; the null pointer ends it, as it does for
    // argv.
    envp.push_back(nullptr);
    std::string ctl = "peakshav.ctr";
    char* argv[] = {const_cast<char*>(program.c_str()), ctl.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The actions run in the child in the order they are added. stderr goes into the pipe, where
    // the status lines are looked for, and stdout is thrown away.
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    std::string cwd = dir.string();
    // The control file and the files it names carry no folder, so the child must start in dir. A
    // relative program path would be looked up from there as well.
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = 0;
    auto t0 = Clock::now();
    int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // The parent has to give up its write end; while it stayed open, read would not report the end
    // of the pipe and the loop below would hang.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {-1, -1};
    }
    double first = -1;
    std::string seen;
    char buf[4096];
    // Reads on after the first status line, since a child facing a full pipe would block. The
    // search covers all text so far, so "status: " split over two reads is still found; if it does
    // not appear, first stays -1.
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, static_cast<size_t>(n));
        if (first < 0 && seen.find("status: ") != std::string::npos)
            first = ms(Clock::now() - t0);
    }
    close(fds[0]);
    int ws = 0;
    // Waiting reaps the child and makes the end time include its exit, not just the closing of its
    // stderr.
    waitpid(pid, &ws, 0);
    double end = ms(Clock::now() - t0);
    // Exit code 0 means that the output file was written. The number printed is the raw wait
    // status, so on Linux an exit code of 2 shows as 512.
    if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0)
        std::fprintf(stderr, "program ended with status %d:\n%s", ws, seen.c_str());
    return {first, end};
}

} // namespace

int main(int argc, char** argv) {
    // An argument that is not a number reads as 0 and is raised to one repetition.
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    fs::path hydro = fs::path(KESTRAVA_APP_DIR) / "hydro";
    if (!fs::exists(hydro / "cyjan96.prn"))
        hydro = fs::path(KESTRAVA_SOURCE_DIR) / "sample" / "hydro";
    // The process id keeps two benchmarks running at once out of each other's files.
    fs::path work = fs::temp_directory_path() / ("dispatch-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy_file(hydro / "cyjan96.prn", work / "cyjan96.prn");
    fs::copy_file(hydro / "jan96.hpr", work / "jan96.hpr");
    writeRunFiles(work);
    std::printf("dispatch month: January, 744 hours, 800000 af, sample data from %s\n",
                hydro.c_str());

    // The computation alone, from the read inputs.
    dovxbat::Parameters p = dovxbat::ReadParameterFile((work / "peakshav.par").string(), "par");
    // Hours count from 1, so 744 hours need 745 elements; element 0 is unused.
    dovxbat::Hourly load(745, 0.0), price(745, 0.0);
    dovxbat::DayIds ids{};
    dovxbat::ReadLoadFile((work / "cyjan96.prn").string(), "prn", 744, load, ids);
    dovxbat::ReadPriceFile((work / "jan96.hpr").string(), "hpr", 744, price, ids);
    std::vector<double> core, run;
    int iterations = 0;
    for (int r = 0; r < reps; ++r) {
        auto t0 = Clock::now();
        dovxbat::Plant plant = dovxbat::MaxRelease(p.lakeElevation);
        dovxbat::Dispatch d;
        // True means the flat release is already the finished dispatch, and the iteration count is
        // then 0. A new Dispatch each time keeps the sizing of its arrays within the timing.
        if (!dovxbat::CheckBaseload(p, plant, 744, price, load, d)) {
            dovxbat::CheckVolumeLogic(p, plant, 744, load, d);
            dovxbat::PeakShave(p, plant, 744, load, price, d);
        }
        core.push_back(ms(Clock::now() - t0));
        iterations = d.iterations;
    }
    std::printf("core computation:          %8.2f ms (median of %d, %d shaving iterations)\n",
                median(core), reps, iterations);

    // The run with its files, in process.
    {
        basic::DirGuard guard;
        basic::ChDir(work.string());
        for (int r = 0; r < reps; ++r) {
            // Done before the clock starts, so that each run begins without the output of the one
            // before.
            fs::remove(work / "peakshav.out");
            Quiet host;
            auto t0 = Clock::now();
            dovxbat::Run("peakshav.ctr", host);
            run.push_back(ms(Clock::now() - t0));
        }
    }
    std::printf("core run with its files:   %8.2f ms\n", median(run));

    // The program from its start.
    const std::string program = std::string(KESTRAVA_APP_DIR) + "/dovxw95b";
    std::vector<double> first, whole;
    // Program starts are held to ten, however many repetitions were asked for.
    for (int r = 0; r < std::min(reps, 10); ++r) {
        fs::remove(work / "peakshav.out");
        auto [f, e] = startProgram(program, work);
        first.push_back(f);
        whole.push_back(e);
    }
    std::printf("program to first status:   %8.2f ms (median of %zu)\n", median(first),
                first.size());
    std::printf("program start to exit:     %8.2f ms\n", median(whole));
    fs::remove_all(work);
    return 0;
}
