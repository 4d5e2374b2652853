// The launcher as the scenario processing uses it: where programs are found, what they are
// given, that the call returns only when the program has ended, and what is refused.
#include "launcher/varnix_loader.h"
#include "platform/basic/basic.h"
#include "platform/basic/tests/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both folders come from macros set at build time. libVarnix.so is opened from this one, and
// SetAppDir gets it with a slash added at the end.
const std::string kAppDir = KESTRAVA_APP_DIR;
// Tests start the probe by its bare name and compare the path it records with this one, which
// shows which copy ran.
const std::string kProbe = std::string(KESTRAVA_TEST_BIN_DIR) + "/varnix_probe";

// Opens the library directly, past the loader, so the tests call the exported function itself.
// Null stands for a library that does not open as well as for a missing export. The handle is
// never closed, because closing it could unmap the code the returned pointer leads to.
Varnix::StartProcessFn libraryEntry() {
    void* lib = dlopen((kAppDir + "/libVarnix.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    return reinterpret_cast<Varnix::StartProcessFn>(dlsym(lib, "StartProcess"));
}

// A file that does not exist gives no lines, so a test that asks for .at(0) of a record never
// written fails with an exception instead of reading past the end.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The stream is a temporary, closed at the end of its statement: a script still open for writing
// could be refused when it is started. The permissions are added to those the file has.
void writeScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

class Launcher : public ScratchDir {
protected:
    // The base goes first, since dir is taken from its dir_. A fatal failure here keeps the test
    // body from running, so no test calls a null start.
    void SetUp() override {
        ScratchDir::SetUp();
        start = libraryEntry();
        ASSERT_NE(start, nullptr) << "libVarnix.so does not export StartProcess";
        dir = dir_;
    }
    // The probe's record: its own path, its folder, then "[argument]" lines and stdin state.
    std::vector<std::string> probeOut() { return readLines(dir / "probe.out"); }

    Varnix::StartProcessFn start = nullptr;
    fs::path dir;
};

TEST_F(Launcher, FindsProgramInCallersOwnFolderAndRunsItInCurrentFolder) {
    ASSERT_EQ(start("varnix_probe", "peakshav.ctr"), 1);
    auto out = probeOut();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(fs::path(out[0]), fs::path(kProbe));
    // canonical resolves any symbolic link in the scratch path, so that it can equal a folder
    // recorded in resolved form.
    EXPECT_EQ(fs::path(out[1]), fs::canonical(dir));
    EXPECT_EQ(out[2], "[peakshav.ctr]");
    EXPECT_EQ(out[3], "stdin:empty");
}

TEST_F(Launcher, ExeSuffixIsDroppedOnlyWhenNoFileOfTheExactNameExists) {
    ASSERT_EQ(start("varnix_probe.exe", "x"), 1);
    EXPECT_EQ(fs::path(probeOut().at(0)), fs::path(kProbe));

    writeScript(dir / "route", "echo plain > which.txt");
    writeScript(dir / "route.exe", "echo exe > which.txt");
    ASSERT_EQ(start("route.exe", ""), 1);
    EXPECT_EQ(readLines(dir / "which.txt").at(0), "exe");
    fs::remove(dir / "route.exe");
    // The suffix is matched in either case but the rest of the name is not: ROUTE.EXE becomes
    // ROUTE, which is not the script route, while route.EXE becomes route and runs it.
    ASSERT_EQ(start("ROUTE.EXE", ""), 0) << "names are matched with their case";
    ASSERT_EQ(start("route.EXE", ""), 1);
    EXPECT_EQ(readLines(dir / "which.txt").at(0), "plain");
}

TEST_F(Launcher, SearchOrderIsOwnFolderThenCurrentFolderThenPath) {
    fs::path onPath = dir / "bin";
    fs::create_directory(onPath);
    setenv("PATH", (onPath.string() + ":/usr/bin:/bin").c_str(), 1);

    writeScript(onPath / "pathprog", "echo path > which.txt");
    // Only the PATH folder holds pathprog at this point, so this also shows that the suffix is
    // dropped in the PATH search.
    ASSERT_EQ(start("pathprog.exe", ""), 1);
    EXPECT_EQ(readLines(dir / "which.txt").at(0), "path");

    writeScript(dir / "pathprog", "echo current > which.txt");
    ASSERT_EQ(start("pathprog", ""), 1);
    EXPECT_EQ(readLines(dir / "which.txt").at(0), "current");

    // The caller's own copy wins over one of the same name in the current folder.
    fs::copy_file(dir / "pathprog", dir / "varnix_probe");
    // The copy in the current folder is the pathprog script, which writes which.txt and no
    // probe.out. Had it been started, there would be no record to read here.
    ASSERT_EQ(start("varnix_probe", ""), 1);
    EXPECT_EQ(fs::path(probeOut().at(0)), fs::path(kProbe));

    // A name with a folder is taken as it stands.
    ASSERT_EQ(start((onPath / "pathprog").c_str(), ""), 1);
    EXPECT_EQ(readLines(dir / "which.txt").at(0), "path");
}

// Quotes group and are removed, even in the middle of a word: mid"dle of"word is one argument,
// middle ofword. An empty pair gives an empty argument, whereas blanks alone give none. Characters
// special to a shell arrive as plain text.
TEST_F(Launcher, ArgumentsSplitAtBlanksWithDoubleQuotesGrouping) {
    struct Case {
        const char* arguments;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"usflowON.in", {"[usflowON.in]"}},
        {"  a   b\tc ", {"[a]", "[b]", "[c]"}},
        {"\"my river.ctr\" x", {"[my river.ctr]", "[x]"}},
        {"a \"\" b", {"[a]", "[]", "[b]"}},
        {"mid\"dle of\"word", {"[middle ofword]"}},
        {"$(touch hacked) ;|&> `x` *", {"[$(touch]", "[hacked)]", "[;|&>]", "[`x`]", "[*]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(start("varnix_probe", c.arguments), 1);
        auto out = probeOut();
        ASSERT_GE(out.size(), 3u);
        // The first two lines are the path and the folder and the last is the stdin state. With no
        // arguments there are just three lines and the range is empty; the check for at least
        // three keeps it valid.
        std::vector<std::string> args(out.begin() + 2, out.end() - 1);
        EXPECT_EQ(args, c.expected);
    }
    // This file would exist if the arguments had passed through a shell, which would have run the
    // touch.
    EXPECT_FALSE(fs::exists(dir / "hacked"));
}

// The result 1 says that the program was started, not that it succeeded: exit status 3 still gives
// 1. The script sleeps before it writes done.txt, so a call that returned early would find no
// file.
TEST_F(Launcher, ReturnsOnlyWhenTheProgramHasEndedWhateverItsExitStatus) {
    writeScript(dir / "slow", "sleep 0.3; echo done > done.txt; exit 3");
    ASSERT_EQ(start("slow", ""), 1);
    EXPECT_TRUE(fs::exists(dir / "done.txt"));

    setenv("PROBE_STATUS", "7", 1);
    EXPECT_EQ(start("varnix_probe", ""), 1);
}

TEST_F(Launcher, ProgramThatCannotStartGivesZeroAtOnce) {
    // This one may be executed but has neither a #! line nor a program format, so the system
    // refuses it. A shell would try it as a script; the launcher must give 0.
    std::ofstream(dir / "garbage") << "not a program\n";
    fs::permissions(dir / "garbage", fs::perms::owner_all);
    // A valid script without execute permission. The absence of ran.txt at the end shows that it
    // was not handed to a shell instead.
    std::ofstream(dir / "notexec") << "#!/bin/sh\necho ran > ran.txt\n";
    fs::create_directory(dir / "folder");

    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(start("nosuchprogram.exe", "peakshav.ctr"), 0);
    EXPECT_EQ(start("garbage", ""), 0);
    EXPECT_EQ(start("notexec", ""), 0);
    EXPECT_EQ(start("folder", ""), 0);
    EXPECT_EQ(start("", ""), 0);
    EXPECT_EQ(start(nullptr, "x"), 0);
    EXPECT_EQ(start("varnix_probe", nullptr), 0);
    // The limit covers all seven refusals together.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    EXPECT_FALSE(fs::exists(dir / "ran.txt"));
}

// The program's standard error goes to the file named, emptied at each start; its standard
// output stays ours. A name that cannot take it never keeps the program from running.
TEST_F(Launcher, StandardErrorIsKeptInTheFileNamedAndOnlyThere) {
    void* lib = dlopen((kAppDir + "/libVarnix.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    const auto capture =
        reinterpret_cast<Varnix::StartProcessCaptureFn>(dlsym(lib, "StartProcessCapture"));
    ASSERT_NE(capture, nullptr) << "libVarnix.so does not export StartProcessCapture";
    // out.txt proves that the script ran, and the line on standard output must not turn up in the
    // error file.
    writeScript(dir / "talk", "echo \"said $1\" >&2; echo out > out.txt; echo to-stdout");

    ASSERT_EQ(capture("talk", "first", "talk.err"), 1);
    ASSERT_EQ(capture("talk", "second", "talk.err"), 1);
    std::ifstream in(dir / "talk.err");
    // Exact equality shows two things: the first run's text is gone, and to-stdout was not
    // captured.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "said second\n");

    // Opening a pipe for writing normally waits for a reader, and none exists here, so a plain
    // open would hang the call. The link points to a file not yet there, which writing through it
    // would create.
    mkfifo((dir / "pipe.err").c_str(), 0644);
    fs::create_symlink(dir / "elsewhere.txt", dir / "link.err");
    for (const char* file : {"", "no-folder/talk.err", "pipe.err", "link.err"}) {
        SCOPED_TRACE(file);
        // Removed in each pass, so that an out.txt found afterwards comes from this run.
        fs::remove(dir / "out.txt");
        EXPECT_EQ(capture("talk", "x", file), 1);
        EXPECT_TRUE(fs::exists(dir / "out.txt"));
    }
    EXPECT_FALSE(fs::exists(dir / "elsewhere.txt"));
    EXPECT_EQ(capture("nosuchprogram", "", "talk.err"), 0);

    // The loader's call keeps it the same way.
    basic::SetAppDir(kAppDir + "/");
    ASSERT_EQ(Varnix::StartProcess("talk.exe", "third", "talk.err"), 1);
    std::ifstream again(dir / "talk.err");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "said third\n");
}

TEST_F(Launcher, CommandLineOver1023CharactersIsRefused) {
    // "varnix_probe" (12) + blank + arguments.
    std::string fits(1023 - 13, 'a');
    // 12 + 1 + 1010 makes exactly 1023 characters, the longest line accepted; one more letter
    // makes 1024 and gives 0.
    ASSERT_EQ(start("varnix_probe", fits.c_str()), 1);
    EXPECT_EQ(probeOut().at(2), "[" + fits + "]");
    // Without this the record of the accepted run would remain and hide whether the refused one
    // started.
    fs::remove(dir / "probe.out");

    std::string tooLong = fits + "a";
    EXPECT_EQ(start("varnix_probe", tooLong.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "probe.out"));
    std::string huge(100000, 'b');
    EXPECT_EQ(start("varnix_probe", huge.c_str()), 0);
    EXPECT_EQ(start(huge.c_str(), ""), 0);
}

TEST_F(Launcher, LoaderFindsTheLibraryInTheApplicationDirectory) {
    basic::SetAppDir(kAppDir + "/");
    EXPECT_EQ(Varnix::StartProcess("varnix_probe.exe", "caddqd.In"), 1);
    EXPECT_EQ(probeOut().at(2), "[caddqd.In]");
    // A program not found gives 0 through the loader too; its exceptions are for the library
    // itself.
    EXPECT_EQ(Varnix::StartProcess("nosuchprogram.exe", ""), 0);
}

// The library's first loads in a process: missing (53, naming it), then not a library (48),
// then found. "" when all went so, else what went otherwise.
std::string firstLoads(const fs::path& dir) {
    std::string wrong;
    // The scratch folder has no libVarnix.so yet, so the first call must throw.
    basic::SetAppDir(dir.string() + "/");
    try {
        Varnix::StartProcess("varnix_probe", "");
        wrong += "no error for a missing library; ";
    } catch (const basic::Error& e) {
        if (e.number() != basic::ErrFileNotFound ||
            std::string(e.what()).find("libVarnix.so") == std::string::npos)
            wrong += "missing library: error " + std::to_string(e.number()) + " " + e.what() + "; ";
    }
    std::ofstream(dir / "libVarnix.so") << "not a library";
    try {
        Varnix::StartProcess("varnix_probe", "");
        wrong += "no error for a broken library; ";
    } catch (const basic::Error& e) {
        if (e.number() != 48)
            wrong += "broken library: error " + std::to_string(e.number()) + "; ";
    }
    basic::SetAppDir(kAppDir + "/");
    // The two failures before must not be remembered: the loader has to look again in the folder
    // now set.
    if (Varnix::StartProcess("varnix_probe", "") != 1)
        wrong += "the library found at last did not start the program; ";
    return wrong;
}

// The library once loaded is kept for the rest of the process, so its first loads are tried in
// a process of their own, whatever the tests before this one loaded.
TEST_F(Launcher, LoaderReportsAMissingLibraryAndTriesAgainLater) {
    // In this style the child runs the test program afresh instead of going on from a fork, so it
    // does not inherit a library that earlier tests made the loader keep.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports by exit status, with what went wrong on standard error. _Exit ends it
    // without running exit handlers or static destructors, and the empty pattern accepts whatever
    // text was printed.
    EXPECT_EXIT(
        {
            const std::string wrong = firstLoads(dir);
            std::fputs(wrong.c_str(), stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
