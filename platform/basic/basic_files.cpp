#include "basic_files.h"
#include "basic_error.h"
#include "basic_numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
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

void FileCopy(const std::string& from, const std::string& to) {
    const std::string src = ResolvePath(from);
    const std::string dst = ResolvePath(to);
    if (!isFile(src))
        raise(ErrFileNotFound, from);
    requireParent(dst);
    std::FILE* in = std::fopen(src.c_str(), "rb");
    if (!in)
        raise(ErrPathAccess, from);
    std::FILE* out = std::fopen(dst.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        raise(ErrPathAccess, to);
    }
    char buf[65536];
    bool ok = true;
    std::size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0)
        ok = std::fwrite(buf, 1, n, out) == n;
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        raise(ErrPathAccess, to);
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
