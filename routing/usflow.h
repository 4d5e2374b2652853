// USFlow: carries the dam's hourly release down the river and gives the routed flow at each
// reach's middle, for the release-scenario processing. The river is a chain of segments, each
// with a rating (discharge, wetted area, top width) and a bed slope, read from "caddqd.In".
#pragma once
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace usflow {

// Bounds of what a river has, and of the work USFlow takes on. Input beyond them is refused, so
// that the program's time and memory follow the size of its input files.
inline constexpr double kMaxMile = 5000;     // routing miles either side of the datum
inline constexpr double kMinSlope = 1e-6;    // ft per ft: 0.005 ft a mile, flatter than any river
inline constexpr double kMaxSlope = 0.1;     // ft per ft: a mountain torrent
inline constexpr double kMaxDischarge = 1e7; // cfs, beyond the largest river's flood
inline constexpr double kMaxArea = 1e7;      // wetted area, sq ft
inline constexpr double kMaxWidth = 2e5;     // top width, ft (38 miles)
inline constexpr double kMaxInflow = 3e5;    // m3/s, about kMaxDischarge
inline constexpr double kMaxHours = 1e6;     // inflow times either side of 0 (114 years)
inline constexpr int kMaxRatingRows = 1000;  // per segment
inline constexpr int kMaxStations = 100;     // stations of one command file
inline constexpr int kMaxSubReaches = 1000;  // computational sub-reaches of the whole river
inline constexpr int kMaxSpinUpDays = 60;    // days of the first day's release to settle

// Bad input: the text names the file, the line where there is one, and what is wrong.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command file: what to route, over which miles, and where to report the flows.
struct Command {
    std::string runName;          // the routed flows go to runName & ".dat"
    std::string inflowFile;       // hourly release at the upstream end
    double upMile = 0;            // upstream end (the dam), routing miles
    double downMile = 0;          // downstream end, routing miles
    std::string dataFile;         // river data ("caddqd.In")
    int printEvery = 1;           // a record every this many inflow steps
    std::vector<double> stations; // miles whose flows are reported, in this order
};

// Inflow: equally spaced times (hours) and flows (cubic metres per second).
struct Inflow {
    std::vector<double> time;
    std::vector<double> flow;
    double step = 0; // hours between points
};

struct RatingRow {
    double discharge = 0; // cfs
    double area = 0;      // wetted area, sq ft
    double width = 0;     // top width, ft
};

// A stretch of river with one rating; miles grow downstream.
struct Segment {
    double upMile = 0;
    double downMile = 0;
    double slope = 0; // bed slope, ft per ft
    std::vector<RatingRow> rows;
};

struct Routed {
    std::vector<double> time;              // hours, one per record
    std::vector<std::vector<double>> flow; // per record, one flow per station (m3/s)
    int spinUpDays = 0;                    // days run before the daily cycle repeated
};

Command readCommand(const std::string& path);
Inflow readInflow(const std::string& path);
std::vector<Segment> readRiver(const std::string& path);
// The river data file, with a title line and the layout described at its top.
void writeRiver(const std::string& path, const std::vector<Segment>& river,
                const std::string& title);

// Muskingum-Cunge routing with each segment's parameters taken at the daily mean inflow,
// spun up from that mean until the daily cycle repeats; then the inflow series is routed and
// a record is kept at each inflow time but the last (every printEvery-th).
Routed route(const Command& command, const Inflow& inflow, const std::vector<Segment>& river);
// Written whole to a temporary file first, so a failed write leaves nothing behind.
void writeRouted(const std::string& path, const Routed& routed);

// The program: reads the command file and everything it names, routes, writes the routed-flow
// file. 0 on success; on bad input nothing is written, the message goes to err, result 1.
int run(const std::string& commandFile, std::ostream& err);

} // namespace usflow
