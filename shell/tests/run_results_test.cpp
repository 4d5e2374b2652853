// The month loop gives the same results, bit for bit, as the model it was recorded from: a
// 10-year run of the sample river, physical-only and whole-model, compared graph by graph and
// reach by reach with a digest of its results store, its dump and its end state kept in a
// small fixture for each mode. KESTRAVA_RECORD=1 writes the fixtures afresh (only from code
// known to be right).
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/Legend.h"
#include "display/Profiles.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Physical_hydraulics.h"
#include "physical/Sediment.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "recreation/Rec.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"
#include "state/Main_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

const std::string FixtureDir = std::string(KESTRAVA_SOURCE_DIR) + "/shell/tests/fixtures/";

struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(float v) { add(&v, sizeof v); }
    std::string text() const {
        std::ostringstream s;
        s << std::hex << h;
        return s.str();
    }
};

template <class T> std::string arrayDigest(const basic::Array<T>& a) {
    Digest d;
    if (a.IsDimensioned())
        d.add(a.data(), a.size() * sizeof(T));
    return d.text();
}

// The last run's digests. Every graph of the catalogue by reach (its series, months
// 1..CumMonth) and the end state:
// the river's flows, stages and sand; in a whole-model run also its production, vegetation,
// populations and angling. Then the dump of every variable and reach and what was told.
std::map<std::string, std::string> runResults(const ui::MessageRecorder& messages) {
    std::map<std::string, std::string> out;
    const bool physicalOnly = Main::PhysicalOnly != basic::False;
    for (int g = 1; g <= Main::NGraphs; ++g)
        for (int r = 1; r <= Main::NReaches; ++r) {
            Digest d;
            // The physical digest was recorded over every series slot of the store; the
            // whole-model one over the graph's own series.
            const int series = physicalOnly ? Main::MaxSets : Main::NSets(g);
            for (int s = 1; s <= series; ++s)
                for (int m = 1; m <= Main::CumMonth; ++m)
                    d.add(Main::Results(0, g, s, r, m));
            out["store g" + std::to_string(g) + " r" + std::to_string(r)] = d.text();
        }
    out["end sand store"] = arrayDigest(Sediment::SandStore);
    out["end monthly flow"] = arrayDigest(Physical::MonFlow);
    out["end stages"] = arrayDigest(Physical::MonMaxStage) + arrayDigest(Physical::MonMinStage);
    out["months"] = std::to_string(Main::CumMonth);
    if (!physicalOnly) {
        out["end production"] = arrayDigest(Production::WaterTemp) +
                                arrayDigest(Production::Oxygen) + arrayDigest(Production::Algae) +
                                arrayDigest(Production::Detritus) +
                                arrayDigest(Production::DetritusBudget);
        out["end insects"] = arrayDigest(Production::Benthos) +
                             arrayDigest(Production::BenthosGroup) +
                             arrayDigest(Production::Drift) + arrayDigest(Production::TerrInsects);
        out["end vegetation"] = arrayDigest(Production::VegCover) + arrayDigest(Production::IndPop);
        out["end populations"] = arrayDigest(Popsubs::TotalAbundance) +
                                 arrayDigest(Popsubs::ReachShare) +
                                 arrayDigest(Popsubs::HarvestRate);
        out["end angling"] = arrayDigest(Rec::AngCatchByReach) +
                             arrayDigest(Rec::AngEffortByReach) +
                             std::to_string(static_cast<long>(Rec::AngEconValue));
    }

    // The dump of every variable and reach, byte for byte.
    for (int j = 0; j < Legend::LegendCount(); ++j)
        Main::DumpVarSel(j) = basic::True;
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        Main::DumpReachSel(r) = basic::True;
    const TestFolder folder;
    const std::string dump = folder.path("dump.out");
    Main::DumpResults(dump);
    std::ifstream in(dump, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Digest d;
    d.add(bytes.data(), bytes.size());
    out["dump"] = d.text() + " " + std::to_string(bytes.size());

    std::string told;
    for (const auto& m : messages.messages())
        told += m.text + "|";
    Digest md;
    md.add(told.data(), told.size());
    out["messages"] = md.text();
    return out;
}

// A 10-year run from 48 of a program just started.
std::map<std::string, std::string> runDigests(bool physicalOnly) {
    ui::ScopedRecorder messages;
    if (!shelltest::StartSample(physicalOnly))
        return {};
    shelltest::RunSample("48", "10");
    return runResults(*messages);
}

// The run's digests against the fixture, key by key; KESTRAVA_RECORD=1 writes the fixture.
void expectRecorded(const std::string& fixture, const std::map<std::string, std::string>& now) {
    ASSERT_FALSE(now.empty()) << "start-up on the sample failed";
    const std::string file = FixtureDir + fixture;
    if (std::getenv("KESTRAVA_RECORD")) {
        std::ofstream out(file, std::ios::binary);
        for (const auto& [key, value] : now)
            out << key << "=" << value << "\n";
        GTEST_SKIP() << "recorded " << file;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::map<std::string, std::string> recorded;
    for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            recorded[line.substr(0, eq)] = line.substr(eq + 1);
    EXPECT_EQ(recorded.size(), now.size());
    for (const auto& [key, value] : recorded) {
        const auto it = now.find(key);
        ASSERT_NE(it, now.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
}

TEST(RunResults, TenYearSampleRunMatchesItsRecordedStoreBitForBit) {
    expectRecorded("sample_run_10_years.txt", runDigests(true));
}

// Every graph of the catalogue: the production, vegetation, angling and population graphs
// beside the physical ones, from their own sources and scales.
TEST(RunResults, TenYearWholeModelSampleRunMatchesItsRecordedStoreBitForBit) {
    expectRecorded("sample_run_10_years_whole_model.txt", runDigests(false));
}

// The same run gives the same results however many runs came before it in the program: a run
// of another start year, and one stopped part-way through its second year, between the two.
// Every stored value, the dump and the state the submodels end with, in both run modes.
TEST(RunResults, ARunGivesTheSameResultsWhateverRunsCameBeforeIt) {
    for (const bool physicalOnly : {true, false}) {
        SCOPED_TRACE(physicalOnly ? "physical-only" : "whole model");
        ui::ScopedRecorder messages;
        ASSERT_TRUE(shelltest::StartSample(physicalOnly));
        auto run = [&](const char* start, const char* years) {
            messages->clear();
            shelltest::RunSample(start, years);
            auto out = runResults(*messages);
            out["end hourly stages"] = arrayDigest(Physical::HourlyStage);
            out["end fish by age"] = arrayDigest(Popsubs::NumbersAtAge);
            out["end catch per effort"] = arrayDigest(Rec::AngCPUEByReach);
            out["end campsites"] = arrayDigest(Rec::ReachCampCap);
            return out;
        };
        const auto first = run("48", "2");
        run("60", "1");
        Main::SetStepObserver([](const std::string& name) {
            if (name == "Main.StoreMonthResults" && Main::CumMonth == 17)
                Main::StopRun = basic::True;
            return false;
        });
        run("48", "3");
        Main::SetStepObserver(nullptr);
        ASSERT_EQ(Main::CumMonth, 17);
        const auto again = run("48", "2");
        ASSERT_EQ(first.size(), again.size());
        for (const auto& [key, value] : first)
            EXPECT_EQ(again.at(key), value) << key;
    }
    shelltest::ResetProgramState();
}

// A run draws the profiles no window shows only when they are asked for: the profiles a
// window opened after the run gets are those it would have shown watching the run.
TEST(RunResults, ProfilesOpenedAfterARunShowWhatTheRunDrew) {
    shelltest::ResetProgramState();
    basic::SetAppDir(KESTRAVA_APP_DIR);
    ui::ScopedRecorder messages;
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = basic::True;
    ASSERT_TRUE(Main::Initialize());
    Main::VisForms(3) = basic::True;
    Main::HeadlessPanel().startYear = "48";
    Main::HeadlessPanel().nYears = "3";
    Main::ProfileMonth = 5; // monthly profiles drawn in May only, annual ones at the year end
    struct Shown {
        std::vector<std::vector<double>> values;
        double yMax;
        bool atScale;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [](ui::Chart& ch) {
        Shown s{{}, ch.YMax(), ch.drawnAtScale()};
        for (int n = 0; n < ch.SeriesCount(); ++n)
            s.values.push_back(ch.values(n));
        return s;
    };
    // A screen that repaints at every request: each month's drawing is laid out as it comes.
    struct View : ui::ChartView {
        ui::Chart* chart = nullptr;
        void chartChanged() override { chart->settle(); }
    } views[7];
    // Watched: every profile drawn on its chart month by month.
    double yMaxBefore[7];
    for (int i = 1; i <= 6; ++i) {
        yMaxBefore[i] = Profiles::Profile(i).YMax();
        views[i].chart = &Profiles::Profile(i);
        Profiles::Profile(i).bindView(&views[i]);
    }
    Main::YMax(2, 2) = 3; // one profile at its set Y range
    Main::PrepareRun();
    Main::RunSimulation();
    std::vector<Shown> watched;
    for (int i = 1; i <= 6; ++i) {
        ui::Chart& ch = Profiles::Profile(i);
        watched.push_back(shown(ch));
        // Unwatched from the same start.
        ch.bindView(nullptr);
        ch.ClearAll();
        ch.SetYMax(yMaxBefore[i]);
    }
    ASSERT_FALSE(watched[0].values.empty());
    ASSERT_FALSE(watched[0].values[0].empty());

    Main::PrepareRun();
    Main::RunSimulation();
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(shown(Profiles::Profile(i)) == watched[i - 1]) << "profile " << i;
}

} // namespace

namespace {

// Sets every number of a column of a sheet to what `f` gives for it.
void setColumn(std::vector<wb::Sheet>& book, const char* sheet, const char* column,
               const std::function<double(double)>& f) {
    for (wb::Sheet& s : book) {
        if (basic::LCase(s.name) != basic::LCase(sheet))
            continue;
        for (std::size_t c = 0; c < s.colCount(); ++c)
            if (basic::LCase(s.at(0, c).text()) == basic::LCase(column))
                for (std::size_t r = 1; r < s.rowCount(); ++r)
                    if (s.at(r, c).isNumber())
                        s.set(r, c, wb::Value(f(s.at(r, c).num())));
        return;
    }
    ADD_FAILURE() << "no sheet " << sheet;
}

} // namespace

// The largest values the readers take, in every record of the physical and release workbooks
// and in every field of the physical parameter file: start-up takes them without a word, and a
// whole-model run computes on them without a run-time error and stores only finite values.
TEST(RunResults, TheLargestAcceptedPhysicalInputsRunWithoutErrorsOrNonFiniteResults) {
    shelltest::ResetProgramState();
    shelltest::TempAppDir app;
    shelltest::CopySampleData(app.path(""), [](const std::filesystem::directory_entry& e) {
        const std::string name = e.path().filename().string();
        return e.is_regular_file() && name != "Ostrel" && name != "dovxw95b" && name != "USFlow" &&
               name.find(".so") == std::string::npos && e.path().extension() != ".qsvw" &&
               e.path().extension() != ".hab";
    });
    const auto largest = [](double v) { return [v](double) { return v; }; };
    std::vector<wb::Sheet> physical = wb::readXls(app.path("physical.xls"));
    // Stages up to 1000 ft, still rising with the discharge.
    setColumn(physical, "StarsOut", "STAGE", [](double s) { return s * 12.4; });
    setColumn(physical, "StarsOut", "VELOCITY", largest(100));
    setColumn(physical, "StarsOut", "WIDTH", largest(1e5));
    for (const char* c : {"AVGQW", "SandMGL", "FineMGL"})
        setColumn(physical, "TribFlow", c, largest(1e6));
    setColumn(physical, "MainTemp", "AVGTEMP", largest(100));
    setColumn(physical, "Mainsed", "AVGSSMGL", largest(1e6));
    setColumn(physical, "Fans", "Basin_Area", largest(1e6));
    setColumn(physical, "SpateEvents", "SpateNum", largest(1000));
    setColumn(physical, "MCPool_Storage", "V_Coarse", largest(1e12));
    for (const char* c : {"Vol_S", "Vol_M", "Vol_L"})
        setColumn(physical, "Eddy_Storage", c, largest(1e12));
    for (const char* c : {"Fines", "Sand", "Grav_Cob", "Talus", "Bedrock"})
        setColumn(physical, "Substrate", c, largest(100));
    wb::writeXls(app.path("physical.xls"), physical);
    std::vector<wb::Sheet> riverware = wb::readXls(app.path("riverware.xls"));
    setColumn(riverware, "Historical", "ACFT", largest(1e7));
    wb::writeXls(app.path("riverware.xls"), riverware);

    // The physical parameter file at the largest values it takes, saved as the sediment
    // window saves it from a start on these workbooks.
    {
        ui::ScopedRecorder quiet;
        Main::SplashChoiceMade = basic::True;
        Main::PhysicalOnly = basic::True;
        ASSERT_TRUE(Main::Initialize());
        using namespace Sediment;
        Production::HeatEx = 1000;
        for (int i = 1; i <= morph::NTribs + 1; ++i)
            for (int m = 1; m <= 12; ++m)
                UserMonSeq(i, m) = i == 1 ? 1e7f : 1e6f;
        MaxRelSeasonAdjust = MVDSSConc = 1e6f;
        PreMVDPropSand = PostMVDPropSand = ErodeRate = WindErodeRate = BaseBeachRelFull = 1;
        for (int k = 1; k <= 3; ++k)
            IniPropSliceFull(k) = 1;
        AngleOfRepose = 89;
        AvgCMLengthInMiles = BedThickMax = 1000;
        RelStoreHalfSat = BedThickHalfSat = 1e7f;
        RelStoreSlope = BedThickSlope = 20;
        CFSLowBeachLimit = CFSHighBeachLimit = 10000000;
        BeachMax.Fill(32767);
        BeachCurve.Fill(10000.0f);
        SavePhysicalParameters(app.path("default.phy"));
        shelltest::ResetProgramState();
    }

    ui::ScopedRecorder messages;
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = basic::False;
    ASSERT_TRUE(Main::Initialize()) << messages->lastText();
    EXPECT_EQ(Sediment::BedThickSlope, 20);
    for (const auto& m : messages->messages())
        EXPECT_NE(m.text.find(".sts"), std::string::npos) << m.text; // none processed yet
    messages->clear();
    EXPECT_EQ(Physical::RelVol(1), 1e7f);
    EXPECT_EQ(morph::TribFlow(morph::TribReach(1), 1), 1e6f);
    EXPECT_GT(Physical::StageTab(Main::LastReach, 13), 900);
    EXPECT_EQ(Physical::WidthTab(Main::FirstReach, 13), 1e5f);
    shelltest::RunSample("48", "2");
    EXPECT_EQ(Main::CumMonth, 24);
    for (const auto& m : messages->messages())
        EXPECT_EQ(m.text.find("Run-time error"), std::string::npos) << m.text;
    int nonFinite = 0;
    for (int g = 1; g <= Main::NGraphs; ++g)
        for (int s = 1; s <= Main::NSets(g); ++s)
            for (int r = 1; r <= Main::NReaches; ++r)
                for (int m = 1; m <= Main::CumMonth; ++m)
                    nonFinite += !std::isfinite(Main::Results(0, g, s, r, m));
    EXPECT_EQ(nonFinite, 0);
}
