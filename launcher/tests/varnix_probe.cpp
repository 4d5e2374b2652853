// Started by the launcher tests: writes "probe.out" in its current folder with its own name,
// the folder and each argument on a line of its own, then ends with the status given in
// PROBE_STATUS (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char cwd[4096] = {};
    if (!getcwd(cwd, sizeof cwd))
        return 2;
    std::FILE* f = std::fopen("probe.out", "w");
    if (!f)
        return 2;
    std::fprintf(f, "%s\n%s\n", argv[0], cwd);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "[%s]\n", argv[i]);
    // Whether anything was left open for us to read from.
    char c;
    std::fprintf(f, "stdin:%s\n", read(0, &c, 1) > 0 ? "data" : "empty");
    std::fclose(f);
    const char* status = std::getenv("PROBE_STATUS");
    return status ? std::atoi(status) : 0;
}
