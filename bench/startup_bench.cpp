// Start-up beside its floor: the model started headless on the data set in the application
// directory (or the folder given), in a fresh process each round, beside the same processes
// reading only the files that start-up opens (each whole, into memory), interleaved; prints the
// medians of their processor times and the ratio of start-up to its reading. With 0 rounds it
// starts up once in this process and prints what it opened, for an instruction count under
// callgrind. Run from anywhere: it finds the data beside itself.
//
//   startup_bench [ROUNDS] [whole|phys] [FOLDER]
#include "bench/run_checks.h"
#include "platform/basic/basic_files.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"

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
#include <set>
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

    // The regular files opened so far, by path.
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
                            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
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

bool startUp(bool whole) {
    Main::PhysicalOnly = whole ? basic::False : basic::True;
    Main::SplashChoiceMade = basic::True;
    ui::ScopedRecorder messages;
    return bench::timedStartUp(*messages) >= 0;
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

// Runs `work` in a fresh process (a copy of this one, as a start of the program would have it
// alone) and returns the processor time it took there, or a negative time when it failed.
template <class Work> double inFreshProcess(Work&& work) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        close(pipeFd[0]);
        const double c = bench::threadSeconds();
        const bool ok = work();
        const double took = ok ? bench::threadSeconds() - c : -1;
        const ssize_t written = write(pipeFd[1], &took, sizeof took);
        _exit(written == ssize_t(sizeof took) ? 0 : 1);
    }
    close(pipeFd[1]);
    double took = -1;
    if (read(pipeFd[0], &took, sizeof took) != ssize_t(sizeof took))
        took = -1;
    close(pipeFd[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(0, std::atoi(argv[1])) : 9;
    const bool whole = !(argc > 2 && std::string(argv[2]) == "phys");
    if (argc > 3)
        basic::SetAppDir(argv[3]);
    const std::string root = basic::AppDir();
    const char* kind = whole ? "whole-model" : "physical-only";

    // The files start-up opens, from one start-up here (with 0 rounds, the one measured).
    std::vector<std::string> files;
    {
        OpenedFiles watch(root);
        const double c = bench::threadSeconds();
        if (!startUp(whole)) {
            std::printf("start-up failed in %s\n", root.c_str());
            return 1;
        }
        const double took = bench::threadSeconds() - c;
        const std::set<std::string> opened = watch.take();
        files.assign(opened.begin(), opened.end());
        if (rounds == 0) {
            for (const std::string& f : files)
                std::printf("opened: %s\n", f.c_str());
            std::printf("%s start-up: processor %.4f s\n", kind, took);
            return 0;
        }
    }
    if (files.empty()) {
        std::printf("no file opened by start-up was seen (inotify) in %s\n", root.c_str());
        return 1;
    }

    std::vector<double> startup, reading;
    for (int k = 0; k < rounds; ++k) {
        const double s = inFreshProcess([&] { return startUp(whole); });
        const double r = inFreshProcess([&] { return readWhole(files) > 0; });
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
    std::printf("reading its %zu files (%ld bytes) alone: processor %.5f s\n", files.size(), bytes,
                r);
    std::printf("start-up / reading: %.1f\n", r > 0 ? s / r : 0.0);
    return 0;
}
