#include "basic_files.h"
#include "basic_error.h"
#include "basic_numbers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace basic {

namespace {

std::string& appDirOverride() {
    static std::string dir;
    return dir;
}

std::string withSlash(std::string d) {
    if (d.empty() || d.back() != '/')
        d += '/';
    return d;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

bool isFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && LCase(a) == LCase(b);
}

// The entry of folder `dir` ("" for the current one) whose name equals `name` without regard
// to case; the first in byte order when several do, "" when none does.
std::string findIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (sameIgnoringCase(n, name) && (best.empty() || n < best))
            best = n;
    }
    ::closedir(d);
    return best;
}

// "*.sts"-style matching, "*" any run and "?" one character, without regard to case.
bool matches(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            while (p[1] == '*')
                ++p;
            if (!p[1])
                return true;
            for (; *s; ++s)
                if (matches(p + 1, s))
                    return true;
            return false;
        }
        if (!*s || (*p != '?' && lowerAscii(*p) != lowerAscii(*s)))
            return false;
    }
    return !*s;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const std::string la = LCase(a), lb = LCase(b);
    return la != lb ? la < lb : a < b;
}

// The folder a path's file would go into must exist, else error 76.
void requireParent(const std::string& path) {
    const std::string dir = DirOf(path);
    if (!dir.empty() && !isDir(dir))
        raise(ErrPathNotFound, path);
}

} // namespace

std::string AppDir() {
    std::string& dir = appDirOverride();
    if (dir.empty()) {
        char buf[4096];
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0)
            dir = withSlash(DirOf(std::string(buf, static_cast<std::size_t>(n))));
        else
            dir = withSlash(CurDir());
    }
    return dir;
}

void SetAppDir(const std::string& dir) {
    appDirOverride() = dir.empty() ? dir : withSlash(dir);
}

std::string CurDir() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size()))
        return ".";
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

void ChDir(const std::string& dir) {
    if (dir.empty() || ::chdir(ResolvePath(dir).c_str()) != 0)
        raise(ErrPathNotFound, dir);
}

DirGuard::DirGuard() : saved_(CurDir()) {}

DirGuard::~DirGuard() {
    if (::chdir(saved_.c_str()) != 0) {
        // The folder went away meanwhile; nothing better to go back to.
    }
}

std::string ResolvePath(const std::string& name) {
    if (name.empty() || exists(name))
        return name;
    std::string out = name[0] == '/' ? "/" : "";
    std::size_t i = 0;
    bool lost = false; // a component was not found: keep the rest as given
    while (i < name.size()) {
        while (i < name.size() && name[i] == '/')
            ++i;
        if (i >= name.size())
            break;
        std::size_t j = name.find('/', i);
        if (j == std::string::npos)
            j = name.size();
        std::string comp = name.substr(i, j - i);
        const std::string dir = out;
        if (!lost && comp != "." && comp != ".." && !exists(dir + comp)) {
            const std::string found = findIgnoringCase(dir, comp);
            if (found.empty())
                lost = true;
            else
                comp = found;
        }
        out += comp;
        if (j < name.size())
            out += '/';
        i = j;
    }
    return out;
}

bool FileExists(const std::string& name) {
    return !name.empty() && isFile(ResolvePath(name));
}
bool DirExists(const std::string& name) {
    return !name.empty() && isDir(ResolvePath(name));
}

void Kill(const std::string& name) {
    const std::string p = ResolvePath(name);
    if (!isFile(p))
        raise(ErrFileNotFound, name);
    if (::unlink(p.c_str()) != 0)
        raise(ErrPathAccess, name);
}

void RemoveIfExists(const std::string& name) {
    const std::string p = ResolvePath(name);
    if (isFile(p))
        ::unlink(p.c_str());
}

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no file";
}

[[noreturn]] void notRegular(const std::string& name, mode_t mode) {
    raise(ErrPathAccess, name + " is not a regular file but " + kindOf(mode));
}

bool writeProtected(const std::string& path, const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// The folder a file goes into, as a message names it.
std::string folderOf(const std::string& path) {
    const std::string dir = DirOf(path);
    return dir.empty() ? "the current folder" : "the folder " + dir;
}

// What names the temporary file of a save: "<file>.saving-PID-N".
constexpr std::string_view SavingMark = ".saving-";

// The largest process number the system gives and one more: a temporary file named with a
// number from that limit on was never written by a save.
long processNumberLimit() {
    long limit = 0;
    if (std::FILE* f = std::fopen("/proc/sys/kernel/pid_max", "r")) {
        if (std::fscanf(f, "%ld", &limit) != 1)
            limit = 0;
        std::fclose(f);
    }
    // The kernel's own ceiling when the system does not say.
    return limit > 1 ? limit : 4194304;
}

// Whether `entry` is a name a save gives its temporary file, "<file>.saving-PID-N": a file's
// name before the mark, then a process number the system can give and a serial number from
// 1 on, both written as a save writes them (no leading zeros).
bool isSavingName(const std::string& entry, long pidLimit) {
    const std::size_t mark = entry.rfind(SavingMark);
    if (mark == std::string::npos || mark == 0)
        return false;
    const std::size_t from = mark + SavingMark.size();
    const std::size_t dash = entry.find('-', from);
    // The number between `a` and `b`, -1 when it is not written as a save writes numbers.
    const auto number = [&](std::size_t a, std::size_t b) -> long long {
        if (b <= a || b - a > 10 || entry[a] == '0')
            return -1;
        long long n = 0;
        for (std::size_t i = a; i < b; ++i) {
            if (entry[i] < '0' || entry[i] > '9')
                return -1;
            n = n * 10 + (entry[i] - '0');
        }
        return n;
    };
    if (dash == std::string::npos)
        return false;
    const long long pid = number(from, dash), serial = number(dash + 1, entry.size());
    return pid >= 1 && pid < pidLimit && serial >= 1 && serial <= UINT_MAX;
}

// The leftover `entry` of folder `dir` removed when it is one: this user's, and a link (which
// goes, and what it points at stays) or a file no save holds locked (a save holds its
// temporary file locked from its making to its end, whatever process number it has where it
// runs). Nothing else is touched.
void removeLeftover(int dir, const std::string& entry) {
    struct stat st;
    if (::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
        return;
    if (S_ISLNK(st.st_mode)) {
        ::unlinkat(dir, entry.c_str(), 0);
        return;
    }
    if (!S_ISREG(st.st_mode))
        return;
    // A lock is taken through any way of opening, and a temporary file has its file's mode.
    constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(dir, entry.c_str(), O_RDONLY | how);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(dir, entry.c_str(), O_WRONLY | how);
    if (fd < 0)
        return;
    struct stat opened, now;
    // Removed under the lock, and only while the name still stands for the file locked: a save
    // that made it meanwhile finds it gone once it has the lock, and makes another.
    if (::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dir, entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_ino == opened.st_ino && now.st_dev == opened.st_dev)
        ::unlinkat(dir, entry.c_str(), 0);
    ::close(fd);
}

// A file's (or its folder's) disk, or the folder itself, mounted read-only.
bool onReadOnlyMount(const std::string& path) {
    struct statvfs vs;
    return ::statvfs(path.empty() ? "." : path.c_str(), &vs) == 0 && (vs.f_flag & ST_RDONLY);
}

// The new text of a file shared by a group keeps the old file's group, so that the others of
// the group may still write it, and its owner where this user may give files away; the error
// when the group cannot be kept, 0 when it is. `ownerKept` tells whether the owner is.
int keepOwnerAndGroup(int fd, const struct stat& old, bool& ownerKept) {
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return errno;
    ownerKept = made.st_uid == old.st_uid;
    if (ownerKept && made.st_gid == old.st_gid)
        return 0;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
        ownerKept = true;
        return 0;
    }
    if (made.st_gid == old.st_gid)
        return 0;
    return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 ? 0 : errno;
}

// The rights this user has to the file `path` now, as the owner's bits of a mode: what the new
// text, which this user comes to own, gives its new owner.
mode_t rightsOfThisUser(const std::string& path) {
    const auto may = [&](int what) {
        return ::faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0;
    };
    return (may(R_OK) ? S_IRUSR : 0) | (may(W_OK) ? S_IWUSR : 0) | (may(X_OK) ? S_IXUSR : 0);
}

// The access list of a file, kept as an extended attribute of the system.
constexpr const char* AccessList = "system.posix_acl_access";

// An extended attribute's value as `get` (getxattr or fgetxattr bound to a file) reads it,
// false when the file has none of that name.
template <class Get> bool attributeValue(const Get& get, std::string& value) {
    for (;;) {
        const ssize_t n = get(nullptr, 0);
        if (n < 0)
            return false;
        value.resize(static_cast<std::size_t>(n));
        const ssize_t got = get(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) // else it grew meanwhile
            return false;
    }
}

// The access list and extended attributes of the file `path` given to the new text (open as
// `fd`), and no access list the new text took from its folder where the file had none, so that
// nobody may do more with the new text than with the old; what could not be kept, "" when all
// is.
std::string keepAttributes(const std::string& path, int fd) {
    std::string names;
    for (;;) {
        const ssize_t n = ::listxattr(path.c_str(), nullptr, 0);
        if (n < 0)
            return errno == ENOTSUP
                       ? ""
                       : "its extended attributes cannot be read (" + PlainReason(errno) + ")";
        names.resize(static_cast<std::size_t>(n));
        const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return "its extended attributes cannot be read (" + PlainReason(errno) + ")";
    }
    bool listed = false;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        // A folder's default list for the files made in it, which a file never has.
        if (name.empty() || name == "system.posix_acl_default")
            continue;
        listed = listed || name == AccessList;
        std::string value, given;
        if (!attributeValue(
                [&](void* v, std::size_t n) {
                    return ::getxattr(path.c_str(), name.c_str(), v, n);
                },
                value))
            continue; // removed meanwhile
        // One the system gives every new file (a security label) is set only where it differs.
        if (attributeValue(
                [&](void* v, std::size_t n) { return ::fgetxattr(fd, name.c_str(), v, n); },
                given) &&
            given == value)
            continue;
        const std::string what =
            name == AccessList ? "its access list" : "its extended attribute " + name;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return what + " cannot be kept (" + PlainReason(errno) + ")";
    }
    if (!listed && ::fremovexattr(fd, AccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        return "the access list its folder gives new files cannot be taken off the new text (" +
               PlainReason(errno) + ")";
    return {};
}

// A group as a message names it: its name, or its number when it has none.
std::string groupName(gid_t gid) {
    std::vector<char> buf(4096);
    struct group g;
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found && g.gr_name)
        return g.gr_name;
    return std::to_string(gid);
}

} // namespace

bool IsWriteProtected(const std::string& name) {
    const std::string p = ResolvePath(name);
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && writeProtected(p, st);
}

std::string PlainReason(int err) {
    switch (err) {
    case 0:
        return "the writing stopped short";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the disk is mounted read-only";
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk space allowed to this user is used up";
    case EFBIG:
        return "the file would grow larger than this system allows";
    case EIO:
        return "the disk reported an input/output error";
    case ENAMETOOLONG:
        return "the name is too long";
    case ENOENT:
    case ENOTDIR:
        return "the folder does not exist";
    case EISDIR:
        return "it is a folder";
    case EMFILE:
    case ENFILE:
        return "too many files are open";
    case ETXTBSY:
    case EBUSY:
        return "the file is in use";
    case EXDEV:
        return "the file lies on another disk";
    default:
        return "system error " + std::to_string(err);
    }
}

void RequireRegularFile(const std::string& resolved, const std::string& name) {
    struct stat st;
    if (::stat(resolved.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        notRegular(name, st.st_mode);
}

std::string ReadWholeFile(const std::string& name) {
    const std::string p = ResolvePath(name);
    // Opened without waiting, so that a FIFO put in a file's place is refused, not waited on.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        raise(errno == ENOENT || errno == ENOTDIR ? ErrFileNotFound : ErrPathAccess, name);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t mode = st.st_mode;
        ::close(fd);
        notRegular(name, mode);
    }
    // Read straight into a text of the file's size; a file that grows meanwhile is read on.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(got + 65536);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            raise(ErrPathAccess, name);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return bytes;
}

FileReplacement::FileReplacement(const std::string& name) : name_(name) {
    target_ = ResolvePath(name);
    const std::string dir = DirOf(target_);
    if (!dir.empty() && !isDir(dir))
        raise(ErrPathNotFound, name + " is not saved: the folder " + dir + " does not exist");
    // A link is followed: the file it names is replaced, and the link stays.
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(target_.c_str(), real))
            target_ = real;
    }
    const bool existed = ::stat(target_.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode))
        notRegular(name, st.st_mode);
    if (existed && writeProtected(target_, st))
        refuseProtected();
    // A file of several names keeps its one body, which the new text is copied into once it
    // stands whole beside it, so that every name reads it; its owner, group, permissions and
    // attributes stay as they are.
    shared_ = existed && st.st_nlink > 1;
    makeTemporary(existed ? 0600 : 0666);
    if (existed && !shared_)
        takeOver(st);
    const int out = ::fcntl(lock_, F_DUPFD_CLOEXEC, 0);
    f_ = out >= 0 ? ::fdopen(out, "wb") : nullptr;
    if (!f_) {
        const int err = errno;
        if (out >= 0)
            ::close(out);
        fail(err);
    }
}

void FileReplacement::makeTemporary(unsigned mode) {
    // A name of its own that no other writer uses; made new (O_EXCL), so it is never
    // something else that stands there already. It is held locked until the save ends, which
    // tells a sweep of leftovers that its writer is alive.
    static unsigned serial = 0;
    int err = 0;
    for (int attempt = 0; lock_ < 0 && attempt < 100; ++attempt) {
        temp_ = std::string(target_).append(SavingMark) + std::to_string(::getpid()) + "-" +
                std::to_string(++serial);
        const int fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            err = errno;
            if (err != EEXIST)
                break;
            continue;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Taken by a sweep between the making and the lock: made afresh.
        struct stat made;
        if (::fstat(fd, &made) == 0 && made.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        lock_ = fd;
    }
    if (lock_ >= 0)
        return;
    temp_.clear();
    if (err == EROFS || onReadOnlyMount(DirOf(target_)))
        raise(ErrPathAccess, name_ + " cannot be written: " + folderOf(target_) +
                                 " lies on a disk or folder mounted read-only, so nothing is "
                                 "saved: save it under another name on a writable disk");
    // The new text is made beside the file, so a folder that lets nothing be made in it
    // refuses the save as surely as a protected file.
    if (err == EACCES || err == EPERM)
        raise(ErrPathAccess, name_ + " cannot be written: " + folderOf(target_) +
                                 " does not let files be made in it (" + PlainReason(err) + ")");
    raise(ErrPathAccess, name_ + " cannot be written: " + PlainReason(err));
}

void FileReplacement::takeOver(const struct stat& old) {
    const auto refuse = [&](const std::string& why, const std::string& how = "under another name") {
        discard();
        raise(ErrPathAccess,
              name_ + " is not replaced: " + why + ". Nothing is saved: save it " + how);
    };
    // The group first, then the attributes and the mode: a change of owner or group clears the
    // set-id bits and a file's capabilities.
    bool ownerKept = false;
    if (const int err = keepOwnerAndGroup(lock_, old, ownerKept)) {
        // A group that has no right the others lack loses nothing with the saver's group in
        // its place.
        const mode_t group = (old.st_mode >> 3) & 7, others = old.st_mode & 7;
        if ((group & ~others) != 0)
            refuse("it belongs to the group " + groupName(old.st_gid) +
                       ", which a file saved by this user cannot be given (" + PlainReason(err) +
                       "), and the others of the group would lose rights they have",
                   "as a member of that group, or under another name");
    }
    if (const std::string lost = keepAttributes(target_, lock_); !lost.empty())
        refuse(lost);
    // A new owner (this user) has the rights this user had, no more.
    mode_t mode = old.st_mode & 07777;
    if (!ownerKept)
        mode = (mode & ~static_cast<mode_t>(S_IRWXU)) | rightsOfThisUser(target_);
    if (::fchmod(lock_, mode) != 0)
        refuse("its permissions cannot be kept (" + PlainReason(errno) + ")");
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::refuseProtected() const {
    if (onReadOnlyMount(target_))
        raise(ErrPathAccess, name_ + " is not replaced: it lies on a disk or folder mounted "
                                     "read-only, so nothing is saved: save it under another "
                                     "name on a writable disk");
    raise(ErrPathAccess, name_ + " is write-protected, so it is not replaced: allow writing to "
                                 "it, or save under another name");
}

void FileReplacement::fail(int err) {
    discard();
    raise(ErrPathAccess, name_ + " could not be written: " + PlainReason(err));
}

void FileReplacement::write(std::string_view bytes) {
    if (!f_)
        raise(ErrBadFile, name_);
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
        fail(errno);
}

void FileReplacement::complete() {
    if (!f_)
        raise(ErrBadFile, name_);
    errno = 0;
    const bool written = std::fflush(f_) == 0 && !std::ferror(f_);
    int err = errno;
    const bool closed = std::fclose(f_) == 0;
    if (!closed && err == 0)
        err = errno;
    f_ = nullptr;
    if (!written || !closed)
        fail(err);
    // Protected while the new text was written: the file still stays as it is.
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0 && writeProtected(target_, st)) {
        discard();
        refuseProtected();
    }
    complete_ = true;
}

namespace {

// The whole of `bytes` written into the open file `fd` from its start; the error, 0 when all
// is written.
int putAt(int fd, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        at += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 ? 0 : errno;
}

// The whole of the open file `fd` from its start; false when it cannot be read.
bool takeAll(int fd, std::string& bytes) {
    bytes.clear();
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

} // namespace

void FileReplacement::copyIntoSharedFile() {
    std::string fresh, old;
    if (!takeAll(lock_, fresh))
        fail(errno);
    const int fd = ::open(target_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !takeAll(fd, old)) {
        const int err = errno;
        ::close(fd);
        fail(err);
    }
    // The room for the new text taken before the old is touched, where the disk can say so.
    if (fresh.size() > old.size() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(fresh.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        const int err = errno;
        ::close(fd);
        fail(err);
    }
    const int err = putAt(fd, fresh);
    if (err == 0) {
        ::close(fd);
        return;
    }
    const bool restored = putAt(fd, old) == 0;
    ::close(fd);
    if (restored)
        fail(err);
    // Neither text stands in the file: the new one is kept whole beside it.
    const std::string kept = temp_;
    ::close(lock_);
    lock_ = -1;
    temp_.clear();
    raise(ErrPathAccess, name_ + " could not be written (" + PlainReason(err) +
                             ") and its old text could not be put back: the new text is kept "
                             "whole in " +
                             kept);
}

void FileReplacement::commit() {
    if (!complete_)
        complete();
    if (shared_)
        copyIntoSharedFile();
    else if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno);
    else
        temp_.clear();
    discard();
}

void FileReplacement::discard() noexcept {
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
    // Removed before its lock goes, so that no sweep finds it unlocked while its save runs.
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    complete_ = false;
}

void WriteWholeFile(const std::string& name, std::string_view bytes) {
    FileReplacement out(name);
    out.write(bytes);
    out.commit();
}

void RemoveLeftoverSaves(const std::string& dir, const std::string& of) {
    const std::string d = ResolvePath(dir.empty() ? "." : dir);
    DIR* h = ::opendir(d.c_str());
    if (!h)
        return;
    const long pidLimit = processNumberLimit();
    std::vector<std::string> candidates;
    while (const dirent* e = ::readdir(h)) {
        const std::string n = e->d_name;
        if (isSavingName(n, pidLimit) &&
            (of.empty() || sameIgnoringCase(n.substr(0, n.rfind(SavingMark)), of)))
            candidates.push_back(n);
    }
    for (const std::string& n : candidates)
        removeLeftover(::dirfd(h), n);
    ::closedir(h);
}

bool StampOf(const std::string& name, FileStamp& stamp) {
    struct stat st;
    if (::stat(ResolvePath(name).c_str(), &st) != 0)
        return false;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changedNs =
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

void FileCopy(const std::string& from, const std::string& to) {
    const std::string src = ResolvePath(from);
    if (!exists(src))
        raise(ErrFileNotFound, from);
    const std::string bytes = ReadWholeFile(from);
    WriteWholeFile(to, bytes);
}

void RenameOver(const std::string& from, const std::string& to) {
    const std::string src = ResolvePath(from);
    const std::string dst = ResolvePath(to);
    if (!exists(src))
        raise(ErrFileNotFound, from);
    requireParent(dst);
    if (std::rename(src.c_str(), dst.c_str()) != 0)
        raise(ErrPathAccess, to);
}

void MkDir(const std::string& dir) {
    const std::string p = ResolvePath(dir);
    requireParent(p);
    if (::mkdir(p.c_str(), 0777) != 0)
        raise(ErrPathAccess, dir);
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) {
    std::vector<std::string> names;
    const std::string d = ResolvePath(dir.empty() ? "." : dir);
    DIR* h = ::opendir(d.c_str());
    if (!h)
        return names;
    while (const dirent* e = ::readdir(h)) {
        const std::string n = e->d_name;
        if (matches(pattern.c_str(), n.c_str()) && isFile(JoinPath(d, n)))
            names.push_back(n);
    }
    ::closedir(h);
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || (!name.empty() && name[0] == '/'))
        return name;
    return withSlash(dir) + name;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t k = path.rfind('/');
    return k == std::string::npos ? path : path.substr(k + 1);
}

std::string DirOf(const std::string& path) {
    const std::size_t k = path.rfind('/');
    if (k == std::string::npos)
        return {};
    return k == 0 ? "/" : path.substr(0, k);
}

} // namespace basic
