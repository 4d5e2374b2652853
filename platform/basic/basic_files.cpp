#include "basic_files.h"
#include "basic_error.h"
#include "basic_numbers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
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

// The program that wrote the temporary file `entry`, 0 when it is none.
pid_t saverOf(const std::string& entry) {
    const std::size_t mark = entry.rfind(SavingMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::size_t dash = entry.find('-', mark + SavingMark.size());
    const auto digits = [&](std::size_t from, std::size_t to) {
        return to > from && to - from <= 9 &&
               std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(from),
                           entry.begin() + static_cast<std::ptrdiff_t>(to),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string::npos || !digits(mark + SavingMark.size(), dash) ||
        !digits(dash + 1, entry.size()))
        return 0;
    return static_cast<pid_t>(std::stol(entry.substr(mark + SavingMark.size())));
}

// The new text of a file shared by a group keeps the old file's group, so that the others of
// the group may still write it, and its owner where this user may give files away; the error
// when the group cannot be kept, 0 when it is.
int keepOwnerAndGroup(int fd, const struct stat& old) {
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return errno;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return 0;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 || made.st_gid == old.st_gid)
        return 0;
    return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 ? 0 : errno;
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
        raise(ErrPathNotFound, name);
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
    // A name of its own that no other writer uses; made new (O_EXCL), so it is never
    // something else that stands there already.
    static unsigned serial = 0;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp_ = std::string(target_).append(SavingMark) + std::to_string(::getpid()) + "-" +
                std::to_string(++serial);
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int err = errno;
        temp_.clear();
        // The new text is made beside the file, so a folder that lets nothing be made in it
        // refuses the save as surely as a protected file.
        if (err == EACCES || err == EPERM || err == EROFS)
            raise(ErrPathAccess, name + " cannot be written: " + folderOf(target_) +
                                     " does not let files be made in it (" + PlainReason(err) +
                                     ")");
        raise(ErrPathAccess, name + " cannot be written: " + PlainReason(err));
    }
    if (existed) {
        // The group first, then the mode: a change of owner or group clears the set-id bits.
        if (const int err = keepOwnerAndGroup(fd, st)) {
            ::close(fd);
            ::unlink(temp_.c_str());
            temp_.clear();
            raise(ErrPathAccess,
                  name + " is not replaced: it belongs to the group " + groupName(st.st_gid) +
                      ", which a file saved by this user cannot be given (" + PlainReason(err) +
                      "), and the others of the group would lose it. Save it as "
                      "a member of that group, or under another name");
        }
        (void)::fchmod(fd, st.st_mode & 07777);
    }
    f_ = ::fdopen(fd, "wb");
    if (!f_) {
        const int err = errno;
        ::close(fd);
        fail(err);
    }
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::refuseProtected() const {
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

void FileReplacement::commit() {
    if (!complete_)
        complete();
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno);
    temp_.clear();
    complete_ = false;
}

void FileReplacement::discard() noexcept {
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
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
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(h)) {
        const std::string n = e->d_name;
        const pid_t saver = saverOf(n);
        if (saver <= 0 || (!of.empty() && !sameIgnoringCase(n.substr(0, n.rfind(SavingMark)), of)))
            continue;
        // A saver still running may be writing it; one on another machine sharing the folder
        // is not told apart, so callers clear only the files that their claim covers.
        if (::kill(saver, 0) != 0 && errno == ESRCH)
            gone.push_back(JoinPath(d, n));
    }
    ::closedir(h);
    for (const std::string& p : gone)
        if (isFile(p))
            ::unlink(p.c_str());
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
