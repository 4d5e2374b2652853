#include "physical/Physical_scenario.h"

#include "physical/input_report.h"
#include "state/Main_state.h"
#include "state/Physical_caches.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace Physical {

using basic::Array;
using basic::Bnd;
using basic::Long;

namespace {

void dimFlowTables(Array<float>& power, Array<float>& daily, Array<float>& hourly) {
    power.ReDim(Bnd(0, 12), Bnd(0, 6));
    daily.ReDim(Bnd(0, 12), Bnd(0, 6), Bnd(0, Main::NReaches));
    hourly.ReDim(Bnd(0, 2), Bnd(0, 12), Bnd(0, 6), Bnd(0, Main::NReaches), Bnd(0, 24));
}

std::string unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

// A flow, ramp or volume of the file: the month step cannot run on a negative one. (A
// number beyond single precision has already been refused by the reader.)
float amount(basic::TextIn& in, const char* what) {
    const float v = in.inputSingle();
    if (v < 0)
        throw std::runtime_error("line " + std::to_string(in.lastItemLine()) + ": " + what + " " +
                                 basic::GenS(v) + " is negative");
    return v;
}

// Reads the header (lines 1 to 12).
void readHeader(basic::TextIn& in, Scenario& sc) {
    sc.desc = unquoted(in.lineInput());
    in.inputString();
    sc.maxDailyFlow = amount(in, "the maximum daily flow");
    sc.downRamp = amount(in, "the down ramp");
    sc.upRamp = amount(in, "the up ramp");
    in.inputString();
    sc.flexiFlowFlag = in.inputBool();
    for (int f = 1; f <= 2; ++f)
        for (int r = 1; r <= 3; ++r)
            sc.flexiFlow(f, r) = in.inputLong();
    in.lineInput(); // month names
    in.inputString();
    for (int m = 1; m <= 12; ++m)
        sc.maxDailyFlowChange(m) = amount(in, "a maximum daily flow change");
    in.lineInput();
    in.lineInput();
    for (int h = 1; h <= 24; ++h) {
        in.inputNumber();
        for (int m = 1; m <= 12; ++m)
            sc.minDailyFlow(m, h) = amount(in, "a minimum flow");
    }
    in.lineInput();
    in.inputString();
    for (int v = 1; v <= 6; ++v)
        sc.monRelVol(v) = amount(in, "a monthly release volume");
    in.lineInput();
    in.lineInput();
}

// The reach numbers of the file's first block, for the message that refuses a file written
// for other reaches.
std::string reachRangeOfFile(const std::string& path) {
    try {
        basic::TextIn in(path);
        Scenario sc;
        readHeader(in, sc);
        in.lineInput(); // month, volume, power value
        long first = -1, last = -1;
        while (!in.eof()) {
            const std::string line = in.lineInput();
            if (basic::Trim(line).empty())
                break;
            // A reach number that is no whole number of a reach table says nothing useful.
            const double r = basic::Val(line);
            if (!(r >= 0 && r <= 32767) || r != std::floor(r))
                return "other reaches";
            last = static_cast<long>(r);
            if (first < 0)
                first = last;
        }
        if (first >= 0)
            return std::to_string(first) + " to " + std::to_string(last);
    } catch (const std::exception&) {
    }
    return "other reaches";
}

struct ReachMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void readScenario(const std::string& path, Scenario& sc) {
    basic::TextIn in(path);
    readHeader(in, sc);
    dimFlowTables(sc.powerValue, sc.dailyFlow, sc.hourlyFlow);
    for (int v = 1; v <= 6; ++v)
        for (int m = 1; m <= 12; ++m) {
            in.inputNumber();
            in.inputNumber();
            in.inputString();
            sc.powerValue(m, v) = in.inputSingle();
            for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                // Values are placed by the loop's reach, so the file's reach numbers must be
                // the simulated ones in order.
                if (in.inputNumber() != r)
                    throw ReachMismatch("");
                sc.dailyFlow(m, v, r) = amount(in, "a daily flow");
                for (int d = 1; d <= 2; ++d)
                    for (int h = 1; h <= 24; ++h)
                        sc.hourlyFlow(d, m, v, r, h) = amount(in, "an hourly flow");
            }
            // A file of more reaches has further reach lines here.
            if (!basic::Trim(in.lineInput()).empty())
                throw ReachMismatch("");
        }
}

// The file as it stands on disk: false when it cannot be looked at (the read then reports it).
bool fileStamp(const std::string& resolved, std::filesystem::file_time_type& written,
               std::uintmax_t& size) {
    std::error_code ec;
    written = std::filesystem::last_write_time(resolved, ec);
    if (ec)
        return false;
    size = std::filesystem::file_size(resolved, ec);
    return !ec;
}

} // namespace

void DimScenarioTables() {
    dimFlowTables(PowerValue, ScenDailyFlow, ScenHourlyFlow);
}

bool ReadScenarioFile(const std::string& path) {
    const std::string resolved = std::filesystem::absolute(basic::ResolvePath(path)).string();
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    const bool stamped = fileStamp(resolved, written, size);
    ScenarioFiles& cache = ScenarioCache;
    auto hit = cache.find(resolved);
    // A file read once is parsed once: its tables are kept, and copied into the shared tables,
    // which keep their storage, so a run that changes its diurnal pattern year by year neither
    // parses nor takes new memory for a file it has read before.
    Scenario fresh;
    const Scenario* sc = nullptr;
    try {
        if (stamped && hit != cache.end() && hit->second.written == written &&
            hit->second.size == size && hit->second.nReaches == Main::NReaches &&
            hit->second.firstReach == Main::FirstReach &&
            hit->second.lastReach == Main::LastReach) {
            sc = &hit->second.scenario;
        } else {
            if (hit != cache.end())
                cache.erase(hit);
            readScenario(path, fresh);
            if (stamped) {
                CachedScenario& kept = cache[resolved];
                kept = CachedScenario{written,         size,
                                      Main::NReaches,  Main::FirstReach,
                                      Main::LastReach, std::move(fresh)};
                sc = &kept.scenario;
            } else {
                sc = &fresh;
            }
        }
    } catch (const ReachMismatch&) {
        inputs::showInputMessage(
            "The release-scenario file " + path + " was written for reaches " +
            reachRangeOfFile(path) + ", but the reach-breaks file simulates reaches " +
            std::to_string(Main::FirstReach) + " to " + std::to_string(Main::LastReach) +
            ". The file is not loaded; the scenario tables are unchanged.");
        return false;
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        inputs::showInputMessage("The release-scenario file " + path + " could not be read:\n" +
                                 inputs::errorDescription(e) +
                                 "\nThe scenario tables are unchanged.");
        return false;
    }
    ScenDesc = sc->desc;
    MaxDailyFlow = sc->maxDailyFlow;
    DownRamp = sc->downRamp;
    UpRamp = sc->upRamp;
    FlexiFlowFlag = sc->flexiFlowFlag;
    FlexiFlow = sc->flexiFlow;
    MaxDailyFlowChange = sc->maxDailyFlowChange;
    MinDailyFlow = sc->minDailyFlow;
    MonRelVol = sc->monRelVol;
    PowerValue = sc->powerValue;
    ScenDailyFlow = sc->dailyFlow;
    ScenHourlyFlow = sc->hourlyFlow;
    // Only the no-action file itself, named exactly so, sets the baseline power values.
    if (path == "noaction.sts")
        NoActionPowerValue = PowerValue;
    return true;
}

} // namespace Physical
