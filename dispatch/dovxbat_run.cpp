/*
 * Takes one dispatch from its control file to the written report. Run reads the parameter, load
 * and price files, settles the output name, rates the plant, then either accepts a steady release
 * or searches for the shaving level, and composes the report before it touches the output file.
 * Messages, questions and progress go through the RunHost, and the outcome comes back as a
 * RunResult. The order matters: the hours size the arrays, and the parameters must pass their
 * checks before anything is calculated from them. Exceptions from the readers and the writer end
 * in the handlers at the bottom of Run.
 */
#include "dispatch/dovxbat_run.h"

#include "dispatch/dovx_text.h"
#include "dispatch/dovxbat_files.h"
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <cmath>
#include <optional>

#include <cstdio>
#include <ctime>

namespace dovxbat {

namespace {
std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // Fills the caller's own structure, unlike localtime, whose shared one another call could
    // overwrite.
    localtime_r(&t, &tm);
    return tm;
}

std::string orNoName(const std::string& name) {
    return name.empty() ? std::string("(no file named)") : name;
}

// The control file's lines that name the files.
constexpr int ParameterNameLine = 4, LoadNameLine = 6, PriceNameLine = 7, OutputNameLine = 8;

// Stops the run at a failed check: beep, the error, and no output.
RunResult stopped(RunHost& host, const std::string& text) {
    // The result is built afresh, so a dispatch that was partly filled before the check failed
    // does not reach the caller.
    host.beep();
    host.message(MessageKind::Error, text);
    return RunResult{RunEnd::Stopped, false, {}, {}};
}

// Parameters no dispatch can meet: a negative limit, a maximum flow of 0 (or below an hour's
// minimum flow), or a volume so large that the month's mean flow is no number. Each would run
// to "program complete" with flows that break the limits or are infinite.
std::optional<std::string> unmeetable(const Parameters& p, int H, const std::string& file) {
    auto say = [&](const std::string& what) {
        return "ERROR in parameter file " + file + ": " + what;
    };
    const std::pair<double, const char*> limits[] = {
        {p.volume, "the monthly volume"},
        {p.upRamp, "the up-ramp rate"},
        {p.downRamp, "the down-ramp rate"},
        {p.maxFlow, "the maximum flow"},
        {p.maxDailyChange, "the maximum daily change"}};
    // The first negative value in the list's order is the one reported; zero passes here, and only
    // the maximum flow is held to more below.
    for (const auto& [v, what] : limits)
        if (v < 0)
            return say(std::string(what) + " " + FormatReal(v, 0, 2) + " is negative");
    // Zero is a sound start because negative minimum flows have been turned away before the
    // comparison.
    double largestMin = 0;
    for (double m : p.minFlow) {
        if (m < 0)
            return say("an hourly minimum flow of " + FormatReal(m, 0, 0) + " cfs is negative");
        largestMin = m > largestMin ? m : largestMin;
    }
    // Written as a negated comparison so that a value that is not a number fails as well. A
    // maximum equal to the largest minimum passes: with minimum flows up to 8000 cfs, a limit of
    // 8000 goes on and 7999 stops.
    if (!(p.maxFlow > 0) || p.maxFlow < largestMin)
        return say("the maximum flow of " + FormatReal(p.maxFlow, 0, 0) +
                   " cfs leaves no release between it and the hourly minimum flows (up to " +
                   FormatReal(largestMin, 0, 0) + " cfs)");
    // H has passed CheckHours by now, so it is at least 24 and the whole-day hours are not zero.
    if (!std::isfinite(AFToCfs(p.volume, (H / 24) * 24)))
        return say("the monthly volume " + FormatReal(p.volume, 0, 0) +
                   " af gives no finite mean flow");
    return std::nullopt;
}

} // namespace

std::string DateText() {
    std::tm tm = localNow();
    char buf[32];
    // tm_mon counts from 0 and tm_year from 1900: 2 and 101 are printed as 03 and 2001.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

std::string TimeText() {
    std::tm tm = localNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// RunEnd::Complete does not by itself mean that a report exists: a missing control file and a
// declined overwrite end that way too. The written flag tells, and it is set only after the file
// has been written.
RunResult Run(const std::string& controlFile, RunHost& host, std::string runDate,
              std::string runTime) {
    host.status("ready...");
    if (controlFile.empty() || !basic::FileExists(controlFile)) {
        host.message(MessageKind::Error,
                     std::string(MsgControlNotFound) + "\n" + orNoName(controlFile));
        host.status("Control file not found...");
        return RunResult{RunEnd::Complete, false, {}, {}};
    }

    RunResult result;
    try {
        // The resolved path opens the file, while messages show the name as it was given.
        ControlFile ctl = ReadControlFile(basic::ResolvePath(controlFile), controlFile);

        // Must come before the cast to int and the sizing of the arrays, which rely on 1 to 744
        // hours. It ends the run as Waiting, not as Stopped like the later checks.
        if (auto err = CheckHours(ctl.hours)) {
            host.beep();
            host.message(MessageKind::Warning,
                         *err + "\nThe control file " + controlFile +
                             (ctl.hoursGiven ? " gives " + std::to_string(ctl.hours) + " hours"
                                             : ": its line 5 holds no number of hours") +
                             "; a month is whole days of 24 hours, 24 to 744 hours.");
            return RunResult{RunEnd::Waiting, false, {}, {}};
        }
        // Tested before the other files are read, so that no dispatch is worked out that has
        // nowhere to go.
        if (ctl.outputFile.empty())
            return stopped(host, "ERROR: the output file name on line " +
                                     std::to_string(OutputNameLine) + " of the control file " +
                                     controlFile +
                                     " is empty: there is no file to write the "
                                     "dispatch to.");
        const int H = static_cast<int>(ctl.hours);
        // One element more than the hours, since hour numbers start at 1 and serve directly as
        // indexes.
        Hourly load(H + 1, 0.0), price(H + 1, 0.0);
        DayIds ids{};
        host.status("variables initialized...");

        // Returns true after it has told the operator, so the caller only has to leave. An empty
        // name is reported with its line in the control file, a file that is not there with its
        // name.
        auto missing = [&](const std::string& name, const char* text, int line) {
            if (!name.empty() && basic::FileExists(name))
                return false;
            host.message(MessageKind::Error,
                         std::string(text) + "\n" + orNoName(name) +
                             (name.empty() ? ": line " + std::to_string(line) +
                                                 " of the control file " + controlFile + " is empty"
                                           : std::string()));
            return true;
        };
        if (missing(ctl.parameterFile, MsgParameterNotFound, ParameterNameLine))
            return RunResult{RunEnd::Waiting, false, {}, {}};
        Parameters p = ReadParameterFile(basic::ResolvePath(ctl.parameterFile), ctl.parameterFile);
        // Comes before the load and price files are opened, so a parameter error is reported even
        // if those are missing.
        if (auto err = unmeetable(p, H, ctl.parameterFile))
            return stopped(host, *err);
        host.status("parameter file read...");
        if (missing(ctl.loadFile, MsgLoadNotFound, LoadNameLine))
            return RunResult{RunEnd::Waiting, false, {}, {}};
        ReadLoadFile(basic::ResolvePath(ctl.loadFile), ctl.loadFile, H, load, ids);
        host.status("load file read...");
        if (missing(ctl.priceFile, MsgPriceNotFound, PriceNameLine))
            return RunResult{RunEnd::Waiting, false, {}, {}};
        ReadPriceFile(basic::ResolvePath(ctl.priceFile), ctl.priceFile, H, price, ids);
        host.status("price file read...");

        std::string outputName = ctl.outputFile;
        // The question is asked only when a file would be replaced. After a No, the host may offer
        // another name, which is then used without a second question.
        if (!outputName.empty() && basic::FileExists(outputName) &&
            !host.confirm(MsgOutputExists)) {
            std::optional<std::string> chosen = host.chooseOutputFile(outputName);
            if (!chosen || basic::FileNameOf(*chosen).empty()) {
                // Keeping the existing file was the point of answering No.
                host.status("output file kept, nothing written...");
                return RunResult{RunEnd::Complete, false, {}, {}};
            }
            // Only the file name of the choice is kept; a folder chosen with it is dropped, and
            // ResolvePath decides where the name leads.
            outputName = basic::FileNameOf(*chosen);
        }
        // An existing file of the same name in another case is the one replaced, so that no
        // stale twin is left for the reader to find.
        result.outputFile = basic::ResolvePath(outputName);
        host.status("output file(s) ready...");

        Plant plant = MaxRelease(p.lakeElevation);
        // A warning only: the run goes on as long as the plant still has a settled level, a head
        // and a capacity above 0.
        if (plant.tooHigh) {
            host.beep();
            host.message(MessageKind::Warning, MsgElevationTooHigh);
        }
        if (!plant.settled || plant.tooLow || !(plant.capacity > 0)) {
            // Without a head every flow for a load would be a division by zero; without a
            // capacity the plant passes no water and every hour's generation and value would
            // come out negative.
            const std::string where = "\nThe lake elevation " + FormatReal(p.lakeElevation, 0, 1) +
                                      " ft in " + ctl.parameterFile;
            // Chooses the wording by the side of 3708 on which the elevation lies: 3710 reads as
            // too high, 3600 as too low.
            const char* text = p.lakeElevation > 3708 ? MsgElevationTooHigh : MsgElevationTooLow;
            // Tested first, because head and capacity are no settled figures when the iteration
            // did not come to rest and should not be quoted.
            if (!plant.settled)
                return stopped(host, std::string(text) + where +
                                         " lies outside the plant's rating: the tailwater level "
                                         "does not settle.");
            if (plant.tooLow)
                return stopped(host, std::string(MsgElevationTooLow) + where +
                                         " leaves no head above the tailwater: the plant "
                                         "cannot generate.");
            return stopped(host, std::string(text) + where + " gives a head of " +
                                     FormatReal(plant.head, 0, 2) + " ft and a plant capacity of " +
                                     FormatReal(plant.capacity, 0, 0) +
                                     " cfs: the plant cannot generate, as its capacity is 0 "
                                     "or less.");
        }

        // An alias into result, so what the checks and the search fill in is what the caller
        // receives.
        Dispatch& x = result.dispatch;
        if (auto err = CheckMinFlow(p, H))
            return stopped(host, *err);
        host.status("minflow check complete...");
        if (auto err = CheckLakeLevel(p, H))
            return stopped(host, *err);
        host.status("elev check complete...");
        // A true result means that the dispatch is already filled with the steady release, so the
        // volume check and the search are both skipped.
        if (!CheckBaseload(p, plant, H, price, load, x)) {
            host.status("baseload check complete...");
            // Has to pass before PeakShave: when the load cannot take the whole volume, there is
            // no level to search for.
            if (auto err = CheckVolumeLogic(p, plant, H, load, x))
                return stopped(host, *err);
            host.status("vlogic check complete...");
            if (auto err = PeakShave(p, plant, H, load, price, x))
                return stopped(host, *err);
            // Not an error: the report is still written, and the operator learns of the broken
            // limits from this status.
            if (x.limitsViolated)
                host.status("WARNING: ramp or daily change limits still broken after " +
                            std::to_string(MaxConstraintPasses) + " constraint passes...");
            host.status("ps algorithm complete...");
        }

        OutputData out;
        out.parameterFile = ctl.parameterFile;
        out.priceFile = ctl.priceFile;
        out.loadFile = ctl.loadFile;
        out.hours = H;
        out.params = p;
        out.dayIds = ids;
        // OutputData stores bare addresses of the dispatch and the prices; both live until Run
        // returns, well past the composing.
        out.dispatch = &x;
        out.prices = &price;
        // Text passed by the caller is printed as it stands; the clock is read only for an empty
        // one.
        out.runDate = runDate.empty() ? DateText() : runDate;
        out.runTime = runTime.empty() ? TimeText() : runTime;
        // Every number must be written whole in its field: the scenario processor reads the
        // value and the flows by place, and would take a cut or infinite value as the month's.
        const ComposedOutput composed = ComposeOutput(out);
        // Checked while the output file is still untouched, so a report that does not fit leaves
        // an existing file as it was.
        if (composed.overflow)
            return stopped(host, OverflowMessage(*composed.overflow));
        WriteOutputFile(result.outputFile, composed.text);
        result.written = true;
        host.status("standard output file written...");
        host.status("program complete...");
        result.end = RunEnd::Complete;
        return result;
    } catch (const StopError& e) {
        // StopError derives from std::runtime_error and so has to be caught before std::exception,
        // or it would end as Waiting. The handlers return a new RunResult, which drops the output
        // path and dispatch gathered so far.
        host.message(MessageKind::Error, e.what());
        return RunResult{RunEnd::Stopped, false, {}, {}};
    } catch (const InputError& e) {
        host.message(MessageKind::Error, e.what());
        return RunResult{RunEnd::Waiting, false, {}, {}};
    } catch (const std::exception& e) {
        host.message(MessageKind::Error, basic::messageOf(e));
        return RunResult{RunEnd::Waiting, false, {}, {}};
    }
}

} // namespace dovxbat
