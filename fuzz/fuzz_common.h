// What the reader fuzz targets share: the scratch folder they read in, the input split into the
// files of a reader of several, and the finding that stops the fuzzing with its reason.
#pragma once
#include "biology/Popsubs.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Processor_hydraulics.h"
#include "platform/basic/basic.h"
#include "shell/Main.h"
#include "state/Main_state.h"
#include "state/morph_state.h"
#include "state/Physical_state.h"
#include "state/Popsubs_state.h"
#include "state/state.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

// What this target reads, as its build names it (a harness of several targets picks by it).
extern const char* const targetName;

[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "reader fault: %s\n", what.c_str());
    std::abort();
}

// A fresh folder under the temporary folder (TMPDIR, else /tmp), made the current folder and
// removed when the run ends (a timed run ends through exit; a finding aborts and leaves it, with
// the files the faulty input made).
inline std::string freshFolder() {
    static std::string made;
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrava-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        finding("no scratch folder in " + tmpl);
    if (made.empty())
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
    made = tmpl;
    basic::ChDir(tmpl);
    return tmpl;
}

// The folder a target reads in: readers of bare names read there and files read are left there.
// KESTRAVA_FUZZ_FOLDER names another, an existing one, so that what a target writes can be kept
// (scripts/fuzz seeds the stage table readers so); else a fresh one.
inline std::string scratchFolder() {
    if (const char* kept = std::getenv("KESTRAVA_FUZZ_FOLDER")) {
        basic::ChDir(kept);
        return basic::CurDir();
    }
    return freshFolder();
}

inline void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input split at each line "@@" into the files (or sheets) of a reader that reads several;
// a missing part is empty.
inline std::vector<std::string> parts(const std::string& all, std::size_t count) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (out.size() + 1 < count) {
        const auto at = all.find("\n@@\n", from);
        if (at == std::string::npos)
            break;
        out.push_back(all.substr(from, at + 1 - from));
        from = at + 4;
    }
    out.push_back(from <= all.size() ? all.substr(from) : std::string());
    out.resize(count);
    return out;
}
inline std::vector<std::string> parts(const std::uint8_t* d, std::size_t n, std::size_t count) {
    return parts(std::string(reinterpret_cast<const char*>(d), n), count);
}

// The river the readers expect set before they run: the sample's 13 reaches, so that the
// sample's files and sheets seed the readers past their reach lines and miles, or a small river
// of four; two tributaries, 50 slices, and stage tables rising with discharge, as the stage
// files give them (the slices' discharges, the substrate and the eddies are placed by them).
inline void river(bool sample) {
    static const float sampleBreaks[] = {0,       15.62f,  28.02f,  30.12f,  48.72f,
                                         82.22f,  109.02f, 147.22f, 148.82f, 166.12f,
                                         188.02f, 227.62f, 230.42f, 255.02f};
    static const float smallBreaks[] = {0, 10, 20, 21.5f, 40};
    const float* breaks = sample ? sampleBreaks : smallBreaks;
    const int reaches = sample ? 13 : 4;
    Main::NReaches = static_cast<basic::Integer>(reaches);
    Main::FirstReach = 2;
    Main::LastReach = static_cast<basic::Integer>(reaches);
    Physical::NSlices = 50;
    Physical::SliceThick = 2;
    morph::NTribs = 2;
    Main::NYears = 50;
    Main::SetMonthTables(); // a month's days size the dispatch and routing files
    Main::AllocReachArrays();
    for (int r = 1; r <= reaches; ++r) {
        Main::ReachName(r) = "Reach " + std::to_string(r);
        Main::ReachMiles(r).StartRM = breaks[r - 1];
        Main::ReachMiles(r).EndRM = breaks[r];
        Main::ReachLength(r) = breaks[r] - breaks[r - 1];
    }
    Physical::NQClass = 13;
    const basic::Bnd all(1, reaches), rows(1, 13);
    Physical::QTab.ReDim(all, rows);
    Physical::StageTab.ReDim(all, rows);
    Physical::WidthTab.ReDim(all, rows);
    for (int r = 1; r <= reaches; ++r) {
        for (int k = 2; k <= 13; ++k) {
            Physical::QTab(r, k) = static_cast<float>(Processor::DischargeClass[k - 2]);
            Physical::StageTab(r, k) = 2.5f * static_cast<float>(k);
            Physical::WidthTab(r, k) = 40.0f * static_cast<float>(k);
        }
        for (int s = 0; s <= Physical::NSlices; ++s)
            Physical::SliceQ(r, s) = 1000.0f * static_cast<float>(s);
    }
    // The sample's three species with their juvenile age classes: the recreation file's
    // species lines and the angling survey are read for them.
    Popsubs::NSpecies = 3;
    const char* const names[] = {"Native sucker", "Canyon chub", "Rainbow trout"};
    const basic::Integer ages[] = {3, 2, 2};
    for (int sp = 1; sp <= 3; ++sp) {
        Popsubs::SpeciesName(sp) = names[sp - 1];
        Popsubs::AgeMat(sp) = ages[sp - 1];
    }
}

// Every declared module variable as a target's set-up leaves it, taken once. Putting it back
// before each input starts every input from the same state at the cost of a copy into tables
// already sized; a reset and the river's sizing would allocate and clear each table afresh,
// which cost most of an input's time.
class Snapshot {
public:
    Snapshot() {
        for (const state::Entry* e : state::Entries())
            put_.push_back(e->keep());
    }
    void restore() const {
        for (const auto& put : put_)
            put();
    }

private:
    std::vector<std::function<void()>> put_;
};

// The entry of `all` whose name the target was built for (a table of readers or files, each
// with its `name`): a target built for none is a finding.
template <class T> const T* chosen(const std::vector<T>& all, const char* name, const char* what) {
    for (const T& each : all)
        if (std::string(each.name) == name)
            return &each;
    finding(std::string("no such ") + what + ": " + name);
}

// A refusal is the reader's own error; the C++ library's text reaching a message is not.
inline void ownErrorOnly(const std::exception& e) {
    if (basic::libraryFailure(e))
        finding(e.what());
}

// A table the reader filled holds a value no model arithmetic can use.
template <class E> void requireFinite(const basic::Array<E>& a, const char* name) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!std::isfinite(static_cast<double>(a.data()[i])))
            finding(std::string(name) + " holds " + std::to_string(a.data()[i]) +
                    " after the reader accepted its file");
}

} // namespace fuzz
