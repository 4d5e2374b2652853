// A small river and the files the release-scenario processing hands to USFlow, written into a
// temporary folder that the test works in.
#pragma once
#include "platform/basic/basic_error.h"
#include "platform/basic/tests/scratch_dir.h"
#include "routing/usflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace routing_test {

namespace fs = std::filesystem;

// The discharge classes of the cross-section table (cfs).
inline const std::vector<double> kClasses = {5000,  8000,  10000, 15000, 18000, 20000,
                                             25000, 30000, 35000, 40000, 45000, 60000};

// A rating for a channel of the given bottom width: depth grows as a power of discharge.
inline std::vector<usflow::RatingRow> rating(double width) {
    std::vector<usflow::RatingRow> rows{{0, 0, 0}};
    for (double q : kClasses) {
        double depth = 0.9 * std::pow(q / width, 0.6);
        double top = width + 4.0 * depth;
        rows.push_back({q, (width + 2.0 * depth) * depth, top});
    }
    return rows;
}

// A river from the dam (mile -15.62) to mile `end`, in segments of uneven length (some far
// shorter than a wave travels in one step) and varying width.
inline std::vector<usflow::Segment> smallRiver(double end = 40.0) {
    const double lengths[] = {0.05, 0.3, 2.0, 0.12, 7.0, 0.6, 3.5};
    std::vector<usflow::Segment> river;
    double mile = -15.62;
    for (int i = 0; mile < end - 1e-9; ++i) {
        double to = std::min(end, mile + lengths[i % 7]);
        river.push_back({mile, to, 0.0012 + 0.0006 * (i % 3), rating(180.0 + 40.0 * (i % 5))});
        mile = to;
    }
    return river;
}

// Hourly mean releases (cfs) of one day: low at night, a peak in the afternoon.
inline std::vector<double> fluctuatingDay() {
    std::vector<double> day;
    for (int h = 1; h <= 24; ++h)
        day.push_back(h >= 8 && h <= 20 ? 8000.0 + 1400.0 * std::min(h - 7, 21 - h) : 8000.0);
    return day;
}

// The inflow series as the processor writes it: 15 points an hour for each day, each moving
// from the previous hour's mean to this hour's, in cubic metres per second, in print zones.
inline void writeInflow(const fs::path& file, const std::vector<double>& hourlyCfs, int days = 3) {
    std::ofstream out(file, std::ios::binary);
    for (int day = 1; day <= days; ++day)
        for (int h = 1; h <= 24; ++h)
            for (int k = 1; k <= 15; ++k) {
                double prev = hourlyCfs[(h + 22) % 24], now = hourlyCfs[h - 1];
                double t = (day - 1) * 24 + (h - 1) + k * 4.0 / 60.0;
                double q = (prev + k * (now - prev) / 15.0) * 0.028317;
                char line[64];
                char time[32];
                std::snprintf(time, sizeof time, "%.6f", t);
                std::snprintf(line, sizeof line, "%-14s%.6f\r\n", time, q);
                out << line;
            }
}

// The command file as the processor writes it: the downstream end is the last reach's end in
// river miles, the stations are reach middles in routing miles.
inline void writeCommand(const fs::path& file, const std::string& x,
                         const std::vector<double>& stations, double downRiverMile = 55.6) {
    std::ofstream out(file, std::ios::binary);
    char mile[32];
    std::snprintf(mile, sizeof mile, "%g", downRiverMile);
    out << "usflow" << x << " inflow" << x << ".dat -15.62 " << mile << " caddqd.In 1\r\n";
    for (double s : stations) {
        char line[32];
        std::snprintf(line, sizeof line, "%.1f\r\n", s);
        out << line;
    }
}

inline std::vector<std::vector<double>> readRecords(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<double>> records;
    for (std::string line; std::getline(in, line);) {
        std::vector<double> r;
        char* p = line.data();
        for (char* end; ; p = end) {
            double v = std::strtod(p, &end);
            if (end == p)
                break;
            r.push_back(v);
        }
        records.push_back(r);
    }
    return records;
}

class InFolder : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        dir = dir_;
    }
    fs::path dir;
};

} // namespace routing_test
