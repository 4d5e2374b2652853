// A write that fails as on a full disk, for the tests of the writers: the writer runs in a
// child process whose files cannot grow beyond a few bytes (RLIMIT_FSIZE, with SIGXFSZ
// ignored so that the write fails with EFBIG instead of ending the process), which needs no
// privilege and no small file system. Other conditions of a process (another user) are made
// the same way, in a child process of their own.
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What a child process tells its parent through a pipe: all of it written, all of it read.
inline void writeAllTo(int fd, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
}
inline std::string readAllFrom(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}

// Runs `act` in a child process made ready by `prepare` (false when it cannot be) and returns
// what it said: the text it returns (the messages it showed), followed by "raised: <what>" when
// it raised an error; "child ended" and its status when it did not come back.
inline std::string inChildProcess(const std::function<bool()>& prepare,
                                  const std::function<std::string()>& act) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        std::string said;
        if (!prepare()) {
            said = "raised: the child process could not be made ready";
        } else {
            try {
                said = act();
            } catch (const std::exception& e) {
                said += std::string("raised: ") + e.what();
            } catch (...) {
                said += "raised: an unknown error";
            }
        }
        writeAllTo(pipeEnds[1], said);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    const std::string said = readAllFrom(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child ended with status " + std::to_string(status);
    return said;
}

// `write` run in such a child whose files cannot grow beyond `limit` bytes.
inline std::string onFullDisk(const std::function<std::string()>& write, rlim_t limit = 16) {
    return inChildProcess(
        [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{limit, limit};
            return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        },
        write);
}
