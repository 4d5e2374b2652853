#include "physical/Physical_scenario.h"

#include "physical/input_report.h"
#include "shell/Main.h"

#include <stdexcept>

namespace Physical {

using basic::Array;
using basic::Bnd;
using basic::Long;

std::string ScenDesc;
float MaxDailyFlow = 0;
float DownRamp = 0;
float UpRamp = 0;
basic::Boolean FlexiFlowFlag = basic::False;
Array<Long> FlexiFlow(Bnd(0, 2), Bnd(0, 3));
Array<float> MaxDailyFlowChange(Bnd(0, 12));
Array<float> MinDailyFlow(Bnd(0, 12), Bnd(0, 24));
Array<float> MonRelVol(Bnd(0, 6));
Array<float> PowerValue;
Array<float> NoActionPowerValue(Bnd(0, 12), Bnd(0, 6));
Array<float> ScenDailyFlow;
Array<float> ScenHourlyFlow;

namespace {

// Everything a scenario file holds, read whole before it replaces the shared tables.
struct Scenario {
    std::string desc;
    float maxDailyFlow = 0, downRamp = 0, upRamp = 0;
    basic::Boolean flexiFlowFlag = basic::False;
    Array<Long> flexiFlow{Bnd(0, 2), Bnd(0, 3)};
    Array<float> maxDailyFlowChange{Bnd(0, 12)};
    Array<float> minDailyFlow{Bnd(0, 12), Bnd(0, 24)};
    Array<float> monRelVol{Bnd(0, 6)};
    Array<float> powerValue, dailyFlow, hourlyFlow;
};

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

// Reads the header (lines 1 to 12).
void readHeader(basic::TextIn& in, Scenario& sc) {
    sc.desc = unquoted(in.lineInput());
    in.inputString();
    sc.maxDailyFlow = in.inputSingle();
    sc.downRamp = in.inputSingle();
    sc.upRamp = in.inputSingle();
    in.inputString();
    sc.flexiFlowFlag = in.inputBool();
    for (int f = 1; f <= 2; ++f)
        for (int r = 1; r <= 3; ++r)
            sc.flexiFlow(f, r) = in.inputLong();
    in.lineInput(); // month names
    in.inputString();
    for (int m = 1; m <= 12; ++m)
        sc.maxDailyFlowChange(m) = in.inputSingle();
    in.lineInput();
    in.lineInput();
    for (int h = 1; h <= 24; ++h) {
        in.inputNumber();
        for (int m = 1; m <= 12; ++m)
            sc.minDailyFlow(m, h) = in.inputSingle();
    }
    in.lineInput();
    in.inputString();
    for (int v = 1; v <= 6; ++v)
        sc.monRelVol(v) = in.inputSingle();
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
            last = static_cast<long>(basic::Val(line));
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
                sc.dailyFlow(m, v, r) = in.inputSingle();
                for (int d = 1; d <= 2; ++d)
                    for (int h = 1; h <= 24; ++h)
                        sc.hourlyFlow(d, m, v, r, h) = in.inputSingle();
            }
            // A file of more reaches has further reach lines here.
            if (!basic::Trim(in.lineInput()).empty())
                throw ReachMismatch("");
        }
}

} // namespace

void DimScenarioTables() {
    dimFlowTables(PowerValue, ScenDailyFlow, ScenHourlyFlow);
}

bool ReadScenarioFile(const std::string& path) {
    Scenario sc;
    try {
        readScenario(path, sc);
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
    ScenDesc = std::move(sc.desc);
    MaxDailyFlow = sc.maxDailyFlow;
    DownRamp = sc.downRamp;
    UpRamp = sc.upRamp;
    FlexiFlowFlag = sc.flexiFlowFlag;
    FlexiFlow = std::move(sc.flexiFlow);
    MaxDailyFlowChange = std::move(sc.maxDailyFlowChange);
    MinDailyFlow = std::move(sc.minDailyFlow);
    MonRelVol = std::move(sc.monRelVol);
    PowerValue = std::move(sc.powerValue);
    ScenDailyFlow = std::move(sc.dailyFlow);
    ScenHourlyFlow = std::move(sc.hourlyFlow);
    // Only the no-action file itself, named exactly so, sets the baseline power values.
    if (path == "noaction.sts")
        NoActionPowerValue = PowerValue;
    return true;
}

} // namespace Physical
