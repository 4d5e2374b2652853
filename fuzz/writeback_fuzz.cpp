// The libFuzzer target of the dam temperature write-back: the input is put in place of the
// physical workbook and the twelve base and equilibrium temperatures are written into it. The
// write-back may refuse the workbook with its message. A crash, a hang, a sanitizer report, a
// runaway allocation, the C++ library's own text in an error, or a written workbook whose cells
// are not those it held (besides the two columns written) is a finding.
#include "biology/Production.h"
#include "fuzz_common.h"
#include "physical/Physical_tempsheet.h"
#include "platform/basic/basic.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "write-back fault: %s\n", what.c_str());
    std::abort();
}

std::string lower(std::string s) {
    return basic::LCase(s);
}

std::string bare(const std::string& name) {
    std::string s = lower(name);
    if (!s.empty() && s.back() == '$')
        s.pop_back();
    return s;
}

void writeBack(const std::uint8_t* d, std::size_t n) {
    ui::ScopedRecorder messages; // message boxes are recorded and dropped with each input
    std::ofstream("physical.xls", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(d), static_cast<std::streamsize>(n));
    std::vector<wb::Sheet> before;
    try {
        before = wb::readXls("physical.xls");
    } catch (const wb::Error&) {
        // An unreadable workbook must be refused by the write-back as well.
    }
    // Temperatures that no decimal of a few digits holds exactly, as typed ones are.
    for (int k = 1; k <= 12; ++k) {
        Production::BaseTemp(k) = 7.8f + 0.1f * static_cast<float>(k);
        Production::EquilTemp(k) = 3.5f + 1.7f * static_cast<float>(k);
    }
    if (!Physical::SaveDamTemperatures("physical.xls", "MVDEqTemp$"))
        return;
    if (before.empty())
        finding("an unreadable workbook was written");
    const std::vector<wb::Sheet> after = wb::readXls("physical.xls");
    if (after.size() != before.size())
        finding("the written workbook holds another number of sheets");
    for (std::size_t i = 0; i < before.size(); ++i) {
        const wb::Sheet &b = before[i], &a = after[i];
        if (a.name != b.name)
            finding("sheet " + b.name + " was renamed");
        if (bare(b.name) != "mvdeqtemp") {
            if (a.cells != b.cells)
                finding("sheet " + b.name + " changed");
            continue;
        }
        const std::size_t rows = std::max(a.rowCount(), b.rowCount());
        const std::size_t cols = std::max(a.colCount(), b.colCount());
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < cols; ++c) {
                if (a.at(r, c) == b.at(r, c))
                    continue;
                const std::string head = lower(b.at(0, c).text());
                const int k = static_cast<int>(r);
                const bool written = k >= 1 && k <= 12 && (head == "mvdout" || head == "equilib");
                if (!written)
                    finding("cell " + std::to_string(r) + "," + std::to_string(c) + " of " +
                            b.name + " changed");
                const float want =
                    head == "mvdout" ? Production::BaseTemp(k) : Production::EquilTemp(k);
                if (!a.at(r, c).isNumber() || static_cast<float>(a.at(r, c).num()) != want ||
                    a.at(r, c) != wb::Value(want))
                    finding("a temperature was not written as its shortest decimal");
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::freshFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
    try {
        writeBack(d, n);
    } catch (const std::exception& e) {
        // A refusal is the program's own error; the library's text reaching a message is not.
        if (basic::libraryFailure(e))
            finding(e.what());
    }
    // The workbook written next may keep this one's size and time within the file clock's
    // tick; and a leak check would take the workbook kept in memory for a leak.
    wb::Workbook::ForgetRead();
    return 0;
}
