// Runs one compile of a floor's file and refuses it when the file read a header its floor
// cannot stand on.
//
// The include paths already keep an upward include from being found by name; this closes what
// they cannot: a header reached by an absolute path, by ".." out of the file's own tree into
// another, through /proc, through a doubled slash or through a symbolic link anywhere. After the
// compile it reads the compiler's own list of every file the source read (the depfile named by
// -MF) and resolves each to its real file, so neither the spelling of the include nor the path
// it went by matters. A file read is accepted only when it is the real file of one in the trees
// of the command's include folders (its own floor and the floors it links), is one the build
// declares it generates for the target (--generated: its sources written by the build, the moc
// and resource files of its autogen folder) or one the command names, or lies in a system
// folder (the compiler's own search list and installation, and the command's -isystem folders
// outside the sources and the build). A copy of a header put by hand into the build folder is
// none of these. A compile that writes no depfile is refused: nothing it read could be checked.
//
// A compile given the include folder of a tree its floor does not stand on (--trees: the trees
// of its floor and those below, from the build's declared order) is refused too.
//
// It runs in every compile of a floor's file, so it is built by the configuration itself
// (cmake/floors.cmake) with no dependency beyond the standard library and POSIX, and looks a
// file up in the trees by the place its link has there (the trees mirror the sources) before it
// walks them; it walks them only to be sure before it refuses.
//
// Usage: floor_guard <floors folder> <source root> <build folder> [--trees T,...]
//        [--generated LIST] -- <compiler command...>

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Strings = std::vector<std::string>;

const char* const kUsage =
    "Usage: floor_guard <floors folder> <source root> <build folder> [--trees T,...]\n"
    "       [--generated LIST] -- <compiler command...>\n";

bool Under(const std::string& path, const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') {
        f.pop_back();
    }
    if (path == f) {
        return true;
    }
    return path.size() > f.size() && path.compare(0, f.size(), f) == 0 &&
           (f == "/" || path[f.size()] == '/');
}

std::string Cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// The real path of a file, or, for one that does not exist, its real folder and its name (as
// the interpreter's realpath gives it: a name never read cannot be a floor's file anyway).
std::string Real(const std::string& path) {
    std::string p = path.empty() || path[0] == '/' ? path : Cwd() + "/" + path;
    if (char* r = realpath(p.c_str(), nullptr)) {
        std::string out(r);
        free(r);
        return out;
    }
    auto cut = p.find_last_of('/');
    if (cut == std::string::npos || cut == 0) {
        return p;
    }
    return Real(p.substr(0, cut)) + p.substr(cut);
}

// Relative path of one folder's descendant, "" when it is not below it.
std::string Below(const std::string& path, const std::string& folder) {
    if (!Under(path, folder) || path == folder) {
        return "";
    }
    return path.substr(folder.size() + (folder.back() == '/' ? 0 : 1));
}

std::string FirstPart(const std::string& rel) {
    return rel.substr(0, rel.find('/'));
}

// The files of a make-style depfile: the first rule's prerequisites.
Strings DepfilePaths(std::string text) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            joined += ' ';
            ++i;
        } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == '\r' &&
                   text[i + 2] == '\n') {
            joined += ' ';
            i += 2;
        } else {
            joined += text[i];
        }
    }
    Strings words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        char ch = joined[i];
        if (ch == '\\' && i + 1 < joined.size() &&
            (joined[i + 1] == ' ' || joined[i + 1] == '#' || joined[i + 1] == '\\')) {
            word += joined[i + 1];
            inWord = true;
            ++i;
        } else if (ch == '$' && i + 1 < joined.size() && joined[i + 1] == '$') {
            word += '$';
            inWord = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(ch))) {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (!words[k].empty() && words[k].back() == ':') {
            return Strings(words.begin() + static_cast<long>(k) + 1, words.end());
        }
    }
    return {};
}

Strings FlagFolders(const Strings& cmd, const std::string& flag) {
    Strings out;
    for (std::size_t k = 0; k < cmd.size(); ++k) {
        if (cmd[k] == flag && k + 1 < cmd.size()) {
            out.push_back(cmd[k + 1]);
        } else if (cmd[k].size() > flag.size() && cmd[k].compare(0, flag.size(), flag) == 0) {
            out.push_back(cmd[k].substr(flag.size()));
        }
    }
    return out;
}

std::string ArgAfter(const Strings& cmd, const std::string& flag) {
    for (std::size_t k = 0; k + 1 < cmd.size(); ++k) {
        if (cmd[k] == flag) {
            return cmd[k + 1];
        }
    }
    return "";
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// What a command prints on the stream chosen (2 for its errors), and whether it succeeded.
bool Capture(const std::string& command, std::string& out) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        return false;
    }
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    return pclose(p) == 0;
}

Strings Lines(const std::string& text) {
    Strings out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

std::string Trim(const std::string& s) {
    auto a = s.find_first_not_of(" \t\r\n");
    auto b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The compiler's own folders: its include search list and its own installation (clang's
// resource folder, gcc's installation folder), whose files it reads unasked (the sanitizers'
// ignore lists among them) and which are as much the system's as its headers. Kept in the build
// folder per compiler.
Strings CompilerSearchFolders(const std::string& compiler, const std::string& build) {
    std::string key;
    for (char c : compiler) {
        key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    std::string cache = build + "/floor_guard_system/" + key;
    std::string text;
    if (ReadFile(cache, text)) {
        Strings out = Lines(text);
        return out;
    }
    std::string q = ShellQuote(compiler);
    std::string verbose;
    bool ok = Capture(q + " -xc++ -E -v /dev/null 2>&1 >/dev/null", verbose);
    Strings folders;
    bool inside = false;
    for (const auto& line : Lines(verbose)) {
        if (line.rfind("#include <...> search starts here", 0) == 0) {
            inside = true;
        } else if (line.rfind("End of search list", 0) == 0) {
            inside = false;
        } else if (inside) {
            folders.push_back(Real(Trim(line)));
        }
    }
    ok = ok && !folders.empty();
    std::string own;
    if (Capture(q + " -print-resource-dir 2>/dev/null", own) && !Trim(own).empty()) {
        folders.push_back(Real(Trim(own)));
    } else { // gcc: its installation folder holds its own headers and files
        std::string dirs;
        bool found = false;
        if (Capture(q + " -print-search-dirs 2>/dev/null", dirs)) {
            for (const auto& line : Lines(dirs)) {
                if (line.rfind("install:", 0) == 0 && !Trim(line.substr(8)).empty()) {
                    folders.push_back(Real(Trim(line.substr(8))));
                    found = true;
                    break;
                }
            }
        }
        ok = ok && found;
    }
    if (ok) {
        mkdir((build + "/floor_guard_system").c_str(), 0777);
        std::string tmp = cache + "." + std::to_string(getpid());
        {
            std::ofstream o(tmp, std::ios::binary);
            for (std::size_t k = 0; k < folders.size(); ++k) {
                o << (k ? "\n" : "") << folders[k];
            }
        }
        std::rename(tmp.c_str(), cache.c_str());
    }
    return folders;
}

// The files Qt's code generators write into a target's autogen folder.
bool IsAutogenName(const std::string& name) {
    static const std::regex autogen(
        R"(^(mocs_compilation.*\.cpp|moc_.*\.(cpp|h)|.*\.moc|qrc_.*\.cpp|ui_.*\.h)$)");
    return std::regex_match(name, autogen);
}

struct Generated {
    std::set<std::string> files;
    Strings dirs;
};

// The files ("file" lines) and autogen folders ("autogen" lines) the build declares it
// generates for the compile's target; none when it declares nothing.
Generated DeclaredGenerated(const std::string& listing) {
    Generated g;
    std::string text;
    if (listing.empty() || !ReadFile(listing, text)) {
        return g;
    }
    for (const auto& line : Lines(text)) {
        auto tab = line.find('\t');
        std::string kind = line.substr(0, tab);
        std::string path = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (kind == "file") {
            g.files.insert(Real(path));
        } else if (kind == "autogen") {
            g.dirs.push_back(Real(path));
        }
    }
    return g;
}

// The real files the links of the trees stand for (links to folders are not walked: a folder
// link in a floor's sources is refused when the build is configured).
std::set<std::string>* walked = nullptr;
int AddWalked(const char* path, const struct stat*, int kind, struct FTW*) {
    if (kind == FTW_F) {
        walked->insert(Real(path));
    } else if (kind == FTW_SL || kind == FTW_SLN) {
        struct stat st;
        if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
            walked->insert(Real(path));
        }
    }
    return 0;
}

std::set<std::string> TreeFiles(const Strings& roots) {
    std::set<std::string> found;
    walked = &found;
    for (const auto& r : roots) {
        nftw(r.c_str(), AddWalked, 32, FTW_PHYS);
    }
    walked = nullptr;
    return found;
}

// Whether the real file is one of the links of the include folders: the link of a source file
// stands at its path below the source root within its tree, so that place is looked at first.
bool InTrees(const std::string& real, const Strings& roots, const std::string& floors,
             const std::string& source, const std::set<std::string>* walkedFiles) {
    std::string rel = Below(real, source);
    if (!rel.empty()) {
        for (const auto& r : roots) {
            std::string link = floors + "/" + FirstPart(Below(r, floors)) + "/" + rel;
            struct stat st;
            if (Under(link, r) && lstat(link.c_str(), &st) == 0 && Real(link) == real) {
                return true;
            }
        }
    }
    return walkedFiles && walkedFiles->count(real);
}

int Refuse(const std::string& obj, const std::string& depfile, const Strings& lines) {
    for (const auto& line : lines) {
        std::cerr << line << "\n";
    }
    for (const auto& out : {obj, depfile}) {
        if (!out.empty()) {
            std::remove(out.c_str());
        }
    }
    return 1;
}

int RunCompile(const Strings& cmd) {
    std::vector<char*> argv;
    for (const auto& a : cmd) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // A compile cache told to share results between checkouts writes the depfile with real,
    // relative paths, which hides the path a header was reached by: keep the paths as read.
    unsetenv("CCACHE_BASEDIR");
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("floor_guard: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[0], argv.data());
        std::perror(("floor_guard: " + cmd[0]).c_str());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string Join(const Strings& parts, const std::string& sep) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        out += (k ? sep : "") + parts[k];
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    Strings args(argv + 1, argv + argc);
    std::size_t cut = 0;
    while (cut < args.size() && args[cut] != "--") {
        ++cut;
    }
    if (cut == args.size()) {
        std::cerr << kUsage;
        return 2;
    }
    Strings head(args.begin(), args.begin() + static_cast<long>(cut));
    bool haveTrees = false;
    std::set<std::string> trees;
    std::string generated;
    Strings positional;
    for (std::size_t k = 0; k < head.size(); ++k) {
        if (head[k] == "--trees" && k + 1 < head.size()) {
            haveTrees = true;
            std::istringstream in(head[++k]);
            for (std::string t; std::getline(in, t, ',');) {
                if (!t.empty()) {
                    trees.insert(t);
                }
            }
        } else if (head[k] == "--generated" && k + 1 < head.size()) {
            generated = head[++k];
        } else {
            positional.push_back(head[k]);
        }
    }
    if (positional.size() != 3) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string floors = Real(positional[0]);
    const std::string source = Real(positional[1]);
    const std::string build = Real(positional[2]);
    Strings cmd(args.begin() + static_cast<long>(cut) + 1, args.end());
    while (!cmd.empty() && cmd.front().empty()) { // no compiler launcher of its own
        cmd.erase(cmd.begin());
    }
    if (cmd.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (int rc = RunCompile(cmd)) {
        return rc;
    }
    const std::string obj = ArgAfter(cmd, "-o");
    const std::string depfile = ArgAfter(cmd, "-MF");
    Strings deps;
    std::string text;
    if (!depfile.empty() && ReadFile(depfile, text)) {
        deps = DepfilePaths(text);
    }
    if (deps.empty()) {
        return Refuse(obj, depfile,
                      {(obj.empty() ? "?" : obj) +
                       ": error: the compile wrote no list of the files it read (" +
                       (depfile.empty() ? "no -MF given" : depfile) +
                       "), so its floor cannot be checked"});
    }

    // The compiled file by its -c argument (clang lists files of its own before it in the
    // depfile), named by its real file in the sources rather than by its link in a tree.
    std::string compiled = ArgAfter(cmd, "-c");
    const std::string sourceFile = Real(compiled.empty() ? deps.front() : compiled);
    Strings roots;
    for (const auto& r : FlagFolders(cmd, "-I")) {
        if (Under(Real(r), floors)) {
            roots.push_back(Real(r));
        }
    }
    // The trees its floor may stand on (the build's declared order): a higher tree among the
    // include folders is refused, however the build came to give it.
    Strings above;
    for (const auto& r : roots) {
        std::string tree = FirstPart(Below(r, floors));
        if (haveTrees && !trees.count(tree)) {
            above.push_back(sourceFile + ": error: is given the include folder " + r +
                            ", the tree " + tree +
                            ", which is not on its floor or below (its floor stands on " +
                            Join(Strings(trees.begin(), trees.end()), ", ") + ")");
        }
    }
    if (!above.empty()) {
        return Refuse(obj, depfile, above);
    }

    std::string compiler = cmd.front();
    for (const auto& a : cmd) {
        if (a.size() < 6 || a.compare(a.size() - 6, 6, "ccache") != 0) {
            compiler = a;
            break;
        }
    }
    Strings system;
    for (const auto& f : CompilerSearchFolders(compiler, build)) {
        system.push_back(f);
    }
    for (const auto& f : FlagFolders(cmd, "-isystem")) {
        system.push_back(Real(f));
    }
    Strings systemOutside;
    for (const auto& f : system) {
        if (!f.empty() && !Under(f, source) && !Under(f, build)) {
            systemOutside.push_back(f);
        }
    }
    const Generated made = DeclaredGenerated(generated);
    // A file the command itself names (the source, an ignore list) is the build's own choice.
    std::set<std::string> named;
    for (const auto& a : cmd) {
        named.insert(Real(a));
        auto eq = a.find('=');
        if (eq != std::string::npos && eq + 1 < a.size()) {
            named.insert(Real(a.substr(eq + 1)));
        }
    }
    auto accepted = [&](const std::string& p, const std::set<std::string>* walkedFiles) {
        if (InTrees(p, roots, floors, source, walkedFiles)) {
            return true;
        }
        if (Under(p, build) && !Under(p, floors)) {
            auto slash = p.find_last_of('/');
            if (named.count(p) || made.files.count(p)) {
                return true;
            }
            for (const auto& g : made.dirs) {
                if (Under(p, g) && IsAutogenName(p.substr(slash + 1))) {
                    return true;
                }
            }
        }
        for (const auto& f : systemOutside) {
            if (Under(p, f)) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::pair<std::string, std::string>> doubtful;
    for (const auto& d : deps) {
        std::string p = Real(d);
        if (!accepted(p, nullptr)) {
            doubtful.emplace_back(d, p);
        }
    }
    if (doubtful.empty()) {
        return 0;
    }
    // Before refusing, every link of the trees is looked at, not only the place a file's own
    // link would stand.
    const std::set<std::string> all = TreeFiles(roots);
    Strings faults;
    Strings floorsOf;
    for (const auto& r : roots) {
        floorsOf.push_back(Below(r, floors).empty() ? r : Below(r, floors));
    }
    for (const auto& [d, p] : doubtful) {
        if (!accepted(p, &all)) {
            faults.push_back(sourceFile + ": error: reads " + d +
                             (p != d ? " (the file " + p + ")" : "") +
                             ", which is not on a floor this file stands on (its floors are " +
                             Join(floorsOf, ", ") + ") nor a file the build declares it generates");
        }
    }
    if (faults.empty()) {
        return 0;
    }
    return Refuse(obj, depfile, faults);
}
