// The program itself, started as the scenario processor starts it, on a fixture folder: how
// each run ends. Every start has a time limit; the runs that wait for the window to be closed
// are closed by the unattended setting.
#include "dovx_fixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

struct Ended {
    int status = -1; // exit status, -1 when killed at the time limit
    std::string log; // standard error: the status lines and messages
};

// Starts the program in dir with the given arguments and waits at most limit for it.
Ended start(const dovxtest::ScratchDir& dir, std::vector<std::string> args,
            const char* unattended = "1", std::chrono::seconds limit = std::chrono::seconds(60)) {
    const std::string program = std::string(KESTRAVA_APP_DIR) + "/dovxw95b";
    const std::string log = dir.file("stderr.log");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DOVXW95B_UNATTENDED=", 0) != 0)
            env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    if (unattended)
        env.emplace_back(std::string("DOVXW95B_UNATTENDED=") + unattended);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The program runs in the hydrology folder, as the scenario processor starts it.
    std::string cwd = dir.path().string();
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    Ended out;
    if (rc != 0)
        return out;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int ws = 0;
    while (waitpid(pid, &ws, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &ws, 0);
            out.log = dovxtest::readFile(log);
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    out.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    out.log = dovxtest::readFile(log);
    return out;
}

bool has(const std::string& log, const std::string& line) {
    return log.find(line + "\n") != std::string::npos;
}

// A line of the log that begins with start.
bool hasLineStarting(const std::string& log, const std::string& start) {
    return log.rfind(start, 0) == 0 || log.find("\n" + start) != std::string::npos;
}

} // namespace

TEST(DispatchProgram, MonthRunsToItsOutputFileAndEnds) {
    dovxtest::ScratchDir dir;
    dovxtest::MonthFixture m;
    m.month = 2;
    m.write(dir);
    Ended e = start(dir, {"peakshav.ctr", "ignored-further-argument"});
    EXPECT_EQ(e.status, 0) << e.log;
    EXPECT_TRUE(has(e.log, "status: ready..."));
    EXPECT_TRUE(has(e.log, "status: program complete..."));
    std::vector<std::string> l = dovxtest::lines(dovxtest::readFile(dir.file("peakshav.out")));
    ASSERT_EQ(l.size(), 31u + 4 * 29);
    EXPECT_EQ(l.back(), std::string(32, '*') + " end of output  " + std::string(32, '*'));
}

TEST(DispatchProgram, FailuresEndAsTheyShould) {
    struct Case {
        const char* name;
        void (*arrange)(const dovxtest::ScratchDir&);
        int status;
        const char* logged;
    } cases[] = {
        {"no control file", [](const dovxtest::ScratchDir&) {}, 1,
         "message error: DovxW95b control file not found! | peakshav.ctr"},
        {"hours out of range, closed",
         [](const dovxtest::ScratchDir& d) {
             dovxtest::MonthFixture m;
             m.hours = 0;
             m.write(d);
         },
         2, "status: ready..."},
        {"price file missing, closed",
         [](const dovxtest::ScratchDir& d) {
             dovxtest::MonthFixture m;
             m.write(d);
             std::filesystem::remove(d.file(m.priceName()));
         },
         2, "message error: Price file not found! | jan96.hpr"},
        {"minimum flows need the whole volume",
         [](const dovxtest::ScratchDir& d) {
             dovxtest::MonthFixture m;
             m.volume = 1000;
             m.write(d);
         },
         1, "message error: Minimum flow canot be maintained with monthly Volume"},
        // Once "generation -0.01 MW" and a negative value, with exit status 0.
        {"lake just above the tailwater",
         [](const dovxtest::ScratchDir& d) {
             dovxtest::MonthFixture m;
             m.elevation = 3133;
             m.write(d);
         },
         1, "message error: ERROR in MAXRELEASE...lake elevation too low | The lake elevation"},
        // Once "economic value ($) = INF", with exit status 0.
        {"prices beyond any value the output can hold",
         [](const dovxtest::ScratchDir& d) {
             dovxtest::MonthFixture m;
             m.flatPrice = 1e305;
             m.write(d);
         },
         1, "message error: ERROR: the economic value ($) comes to INF"},
    };
    for (const Case& c : cases) {
        dovxtest::ScratchDir dir;
        c.arrange(dir);
        Ended e = start(dir, {"peakshav.ctr"});
        EXPECT_EQ(e.status, c.status) << c.name << "\n" << e.log;
        EXPECT_TRUE(hasLineStarting(e.log, c.logged)) << c.name << "\n" << e.log;
        EXPECT_FALSE(std::filesystem::exists(dir.file("peakshav.out"))) << c.name;
    }
}

TEST(DispatchProgram, AnsweringNoKeepsTheExistingOutput) {
    dovxtest::ScratchDir dir;
    dovxtest::MonthFixture().write(dir);
    dovxtest::writeFile(dir.file("peakshav.out"), "kept\r\n");
    Ended e = start(dir, {"peakshav.ctr"}, "no");
    EXPECT_EQ(e.status, 1) << e.log;
    EXPECT_TRUE(has(e.log, "question: DovxW95b output file exists! Overwrite? -> No"));
    EXPECT_EQ(dovxtest::readFile(dir.file("peakshav.out")), "kept\r\n");

    e = start(dir, {"peakshav.ctr"}, "no:/some/folder/june.out");
    EXPECT_EQ(e.status, 0) << e.log;
    EXPECT_EQ(dovxtest::readFile(dir.file("peakshav.out")), "kept\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("june.out")));
}

// Without the unattended setting a waiting run keeps its window until it is closed: the
// program is still running after a while and is ended by the test.
TEST(DispatchProgram, WaitingRunKeepsItsWindowOpen) {
    dovxtest::ScratchDir dir;
    dovxtest::MonthFixture m;
    m.hours = 745;
    m.write(dir);
    // The warning dialog itself would wait as well; with nobody to answer it the program is
    // still there at the time limit.
    Ended e = start(dir, {"peakshav.ctr"}, nullptr, std::chrono::seconds(3));
    EXPECT_EQ(e.status, -1);
}
