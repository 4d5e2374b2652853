// Another user of a shared folder, for the tests of files that belong to a group or to someone
// else: a child process that gives up the test's rights to run as the user and group "nobody".
// Only the system's administrator can start it, so these tests skip when not run as root.
#pragma once
#include "full_disk.h"

#include <cstdlib>
#include <grp.h>

constexpr uid_t OtherUser = 65534;
constexpr gid_t OtherGroup = 65534;

inline bool becomeOtherUser() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(OtherGroup) == 0 && ::setuid(OtherUser) == 0;
}

// What `act` said run as that user, as inChildProcess tells it.
inline std::string asOtherUser(const std::function<std::string()>& act) {
    return inChildProcess(becomeOtherUser, act);
}

// Whether that user can be started and work in the current folder (made open to all by the
// caller): root of a container may lack the rights to give files or itself away, and a
// temporary folder of the test's own user may be closed to others.
inline bool canActAsOtherUser() {
    static const bool can = [] {
        if (::geteuid() != 0)
            return false;
        const char* tmp = std::getenv("TMPDIR");
        std::string probe = std::string(tmp && *tmp ? tmp : "/tmp") + "/kbasic-owner-XXXXXX";
        const int fd = ::mkstemp(probe.data());
        if (fd < 0)
            return false;
        const bool gives = ::fchown(fd, OtherUser, 100) == 0;
        ::close(fd);
        ::unlink(probe.c_str());
        return gives && asOtherUser([] { return std::string("became"); }) == "became";
    }();
    return can && asOtherUser([] {
                      return std::string(::access(".", W_OK | X_OK) == 0 ? "works" : "shut out");
                  }) == "works";
}
