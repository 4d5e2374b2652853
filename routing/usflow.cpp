/*
 * Routes a dam's release down a river and writes the flows that pass a list of station miles.
 * Control runs through run(): the command file is read first because it names the inflow and river
 * files, then route() works on the three parsed structures and writeRouted() stores its result.
 * The readers do nearly all the checking, and the routing leans on it: its divisions and array
 * indexes hold because ratings rise, segments join and the inflow covers a day. Problems are
 * raised as InputError and turned into a message and an exit code in run(). Flows stay in cubic
 * metres per second throughout; feet and cfs serve just to derive the routing weights.
 */
#include "usflow.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"
#include "platform/basic/basic_textfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace usflow {

namespace {

constexpr double kFeetPerMile = 5280.0;
// The conversion the scenario processing uses between cubic metres and cubic feet.
constexpr double kCubicMetresPerCubicFoot = 0.028317;
// Miles that differ by less than this are the same place (data are written to 4 decimals).
constexpr double kMileTolerance = 1e-6;
// Times are written to 6 decimals, so steps may differ by a few millionths of an hour.
constexpr double kStepTolerance = 1e-4;

// A data line with at least one token, since readLines drops the rest. The number counts skipped
// lines too, so error messages point at the line an editor would show.
struct Line {
    int number;
    std::vector<std::string> tokens;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    throw InputError(file + (line > 0 ? ": line " + std::to_string(line) : std::string()) + ": " +
                     what);
}

// Non-blank lines split at blanks and commas; CR LF or LF, a trailing Ctrl-Z ignored.
std::vector<Line> readLines(const std::string& file, bool skipComments) {
    std::string bytes;
    try {
        // As every text file is read: a byte-order mark before the first item and whatever
        // follows a Ctrl-Z are no part of the data (a run name would carry the mark into the
        // routed-flow file's name).
        bytes = basic::ReadTextFile(file);
    } catch (const basic::Error& e) {
        fail(file, 0,
             e.number() == basic::ErrFileNotFound ? "cannot be opened" : basic::messageOf(e));
    }
    std::istringstream in(std::move(bytes));
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Done in a loop because a line may end in both characters, in either order.
        while (!text.empty() && (text.back() == '\r' || text.back() == '\x1a'))
            text.pop_back();
        // Commas count as blanks here, so a line holding nothing but separators is skipped like an
        // empty one.
        std::size_t first = text.find_first_not_of(" \t,");
        if (first == std::string::npos)
            continue;
        // Asked for by readRiver alone; in the command and inflow files a leading asterisk is
        // ordinary data.
        if (skipComments && text[first] == '*')
            continue;
        Line line{number, {}};
        std::string token;
        for (char c : text) {
            if (c == ' ' || c == '\t' || c == ',') {
                // Runs of separators collapse into one: "12, ,7" gives two tokens, not three. An
                // empty field therefore shifts the later ones left, and the callers' item counts
                // are what catch it.
                if (!token.empty())
                    line.tokens.push_back(token);
                token.clear();
            } else {
                token += c;
            }
        }
        if (!token.empty())
            line.tokens.push_back(token);
        lines.push_back(std::move(line));
    }
    return lines;
}

double number(const std::string& file, const Line& line, std::size_t i, const char* what) {
    if (i >= line.tokens.size())
        fail(file, line.number, std::string("the ") + what + " is missing");
    const std::string& t = line.tokens[i];
    // from_chars takes no leading plus sign, so it is stepped over; a lone "+" is left in place
    // and fails as no number.
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    double v = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    // The end test refuses a number with a tail, such as "12ft", which from_chars would accept as
    // 12. The finiteness test is needed because from_chars also parses "inf" and "nan".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        fail(file, line.number, std::string("the ") + what + " \"" + t + "\" is not a number");
    return v;
}

std::string general(double v);

// A value within the bounds a river has; refused naming them otherwise.
double within(const std::string& file, const Line& line, std::size_t i, const char* what, double lo,
              double hi, const char* unit, const char* why = "any river's bounds") {
    double v = number(file, line, i, what);
    // Both limits are allowed values.
    if (!(v >= lo && v <= hi))
        fail(file, line.number,
             std::string("the ") + what + " " + general(v) + " lies outside " + general(lo) +
                 " to " + general(hi) + " " + unit + ", " + why);
    return v;
}

double mile(const std::string& file, const Line& line, std::size_t i, const char* what) {
    return within(file, line, i, what, -kMaxMile, kMaxMile, "routing miles",
                  "farther than any river runs");
}

void expectTokens(const std::string& file, const Line& line, std::size_t count, const char* what) {
    if (line.tokens.size() != count)
        fail(file, line.number,
             std::string("expected ") + what + " (" + std::to_string(count) + " items), found " +
                 std::to_string(line.tokens.size()) + " items");
}

// Matches in either case, so "Segment" passes, because each character is upper-cased before the
// comparison; the key itself must stay in capitals. Reading the first token relies on readLines
// returning no line without one.
bool isSegmentLine(const Line& line) {
    const std::string& t = line.tokens[0];
    static const std::string key = "SEGMENT";
    return t.size() == key.size() &&
           std::equal(t.begin(), t.end(), key.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

std::string fixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// Ten significant digits without trailing zeros, so 0.25 prints as "0.25". It serves messages and
// writeRiver alike, so a river written out is rounded to ten digits.
std::string general(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return std::string(buf, r.ptr);
}

// Written beside the target and renamed over it, so readers never see half a file, and the
// file keeps the mode and group of the one it replaces.
void writeWhole(const std::string& path, const std::string& text) {
    try {
        basic::WriteWholeFile(path, text);
    } catch (const basic::Error& e) {
        // Rethrown as InputError so that callers of the writers meet the same exception type as
        // callers of the readers.
        throw InputError(basic::messageOf(e));
    }
}

// The rating's pair of rows around a discharge (the end pairs beyond the table).
std::size_t ratingPair(const std::vector<RatingRow>& rows, double q) {
    // Needs at least two rows, and returns k so that rows k and k + 1 both exist. With discharges
    // 1000, 5000 and 20000, a flow of 3000 gives 0, 5000 gives 1, and 50000 also gives 1. The test
    // is written k + 2 < size to avoid subtracting from an unsigned size.
    std::size_t k = 0;
    while (k + 2 < rows.size() && q >= rows[k + 1].discharge)
        ++k;
    return k;
}

// The part of one segment that lies within the routed miles, with its wave properties at the
// reference flow.
struct Reach {
    double length = 0;    // ft
    double celerity = 0;  // ft/s
    double diffusion = 0; // sq ft/s
};

// One computational sub-reach: its Muskingum-Cunge weights and its downstream end.
struct SubReach {
    // Weights of the new upstream, old upstream and old downstream flow, in that order. They sum
    // to 1, so a steady flow passes through unchanged, and they have no unit, so they apply to
    // flows in any unit.
    double c0, c1, c2;
    double endMile;
    double travelSeconds; // a wave's time through it
};

// Works in three passes: segments become pieces clipped to the routed miles, short pieces are
// joined into groups, and groups are cut into equal sub-reaches. It relies on readRiver for two or
// more rows per segment with rising discharge and area. The result is empty when the lowest
// station is at the upstream mile, and route() copes with that.
std::vector<SubReach> buildSubReaches(const Command& cmd, const std::vector<Segment>& river,
                                      double referenceCfs, double stepSeconds, double endMile) {
    // Each segment's celerity dQ/dA and diffusion Q / (2 B S0) at the reference flow.
    std::vector<std::pair<Reach, double>> pieces; // (reach, downstream mile)
    for (const Segment& s : river) {
        double from = std::max(s.upMile, cmd.upMile);
        double to = std::min(s.downMile, endMile);
        if (to <= from)
            continue;
        std::size_t k = ratingPair(s.rows, referenceCfs);
        const RatingRow& lo = s.rows[k];
        const RatingRow& hi = s.rows[k + 1];
        // The slope of the rating between the two rows, above zero because both columns rise. From
        // 1000 cfs at 500 sq ft to 5000 cfs at 1500 sq ft it is 4000 / 1000 = 4 ft/s.
        double celerity = (hi.discharge - lo.discharge) / (hi.area - lo.area);
        // The smallest positive width in the rating, used as a floor below. Some width is
        // positive, since hi has a discharge above zero and readRiver then demands a width.
        double minWidth = hi.width;
        for (const RatingRow& r : s.rows)
            if (r.width > 0)
                minWidth = std::min(minWidth, r.width);
        // Beyond the table this line extrapolates, and a first row may have width 0, so the result
        // can reach zero or less. The floor keeps the diffusion's divisor positive.
        double width = lo.width + (referenceCfs - lo.discharge) * (hi.width - lo.width) /
                                      (hi.discharge - lo.discharge);
        width = std::max(width, minWidth);
        Reach r{(to - from) * kFeetPerMile, celerity, referenceCfs / (2.0 * width * s.slope)};
        pieces.push_back({r, to});
    }

    // Segments shorter than a wave travels in one step are merged with their neighbours, so
    // that no sub-reach is too short for the time step; travel time and diffusion are kept.
    struct Group {
        // Travel times are summed rather than celerities averaged: 2000 ft at 4 ft/s and 3000 ft
        // at 2 ft/s take 500 + 1500 = 2000 s, giving 2.5 ft/s for the 5000 ft. Diffusion is kept
        // multiplied by length, so dividing by the length gives its length-weighted mean.
        double length = 0, travel = 0, diffusionLength = 0, endMile = 0;
        double celerity() const { return length / travel; }
    };
    std::vector<Group> groups;
    Group g;
    for (const auto& [r, to] : pieces) {
        g.length += r.length;
        g.travel += r.length / r.celerity;
        g.diffusionLength += r.diffusion * r.length;
        g.endMile = to;
        // The same as asking whether the travel time has reached one step. At 4 ft/s and an hourly
        // step a group closes once it is 14400 ft long.
        if (g.length >= g.celerity() * stepSeconds) {
            groups.push_back(g);
            g = Group{};
        }
    }
    if (g.length > 0) {
        // A remainder at the downstream end has no later neighbour to join. Under half a step it
        // goes into the group above; otherwise, or when there is no group above, it stands alone.
        if (!groups.empty() && g.length < 0.5 * g.celerity() * stepSeconds) {
            Group& last = groups.back();
            last.length += g.length;
            last.travel += g.travel;
            last.diffusionLength += g.diffusionLength;
            last.endMile = g.endMile;
        } else {
            groups.push_back(g);
        }
    }

    // Each group in equal sub-reaches whose length keeps all three weights at or above zero.
    // Their number sets the cost of every step: counted before any is made, and refused
    // beyond the bound, with the stretch that asks the most.
    double total = 0, most = 0;
    // Stays null when there are no groups, but then the total is 0 and the message that
    // dereferences it is not reached. With a group present it is set, since each count is at least
    // 1.
    const Group* worst = nullptr;
    double worstStart = cmd.upMile, start = cmd.upMile;
    for (const Group& gr : groups) {
        const double c = gr.celerity(), d = gr.diffusionLength / gr.length;
        const double n = std::max(1.0, std::ceil(gr.length / (2.0 * d / c + c * stepSeconds)));
        total += std::isfinite(n) ? n : HUGE_VAL;
        if (!(n <= most)) {
            most = n, worst = &gr, worstStart = start;
        }
        start = gr.endMile;
    }
    if (!(total <= kMaxSubReaches))
        throw InputError(
            cmd.dataFile + ": the river would need " + general(total) +
            " sub-reaches at a time step of " + general(stepSeconds / 60.0) +
            " minutes, more than the " + std::to_string(kMaxSubReaches) + " USFlow routes; miles " +
            general(worstStart) + " to " + general(worst->endMile) + " alone need " +
            general(most) + " (a wave celerity of " + general(worst->celerity()) +
            " ft/s and a diffusion of " + general(worst->diffusionLength / worst->length) +
            " sq ft/s): check their slopes and ratings");
    std::vector<SubReach> subs;
    double startMile = cmd.upMile;
    for (const Group& gr : groups) {
        double c = gr.celerity();
        double d = gr.diffusionLength / gr.length;
        // The length at which c0 falls to zero; a longer sub-reach would make it negative. With c
        // = 4 ft/s, d = 7200 sq ft/s and a step of 3600 s it is 3600 + 14400 = 18000 ft, so a
        // 50000 ft group needs 3 sub-reaches. The count above uses the same formula, and the two
        // must change together or the bound no longer protects the conversion to int.
        double longest = 2.0 * d / c + c * stepSeconds;
        int n = std::max(1, static_cast<int>(std::ceil(gr.length / longest)));
        double dx = gr.length / n;
        // Continuing that example, dx is 16667 ft and x = 0.5 - 7200 / 66667 = 0.392. With k =
        // 4167 s the weights come to about 0.04, 0.79 and 0.17. Where dx is short against the
        // diffusion, x would go below zero and is held at 0.
        double x = std::clamp(0.5 - d / (c * dx), 0.0, 0.5);
        double k = dx / c;
        double denom = k * (1.0 - x) + 0.5 * stepSeconds;
        SubReach sr{(0.5 * stepSeconds - k * x) / denom, (0.5 * stepSeconds + k * x) / denom,
                    (k * (1.0 - x) - 0.5 * stepSeconds) / denom, 0, k};
        for (int i = 1; i <= n; ++i) {
            // The last sub-reach takes the group's own end mile, so rounding in the interpolation
            // leaves no gap before the next group.
            sr.endMile = i == n ? gr.endMile : startMile + (gr.endMile - startMile) * i / n;
            subs.push_back(sr);
        }
        startMile = gr.endMile;
    }
    return subs;
}

} // namespace

// The first line holds the run's six settings and each further line one station mile. Because
// readLines splits at blanks and commas, no name in this file can contain either.
Command readCommand(const std::string& path) {
    std::vector<Line> lines = readLines(path, false);
    if (lines.empty())
        fail(path, 0, "is empty");
    const Line& head = lines[0];
    expectTokens(path, head, 6,
                 "run name, inflow file, upstream mile, downstream mile, data file, interval");
    Command c;
    c.runName = head.tokens[0];
    // run() appends ".dat" to this name to form the output path, so a slash would move the output
    // to another directory.
    if (c.runName.find('/') != std::string::npos || c.runName == "." || c.runName == "..")
        fail(path, head.number, "the run name \"" + c.runName + "\" must be a bare file name");
    c.inflowFile = head.tokens[1];
    c.upMile = mile(path, head, 2, "upstream mile");
    c.downMile = mile(path, head, 3, "downstream mile");
    c.dataFile = head.tokens[4];
    double every = number(path, head, 5, "record interval");
    // The upper limit also keeps the conversion to int below in range.
    if (every < 1 || every != std::floor(every) || every > 1e6)
        fail(path, head.number, "the record interval must be a whole number of steps, 1 or more");
    c.printEvery = static_cast<int>(every);
    if (!(c.upMile < c.downMile))
        fail(path, head.number, "the upstream mile must lie above the downstream mile");
    // Every station adds a flow to every record written.
    if (lines.size() - 1 > static_cast<std::size_t>(kMaxStations))
        fail(path, 0,
             "names " + std::to_string(lines.size() - 1) + " stations; USFlow reports at most " +
                 std::to_string(kMaxStations));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        expectTokens(path, lines[i], 1, "one station mile");
        double at = number(path, lines[i], 0, "station mile");
        // A station may overshoot an end by the tolerance; route() clamps its weight, so it gets
        // the flow at that end.
        if (at < c.upMile - kMileTolerance || at > c.downMile + kMileTolerance)
            fail(path, lines[i].number,
                 "the station mile " + general(at) + " lies outside the routed miles " +
                     general(c.upMile) + " to " + general(c.downMile));
        c.stations.push_back(at);
    }
    if (c.stations.empty())
        fail(path, 0, "names no station");
    return c;
}

// Returns at least one full day of evenly spaced points with a step that divides the day, which is
// what lets route() treat the first points as a repeating daily cycle.
Inflow readInflow(const std::string& path) {
    Inflow in;
    std::vector<Line> lines = readLines(path, false);
    for (const Line& line : lines) {
        expectTokens(path, line, 2, "a time and a flow");
        double t = within(path, line, 0, "time", -kMaxHours, kMaxHours, "hours",
                          "longer than any release is routed");
        double q = number(path, line, 1, "flow");
        if (q < 0)
            fail(path, line.number, "the flow " + general(q) + " is negative");
        if (q > kMaxInflow)
            fail(path, line.number,
                 "the flow " + general(q) + " m3/s is above " + general(kMaxInflow) +
                     " m3/s, more than any river carries");
        if (!in.time.empty() && t <= in.time.back())
            fail(path, line.number, "the times must increase");
        in.time.push_back(t);
        in.flow.push_back(q);
    }
    if (in.time.size() < 2)
        fail(path, 0, "holds fewer than two points");
    const std::size_t n = in.time.size();
    // Taken over the whole span so that rounding of single times averages out. Times 0, 0.333333
    // and 0.666667 have unequal gaps, yet the step comes to 0.3333335.
    in.step = (in.time.back() - in.time.front()) / static_cast<double>(n - 1);
    const double first = in.time[1] - in.time[0];
    // Each gap is compared with the first one, not with its neighbour, so small differences cannot
    // build up along the series. Every line gave one point, so lines[i] is the line of point i.
    for (std::size_t i = 1; i < n; ++i)
        if (std::fabs(in.time[i] - in.time[i - 1] - first) > kStepTolerance)
            fail(path, lines[i].number, "the points are not equally spaced in time");
    // The routing averages the first day's release: a step longer than a day leaves no day
    // to average over.
    if (in.step > 24.0 + kStepTolerance)
        fail(path, lines[1].number,
             "its time step of " + general(in.step) + " hours is longer than a day");
    // A step of 0.333333 hours gives 72.00007, close enough to 72; a 7-hour step gives 3.43 and is
    // refused.
    double perDay = 24.0 / in.step;
    if (std::round(perDay) < 1 || std::fabs(perDay - std::round(perDay)) > 1e-3)
        fail(path, 0, "its time step does not divide the day into whole steps");
    // route() sums this many flows from the start of the series, so a shorter one would be read
    // past its end.
    if (static_cast<double>(n) < std::round(perDay))
        fail(path, 0, "holds less than one day");
    return in;
}

// Returns the segments from upstream to downstream, each starting where the one before ends. The
// index moves inside the body, past a header and then past its rows; a surplus row is therefore
// taken for the next header and refused as not being a SEGMENT line.
std::vector<Segment> readRiver(const std::string& path) {
    std::vector<Line> lines = readLines(path, true);
    std::vector<Segment> river;
    for (std::size_t i = 0; i < lines.size();) {
        const Line& head = lines[i++];
        if (!isSegmentLine(head))
            fail(path, head.number, "expected a SEGMENT line, found \"" + head.tokens[0] + "\"");
        expectTokens(path, head, 5, "SEGMENT, upstream mile, downstream mile, slope, row count");
        Segment s;
        s.upMile = mile(path, head, 1, "upstream mile");
        s.downMile = mile(path, head, 2, "downstream mile");
        s.slope = number(path, head, 3, "bed slope");
        double rows = number(path, head, 4, "row count");
        if (!(s.upMile < s.downMile))
            fail(path, head.number,
                 "the segment's upstream mile must lie above its downstream mile");
        if (!(s.slope > 0))
            fail(path, head.number, "the bed slope must be above 0");
        if (s.slope < kMinSlope || s.slope > kMaxSlope)
            fail(path, head.number,
                 "the bed slope " + general(s.slope) + " lies outside " + general(kMinSlope) +
                     " to " + general(kMaxSlope) + " ft per ft, any river's bounds");
        if (rows < 2 || rows != std::floor(rows) || rows > kMaxRatingRows)
            fail(path, head.number,
                 "a segment needs a whole number of rating rows, 2 to " +
                     std::to_string(kMaxRatingRows));
        // With gaps and overlaps ruled out, route() can judge coverage from the first and last
        // segment alone.
        if (!river.empty() && std::fabs(s.upMile - river.back().downMile) > kMileTolerance)
            fail(path, head.number,
                 "the segment starts at mile " + general(s.upMile) +
                     " but the one above it ends at mile " + general(river.back().downMile));
        for (int k = 0; k < static_cast<int>(rows); ++k) {
            // Stopping at a SEGMENT line puts the blame on the header with the wrong count instead
            // of on a misread row.
            if (i >= lines.size() || isSegmentLine(lines[i]))
                fail(path, head.number,
                     "the segment has fewer rating rows than the " +
                         std::to_string(static_cast<int>(rows)) + " it declares");
            const Line& row = lines[i++];
            expectTokens(path, row, 3, "discharge, wetted area, top width");
            RatingRow r{number(path, row, 0, "discharge"), number(path, row, 1, "wetted area"),
                        number(path, row, 2, "top width")};
            if (r.discharge < 0 || r.area < 0 || r.width < 0)
                fail(path, row.number, "discharge, area and width must not be negative");
            within(path, row, 0, "discharge", 0, kMaxDischarge, "cfs");
            within(path, row, 1, "wetted area", 0, kMaxArea, "sq ft");
            within(path, row, 2, "top width", 0, kMaxWidth, "ft");
            if (r.discharge > 0 && r.width <= 0)
                fail(path, row.number, "a flowing river needs a top width above 0");
            // Equal values are refused too: buildSubReaches divides by the difference in both
            // columns between neighbouring rows.
            if (!s.rows.empty() &&
                (r.discharge <= s.rows.back().discharge || r.area <= s.rows.back().area))
                fail(path, row.number, "discharge and wetted area must both rise from row to row");
            s.rows.push_back(r);
        }
        river.push_back(std::move(s));
    }
    if (river.empty())
        fail(path, 0, "holds no SEGMENT");
    return river;
}

// The layout is the one readRiver accepts, which skips the lines that start with an asterisk. The
// title must be a single line, as just its start is marked as a comment.
void writeRiver(const std::string& path, const std::vector<Segment>& river,
                const std::string& title) {
    std::ostringstream out;
    out << "* " << title << "\r\n"
        << "* Miles are routing miles (river mile - 15.62), growing downstream.\r\n"
        << "* SEGMENT <upstream mile> <downstream mile> <bed slope ft/ft> <rows>, then one\r\n"
        << "* line per row: <discharge cfs> <wetted area sq ft> <top width ft>\r\n";
    for (const Segment& s : river) {
        out << "SEGMENT " << general(s.upMile) << ' ' << general(s.downMile) << ' '
            << general(s.slope) << ' ' << s.rows.size() << "\r\n";
        for (const RatingRow& r : s.rows)
            out << general(r.discharge) << ' ' << general(r.area) << ' ' << general(r.width)
                << "\r\n";
    }
    writeWhole(path, out.str());
}

Routed route(const Command& cmd, const Inflow& inflow, const std::vector<Segment>& river) {
    // Routing stops at the farthest station, which may lie well above the command's downstream
    // mile. There must be a station; readCommand refuses a file without one.
    const double endMile = *std::max_element(cmd.stations.begin(), cmd.stations.end());
    if (river.front().upMile > cmd.upMile + kMileTolerance ||
        river.back().downMile < endMile - kMileTolerance)
        throw InputError(cmd.dataFile + ": covers miles " + general(river.front().upMile) + " to " +
                         general(river.back().downMile) + ", but the run needs miles " +
                         general(cmd.upMile) + " to " + general(endMile));

    // Rounded, not truncated: a step slightly over 20 minutes would otherwise give 71 steps
    // instead of 72.
    const std::size_t perDay = static_cast<std::size_t>(std::lround(24.0 / inflow.step));
    double dailyMean = 0;
    for (std::size_t i = 0; i < perDay; ++i)
        dailyMean += inflow.flow[i];
    dailyMean /= static_cast<double>(perDay);

    const double stepSeconds = inflow.step * 3600.0;
    // The ratings are in cfs, so the mean is converted for this call alone: 283.17 m3/s becomes
    // 10000 cfs.
    std::vector<SubReach> subs =
        buildSubReaches(cmd, river, dailyMean / kCubicMetresPerCubicFoot, stepSeconds, endMile);

    // flows[0] is the release at the dam, flows[j] the flow at the end of sub-reach j.
    std::vector<double> flows(subs.size() + 1, dailyMean);
    // Moves the whole river on by one step, from the dam downwards, since each sub-reach needs the
    // new flow of the one above. The old flow is saved before it is overwritten because the next
    // sub-reach needs that as well. With weights 0.2, 0.5 and 0.3 and a river at 100, a release of
    // 200 gives 40 + 50 + 30 = 120 at the first end and 24 + 50 + 30 = 104 at the second.
    auto advance = [&](double release) {
        double upOld = flows[0], upNew = release;
        flows[0] = release;
        for (std::size_t j = 0; j < subs.size(); ++j) {
            double old = flows[j + 1];
            double now = subs[j].c0 * upNew + subs[j].c1 * upOld + subs[j].c2 * old;
            flows[j + 1] = now;
            upOld = old;
            upNew = now;
        }
    };

    Routed out;
    double largest = *std::max_element(inflow.flow.begin(), inflow.flow.end());
    // Relative to the largest flow, so a peak of 5000 m3/s allows a change of 5e-7. The floor of 1
    // keeps it above zero when the inflow is zero throughout.
    const double tolerance = 1e-10 * std::max(largest, 1.0);
    bool settled = false;
    for (int day = 1; day <= kMaxSpinUpDays && !settled; ++day) {
        // States one whole day apart are compared, because within a day the flows keep moving with
        // the release even once the cycle repeats.
        std::vector<double> before = flows;
        for (std::size_t i = 0; i < perDay; ++i)
            advance(inflow.flow[i]);
        out.spinUpDays = day;
        double change = 0;
        for (std::size_t j = 0; j < flows.size(); ++j)
            change = std::max(change, std::fabs(flows[j] - before[j]));
        settled = change <= tolerance;
    }
    // The last simulated day is taken as the river's daily cycle: a river still changing is
    // refused rather than routed on for ever.
    if (!settled) {
        double travel = 0;
        for (const SubReach& sr : subs)
            travel += sr.travelSeconds;
        throw InputError(cmd.dataFile + ": the river has not settled into a repeating day after " +
                         std::to_string(kMaxSpinUpDays) +
                         " days of the first day's release (a wave takes " +
                         general(travel / 86400.0) +
                         " days to pass the routed miles): check its slopes and ratings");
    }

    // Each station's flow lies between the two nearest sub-reach ends.
    std::vector<double> nodeMile(1, cmd.upMile);
    for (const SubReach& s : subs)
        nodeMile.push_back(s.endMile);
    struct Weight {
        std::size_t node;
        double w;
    };
    std::vector<Weight> weights;
    for (double mile : cmd.stations) {
        // For ends at miles 0, 3 and 6, a station at 4.5 gets node 1 and weight 0.5. One exactly
        // at 3 keeps node 0 with weight 1, which yields the same flow as node 1. With no sub-reach
        // there is a single node, and the weight stays 0.
        std::size_t j = 0;
        while (j + 2 < nodeMile.size() && mile > nodeMile[j + 1])
            ++j;
        double w = 0;
        if (j + 1 < nodeMile.size())
            w = std::clamp((mile - nodeMile[j]) / (nodeMile[j + 1] - nodeMile[j]), 0.0, 1.0);
        weights.push_back({j, w});
    }

    const std::size_t n = inflow.time.size();
    for (std::size_t i = 0; i < n; ++i) {
        advance(inflow.flow[i]);
        // Counted from 1 but stamped with the time of point i. With 25 points and an interval of
        // 3, records fall on points 2, 5 and so on up to 23, eight in all.
        if (i + 1 < n && (i + 1) % static_cast<std::size_t>(cmd.printEvery) == 0) {
            out.time.push_back(inflow.time[i]);
            std::vector<double> record;
            for (const Weight& wt : weights) {
                double q = flows[wt.node];
                // Skipping a zero weight also avoids reading past the end of flows when the dam is
                // the single node.
                if (wt.w > 0)
                    q += wt.w * (flows[wt.node + 1] - q);
                record.push_back(q);
            }
            out.flow.push_back(std::move(record));
        }
    }
    return out;
}

// The run can be without records: 24 points at an interval of 24 give none, because the last point
// is left out.
void writeRouted(const std::string& path, const Routed& routed) {
    // A file of no records or of flows that are no numbers would be read as a good routing.
    if (routed.time.empty())
        throw InputError(path + ": the run gives no record to write (the inflow is shorter "
                                "than one record interval)");
    // All flows are checked before any text is built, so a bad value late in the run leaves an
    // existing output file untouched.
    for (const auto& record : routed.flow)
        for (double q : record)
            if (!std::isfinite(q))
                throw InputError(path + ": the routing gives a flow that is not a number; "
                                        "nothing is written");
    std::string text;
    for (std::size_t i = 0; i < routed.time.size(); ++i) {
        // One line per record: the time, then the flows in the order in which the command file
        // lists the stations.
        text += fixed(routed.time[i], 6);
        for (double q : routed.flow[i])
            text += ' ' + fixed(q, 4);
        text += "\r\n";
    }
    writeWhole(path, text);
}

// Output comes last, after every read and the routing have succeeded. The inflow and river paths
// are used as the command file gives them, so relative ones depend on the working directory, as
// does the output.
int run(const std::string& commandFile, std::ostream& err) {
    try {
        Command cmd = readCommand(commandFile);
        Inflow inflow = readInflow(cmd.inflowFile);
        std::vector<Segment> river = readRiver(cmd.dataFile);
        Routed routed = route(cmd, inflow, river);
        writeRouted(cmd.runName + ".dat", routed);
        return 0;
    } catch (const std::exception& e) {
        // Catches every standard exception, not just InputError, so running out of memory also
        // ends in a message and result 1.
        err << "USFlow: " << basic::messageOf(e) << std::endl;
        return 1;
    }
}

} // namespace usflow
