#include "basic_lock.h"

#include "basic_error.h"
#include "basic_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace basic {

namespace {

// Every user who may work in the folder takes the lock through the one file, whoever made it
// and under whatever umask: a lock file open only to its maker would shut the others out.
constexpr mode_t LockMode = 0666;

[[noreturn]] void refuse(int fd, const std::string& why) {
    if (fd >= 0)
        close(fd);
    raise(ErrPathAccess, why);
}

std::string folderOf(const std::string& lockFile) {
    const std::string dir = DirOf(lockFile);
    return dir.empty() ? "the current folder" : dir;
}

// Why a lock file that is there cannot be opened, and what to do.
[[noreturn]] void refuseOpening(const std::string& lockFile, int err) {
    switch (err) {
    case EISDIR:
        refuse(-1, lockFile + " is a folder, not a lock file: remove or rename it and try again");
    case ELOOP:
        // Not followed, so that a link never makes the claim lock some other file.
        refuse(-1, lockFile + " is a symbolic link, not a lock file: remove it and try again");
    case EACCES:
    case EPERM:
        refuse(-1, lockFile +
                       " is closed to this user (its owner lets no one else open it): the owner "
                       "of the file or of its folder may remove it (it holds nothing) or let "
                       "others read it; then try again");
    default:
        refuse(-1, lockFile + " cannot be opened: " + PlainReason(err));
    }
}

// Why a lock file cannot be made, and what to do.
[[noreturn]] void refuseMaking(const std::string& lockFile, int err) {
    const std::string folder = folderOf(lockFile);
    switch (err) {
    case EROFS:
        refuse(-1, folder + " lies on a disk mounted read-only, so its lock file " + lockFile +
                       " cannot be made: work in a copy of the folder on a writable disk");
    case EACCES:
    case EPERM:
        refuse(-1, folder + " does not let this user make files in it, so its lock file " +
                       lockFile +
                       " cannot be made: ask for leave to write in the folder, or work in a "
                       "copy of it");
    case ENOENT:
    case ENOTDIR:
        refuse(-1, folder + " does not exist, so its lock file " + lockFile + " cannot be made");
    default:
        refuse(-1, "the lock file " + lockFile + " cannot be made: " + PlainReason(err));
    }
}

} // namespace

FolderLock::FolderLock(const std::string& lockFile) {
    // The claim lives on an open descriptor of its own (not on the file name), so two claims
    // in one program exclude each other as two programs do; a lock file of a read-only folder
    // is still locked through reading.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
        fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, LockMode);
        if (fd >= 0) {
            (void)fchmod(fd, LockMode);
            break;
        }
        if (errno != EEXIST)
            refuseMaking(lockFile, errno);
        fd = open(lockFile.c_str(), O_RDWR | flags);
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = open(lockFile.c_str(), O_RDONLY | flags);
        // Removed between the two opens: made afresh.
        if (fd < 0 && errno != ENOENT)
            refuseOpening(lockFile, errno);
    }
    if (fd < 0)
        refuseOpening(lockFile, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        refuse(fd, lockFile + " is not a regular file, so it is no lock file: remove or rename "
                              "it and try again");
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            close(fd);
            return;
        }
        refuse(fd,
               lockFile + " cannot be locked: " +
                   (errno == ENOLCK ? std::string("the disk keeps no locks") : PlainReason(errno)));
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
