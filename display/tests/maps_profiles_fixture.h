// A small river for the map and profile tests: four reaches (2..4 simulated, reach 3 only 1.5
// miles long), a straight river line with a vertex every mile, one lake, one tributary, two
// labels, and a catalogue of one monthly graph with two series and their continuous legends.
#pragma once
#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/VectorMap.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mapstest {

inline std::string riverMif(int n, bool trailingBlank) {
    std::ostringstream s;
    for (int i = 0; i < 9; ++i)
        s << "header " << i << "\r\n";
    for (int i = 0; i < n; ++i)
        s << "Point " << 10 + i * 2 << " " << 20 + i * 0.2 << "\r\n    Symbol (35,0,4)\r\n";
    if (trailingBlank)
        s << "\r\n";
    return s.str();
}
inline std::string riverMid(int n) {
    std::ostringstream s;
    for (int i = 0; i < n; ++i)
        s << i + 1 << "," << i << "\r\n";
    return s.str();
}
// A lake region (a square over miles 30..34 of the line), a stray line, a tributary polyline.
inline const char* LakesMif = "Version 300\r\nCharset\r\nDelimiter\r\nCoordSys\r\n"
                              "Columns 1\r\n  Name Char(20)\r\nData\r\n\r\n"
                              "Region  1\r\n  4\r\n70 30\r\n78 30\r\n78 40\r\n70 40\r\n"
                              "    Pen\r\n    Brush\r\n    Center 74 35\r\n"
                              "stray text\r\n"
                              "Pline 3\r\n20 21\r\n20 26\r\n22 29\r\n    Pen (1,2,0)\r\n\r\n";
inline const char* Labels = "\"River mile\",\"Label\"\r\n2\r\n12,\"Upper camp\"\r\n300,\"Far away\"\r\n";
inline const char* Catalogue = "t\r\n2\r\n3\r\n4\r\n1, 2\r\n1, M, 2, \"Flow\"\r\n\" min\", \" max\"\r\n"
                               "0, 1, 11\r\n";
inline const char* LegendText = "2\r\nFlow min\r\n11,1\r\n2,0,0,1\r\n0,0\r\n0,0\r\n"
                                "Flow max\r\n11,2\r\n2,0,0,10\r\n0,0\r\n0,0\r\n";

class SmallRiver : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::ResetProgramState(); // the catalogue and legends loaded here are the only ones
        Main::BindModelHooks();         // the reader checks the store's series, as at start-up
        Main::NReaches = 4;
        Main::FirstReach = 2;
        Main::LastReach = 4;
        Main::ReachMiles.ReDim(basic::Bnd(1, 4));
        Main::ReachName.ReDim(basic::Bnd(1, 4));
        Main::ReachLength.ReDim(basic::Bnd(1, 4));
        const float miles[5] = {0, 10, 20, 21.5f, 40};
        for (int r = 1; r <= 4; ++r) {
            Main::ReachMiles(r).StartRM = miles[r - 1];
            Main::ReachMiles(r).EndRM = miles[r];
            Main::ReachLength(r) = miles[r] - miles[r - 1];
            Main::ReachName(r) = "Reach " + std::to_string(r);
        }
        app.write("graphleg.txt", Catalogue);
        Graphs::LoadGraphFile(app.path("graphleg.txt"));
        Main::NYears = 1; // the first slot holds a year for the values a test sets
        Main::PrepareResults();
        app.write("model.mde", LegendText);
        Legend::LoadLegendFile(app.path("model.mde"));
        Legend::BuildColorRamp(Legend::RampPalette);
    }
    void loadMaps(int n = 41) {
        app.write("riv.mif", riverMif(n, true));
        app.write("riv.mid", riverMid(n));
        app.write("lakes.mif", LakesMif);
        app.write("labels.csv", Labels);
        Main::RiverMapFile = app.path("riv.mif");
        Main::LakesMapFile = app.path("lakes.mif");
        Main::TribsMapFile = app.path("none.mif");
        Main::LegendFile = app.path("model.mde");
        Main::ReachLabelFile = app.path("labels.csv");
        VectorMap::InitMaps();
    }
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
};

} // namespace mapstest
