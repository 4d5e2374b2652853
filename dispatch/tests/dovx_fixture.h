// Test fixtures of the dispatch program: a scratch hydrology folder with one month's control,
// parameter, load and price files laid out as the scenario processor and the data set give
// them, and a host that records what a run shows.
#pragma once

#include "dispatch/dovxbat_run.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dovxtest {

namespace fs = std::filesystem;

// A fresh folder that is removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "dovx-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string s;
    while (std::getline(in, s)) {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        out.push_back(s);
    }
    return out;
}

// The calendar the load and price files follow: February of 29 days and the first Sunday
// of each month.
inline constexpr int DaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr int FirstSunday[12] = {7, 4, 3, 7, 5, 2, 7, 4, 1, 6, 3, 1};
inline constexpr const char* MonthName[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};

// Load in MW of hour h (1..24) of a day: a night low and a day peak; Sundays lighter.
inline double fixtureLoad(int h, bool sunday) {
    double base = (h >= 8 && h <= 21) ? 1100.0 + 40.0 * (h <= 15 ? h - 8 : 21 - h) : 650.0;
    return sunday ? base * 0.8 : base;
}
inline double fixturePrice(int h, bool sunday) {
    return (h >= 8 && h <= 21 ? 32.5 : 18.25) - (sunday ? 4.0 : 0.0);
}

// One month of dispatch input as the scenario processor writes it.
struct MonthFixture {
    int month = 1;
    std::optional<long long> hours; // the control file's hour count; else the month's days x 24
    double volume = 700000;
    double upRamp = 4000, downRamp = 2500, maxFlow = 25000, maxDailyChange = 8000;
    double elevation = 3677.7;
    double dayMinFlow = 8000, nightMinFlow = 5000; // the day's hours and the rest
    int dayFirstHour = 8, dayLastHour = 19;
    std::optional<double> flatPrice; // one price for every hour instead of the day's pattern
    int days() const { return DaysInMonth[month - 1]; }
    std::string loadName() const { return std::string("cy") + MonthName[month - 1] + "96.prn"; }
    std::string priceName() const { return std::string(MonthName[month - 1]) + "96.hpr"; }

    std::string control() const {
        std::ostringstream s;
        s << "filename = peakshav.ctr\r\nCONTROL FILE FOR DovxW95B\r\n*\r\npeakshav.par\r\n"
          << hours.value_or(days() * 24) << "\r\n"
          << loadName() << "\r\n"
          << priceName() << "\r\npeakshav.out\r\n";
        return s.str();
    }
    std::string parameters() const {
        std::ostringstream s;
        s << "filename = peakshav.par\r\nE_VASKOLT\r\n10/24/96\r\n"
          << "PARAMETER FILE FOR Dovx02g ver 1.2\r\n"
          << "REMARK: USED FOR PHASE II HYDRO OPT RESEARCH\r\nREMARK: REPRESENTATIVE ___\r\n"
          << "REMARK: DIURNAL SCENARIO _____\r\n"
          << std::string(60, '=') << "\r\n*\r\n";
        s << std::setprecision(10);
        auto value = [&s](double v, const std::string& label) {
            s << " " << v << "           " << label << "\r\n";
        };
        value(volume, "{release volume (af/month)}");
        value(upRamp, "{upramp rate (cfs/hr)}");
        value(downRamp, "{downramp rate (cfs/hr)}");
        value(maxFlow, "{maximum flow constraint (cfs)}");
        value(maxDailyChange, "{maximum daily change constraint (cfs)}");
        value(elevation, "{reservoir elevation (ft above msl)}");
        for (int h = 1; h <= 24; ++h)
            value(h >= dayFirstHour && h <= dayLastHour ? dayMinFlow : nightMinFlow,
                  "{hour  " + std::to_string(h) + " minimum flow (cfs) }");
        s << "\r\n";
        return s.str();
    }
    // 11 heading lines, then two lines a day: the day's identifier and 12 hours each.
    std::string hourly(bool price, int dayCount = -1) const {
        std::ostringstream s;
        s << (price ? "HOURLY PRICES ($/MWH)" : "HOURLY LOADS (MW)") << "\r\n";
        for (int i = 2; i <= 11; ++i)
            s << "heading line " << i << "\r\n";
        int n = dayCount < 0 ? days() : dayCount;
        for (int d = 1; d <= n; ++d) {
            bool sunday = (d - FirstSunday[month - 1]) % 7 == 0 && d >= FirstSunday[month - 1];
            for (int half = 0; half < 2; ++half) {
                s << "  " << 960000 + month * 100 + d;
                for (int h = half * 12 + 1; h <= half * 12 + 12; ++h)
                    s << " "
                      << (price ? flatPrice.value_or(fixturePrice(h, sunday))
                                : fixtureLoad(h, sunday));
                s << "\r\n";
            }
        }
        return s.str();
    }
    // The two files the scenario processor writes before each start.
    void writeRunFiles(const ScratchDir& dir) const {
        writeFile(dir.file("peakshav.ctr"), control());
        writeFile(dir.file("peakshav.par"), parameters());
    }
    void write(const ScratchDir& dir) const {
        writeRunFiles(dir);
        writeFile(dir.file(loadName()), hourly(false));
        writeFile(dir.file(priceName()), hourly(true));
    }
};

// Records what a run shows and answers its questions as scripted.
struct RecordingHost : dovxbat::RunHost {
    std::vector<std::string> statuses;
    std::vector<std::pair<dovxbat::MessageKind, std::string>> messages;
    int beeps = 0;
    bool answerYes = true;
    int questions = 0;
    std::optional<std::string> saveAnswer;
    int saveDialogs = 0;

    void status(const std::string& line) override { statuses.push_back(line); }
    void beep() override { ++beeps; }
    void message(dovxbat::MessageKind kind, const std::string& text) override {
        messages.emplace_back(kind, text);
    }
    bool confirm(const std::string&) override {
        ++questions;
        return answerYes;
    }
    std::optional<std::string> chooseOutputFile(const std::string&) override {
        ++saveDialogs;
        return saveAnswer;
    }
    // The first line of the only message shown.
    std::string onlyMessage() const {
        if (messages.size() != 1)
            return std::string("(").append(std::to_string(messages.size())) + " messages)";
        return messages[0].second.substr(0, messages[0].second.find('\n'));
    }
};

} // namespace dovxtest
