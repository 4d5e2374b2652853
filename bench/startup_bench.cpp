// Start-up beside its floor: the model started headless on the data set in the application
// directory (or the folder given), in a fresh process each round, beside the same processes
// reading only the files that start-up opens (each whole, into memory), interleaved; prints the
// medians of their processor times, the share of the legends' matching to the catalogue and the
// ratio of start-up to its reading. With 0 rounds it starts up once in this process and prints
// what it opened, for an instruction count under callgrind. Run from anywhere: it finds the data
// beside itself.
//
//   startup_bench [ROUNDS] [whole|phys] [FOLDER]
#include "bench/run_checks.h"
#include "platform/basic/basic_files.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The files opened in a folder and the folders below it while it is watched: the inputs that
// start-up reads by their default names, whichever reader opens them.
class OpenedFiles {
public:
    explicit OpenedFiles(const std::string& root) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0)
            return;
        watch(root);
        if (DIR* d = opendir(root.c_str())) {
            while (const dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                struct stat st {};
                if (name != "." && name != ".." && stat((root + name).c_str(), &st) == 0 &&
                    S_ISDIR(st.st_mode))
                    watch(root + name + "/");
            }
            closedir(d);
        }
    }
    ~OpenedFiles() {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // The data files opened so far, by path.
    std::set<std::string> take() {
        alignas(inotify_event) char buf[1 << 16];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    for (const auto& [wd, dir] : dirs_)
                        if (wd == e->wd) {
                            const std::string path = dir + e->name;
                            struct stat st {};
                            // Programs (this one, read by a symbolizer) are not inputs.
                            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                !(st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
                                opened_.insert(path);
                        }
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return opened_;
    }

private:
    void watch(const std::string& dir) {
        const int wd = inotify_add_watch(fd_, dir.c_str(), IN_OPEN);
        if (wd >= 0)
            dirs_.emplace_back(wd, dir);
    }
    int fd_;
    std::vector<std::pair<int, std::string>> dirs_;
    std::set<std::string> opened_;
};

// Starts the model headless; with `told`, prints the messages it gave.
bool startUp(bool whole, bool told = false) {
    Main::PhysicalOnly = whole ? basic::False : basic::True;
    Main::SplashChoiceMade = basic::True;
    ui::ScopedRecorder messages;
    const bool ok = bench::timedStartUp(*messages) >= 0;
    if (told && ok)
        for (const auto& m : messages->messages())
            std::printf("start-up message: %s\n", m.text.c_str());
    return ok;
}

// The processor time of the legends' matching to the catalogue in the last start-up: from its
// step to the next one.
double legendSync = 0;
void watchLegendSync() {
    static double since = -1;
    Main::SetStepObserver([](const std::string& name) {
        const double now = bench::threadSeconds();
        if (since >= 0) {
            legendSync = now - since;
            since = -1;
        }
        if (name == "Legend.SyncLegendsWithGraphFile")
            since = now;
        return false;
    });
}

// Every file read whole into memory, as a reader that only takes the bytes would; the bytes
// read.
long readWhole(const std::vector<std::string>& files) {
    static std::vector<char> buf(1 << 20);
    long bytes = 0;
    for (const std::string& f : files) {
        const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;)
            bytes += n;
        close(fd);
    }
    return bytes;
}

// Runs `work` in a fresh process (a copy of this one before any start-up, as a start of the
// program would have it alone) and returns the text it gave there, or nothing when it failed.
template <class Work> std::optional<std::string> inFreshProcess(Work&& work) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return std::nullopt;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(pipeFd[0]);
        const std::optional<std::string> text = work();
        bool sent = text.has_value();
        for (std::size_t at = 0; sent && at < text->size();) {
            const ssize_t n = write(pipeFd[1], text->data() + at, text->size() - at);
            sent = n > 0;
            at += sent ? std::size_t(n) : 0;
        }
        _exit(sent ? 0 : 1);
    }
    close(pipeFd[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buf, std::size_t(n));
    }
    close(pipeFd[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// The processor time `work` took in a fresh process, or a negative time when it failed.
template <class Work> double timedInFreshProcess(Work&& work) {
    const std::optional<std::string> text = inFreshProcess([&]() -> std::optional<std::string> {
        const double c = bench::threadSeconds();
        if (!work())
            return std::nullopt;
        return std::to_string(bench::threadSeconds() - c);
    });
    return text ? std::atof(text->c_str()) : -1;
}

// The files that a start-up opens, one a line, and its processor time on the first line.
std::optional<std::string> watchedStartUp(const std::string& root, bool whole, bool told) {
    OpenedFiles watch(root);
    const double c = bench::threadSeconds();
    if (!startUp(whole, told))
        return std::nullopt;
    std::string text = std::to_string(bench::threadSeconds() - c) + "\n";
    for (const std::string& f : watch.take())
        text += f + "\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(0, std::atoi(argv[1])) : 9;
    const bool whole = !(argc > 2 && std::string(argv[2]) == "phys");
    if (argc > 3)
        basic::SetAppDir(argv[3]);
    const std::string root = basic::AppDir();
    const char* kind = whole ? "whole-model" : "physical-only";

    // The files start-up opens, from one start-up of its own (with 0 rounds, in this process,
    // the one measured).
    const std::optional<std::string> watched =
        rounds == 0 ? watchedStartUp(root, whole, true)
                    : inFreshProcess([&] { return watchedStartUp(root, whole, false); });
    if (!watched) {
        std::printf("start-up failed in %s\n", root.c_str());
        return 1;
    }
    std::vector<std::string> files;
    std::istringstream lines(*watched);
    std::string took;
    std::getline(lines, took);
    for (std::string f; std::getline(lines, f);)
        files.push_back(f);
    if (rounds == 0) {
        for (const std::string& f : files)
            std::printf("opened: %s\n", f.c_str());
        std::printf("%s start-up: processor %.4f s\n", kind, std::atof(took.c_str()));
        return 0;
    }
    if (files.empty()) {
        std::printf("no file opened by start-up was seen (inotify) in %s\n", root.c_str());
        return 1;
    }

    std::vector<double> startup, reading, syncs;
    for (int k = 0; k < rounds; ++k) {
        double s = -1;
        const std::optional<std::string> text = inFreshProcess([&]() -> std::optional<std::string> {
            watchLegendSync();
            const double c = bench::threadSeconds();
            if (!startUp(whole))
                return std::nullopt;
            return std::to_string(bench::threadSeconds() - c) + " " + std::to_string(legendSync);
        });
        if (text) {
            std::istringstream figures(*text);
            double sync = 0;
            figures >> s >> sync;
            syncs.push_back(sync);
        }
        const double r = timedInFreshProcess([&] { return readWhole(files) > 0; });
        if (s < 0 || r < 0) {
            std::printf("round %d failed\n", k + 1);
            return 1;
        }
        startup.push_back(s);
        reading.push_back(r);
    }
    const long bytes = readWhole(files);
    const double s = bench::median(startup), r = bench::median(reading);
    std::printf("%s start-up in %s: processor %.4f s (median of %d fresh processes)\n", kind,
                root.c_str(), s, rounds);
    std::printf("  of it the legends matched to the catalogue: %.4f s\n", bench::median(syncs));
    std::printf("reading its %zu files (%ld bytes) alone: processor %.5f s\n", files.size(), bytes,
                r);
    std::printf("start-up / reading: %.1f\n", r > 0 ? s / r : 0.0);
    return 0;
}
