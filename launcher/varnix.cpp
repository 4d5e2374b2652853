// Varnix: starts one of the river model's batch programs (the dispatch program, the routing
// program) and waits until it has ended. No shell takes part: the argument string is split
// here and handed to the program as it is, so no file name can turn into a command. What the
// program says on its standard error can be kept in a file, so that the caller can tell the
// user why a program wrote nothing.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The command line the callers build must fit in 1023 characters and its terminating zero.
constexpr std::size_t kMaxCommandLine = 1023;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Arguments at blanks; double quotes group blanks into one argument and are dropped
// ("a b" gives one argument a b, "" an empty argument).
std::vector<std::string> splitArguments(const char* text) {
    std::vector<std::string> args;
    std::string current;
    bool inToken = false;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            inToken = true;
        } else if (isBlank(*p) && !quoted) {
            if (inToken)
                args.push_back(current);
            current.clear();
            inToken = false;
        } else {
            current += *p;
            inToken = true;
        }
    }
    if (inToken)
        args.push_back(current);
    return args;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool endsWithExe(const std::string& name) {
    if (name.size() <= 4)
        return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".exe";
}

// The file itself, or, when no file of that exact name exists, the same name without ".exe"
// (the callers name the programs as they were named on the old platform, "dovxw95b.exe").
std::string findInFolder(const std::string& folder, const std::string& name) {
    std::string path = folder.empty() ? name : folder + "/" + name;
    if (isExecutableFile(path))
        return path;
    if (endsWithExe(path)) {
        std::string plain = path.substr(0, path.size() - 4);
        if (isExecutableFile(plain))
            return plain;
    }
    return {};
}

std::string callerFolder() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string exe(buf.data(), static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

// A name with a folder is taken as it stands; a bare name is looked for in the calling
// program's own folder, then in the current folder, then along PATH.
std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return findInFolder({}, name);
    std::vector<std::string> folders;
    std::string own = callerFolder();
    if (!own.empty())
        folders.push_back(own);
    folders.push_back(".");
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            std::string folder = list.substr(start, end - start);
            folders.push_back(folder.empty() ? "." : folder);
            start = end + 1;
        }
    }
    for (const std::string& folder : folders) {
        std::string found = findInFolder(folder, name);
        if (!found.empty())
            return found;
    }
    return {};
}

// The file that takes the program's standard error, opened here so that a name that cannot be
// written leaves the program its usual error stream rather than keeping it from starting: -1
// then. Only a regular file is taken (opening a FIFO would wait for a reader), never through
// a symbolic link, and it is emptied of an earlier run's messages.
int openErrorFile(const char* errorFile) {
    if (!errorFile || !*errorFile)
        return -1;
    const int fd = open(errorFile, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::int32_t startAndWait(const char* program, const char* arguments, const char* errorFile) {
    if (!program || !arguments || !*program)
        return 0;
    // Measured before anything is built: a longer pair is refused, never cut or overrun.
    if (std::strlen(program) + 1 + std::strlen(arguments) > kMaxCommandLine)
        return 0;

    std::string name = program;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    std::string path = findProgram(name);
    if (path.empty())
        return 0;

    std::vector<std::string> args = splitArguments(arguments);
    std::vector<char*> argv;
    argv.push_back(path.data());
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The started program gets no handle of ours: no input (a batch program must never sit
    // waiting on the model's terminal), our output streams for its messages (or the error
    // file for its standard error), nothing else.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    const int errorFd = openErrorFile(errorFile);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        if (errorFd >= 0)
            close(errorFd);
        return 0;
    }
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (errorFd >= 0)
        close(errorFd);
    if (rc != 0)
        return 0;

    // The program's own exit status is its business; we only wait for it to end.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return 1;
}

} // namespace

// 1 when the program was started and has ended, 0 when it could not be started.
extern "C" __attribute__((visibility("default"))) std::int32_t StartProcess(const char* program,
                                                                            const char* arguments) {
    try {
        return startAndWait(program, arguments, nullptr);
    } catch (...) {
        return 0;
    }
}

// As StartProcess, with the program's standard error written to `errorFile` (a name relative
// to the current folder, replaced at each start); an empty or null name, or a file that cannot
// be written, leaves it the caller's standard error.
extern "C" __attribute__((visibility("default"))) std::int32_t
StartProcessCapture(const char* program, const char* arguments, const char* errorFile) {
    try {
        return startAndWait(program, arguments, errorFile);
    } catch (...) {
        return 0;
    }
}
