#include "basic_lock.h"

#include "basic_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace basic {

namespace {

[[noreturn]] void refuse(int fd, const std::string& lockFile, const std::string& why) {
    if (fd >= 0)
        close(fd);
    raise(ErrPathAccess, lockFile + " (" + why + ")");
}

} // namespace

FolderLock::FolderLock(const std::string& lockFile) {
    // The claim lives on an open descriptor of its own (not on the file name), so two claims
    // in one program exclude each other as two programs do; a lock file of a read-only folder
    // is still locked through reading.
    constexpr int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(lockFile.c_str(), O_RDWR | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(-1, lockFile, std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        refuse(fd, lockFile, "not a regular file");
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            close(fd);
            return;
        }
        refuse(fd, lockFile, std::strerror(errno));
    }
    fd_ = fd;
}

FolderLock::~FolderLock() {
    // Closing the descriptor ends the claim; the file stays, as removing it could let a
    // claim that opened it meanwhile and one that makes it afresh both go on.
    if (fd_ >= 0)
        close(fd_);
}

} // namespace basic
