// A second, independent reader of .xls files for the tests: python3 with xlrd, when installed.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace peer {

// The output of a python3 script that reads workbooks with xlrd, or nothing when xlrd is not
// installed (the caller then skips its check).
inline std::optional<std::string> xlrdOutput(const std::string& script) {
    if (std::system("/usr/bin/python3 -c 'import xlrd' 2>/dev/null") != 0)
        return std::nullopt;
    std::ofstream("peer_reader.py") << "import xlrd\n" << script;
    FILE* p = popen("/usr/bin/python3 peer_reader.py", "r");
    if (!p)
        return std::nullopt;
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    const int status = pclose(p);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += "(the script failed)";
    return out;
}

} // namespace peer
