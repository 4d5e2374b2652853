#include "physical/Physical_scenario.h"

#include "platform/inputs/input_report.h"
#include "state/Main_messages.h"
#include "state/Main_state.h"
#include "state/Physical_caches.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Physical {

using basic::Long;

namespace {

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
        throw inputs::Refused("line " + std::to_string(in.lastItemLine()) + ": " + what + " " +
                              basic::GenS(v) + " is negative");
    return v;
}

// What one line of the file holds, as the scenario processor writes it. The file is read
// freely, so an item too many or too few on a line would move every later value into another
// place (or be taken for the next reach's number); it is refused naming the line instead.
class FileLine {
public:
    FileLine(basic::TextIn& in, const char* holds)
        : in_(in), holds_(holds), start_(in.here()), end_(in.lineEnd()) {}
    // Before each item after the first: the line must not have ended (an item that ends the
    // line takes its line end with it, so the read position is then past it).
    basic::TextIn& item() {
        if (in_.here() > end_ || in_.atLineEnd())
            refuse("fewer");
        return in_;
    }
    // After the last item: nothing may follow it on the line.
    void end() {
        if (in_.here() <= end_ && !in_.atLineEnd())
            refuse("more");
    }
    // Counted only for a message: a whole file's lines are not counted on every read.
    int line() const { return in_.lineAt(start_); }

private:
    [[noreturn]] void refuse(const char* what) const {
        throw inputs::Refused("line " + std::to_string(line()) + " holds " + what + " than " +
                              holds_);
    }
    basic::TextIn& in_;
    const char* holds_;
    std::size_t start_, end_;
};

// Reads the header (lines 1 to 12).
void readHeader(basic::TextIn& in, Scenario& sc) {
    sc.desc = unquoted(in.lineInput());
    {
        FileLine line(in, "the 4 items of the flow parameters (a name, the maximum daily flow and "
                          "the two ramps)");
        in.inputString();
        sc.maxDailyFlow = amount(line.item(), "the maximum daily flow");
        sc.downRamp = amount(line.item(), "the down ramp");
        sc.upRamp = amount(line.item(), "the up ramp");
        line.end();
    }
    {
        FileLine line(in, "the 8 items of the flow changes by release volume (a name, a flag, "
                          "three volumes and three changes)");
        in.inputString();
        sc.flexiFlowFlag = line.item().inputBool();
        for (int f = 1; f <= 2; ++f)
            for (int r = 1; r <= 3; ++r)
                sc.flexiFlow(f, r) = line.item().inputLong();
        line.end();
    }
    in.lineInput(); // month names
    {
        FileLine line(in, "the 13 items of the maximum daily flow changes (a name and 12 months)");
        in.inputString();
        for (int m = 1; m <= 12; ++m)
            sc.maxDailyFlowChange(m) = amount(line.item(), "a maximum daily flow change");
        line.end();
    }
    in.lineInput();
    in.lineInput();
    for (int h = 1; h <= 24; ++h) {
        FileLine line(in, "the 13 items of an hour's minimum flows (the hour and 12 months)");
        in.inputNumber();
        for (int m = 1; m <= 12; ++m)
            sc.minDailyFlow(m, h) = amount(line.item(), "a minimum flow");
        line.end();
    }
    in.lineInput();
    {
        FileLine line(in, "the 7 items of the release volumes (a name and six volumes)");
        in.inputString();
        for (int v = 1; v <= 6; ++v)
            sc.monRelVol(v) = amount(line.item(), "a monthly release volume");
        line.end();
    }
    in.lineInput();
    in.lineInput();
}

// The reaches of the file's first block ("reaches 2 to 13") when they are a range of whole
// reach numbers in order, for the message that refuses a file written for other reaches; ""
// when they are not (a damaged reach line is told by its line).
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
            const double r = basic::Val(line);
            if (!(r >= 0 && r <= 32767) || r != std::floor(r) || (first >= 0 && r != last + 1))
                return {};
            last = static_cast<long>(r);
            if (first < 0)
                first = last;
        }
        if (first >= 0)
            return "reaches " + std::to_string(first) + " to " + std::to_string(last);
    } catch (const std::exception&) {
    }
    return {};
}

// A reach line that is not the one the reach table puts there: `text` says where and what.
struct ReachMismatch : inputs::Refused {
    using inputs::Refused::Refused;
};

void readScenario(const std::string& path, Scenario& sc) {
    basic::TextIn in(path);
    readHeader(in, sc);
    sc.powerValue = state::Fresh(PowerValue);
    sc.dailyFlow = state::Fresh(ScenDailyFlow);
    sc.hourlyFlow = state::Fresh(ScenHourlyFlow);
    for (int v = 1; v <= 6; ++v)
        for (int m = 1; m <= 12; ++m) {
            {
                FileLine line(in, "the 4 items of a month's first line (the month, the volume, "
                                  "a name and the power value)");
                in.inputNumber();
                line.item().inputNumber();
                line.item().inputString();
                sc.powerValue(m, v) = line.item().inputSingle();
                line.end();
            }
            for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                FileLine line(in, "the 50 items of a reach line (the reach, the daily flow "
                                  "and 48 hourly flows)");
                // Values are placed by the loop's reach, so the file's reach numbers must be
                // the simulated ones in order.
                const double reach = in.inputNumber();
                if (reach != r)
                    throw ReachMismatch("line " + std::to_string(line.line()) + " is for reach " +
                                        basic::Trim(basic::Str(reach)) + " where reach " +
                                        std::to_string(r) + " belongs");
                sc.dailyFlow(m, v, r) = amount(line.item(), "a daily flow");
                for (int d = 1; d <= 2; ++d)
                    for (int h = 1; h <= 24; ++h)
                        sc.hourlyFlow(d, m, v, r, h) = amount(line.item(), "an hourly flow");
                line.end();
            }
            // A file of more reaches has further reach lines here.
            const std::size_t at = in.here();
            if (!in.eof() && !basic::Trim(in.lineInput()).empty())
                throw ReachMismatch("line " + std::to_string(in.lineAt(at)) +
                                    " is a reach line after "
                                    "reach " +
                                    std::to_string(Main::LastReach) + ", the last");
        }
}

// The hydrology step reads the year's file every run year: a file it cannot use is told once
// per run, and the repeats are counted in the run's summary.
void tell(const std::string& path, const std::string& text) {
    Main::RunMessage("Release-scenario files", path, text);
}

void refused(const std::string& path, const std::exception& e) {
    tell(path, "The release-scenario file " + path + " could not be read:\n" +
                   inputs::errorDescription(e) + "\nThe scenario tables are unchanged.");
}

} // namespace

void DimScenarioTables() {
    state::SizeAfresh(PowerValue, ScenDailyFlow, ScenHourlyFlow);
}

void CheckScenarioFile(const std::string& path) {
    Scenario sc;
    readScenario(path, sc);
}

bool ReadScenarioFile(const std::string& path) {
    const std::string resolved = std::filesystem::absolute(basic::ResolvePath(path)).string();
    basic::FileStamp stamp;
    const bool stamped = basic::StampOf(resolved, stamp);
    ScenarioFiles& cache = ScenarioCache;
    auto hit = cache.find(resolved);
    // A file read once is parsed once: its tables are kept, and copied into the shared tables,
    // which keep their storage, so a run that changes its diurnal pattern year by year neither
    // parses nor takes new memory for a file it has read before.
    Scenario fresh;
    const Scenario* sc = nullptr;
    try {
        if (stamped && hit != cache.end() && hit->second.stamp == stamp &&
            hit->second.nReaches == Main::NReaches && hit->second.firstReach == Main::FirstReach &&
            hit->second.lastReach == Main::LastReach) {
            sc = &hit->second.scenario;
        } else {
            if (hit != cache.end())
                cache.erase(hit);
            readScenario(path, fresh);
            if (stamped) {
                CachedScenario& kept = cache[resolved];
                kept = CachedScenario{stamp, Main::NReaches, Main::FirstReach, Main::LastReach,
                                      std::move(fresh)};
                sc = &kept.scenario;
            } else {
                sc = &fresh;
            }
        }
    } catch (const ReachMismatch& e) {
        const std::string simulated = "reaches " + std::to_string(Main::FirstReach) + " to " +
                                      std::to_string(Main::LastReach);
        const std::string written = reachRangeOfFile(path);
        if (written.empty() || written == simulated)
            refused(path, e);
        else
            tell(path, "The release-scenario file " + path + " was written for " + written +
                           ", but the reach-breaks file simulates " + simulated +
                           ". The file is not loaded; the scenario tables are unchanged.");
        return false;
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        refused(path, e);
        return false;
    }
    ScenDesc = sc->desc;
    LoadedScenarioFile = path;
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
