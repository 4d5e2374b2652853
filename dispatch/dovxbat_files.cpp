#include "dispatch/dovxbat_files.h"

#include "dispatch/dovx_text.h"
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <cstdio>
#include <memory>

namespace dovxbat {

namespace {
constexpr int ParameterHeadingLines = 9;
constexpr int ParameterValues = 30;
constexpr int HourlyHeadingLines = 11;

void openOrStop(InputText& in, const std::string& path, const std::string& name) {
    if (!in.open(path, name))
        throw StopError(MsgCannotOpen + name +
                        (in.refused().empty() ? "" : " (" + in.refused() + ")"));
}

// A name line as the operating system takes it: trailing blanks are not part of a name.
std::string nameLine(InputText& in) {
    std::string s = in.readLine();
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// The month's hourly values: 11 heading lines, then per day a line of its first identifier
// and hours 1..12 and a line of its second identifier and hours 13..24. A file that ends
// before the last day would leave hours at 0 while the dispatch looks sound, so it stops.
void readHourlyFile(const std::string& kind, const std::string& path, const std::string& name,
                    int H, Hourly& values, DayIds& ids) {
    InputText in;
    openOrStop(in, path, name);
    const int days = H / 24;
    auto tooShort = [&] {
        return StopError(kind + " file " + name + " has " + std::to_string(in.lineCount()) +
                         " lines, but " + std::to_string(days) + " days need " +
                         std::to_string(HourlyHeadingLines + 2 * days) + " (" +
                         std::to_string(HourlyHeadingLines) +
                         " heading lines and two lines of 13 numbers per day)");
    };
    for (int i = 0; i < HourlyHeadingLines; ++i)
        in.skipLine();
    for (int d = 1; d <= days; ++d) {
        for (int half = 0; half < 2; ++half) {
            if (!in.readNumber(ids[static_cast<size_t>(2 * (d - 1) + half)]))
                throw tooShort();
            for (int h = 1; h <= 12; ++h)
                if (!in.readNumber(values[static_cast<size_t>((d - 1) * 24 + half * 12 + h)]))
                    throw tooShort();
            in.skipLine();
        }
    }
}
} // namespace

ControlFile ReadControlFile(const std::string& path, const std::string& name) {
    InputText in;
    openOrStop(in, path, name);
    ControlFile c;
    for (int i = 0; i < 3; ++i)
        in.skipLine();
    c.parameterFile = nameLine(in);
    in.readInteger(c.hours);
    in.skipLine();
    c.loadFile = nameLine(in);
    c.priceFile = nameLine(in);
    c.outputFile = nameLine(in);
    return c;
}

Parameters ReadParameterFile(const std::string& path, const std::string& name) {
    InputText in;
    openOrStop(in, path, name);
    for (int i = 0; i < ParameterHeadingLines; ++i)
        in.skipLine();
    double v[ParameterValues];
    for (double& x : v) {
        if (!in.readNumber(x))
            throw StopError("Parameter file " + name + " has " + std::to_string(in.lineCount()) +
                            " lines, but needs " +
                            std::to_string(ParameterHeadingLines + ParameterValues) + " (" +
                            std::to_string(ParameterHeadingLines) +
                            " heading lines, the volume, ramp rates, flow limits, lake elevation "
                            "and 24 hourly minimum flows)");
        in.skipLine();
    }
    Parameters p;
    p.volume = v[0];
    p.upRamp = v[1];
    p.downRamp = v[2];
    p.maxFlow = v[3];
    p.maxDailyChange = v[4];
    p.lakeElevation = v[5];
    for (int h = 0; h < 24; ++h)
        p.minFlow[static_cast<size_t>(h)] = v[6 + h];
    return p;
}

void ReadLoadFile(const std::string& path, const std::string& name, int H, Hourly& load,
                  DayIds& ids) {
    readHourlyFile("Load", path, name, H, load, ids);
}

void ReadPriceFile(const std::string& path, const std::string& name, int H, Hourly& price,
                   DayIds& ids) {
    readHourlyFile("Price", path, name, H, price, ids);
}

namespace {
constexpr const char* CRLF = "\r\n";

// The hourly table of one quantity: two lines a day, each its identifier and 12 hours.
void hourlyTable(std::string& out, const OutputData& data, const Hourly& values, int w, int d) {
    const int days = data.hours / 24;
    for (int day = 1; day <= days; ++day) {
        for (int half = 0; half < 2; ++half) {
            out += FormatReal(data.dayIds[static_cast<size_t>(2 * (day - 1) + half)], 7, 0);
            for (int h = 1; h <= 12; ++h) {
                out += ' ';
                out +=
                    FormatReal(values[static_cast<size_t>((day - 1) * 24 + half * 12 + h)], w, d);
            }
            out += CRLF;
        }
    }
}
} // namespace

std::string OutputText(const OutputData& data) {
    const Dispatch& x = *data.dispatch;
    const Parameters& p = data.params;
    const int H = data.hours;
    double released = 0, energy = 0, dumped = 0, value = 0;
    for (int i = 1; i <= H; ++i) {
        released += CfsHoursToAF(x.release[static_cast<size_t>(i)], 1);
        energy += x.generation[static_cast<size_t>(i)];
        dumped += x.dump[static_cast<size_t>(i)];
        value += x.value[static_cast<size_t>(i)];
    }
    double minFlowMax = -9999999.0, minFlowMin = 9999999.0;
    for (double m : p.minFlow) {
        if (m > minFlowMax)
            minFlowMax = m;
        if (m < minFlowMin)
            minFlowMin = m;
    }

    std::string o;
    auto line = [&o](const std::string& s) { o += s + CRLF; };
    line(std::string("PROGRAM ") + "dovxw95i" + "       HWSA-QRT PEAK SHAVING MODEL        " +
         "VER_1.0  05/06/98");
    line("");
    line("parameter file = " + PadLeft(data.parameterFile, 12) + Spaces(26) +
         "run date = " + data.runDate);
    line("price file = " + PadLeft(data.priceFile, 12) + Spaces(30) + "run time = " + data.runTime);
    line("load file = " + PadLeft(data.loadFile, 12) + Spaces(31) +
         "iter = " + FormatInt(x.iterations, 3));
    line("");
    line("lake elevation (ft) = " + FormatReal(p.lakeElevation, 6, 1) + Spaces(17) +
         "actual maxflow (cfs) =  " + FormatReal(MaxValue(H, x.release), 6, 0));
    line("upramp rate (cfs/hr)   = " + FormatReal(p.upRamp, 6, 0) + Spaces(14) +
         "actual minflow (cfs) =  " + FormatReal(MinValue(H, x.release), 6, 0));
    line("downramp rate (cfs/hr) = " + FormatReal(p.downRamp, 6, 0) + Spaces(14) +
         "max generation (mw) = " + FormatReal(MaxValue(H, x.generation), 8, 2));
    line("max flow constr. (cfs) = " + FormatReal(p.maxFlow, 5, 0) + Spaces(15) +
         "min generation (mw) = " + FormatReal(MinValue(H, x.generation), 8, 2));
    std::string minFlow = minFlowMax != minFlowMin
                              ? std::string("min flow constr. (cfs) = hourly")
                              : "min flow constr. (cfs) = " + FormatReal(p.minFlow[0], 6, 0);
    line(minFlow + Spaces(14) + "total energy (mwhrs) = " + FormatReal(energy, 11, 2));
    line("maximum daily change (cfs) = " + FormatReal(p.maxDailyChange, 6, 0) + Spaces(10) +
         "dump energy (mwhrs)  = " + FormatReal(dumped, 11, 2));
    line("");
    line("available volume (af) = " + FormatReal(p.volume, 10, 2) + Spaces(11) +
         "price factor = " + FormatReal(PriceFactor, 6, 5));
    line("volume released (af) =  " + FormatReal(released, 10, 2) + Spaces(11) +
         "hydro varcost ($/MWhr) = " + FormatReal(HydroVarCost, 5, 2));
    line(Spaces(45) + "economic value ($) = " + FormatReal(value, 11, 2));
    line("");
    line(std::string("WARNING: ") + (x.baseload ? "POWERPLANT IS BASELOADED"
                                     : x.minFlowExceedsLoad
                                         ? "MINIMUM FLOW CONSTRAINT EXCEEDS SOME LOADS"
                                         : "none"));
    line("");
    line("");
    // Each table: its title, a rule, the heading of the half day's hours, two lines a day.
    auto table = [&](const char* title, const char* id, const char* gap, const Hourly& values,
                     int w, int d) {
        line(title);
        line(std::string(80, '='));
        std::string head = id;
        for (int k = 1; k <= 12; ++k)
            head += FormatInt(k, 2) + gap;
        line(head);
        hourlyTable(o, data, values, w, d);
        line("");
        line("");
    };
    table("SIMULATED FLOW (CFS)   ", "     id    ", "    ", x.release, 5, 0);
    table("SIMULATED GENERATION (MW)   ", "     id      ", "      ", x.generation, 7, 2);
    line(std::string(32, '*') + " end of output  " + std::string(32, '*'));
    return o;
}

void WriteOutputFile(const std::string& path, const OutputData& data) {
    const std::string text = OutputText(data);
    // Replaced whole: a dispatch stopped by a full disk leaves no half table for the scenario
    // processor to read.
    std::unique_ptr<basic::FileReplacement> out;
    try {
        out = std::make_unique<basic::FileReplacement>(path);
    } catch (const basic::Error&) {
        throw StopError(MsgCannotOpen + path);
    }
    try {
        out->write(text);
        out->commit();
    } catch (const basic::Error&) {
        throw StopError("The output file " + path + " could not be written completely");
    }
}

} // namespace dovxbat
