/*
 * Reads the text files of a dispatch run and lays out its result as a fixed-width report. The
 * readers take their files line by line and throw StopError, naming file and line, as soon as a
 * value is missing, so a caller never gets half-filled data back. For the report, compose() sums
 * the hourly dispatch and passes the figures through a Composer, which gathers the text in memory
 * and keeps a note of a number that does not fit. ComposeOutput hands back both; the caller looks
 * at the note first and then gives the text to WriteOutputFile.
 */
#include "dispatch/dovxbat_files.h"

#include "dispatch/dovx_text.h"
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace dovxbat {

namespace {
constexpr int ParameterHeadingLines = 9;
constexpr int ParameterValues = 30;
constexpr int HourlyHeadingLines = 11;

// When refused() gives a reason, it is added in brackets after the name; otherwise the message
// ends with the name alone.
void openOrStop(InputText& in, const std::string& path, const std::string& name) {
    if (!in.open(path, name))
        throw StopError(MsgCannotOpen + name +
                        (in.refused().empty() ? "" : " (" + in.refused() + ")"));
}

// A name line as the operating system takes it: trailing blanks are not part of a name.
std::string nameLine(InputText& in) {
    // Blanks inside a name stay. A line of nothing but blanks comes out as an empty name, which
    // Run reports as a file not named.
    std::string s = in.readLine();
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// The month's hourly values: 11 heading lines, then per day a line of its first identifier
// and hours 1..12 and a line of its second identifier and hours 13..24. A file that ends
// before the last day would leave hours at 0 while the dispatch looks sound, so it stops; so
// does a line lacking a value, which read on into the next line would shift every later hour.
void readHourlyFile(const std::string& kind, const char* quantity, const std::string& path,
                    const std::string& name, int H, Hourly& values, DayIds& ids) {
    InputText in;
    openOrStop(in, path, name);
    // A part day would be dropped by this division. Run lets only whole days up to 744 hours
    // through, so days is at most 31 and the last identifier index, 2 * 30 + 1 = 61, still lies
    // inside DayIds.
    const int days = H / 24;
    // For a 31-day month the count asked for is 11 + 2 * 31 = 73 lines.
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
            // Tested before each half day, so a file that breaks off between the two lines of a
            // day is reported as too short and not as a line without numbers.
            if (in.atEnd())
                throw tooShort();
            // Kept before any number is taken, so that the message names the line on which the row
            // began.
            const int line = in.line();
            int read = 0;
            if (in.readNumberInLine(ids[static_cast<size_t>(2 * (d - 1) + half)]))
                ++read;
            // The identifier has made read 1, so hour h is tried only while everything before it
            // was found. A failed value leaves read one behind the next h and ends the loop. Day
            // 2, second half, h = 3 goes to index 24 + 12 + 3 = 39.
            for (int h = 1; h <= 12 && read == h; ++h)
                if (in.readNumberInLine(values[static_cast<size_t>((d - 1) * 24 + half * 12 + h)]))
                    ++read;
            // A full row is the identifier and 12 hours. With the identifier and ten hours
            // present, read is 11 and the message says that 2 values are missing.
            if (read < 13)
                throw StopError(
                    kind + " file " + name + ", line " + std::to_string(line) + " holds " +
                    (read == 0 ? "no numbers"
                               : std::to_string(read) + (read == 1 ? " number" : " numbers")) +
                    " where day " + std::to_string(d) + "'s hours " +
                    (half == 0 ? "1 to 12" : "13 to 24") +
                    " belong: 13 numbers, the day identifier and 12 hourly " + quantity +
                    (read == 0 ? ""
                               : "; " + std::to_string(13 - read) +
                                     (13 - read == 1 ? " value is" : " values are") + " missing"));
            // Drops whatever follows the thirteenth number, so that the next row starts on its own
            // line.
            in.skipLine();
        }
    }
}

// What each value line of the parameter file holds, for the message when one holds none.
const char* parameterLine(int i) {
    // The order must match the way ReadParameterFile hands v[0] to v[5] to the fields, or a
    // message would name the wrong quantity.
    static const char* const named[] = {"the release volume",       "the up-ramp rate",
                                        "the down-ramp rate",       "the maximum flow constraint",
                                        "the maximum daily change", "the lake elevation"};
    return i < 6 ? named[i] : "an hourly minimum flow";
}
} // namespace

ControlFile ReadControlFile(const std::string& path, const std::string& name) {
    InputText in;
    openOrStop(in, path, name);
    ControlFile c;
    for (int i = 0; i < 3; ++i)
        in.skipLine();
    c.parameterFile = nameLine(in);
    // On its own line: a blank line here must not take the load file's name for the hours.
    c.hoursGiven = in.readIntegerInLine(c.hours);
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
    // Left unset on purpose of the loop below: each element is either filled or the function
    // throws, so none is used before it has a value.
    double v[ParameterValues];
    for (int i = 0; i < ParameterValues; ++i) {
        // Asked first, so that a file that ends early gets the count of lines it needs, while a
        // line that is there but holds no number gets its own message.
        if (in.atEnd())
            throw StopError("Parameter file " + name + " has " + std::to_string(in.lineCount()) +
                            " lines, but needs " +
                            std::to_string(ParameterHeadingLines + ParameterValues) + " (" +
                            std::to_string(ParameterHeadingLines) +
                            " heading lines, the volume, ramp rates, flow limits, lake elevation "
                            "and 24 hourly minimum flows)");
        const int line = in.line();
        // Minimum flows begin at i = 6, so i - 5 is the hour of the day: 6 gives hour 1 and 29
        // gives hour 24.
        if (!in.readNumberInLine(v[i]))
            throw StopError("Parameter file " + name + ", line " + std::to_string(line) +
                            " holds no number where " + parameterLine(i) +
                            (i < 6 ? "" : " (hour " + std::to_string(i - 5) + ")") + " belongs");
        // One value per line: text after the number is passed over and may serve as a remark.
        in.skipLine();
    }
    Parameters p;
    p.volume = v[0];
    p.upRamp = v[1];
    p.downRamp = v[2];
    p.maxFlow = v[3];
    p.maxDailyChange = v[4];
    p.lakeElevation = v[5];
    // v[6] is hour 1 and lands at index 0, where minFlowAt(1) looks for it.
    for (int h = 0; h < 24; ++h)
        p.minFlow[static_cast<size_t>(h)] = v[6 + h];
    return p;
}

void ReadLoadFile(const std::string& path, const std::string& name, int H, Hourly& load,
                  DayIds& ids) {
    readHourlyFile("Load", "loads", path, name, H, load, ids);
}

// Run passes the same identifier array here as to ReadLoadFile, so the later call decides which
// identifiers reach the report.
void ReadPriceFile(const std::string& path, const std::string& name, int H, Hourly& price,
                   DayIds& ids) {
    readHourlyFile("Price", "prices", path, name, H, price, ids);
}

namespace {
constexpr const char* CRLF = "\r\n";
// The scenario processor reads the economic value as the 13 characters after its label, the
// first of them the blank before the number: 12 characters are left for the number itself.
constexpr int EconomicValueRoom = 12;

// Six significant digits, for messages only: 800000 stays 800000, while 1234567 becomes
// 1.23457e+06. The report's own fields go through FormatReal.
std::string shortNumber(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", x);
    return buf;
}

// Builds the output file's text and notes the first number that outgrows its field: a longer
// number would push the rest of its line out of place, or be cut where the scenario
// processor reads it.
class Composer {
public:
    explicit Composer(const OutputData& data) : data_(data) {}
    std::string text;
    std::optional<FieldOverflow> overflow;

    void line(const std::string& s) { text += s + CRLF; }
    // x:w:d, which must fit room characters (w unless told); source says where x comes from.
    template <class Source>
    std::string number(double x, int w, int d, const char* what, Source&& source, int room = 0) {
        // Formats first and measures afterwards; the text is returned even when it is too long, so
        // composing goes on to the end and the caller decides what to do with the overflow.
        std::string s = FormatReal(x, w, d);
        if (room == 0)
            room = w;
        // Only the first misfit is kept, and source() is called only for it, so the descriptions
        // cost nothing in a normal run. A value that is infinite or not a number counts as a
        // misfit even when its text is short enough. Leading blanks are cut from the noted text so
        // that its length is the true width.
        if (!overflow && (!std::isfinite(x) || static_cast<int>(s.size()) > room))
            overflow = FieldOverflow{what, s.substr(s.find_first_not_of(' ')), room, source(),
                                     std::isfinite(x)};
        return s;
    }
    // Where the parameter file's value line i (10..39) comes from.
    auto parameterLine(int i) const {
        // The returned function holds this Composer's address, so it must be called while the
        // Composer is still in place; number() does so at once.
        return [this, i] {
            return "line " + std::to_string(i) + " of parameter file " + data_.parameterFile;
        };
    }
    // The releases follow the month's volume: a steady month releases its mean flow.
    auto fromVolume() const {
        return [this] {
            // The hours are cut to whole days, the same hours that the readers fill and the tables
            // print.
            const double qm = AFToCfs(data_.params.volume, (data_.hours / 24) * 24);
            return "the monthly volume of " + shortNumber(data_.params.volume) +
                   " af in parameter file " + data_.parameterFile + ", a mean release of " +
                   shortNumber(qm) + " cfs";
        };
    }
    auto fromLoads() const {
        return [this] { return "the loads of load file " + data_.loadFile; };
    }
    auto fromPrices() const {
        return [this] {
            std::string s = "the prices of price file " + data_.priceFile;
            // Without a price table the message names just the file.
            if (!data_.prices)
                return s;
            double lo = 0, hi = 0;
            for (int i = 1; i <= data_.hours; ++i) {
                double p = (*data_.prices)[static_cast<size_t>(i)];
                // The first hour sets both ends. Starting from the zeros alone, prices between 20
                // and 45 would be reported as running from 0 to 45.
                lo = i == 1 || p < lo ? p : lo;
                hi = i == 1 || p > hi ? p : hi;
            }
            return s + " run from " + shortNumber(lo) + " to " + shortNumber(hi) + " $/MWh";
        };
    }

    // The hourly table of one quantity: two lines a day, each its identifier and 12 hours.
    template <class Source>
    void hourlyTable(const Hourly& values, int w, int d, const char* what, Source&& source) {
        const int days = data_.hours / 24;
        for (int day = 1; day <= days; ++day) {
            for (int half = 0; half < 2; ++half) {
                const size_t id = static_cast<size_t>(2 * (day - 1) + half);
                // The price file's identifiers are the ones kept: 11 heading lines, then two
                // lines a day.
                text += number(data_.dayIds[id], 7, 0, "the day identifier", [this, id] {
                    return "line " + std::to_string(12 + id) + " of price file " + data_.priceFile;
                });
                // Each value has a blank in front of its field, so a column is w + 1 characters
                // wide; the headings in compose() are spaced to match.
                for (int h = 1; h <= 12; ++h) {
                    text += ' ';
                    text += number(values[static_cast<size_t>((day - 1) * 24 + half * 12 + h)], w,
                                   d, what, source);
                }
                text += CRLF;
            }
        }
    }

private:
    // Held by reference: the OutputData, and the dispatch and prices it points to, must outlive
    // the Composer.
    const OutputData& data_;
};

// Needs data.dispatch set, with its hourly vectors reaching index H; the pointer is followed
// without a test.
Composer compose(const OutputData& data) {
    Composer c(data);
    const Dispatch& x = *data.dispatch;
    const Parameters& p = data.params;
    const int H = data.hours;
    double released = 0, energy = 0, dumped = 0, value = 0;
    // Starts at 1 because index 0 is unused. Each entry lasts one hour, so the plain sum of the MW
    // figures is already energy in MWh, while flows are converted to acre-feet hour by hour.
    for (int i = 1; i <= H; ++i) {
        released += CfsHoursToAF(x.release[static_cast<size_t>(i)], 1);
        energy += x.generation[static_cast<size_t>(i)];
        dumped += x.dump[static_cast<size_t>(i)];
        value += x.value[static_cast<size_t>(i)];
    }
    // The starting values lie beyond any ordinary flow, so the first minimum flow replaces both.
    // Equal ends afterwards mean that all 24 hours share one limit.
    double minFlowMax = -9999999.0, minFlowMin = 9999999.0;
    for (double m : p.minFlow) {
        if (m > minFlowMax)
            minFlowMax = m;
        if (m < minFlowMin)
            minFlowMin = m;
    }

    auto line = [&c](const std::string& s) { c.line(s); };
    line(std::string("PROGRAM ") + "dovxw95i" + "       HWSA-QRT PEAK SHAVING MODEL        " +
         "VER_1.0  05/06/98");
    line("");
    // These three lines keep the right-hand column in place: 17 + 12 + 26, 13 + 12 + 30 and 12 +
    // 12 + 31 are each 55 characters, for names of up to 12. A changed label needs its Spaces
    // count changed too.
    line("parameter file = " + PadLeft(data.parameterFile, 12) + Spaces(26) +
         "run date = " + data.runDate);
    line("price file = " + PadLeft(data.priceFile, 12) + Spaces(30) + "run time = " + data.runTime);
    line("load file = " + PadLeft(data.loadFile, 12) + Spaces(31) +
         "iter = " + FormatInt(x.iterations, 3));
    line("");
    // From here to the economic value the right-hand label starts after 45 characters: 22 + 6 + 17
    // on this line, 25 + 6 + 14 on the next. Label, field width and gap have to be altered
    // together.
    line(
        "lake elevation (ft) = " +
        c.number(p.lakeElevation, 6, 1, "the lake elevation (ft)", c.parameterLine(15)) +
        Spaces(17) + "actual maxflow (cfs) =  " +
        c.number(MaxValue(H, x.release), 6, 0, "the largest hourly release (cfs)", c.fromVolume()));
    line("upramp rate (cfs/hr)   = " +
         c.number(p.upRamp, 6, 0, "the up-ramp rate (cfs/hr)", c.parameterLine(11)) + Spaces(14) +
         "actual minflow (cfs) =  " +
         c.number(MinValue(H, x.release), 6, 0, "the smallest hourly release (cfs)",
                  c.fromVolume()));
    line("downramp rate (cfs/hr) = " +
         c.number(p.downRamp, 6, 0, "the down-ramp rate (cfs/hr)", c.parameterLine(12)) +
         Spaces(14) + "max generation (mw) = " +
         c.number(MaxValue(H, x.generation), 8, 2, "the largest hourly generation (MW)",
                  c.fromLoads()));
    line("max flow constr. (cfs) = " +
         c.number(p.maxFlow, 5, 0, "the maximum flow constraint (cfs)", c.parameterLine(13)) +
         Spaces(15) + "min generation (mw) = " +
         c.number(MinValue(H, x.generation), 8, 2, "the smallest hourly generation (MW)",
                  c.fromLoads()));
    // One number is printed when all hours share it. Otherwise the word "hourly" takes its place,
    // six characters like the number's field, so the rest of the line does not move.
    std::string minFlow =
        minFlowMax != minFlowMin
            ? std::string("min flow constr. (cfs) = hourly")
            : "min flow constr. (cfs) = " +
                  c.number(p.minFlow[0], 6, 0, "the hourly minimum flow (cfs)", [&data] {
                      return "lines 16 to 39 of parameter "
                             "file " +
                             data.parameterFile;
                  });
    line(minFlow + Spaces(14) + "total energy (mwhrs) = " +
         c.number(energy, 11, 2, "the total energy (MWh)", c.fromLoads()));
    line("maximum daily change (cfs) = " +
         c.number(p.maxDailyChange, 6, 0, "the maximum daily change (cfs)", c.parameterLine(14)) +
         Spaces(10) + "dump energy (mwhrs)  = " +
         c.number(dumped, 11, 2, "the dump energy (MWh)", c.fromLoads()));
    line("");
    // The price factor and the variable cost are constants, so they go straight to FormatReal:
    // there is no input file to name for them.
    line("available volume (af) = " +
         c.number(p.volume, 10, 2, "the release volume (af)", c.parameterLine(10)) + Spaces(11) +
         "price factor = " + FormatReal(PriceFactor, 6, 5));
    line("volume released (af) =  " +
         c.number(released, 10, 2, "the released volume (af)", c.fromVolume()) + Spaces(11) +
         "hydro varcost ($/MWhr) = " + FormatReal(HydroVarCost, 5, 2));
    // The field is 11 wide but may grow to 12 characters: 123456789.01 still passes, 1234567890.12
    // with its 13 is noted as an overflow.
    line(Spaces(45) + "economic value ($) = " +
         c.number(value, 11, 2, "the economic value ($)", c.fromPrices(), EconomicValueRoom));
    line("");
    // One warning at most, the steady-flow case first. Limits still broken after the search are
    // not printed here; Run shows them as a status.
    line(std::string("WARNING: ") + (x.baseload ? "POWERPLANT IS BASELOADED"
                                     : x.minFlowExceedsLoad
                                         ? "MINIMUM FLOW CONSTRAINT EXCEEDS SOME LOADS"
                                         : "none"));
    line("");
    line("");
    // Each table: its title, a rule, the heading of the half day's hours, two lines a day.
    auto table = [&](const char* title, const char* id, const char* gap, const Hourly& values,
                     int w, int d, const char* what, auto source) {
        line(title);
        line(std::string(80, '='));
        std::string head = id;
        // A heading cell is two digits plus the gap and must equal a table column: 2 + 4 = 1 + 5
        // for the flows, 2 + 6 = 1 + 7 for the generation.
        for (int k = 1; k <= 12; ++k)
            head += FormatInt(k, 2) + gap;
        line(head);
        c.hourlyTable(values, w, d, what, source);
        line("");
        line("");
    };
    // Five characters without decimals hold up to 99999 cfs; 100000 would be noted as an overflow.
    table("SIMULATED FLOW (CFS)   ", "     id    ", "    ", x.release, 5, 0,
          "an hourly release (cfs)", c.fromVolume());
    table("SIMULATED GENERATION (MW)   ", "     id      ", "      ", x.generation, 7, 2,
          "an hourly generation (MW)", c.fromLoads());
    line(std::string(32, '*') + " end of output  " + std::string(32, '*'));
    return c;
}
} // namespace

// An overflow is handed back and not thrown, so the caller has to look at it before writing the
// text.
ComposedOutput ComposeOutput(const OutputData& data) {
    Composer c = compose(data);
    return {std::move(c.text), std::move(c.overflow)};
}

// Gives the text alone and drops any note of an overflow.
std::string OutputText(const OutputData& data) {
    return compose(data).text;
}

// A finite number is reported by its width, for instance 13 characters where there is room for 12.
// For an infinite one the width says nothing, so it gets a wording of its own.
std::string OverflowMessage(const FieldOverflow& f) {
    std::string what =
        f.finite ? f.what + " of " + f.text + " needs " + std::to_string(f.text.size()) +
                       " characters, but the output file has room for " + std::to_string(f.room)
                 : f.what + " comes to " + f.text + ", which is no number the output file can hold";
    return "ERROR: " + what + "; it comes from " + f.source + ". Nothing is written.";
}

// Writes without testing for an overflow; Run therefore composes and checks first and calls the
// overload that takes text.
void WriteOutputFile(const std::string& path, const OutputData& data) {
    WriteOutputFile(path, OutputText(data));
}

void WriteOutputFile(const std::string& path, const std::string& text) {
    // Replaced whole: a dispatch stopped by a full disk leaves no half table for the scenario
    // processor to read.
    std::unique_ptr<basic::FileReplacement> out;
    // Opening has its own try block, so that a file that cannot be created is told apart from one
    // that fails while being written. The pointer lets the object outlive this block.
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
