// What blank lines cost the readers that go line by line: the sample's river line, start
// message and recreation file, each read as it is and with 50,000 and 100,000 blank lines put
// into it (among the river points, before the message's last line, before the rafting
// section). Prints the medians and the ratio of 100,000 to 50,000: near 2 when reading costs
// what the bytes are, near 4 when it costs their square. Run it in the application directory.
#include "bench/run_checks.h"
#include "display/VectorMap.h"
#include "platform/basic/basic_files.h"
#include "recreation/Rec.h"
#include "shell/Main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The text with `blanks` blank lines put in before the line at `at` (a byte offset).
std::string withBlankLines(const std::string& text, std::size_t at, int blanks) {
    std::string out = text.substr(0, at);
    for (int i = 0; i < blanks; ++i)
        out += "\r\n";
    return out + text.substr(at);
}

struct Reader {
    const char* name;
    std::string file;   // written into the scratch folder
    std::string source; // the sample's text
    std::size_t at;     // where the blank lines go
    std::function<void(const std::string& path)> read;
};

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string app = basic::CurDir() + "/";
    char tmpl[] = "/tmp/kestrava-blank-lines-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::printf("no scratch folder\n");
        return 1;
    }
    const std::string dir = std::string(tmpl) + "/";
    ui::ScopedRecorder messages;

    const std::string mif = bytesOf(app + "SRRiv.mif");
    const std::string start = bytesOf(app + "start_message.txt");
    const std::string rec = bytesOf(app + "default.rec");
    if (mif.empty() || start.empty() || rec.empty()) {
        std::printf("run it in the application directory (SRRiv.mif, start_message.txt, "
                    "default.rec)\n");
        return 1;
    }
    std::filesystem::copy_file(app + "SRRiv.mid", dir + "SRRiv.mid");
    const std::size_t lastLine = start.rfind('\n', start.size() - 2);
    const Reader readers[] = {
        {"SRRiv.mif, blank lines among the points", "SRRiv.mif", mif,
         mif.find("Point", mif.size() / 2),
         [](const std::string& p) { VectorMap::LoadRiverLine(p); }},
        {"start_message.txt, before its last line", "start_message.txt", start,
         lastLine == std::string::npos ? 0 : lastLine + 1,
         [](const std::string& p) { Main::ReadStartMessage(p); }},
        {"default.rec, before RAFTING", "default.rec", rec, rec.find("RAFTING"),
         [](const std::string& p) { Rec::LoadRaftingParameters(p); }},
    };
    std::printf("%-44s %10s %10s %10s %8s\n", "reader (seconds, median)", "as is", "50,000",
                "100,000", "ratio");
    for (const Reader& r : readers) {
        double medians[3] = {};
        const int blanks[3] = {0, 50000, 100000};
        for (int k = 0; k < 3; ++k) {
            const std::string path = dir + r.file;
            writeBytes(path, withBlankLines(r.source, r.at, blanks[k]));
            bench::Timings t;
            for (int i = 0; i < repeats; ++i)
                t.add(bench::timed([&] { r.read(path); }));
            medians[k] = t.cpuMedian();
        }
        std::printf("%-44s %10.4f %10.4f %10.4f %8.2f\n", r.name, medians[0], medians[1],
                    medians[2], medians[1] > 0 ? medians[2] / medians[1] : 0.0);
    }
    if (!messages->messages().empty())
        std::printf("the readers said: %s\n", messages->lastText().c_str());
    std::filesystem::remove_all(tmpl);
    return 0;
}
