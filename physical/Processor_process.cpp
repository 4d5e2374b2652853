#include "physical/Processor_process.h"

#include "launcher/varnix_loader.h"
#include "physical/Physical_scenario.h"
#include "physical/Processor_scenariofile.h"
#include "platform/basic/basic_lock.h"
#include "platform/inputs/input_report.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace Processor {

using basic::Array;
using namespace Physical;

ui::TextTarget lbMonRelVol;
ui::TextTarget lbMon;
// What the processing wrote there is gone on a fresh start, as the policy editor's labels are.
KESTRAVA_CONTENTS(lbMonRelVol);
KESTRAVA_CONTENTS(lbMon);

namespace {

// The routing program's miles start at the dam, 15.62 reach-file miles above their origin.
constexpr float RoutingMileOffset = 15.62f;
constexpr double CfsPerCms = 35.315;
constexpr double CmsPerCfs = 0.028317;

// The scenario file keeps flows as whole cfs in long integers. A flow read back is refused
// well below their limit, so that the daily mean of 48 routed hours stays within it too.
constexpr double MostCfs = 2.0e9;

// One processing at a time in the hydrology folder: every run writes and reads the same work
// files there.
constexpr const char* LockFileName = "processing.lock";

// What a started program wrote on its standard error: the end of it is shown when its output
// is missing or refused.
constexpr std::size_t ReasonBytes = 4096;
constexpr std::size_t ReasonLines = 6;
constexpr std::size_t ReasonLineChars = 200;

Launcher& launcherInForce() {
    static Launcher launcher;
    return launcher;
}

std::int32_t startProgram(const std::string& program, const std::string& args,
                          const std::string& errorFile) {
    if (launcherInForce())
        return launcherInForce()(program, args);
    return Varnix::StartProcess(program, args, errorFile);
}

int daysIn(int m) {
    return static_cast<int>(Main::DaysInMonth(m));
}

std::string leftTrimmed(const std::string& s) {
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

// Everything a run replaces in the scenario tables, kept so that a run that stops leaves the
// tables the model was using.
struct ScenarioTables {
    std::string desc = ScenDesc;
    float maxDailyFlow = MaxDailyFlow, downRamp = DownRamp, upRamp = UpRamp;
    basic::Boolean flexiFlowFlag = FlexiFlowFlag;
    Array<basic::Long> flexiFlow = FlexiFlow;
    Array<float> maxDailyFlowChange = MaxDailyFlowChange, minDailyFlow = MinDailyFlow,
                 monRelVol = MonRelVol, powerValue = PowerValue, dailyFlow = ScenDailyFlow,
                 hourlyFlow = ScenHourlyFlow;

    void restore() {
        ScenDesc = desc;
        MaxDailyFlow = maxDailyFlow;
        DownRamp = downRamp;
        UpRamp = upRamp;
        FlexiFlowFlag = flexiFlowFlag;
        FlexiFlow = flexiFlow;
        MaxDailyFlowChange = maxDailyFlowChange;
        MinDailyFlow = minDailyFlow;
        MonRelVol = monRelVol;
        PowerValue = powerValue;
        ScenDailyFlow = dailyFlow;
        ScenHourlyFlow = hourlyFlow;
    }
};

// The scenario is written in the hydrology folder and copied into the application directory,
// so its name must stay there: no directory part. The work files of the hydrology folder
// (the dispatch and routing files, the loads, prices and river data) never end in ".sts", so
// a scenario never overwrites one of them.
std::string refusedNameReason(const std::string& name) {
    if (name.find_first_of("/\\:") != std::string::npos)
        return "it has a directory part; give the file name alone, the file is made in the "
               "application directory";
    if (name.size() <= 4 || basic::LCase(name.substr(name.size() - 4)) != ".sts")
        return "a release-scenario file name ends in \".sts\" and has a name before it";
    return {};
}

// Shows the hourglass for the run and always puts the pointer and the current directory back.
struct RunGuard {
    RunGuard() { ui::SetHourglass(true); }
    ~RunGuard() {
        try {
            basic::ChDir(basic::AppDir());
        } catch (...) {
        }
        ui::SetHourglass(false);
    }
};

// A number read back, for a message: NaN and the infinities by name.
std::string numberText(double x) {
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "infinity" : "minus infinity";
    return basic::GenD(x);
}

// What is wrong with a flow read back from a started program's file (`read` in its file's
// unit, `cfs` converted) for a scenario file to keep it; "" when nothing is.
std::string flowFault(double read, double cfs) {
    if (!std::isfinite(read))
        return "is not a finite number";
    if (read < 0)
        return "is negative";
    if (!(cfs <= MostCfs))
        return "is more than the " + basic::Format(MostCfs, "#,##0") +
               " cfs a release-scenario file holds";
    return {};
}

// The end of a started program's standard error as lines for a message, "" when it wrote
// nothing there. Only the file's last bytes are read: a program that fills it must not cost
// the message its size.
std::string lastLinesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    const std::streamoff from =
        size > static_cast<std::streamoff>(ReasonBytes) ? size - ReasonBytes : 0;
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    std::vector<std::string> lines;
    std::size_t p = 0;
    if (from > 0) // the first line read is the end of a longer one
        p = tail.find('\n') == std::string::npos ? tail.size() : tail.find('\n') + 1;
    while (p < tail.size()) {
        std::size_t e = tail.find('\n', p);
        if (e == std::string::npos)
            e = tail.size();
        std::string line = tail.substr(p, e - p);
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        line = basic::Trim(line);
        if (line.size() > ReasonLineChars)
            line = line.substr(0, ReasonLineChars) + " ...";
        if (!line.empty())
            lines.push_back(line);
        p = e + 1;
    }
    std::string text;
    const std::size_t first = lines.size() > ReasonLines ? lines.size() - ReasonLines : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        text += "\n  " + lines[i];
    return text;
}

// Where each program's standard error is kept in the hydrology folder.
std::string errorFileOf(const std::string& program) {
    std::string stem = program;
    if (stem.size() > 4 && basic::LCase(stem.substr(stem.size() - 4)) == ".exe")
        stem.resize(stem.size() - 4);
    return stem + ".err";
}

void runProgram(const std::string& program, const std::string& args, const std::string& what) {
    const std::string errorFile = errorFileOf(program);
    // A launcher that keeps no standard error must not show an earlier run's.
    basic::RemoveIfExists(errorFile);
    std::int32_t started = 0;
    try {
        started = startProgram(program, args, errorFile);
    } catch (const basic::Error& e) {
        throw ProcessingStopped("the launcher library could not start " + what + " (" + e.what() +
                                ")");
    }
    if (started == 0)
        throw ProcessingStopped(what + " " + program +
                                " could not be started (it is looked "
                                "for in the program's folder, the hydrology folder and on the "
                                "search path)");
    ui::DoEvents();
}

void requireOutput(const std::string& file, const std::string& what) {
    if (!basic::FileExists(file))
        throw ProcessingStopped(what + " wrote no " + file);
}

// Reads what `program` wrote; when that is missing or refused, the message ends with what the
// program said on its standard error.
template <class Read> void readOutputOf(const std::string& program, Read&& read) {
    try {
        read();
    } catch (const ProcessingStopped& e) {
        const std::string errorFile = errorFileOf(program);
        const std::string said = lastLinesOf(errorFile);
        if (said.empty())
            throw;
        throw ProcessingStopped(std::string(e.what()) + "\nThe end of what " + program +
                                " wrote on its standard error (" + errorFile +
                                " in the hydrology folder):" + said);
    }
}

// The month's dispatch run, then the routing of its two day types unless the release is steady.
void processMonth(int v, int m) {
    WriteDispatchInputs(v, m, "peakshav.ctr", "peakshav.par");
    // The dispatch program would ask whether to overwrite it, and an old one must never be
    // read as this month's.
    basic::RemoveIfExists("peakshav.out");
    runProgram("dovxw95b.exe", "peakshav.ctr", "the dispatch program");
    readOutputOf("dovxw95b.exe", [&] {
        requireOutput("peakshav.out", "the dispatch program");
        ReadDispatchOutput("peakshav.out", v, m);
    });

    if (SteadyFlow) {
        // A steady release reaches every reach unchanged, so it is not routed.
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
            for (int h = 1; h <= 24; ++h) {
                ScenHourlyFlow(1, m, v, r, h) = HourlyFlow(1);
                ScenHourlyFlow(2, m, v, r, h) = HourlyFlow(1);
            }
            ScenDailyFlow(m, v, r) = HourlyFlow(1);
        }
        return;
    }
    WriteInflowFiles(m, 4, "inflowOn.dat", "inflowOf.dat");
    const struct {
        const char* command;
        const char* routed;
    } runs[] = {{"usflowON.in", "usflowON.dat"}, {"usflowOF.in", "usflowOF.dat"}};
    for (int d = 1; d <= 2; ++d) {
        const auto& run = runs[d - 1];
        // The routing program writes its file whole or not at all and never removes an old
        // one: a file left from an earlier month must not pass for this one's.
        basic::RemoveIfExists(run.routed);
        runProgram("USFlow.exe", run.command, "the routing program");
        readOutputOf("USFlow.exe", [&] {
            requireOutput(run.routed, "the routing program");
            ReadUSFlowOutput(m, 4, run.routed);
        });
        AccumulateRoutedFlows(m, v, d);
    }
}

// Numbers of one record of the routed-flow file; false when an item is not a number.
bool splitRecord(const std::string& line, std::vector<double>& values) {
    values.clear();
    std::size_t p = 0;
    while (true) {
        p = line.find_first_not_of(" \t,\r", p);
        if (p == std::string::npos)
            return true;
        const std::size_t end = line.find_first_of(" \t,\r", p);
        const std::string item = line.substr(p, end == std::string::npos ? end : end - p);
        char* stop = nullptr;
        const double x = std::strtod(item.c_str(), &stop);
        if (stop == item.c_str() || *stop != '\0')
            return false;
        values.push_back(x);
        if (end == std::string::npos)
            return true;
        p = end;
    }
}

// The month's power value from line 16 of the dispatch output (`text`, its leading blanks
// removed): the amount in the 13 characters after the label "economic value ($) = ", which
// the dispatch program writes 11 wide (a longer amount whole).
float powerValueOf(const std::string& text, const std::string& path) {
    static const std::string label = "economic value ($) =";
    const std::string where = path + ", line 16: ";
    if (text.rfind(label, 0) != 0)
        throw ProcessingStopped(where + "the economic value (\"" + label +
                                " \" and the amount) is not there");
    const std::string field = text.size() > 20 ? text.substr(20, 13) : "";
    if (text.size() > 33 && !basic::Trim(text.substr(33)).empty())
        throw ProcessingStopped(where + "the economic value \"" + basic::Trim(text.substr(20)) +
                                "\" is longer than the 13 characters it is read from");
    double value = 0;
    if (!basic::NumberItem(basic::Trim(field), value))
        throw ProcessingStopped(where + "the economic value \"" + basic::Trim(field) +
                                "\" is not a number");
    if (!(std::fabs(value) <= FLT_MAX))
        throw ProcessingStopped(where + "the economic value " + numberText(value) +
                                " is beyond single precision, the range a release-scenario "
                                "file holds");
    return static_cast<float>(value);
}

void writeInflowSeries(const std::string& path, const float (&day)[25], int stepMinutes) {
    const int perHour = 60 / stepMinutes;
    basic::TextOut out(path);
    for (int d = 1; d <= USFlowDays; ++d)
        for (int h = 1; h <= 24; ++h) {
            // Each hour moves linearly from the mean of the hour before to its own.
            const float previous = day[h == 1 ? 24 : h - 1];
            const float current = day[h];
            for (int k = 1; k <= perHour; ++k) {
                const double time = (d - 1) * 24 + (h - 1) + k * stepMinutes / 60.0;
                const float cfs = previous + static_cast<float>(k) * (current - previous) /
                                                 static_cast<float>(perHour);
                out.print({basic::Format(time, "0.000000"), basic::Sep::Zone,
                           basic::Format(cfs * CmsPerCfs, "0.000000")});
            }
        }
    out.close();
}

} // namespace

Launcher SetLauncher(Launcher launcher) {
    Launcher previous = launcherInForce();
    launcherInForce() = std::move(launcher);
    return previous;
}

double ReservoirElevation(int m) {
    static const double elevation[] = {3677.7, 3674.8, 3673.2, 3673.8, 3681.2, 3690.5,
                                       3691.6, 3688.4, 3686.3, 3685.4, 3683.7, 3681.6};
    return m >= 1 && m <= 12 ? elevation[m - 1] : 0.0;
}

void WriteDispatchInputs(int v, int m, const std::string& controlFile,
                         const std::string& parameterFile) {
    const std::string month = Main::MonthName(m);
    basic::TextOut ctr(controlFile);
    ctr.printLine("filename = " + controlFile);
    ctr.printLine("CONTROL FILE FOR DovxW95B");
    ctr.printLine("*");
    ctr.printLine(parameterFile);
    ctr.printLine(basic::CStr(static_cast<long long>(daysIn(m) * 24)));
    ctr.printLine("cy" + month + "96.prn");
    ctr.printLine(month + "96.hpr");
    ctr.printLine("peakshav.out");
    ctr.close();

    if (FlexiFlowFlag != basic::False) {
        // The first threshold above the volume sets the month's daily change; with none above
        // it the month keeps the change it had, also one that a smaller volume of this run set.
        for (int i = 1; i <= 3; ++i)
            if (MonRelVol(v) < static_cast<float>(FlexiFlow(1, i))) {
                MaxDailyFlowChange(m) = static_cast<float>(FlexiFlow(2, i));
                break;
            }
    }
    basic::TextOut par(parameterFile);
    par.printLine("filename = " + parameterFile);
    par.printLine("E_VASKOLT");
    par.printLine("10/24/96");
    par.printLine("PARAMETER FILE FOR Dovx02g ver 1.2");
    par.printLine("REMARK: USED FOR PHASE II HYDRO OPT RESEARCH");
    par.printLine("REMARK: REPRESENTATIVE ___");
    par.printLine("REMARK: DIURNAL SCENARIO _____");
    par.printLine(std::string(60, '='));
    par.printLine("*");
    const auto value = [&par](float x, const std::string& label) {
        par.print({x, basic::Sep::Zone, label});
    };
    value(MonRelVol(v), "{release volume (af/month)}");
    value(UpRamp, "{upramp rate (cfs/hr)}");
    value(DownRamp, "{downramp rate (cfs/hr)}");
    value(MaxDailyFlow, "{maximum flow constraint (cfs)}");
    value(MaxDailyFlowChange(m), "{maximum daily change constraint (cfs)}");
    value(static_cast<float>(ReservoirElevation(m)), "{reservoir elevation (ft above msl)}");
    for (int h = 1; h <= 24; ++h)
        value(MinDailyFlow(m, h), "{hour  " + std::to_string(h) + " minimum flow (cfs) }");
    par.printLine();
    par.close();
}

void ReadDispatchOutput(const std::string& path, int v, int m) {
    state::SizeAfresh(HourlyFlow);
    try {
        basic::TextIn in(path);
        // The power value stands on line 16, after its label; the flow table follows the
        // first line that begins with "id".
        int line = 1;
        for (;; ++line) {
            if (in.eof())
                throw ProcessingStopped(path + " has no table of simulated flows");
            const std::string text = leftTrimmed(in.lineInput());
            if (line == 16)
                PowerValue(m, v) = powerValueOf(text, path);
            if (text.rfind("id", 0) == 0)
                break;
        }
        if (line < 16)
            throw ProcessingStopped(path +
                                    " has no economic value: its table of simulated "
                                    "flows starts on line " +
                                    std::to_string(line) + ", before line 16");
        SteadyFlow = basic::True;
        int hour = 0;
        for (int day = 1; day <= daysIn(m); ++day)
            for (int half = 1; half <= 2; ++half) {
                in.inputNumber(); // the day's identifier
                for (int k = 1; k <= 12; ++k) {
                    const double q = in.inputNumber();
                    ++hour;
                    if (const std::string fault = flowFault(q, q); !fault.empty())
                        throw ProcessingStopped(path + ", line " +
                                                std::to_string(in.lastItemLine()) +
                                                ": the flow of hour " + std::to_string(hour) +
                                                ", " + numberText(q) + " cfs, " + fault);
                    HourlyFlow(hour) = static_cast<float>(q);
                    if (hour > 1 && SteadyFlow != basic::False &&
                        HourlyFlow(hour) != HourlyFlow(hour - 1))
                        SteadyFlow = basic::False;
                }
            }
    } catch (const basic::Error& e) {
        throw ProcessingStopped(path + " could not be read (" + inputs::errorDescription(e, path) +
                                ")");
    }
}

void WriteUSFlowCommand(const std::string& x) {
    basic::TextOut out("usflow" + x + ".in");
    out.printLine("usflow" + x + " inflow" + x + ".dat -15.62 " +
                  basic::GenS(Main::ReachMiles(Main::LastReach).EndRM) + " caddqd.In 1");
    // The flows are reported at the middle of each simulated reach.
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        const Main::ReachRange& reach = Main::ReachMiles(r);
        out.printLine(basic::Format((reach.StartRM + reach.EndRM) / 2 - RoutingMileOffset, "0.0"));
    }
    out.close();
}

void WriteInflowFiles(int m, int stepMinutes, const std::string& onPeakFile,
                      const std::string& offPeakFile) {
    const int days = daysIn(m);
    std::vector<bool> sunday(static_cast<std::size_t>(days) + 1, false);
    int sundays = 0;
    for (int d = Main::FirstSunday(m); d >= 1 && d <= days; d += 7) {
        sunday[static_cast<std::size_t>(d)] = true;
        ++sundays;
    }
    float onPeak[25] = {}, offPeak[25] = {};
    for (int k = 1; k <= days; ++k)
        for (int h = 1; h <= 24; ++h)
            (sunday[static_cast<std::size_t>(k)] ? offPeak : onPeak)[h] +=
                HourlyFlow((k - 1) * 24 + h);
    for (int h = 1; h <= 24; ++h) {
        onPeak[h] = basic::DivS(onPeak[h], static_cast<float>(days - sundays));
        offPeak[h] = basic::DivS(offPeak[h], static_cast<float>(sundays));
    }
    writeInflowSeries(onPeakFile, onPeak, stepMinutes);
    writeInflowSeries(offPeakFile, offPeak, stepMinutes);
}

void ReadUSFlowOutput(int m, int stepMinutes, const std::string& path) {
    const int first = Main::FirstReach, last = Main::LastReach;
    const int hours = USFlowDays * 24;
    state::SizeAfresh(RoutedFlow);
    std::vector<std::vector<double>> records;
    {
        basic::TextIn in(path);
        std::vector<double> values;
        while (!in.eof()) {
            const int line = in.lineNumber();
            const auto where = [&] { return path + ", line " + std::to_string(line); };
            if (!splitRecord(in.lineInput(), values))
                throw ProcessingStopped(where() + ": an item is not a number");
            if (values.empty())
                continue;
            if (values.size() != static_cast<std::size_t>(last - first + 2))
                throw ProcessingStopped(where() + ": " + std::to_string(values.size()) +
                                        " numbers; a record is "
                                        "the time and a flow for each of the " +
                                        std::to_string(last - first + 1) + " simulated reaches");
            // The time is rounded to the hour it is kept at: nothing outside the run's hours.
            if (!(values[0] >= -0.5 && values[0] <= hours + 0.5))
                throw ProcessingStopped(where() + ": the time " + numberText(values[0]) +
                                        " h lies outside the " + std::to_string(hours) +
                                        " hours of the run");
            for (int r = first; r <= last; ++r) {
                const double cms = values[static_cast<std::size_t>(r - first + 1)];
                if (const std::string fault = flowFault(cms, cms * CfsPerCms); !fault.empty())
                    throw ProcessingStopped(where() + ": the flow of reach " + std::to_string(r) +
                                            ", " + numberText(cms) + " m3/s, " + fault);
            }
            records.push_back(values);
        }
    }
    // A full run gives a record every step but at its very end.
    const int expected = hours * 60 / stepMinutes - 1;
    if (static_cast<int>(records.size()) != expected)
        throw ProcessingStopped("USFLOW did not simulate maxcycles for " + Main::MonthName(m) +
                                ": " + path + " holds " + std::to_string(records.size()) +
                                " records, a run of " + std::to_string(USFlowDays) +
                                " days gives " + std::to_string(expected));
    const int perHour = 60 / stepMinutes;
    const auto store = [&](const std::vector<double>& rec) {
        const int hour = static_cast<int>(basic::CLng(rec[0]));
        for (int r = first; r <= last; ++r)
            RoutedFlow(r, hour) =
                static_cast<float>(rec[static_cast<std::size_t>(r - first + 1)] * CfsPerCms);
    };
    int count = 0;
    for (const auto& rec : records)
        if (++count == perHour) {
            count = 0;
            store(rec);
        }
    // The run's last record stands for its last hour.
    store(records.back());
}

void AccumulateRoutedFlows(int m, int v, int d) {
    const int lastDay = (USFlowDays - 1) * 24;
    const int first = Main::FirstReach;
    for (int r = first; r <= Main::LastReach; ++r)
        for (int h = 1; h <= 24; ++h) {
            ScenHourlyFlow(d, m, v, r, h) += RoutedFlow(r, lastDay + h);
            if (r == first)
                ScenDailyFlow(m, v, first) += RoutedFlow(r, lastDay + h);
        }
    if (d == 2) {
        // The plain mean of the two days, each weighted alike, holds for the whole river.
        ScenDailyFlow(m, v, first) /= 48;
        for (int r = first + 1; r <= Main::LastReach; ++r)
            ScenDailyFlow(m, v, r) = ScenDailyFlow(m, v, first);
    }
}

bool ProcessHydro(const std::string& name) {
    if (const std::string why = refusedNameReason(name); !why.empty()) {
        ui::MsgBox("The release scenario cannot be processed into \"" + name + "\": " + why + ".");
        return false;
    }
    const std::string hydro = basic::AppDir() + "hydro";
    if (!basic::DirExists(hydro)) {
        ui::MsgBox("The release scenario " + name + " cannot be processed: the hydrology folder " +
                   hydro + " does not exist.");
        return false;
    }
    // Taken before anything is written in the folder, and let go on every way out; a refusal
    // leaves a processing of this program that is running (the second came at its yield) its
    // current directory and pointer.
    std::optional<basic::FolderLock> lock;
    try {
        lock.emplace(basic::JoinPath(basic::ResolvePath(hydro), LockFileName));
    } catch (const std::exception& e) {
        ui::MsgBox("The release scenario " + name + " cannot be processed: the hydrology folder " +
                   hydro + " cannot be claimed for the processing: " + ui::errorMessage(e) + ".");
        return false;
    }
    if (!lock->held()) {
        ui::MsgBox("The release scenario " + name +
                   " cannot be processed now: another processing is running in the hydrology "
                   "folder " +
                   hydro +
                   " (in this or another copy of the program), and both would use the same work "
                   "files. Process it again when that one has ended.");
        return false;
    }
    // A processing killed midway leaves its temporary files in the folder it claims, which go
    // now (a save still writing holds its own locked). The application folder's copy of the
    // scenario is no part of the claim: other processings, of other hydrology folders, may be
    // writing it.
    basic::RemoveLeftoverSaves(hydro);
    RunGuard guard;
    ScenarioTables before;
    basic::TextOut out;
    std::string at;
    // The scenario is made under a work name and read back as the model will read it; only a
    // file its reader takes replaces the one of the hydrology folder and the application
    // directory's.
    const std::string work = basic::JoinPath(basic::ResolvePath(hydro), name + ".new");
    bool hydroCopyWritten = false;
    try {
        basic::ChDir(basic::ResolvePath(hydro));
        DimScenarioTables();
        WriteScenarioHeader(work, out);
        WriteUSFlowCommand("ON");
        WriteUSFlowCommand("OF");
        USFlowDays = 3;
        for (int v = 1; v <= 6; ++v) {
            lbMonRelVol.SetText(basic::Format(MonRelVol(v), "###,###,###"));
            for (int m = 1; m <= 12; ++m) {
                lbMon.SetText(Main::MonthName(m));
                at = " at " + Main::MonthName(m) + ", reference volume " + std::to_string(v) +
                     " (" + basic::Format(MonRelVol(v), "###,###,##0") + " af)";
                processMonth(v, m);
                WriteScenarioBlock(m, v, out);
            }
        }
        at.clear();
        out.close();
        try {
            CheckScenarioFile(work);
        } catch (const std::exception& e) {
            throw ProcessingStopped("the scenario file made is not one its reader takes (" +
                                    inputs::errorDescription(e, work) + ")");
        }
        // Both copies are written out before either takes its place, so that a copy that
        // cannot be replaced (write-protected, a folder, in a folder closed to this user)
        // leaves the other as it was too.
        const std::string made = basic::ReadWholeFile(work);
        basic::FileReplacement inHydro(name), inApp(basic::AppDir() + name);
        inHydro.write(made);
        inApp.write(made);
        inHydro.complete();
        inApp.complete();
        inHydro.commit();
        hydroCopyWritten = true;
        inApp.commit();
        basic::RemoveIfExists(work);
    } catch (const std::exception& e) {
        // Nothing half made is left (a file processed before stays as it was), and the model
        // goes on with the scenario it had.
        out.discard();
        try {
            basic::RemoveIfExists(work);
        } catch (...) {
        }
        before.restore();
        ui::MsgBox("Processing of the release scenario " + name + " stopped" + at + ": " +
                   ui::errorMessage(e) +
                   (hydroCopyWritten
                        ? "\nThe scenario file " + name + " of the hydrology folder " + hydro +
                              " holds the new scenario, but the application folder's " + name +
                              " was not written: it and the scenario tables are as they were."
                        : "\nThe scenario file " + name +
                              " was not written and the scenario tables are as they were."));
        return false;
    }
    return true;
}

} // namespace Processor
