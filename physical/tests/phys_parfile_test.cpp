// The physical parameter file: written and read back whole (to the seven significant digits a
// single-precision number is written with), the storage reset to its initial fullness on
// loading, and a file written for another river refused with the parameters kept.
#include "biology/Production.h"
#include "biology/tests/parameter_edges.h"
#include "physical/Sediment_parfile.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/inputs/tests/saves_left.h"
#include "sand_river_fixture.h"

#include <unistd.h>

using testing::HasSubstr;

class PhysParFile : public SandRiverTest {
protected:
    void SetUp() override {
        SandRiverTest::SetUp();
        sandRiver(4, 2, 4);
        eddySheet("Discharge,Vol_S,Vol_M,Vol_L\n2000,10,20,30\n4000,20,40,60\n");
        workbook("pools.xls",
                 {{"MCPool_Storage", "ReachNum,Discharge,V_Coarse\n2,5000,500\n2,8000,400\n"}});
        Sediment::LoadPoolStorageTable("pools.xls", "MCPool_Storage$");
        morph::NTribs = 2;
        for (int r = 2; r <= 4; ++r)
            morph::NEddies(1, r) = 3;
    }
    // Loads `text` as river.phy over an ErodeRate of .5: with `says` null the file loads (the
    // sample's ErodeRate of .01 in place), else one message names the file once and says
    // `says`, and the parameters stay as they were.
    void expectLoadedOrTold(const std::string& text, const char* says) {
        msgs_->clear();
        writeBytes("river.phy", text);
        Sediment::ErodeRate = 0.5f;
        Sediment::LoadPhysicalParameters("river.phy");
        if (!says) {
            EXPECT_TRUE(messages().empty()) << messages()[0].text;
            EXPECT_FLOAT_EQ(Sediment::ErodeRate, 0.01f);
            return;
        }
        ASSERT_EQ(messages().size(), 1u);
        const std::string& m = messages()[0].text;
        EXPECT_EQ(m.find("river.phy"), m.rfind("river.phy")) << m;
        EXPECT_THAT(m, HasSubstr("river.phy"));
        EXPECT_THAT(m, HasSubstr(says));
        EXPECT_FLOAT_EQ(Sediment::ErodeRate, 0.5f);
    }
    static void setEveryParameter() {
        Production::HeatEx = 0.125f;
        for (int i = 1; i <= 3; ++i)
            for (int m = 1; m <= 12; ++m)
                Sediment::UserMonSeq(i, m) = 1000.5f * i + m / 3.0f;
        Sediment::MaxRelSeasonAdjust = 8.23f;
        Sediment::RelativeSeasonal = basic::True;
        Sediment::FullAdjustErode = basic::True;
        Sediment::MVDSSConc = 3.5f;
        Sediment::PreMVDPropSand = 0.4f;
        Sediment::PostMVDPropSand = 0.1f;
        Sediment::HistMVDSSConc = basic::True;
        Sediment::AngleOfRepose = 32.5f;
        Sediment::AvgCMLengthInMiles = 0.15f;
        Sediment::ErodeRate = 0.01f;
        Sediment::WindErodeRate = 0.002f;
        Sediment::SandDest(1) = 0.3f;
        Sediment::SandDest(2) = 0.2f;
        Sediment::SandDest(3) = 0.5f;
        Sediment::IniPropSliceFull(1) = 0.6f;
        Sediment::IniPropSliceFull(2) = 0.5f;
        Sediment::IniPropSliceFull(3) = 0.4f;
        Sediment::RelStoreHalfSat = 15000;
        Sediment::RelStoreSlope = 2.5f;
        Sediment::BedThickMax = 3;
        Sediment::BedThickHalfSat = 25000;
        Sediment::BedThickSlope = 1.5f;
        Sediment::CFSLowBeachLimit = 8000;
        Sediment::CFSHighBeachLimit = 25000;
        Sediment::BaseBeachRelFull = 0.4f;
        for (int r = 2; r <= 4; ++r)
            for (int k = 1; k <= 3; ++k) {
                Sediment::BeachMax(r, k) = static_cast<basic::Integer>(r * 10 + k);
                for (int j = 1; j <= 50; ++j)
                    Sediment::BeachCurve(r, k, j) = r + k + j / 7.0f;
            }
    }
};

// Every value the description holds, set within its domain, written and read back by name: a
// value added to the description is round-tripped with no list here to extend.
TEST_F(PhysParFile, WrittenAndReadBackGivesEveryValueAndResetsTheStorage) {
    const inputs::ParameterFile& described = Sediment::PhysicalParameterFile();
    edges::setEveryValue(described);
    const std::string before = edges::describedValues(described);
    Sediment::SavePhysicalParameters("river.phy");
    const std::string text = readBytes("river.phy");

    edges::setEveryValue(described, 1);
    ASSERT_NE(edges::describedValues(described), before);
    Sediment::SandStore.Fill(123);
    Sediment::LoadPhysicalParameters("river.phy");

    EXPECT_TRUE(messages().empty()) << messages()[0].text;
    EXPECT_EQ(edges::describedValues(described), before);
    // Loading resets every reach's storage to its initial fullness.
    EXPECT_FLOAT_EQ(Sediment::SandStore(1, 3, 1),
                    Sediment::SandStoreCap(1, 3, 1) * Sediment::IniPropSliceFull(1));
    EXPECT_FLOAT_EQ(Sediment::SandStore(3, 4, 0),
                    Sediment::SandStoreCap(3, 4, 1) * Sediment::IniPropSliceFull(3));

    // The second save is the same file: nothing was lost on the way.
    Sediment::SavePhysicalParameters("again.phy");
    EXPECT_EQ(readBytes("again.phy"), text);
    EXPECT_TRUE(savesLeftBeside("river.phy").empty());
    EXPECT_TRUE(savesLeftBeside("again.phy").empty());
}

TEST_F(PhysParFile, TheLayoutHeadsEachLineWithItsName) {
    setEveryParameter();
    Sediment::SavePhysicalParameters("river.phy");
    const std::string text = readBytes("river.phy");
    EXPECT_THAT(text, testing::StartsWith("\"HeatEx\",.125\r\n0,"));
    EXPECT_THAT(text, HasSubstr("\r\n\"SandDest()\",.3,.2,.5\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\n\"BeachMax-2-1\",21\r\n"));
}

TEST_F(PhysParFile, AFileForAnotherRiverIsRefusedAndTheParametersKept) {
    setEveryParameter();
    Sediment::SavePhysicalParameters("three.phy"); // reaches 2..4, two tributaries
    morph::NTribs = 1;
    Sediment::SavePhysicalParameters("onetrib.phy");
    morph::NTribs = 2;
    Sediment::BaseBeachRelFull = 0.7f;
    Sediment::SandStore.Fill(5);

    Sediment::LoadPhysicalParameters("onetrib.phy");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(
        messages()[0].text,
        HasSubstr("onetrib.phy cannot be used: line 4 is \"MaxRelSeasonAdjust\" where row 2 "
                  "belongs; the file was written for 1 tributary, but the river has 2"));

    sandRiver(5, 2, 5); // one reach more than the file holds
    setEveryParameter();
    Sediment::BaseBeachRelFull = 0.7f;
    Sediment::SandStore.Fill(5);
    Sediment::LoadPhysicalParameters("three.phy");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[1].text,
                HasSubstr("holds beach curves for reaches 2 to 4, but the river simulates "
                          "reaches 2 to 5"));
    EXPECT_FLOAT_EQ(Sediment::BaseBeachRelFull, 0.7f);
    EXPECT_EQ(Sediment::SandStore(1, 2, 1), 5);
}

TEST_F(PhysParFile, ADamagedFileIsReportedAndAMissingOneGoesToTheCaller) {
    setEveryParameter();
    Sediment::SavePhysicalParameters("river.phy");
    std::string text = readBytes("river.phy");
    text.replace(text.find("\"ErodeRate\",.01"), 15, "\"ErodeRate\",abc");
    writeBytes("bad.phy", text);
    Sediment::ErodeRate = 0.5f;
    Sediment::LoadPhysicalParameters("bad.phy");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("bad.phy could not be read"));
    EXPECT_FLOAT_EQ(Sediment::ErodeRate, 0.5f);
    EXPECT_EQ(errorOf([] { Sediment::LoadPhysicalParameters("none.phy"); }),
              basic::ErrFileNotFound);
}

TEST_F(PhysParFile, HostileItemsAreRefusedNamingTheLineAndTheParametersKept) {
    setEveryParameter();
    Sediment::SavePhysicalParameters("river.phy");
    const std::string good = readBytes("river.phy");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says; // nullptr: the file loads
    };
    const Case cases[] = {
        // Items far longer than any number once overflowed the stack of the pattern checks.
        {"a pattern row number of 25,000 digits",
         with("\r\n0,", "\r\n" + std::string(25000, '9') + ","),
         "line 2 is \"9999999999999999999999999999999999999999\"... where row 0 belongs"},
        {"blanks before a beach key",
         with("\"BeachMax-2-1\"", std::string(40000, ' ') + "\"BeachMax-2-1\""), nullptr},
        {"a beach key with a reach number beyond any integer",
         with("\"BeachMax-2-1\"", "\"BeachMax-99999999999999-1\""),
         "line 26 is \"BeachMax-99999999999999-1\" where \"BeachMax-2-1\" belongs"},
        {"a share above 1", with("\"PreMVDPropSand\",.4", "\"PreMVDPropSand\",1.5"),
         "line 9: PreMVDPropSand is 1.5; it must lie in 0 to 1"},
        {"a negative rate", with("\"ErodeRate\",.01", "\"ErodeRate\",-.01"),
         "line 14: ErodeRate is -.01; it must lie in 0 to 1"},
        {"no eddy or margin share", with("\"SandDest()\",.3,.2,", "\"SandDest()\",0,0,"),
         "line 16: the eddy and channel-margin shares of SandDest() are both 0"},
        {"a negative release volume", with("\r\n0,", "\r\n0,-"),
         "line 2: the dam's monthly release volume is -1000.833; it must lie in 0 to 1E+07"},
        {"a rate beyond single precision", with("\"ErodeRate\",.01", "\"ErodeRate\",1E+39"),
         "Overflow: line 14: 1E+39"},
        {"a letter for a digit", with("\"ErodeRate\",.01", "\"ErodeRate\",.O1"),
         "could not be read: Type mismatch: line 14: \".O1\"."},
        {"a dam release beyond the river", with("\r\n0,1000.833,", "\r\n0,3E+38,"),
         "line 2: the dam's monthly release volume is 3E+38; it must lie in 0 to 1E+07"},
        {"a margin slope standing upright", with("\"AngleOfRepose\",32.5", "\"AngleOfRepose\",90"),
         "line 12: AngleOfRepose is 90; it must lie in 0 to 89"},
        {"a curve power beyond any flow", with("\"BedThickSlope\",1.5", "\"BedThickSlope\",3E+38"),
         "BedThickSlope is 3E+38; it must lie in 0 to 20"},
        {"a beach limit below no flow",
         with("\"CFSLowBeachLimit\",8000", "\"CFSLowBeachLimit\",-1"),
         "CFSLowBeachLimit is -1; it must lie in 0 to 1E+07"},
        {"a negative beach scale", with("\"BeachMax-2-1\",21", "\"BeachMax-2-1\",-21"),
         "BeachMax-2-1 is -21; it must lie in 0 to 32767"},
        {"a beach curve point beyond any camps",
         with("\"BeachMax-2-1\",21\r\n3.142857,", "\"BeachMax-2-1\",21\r\n3E+38,"),
         "point 1 of the beach curve 2-1 is 3E+38; it must lie in 0 to 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoadedOrTold(c.text, c.says);
    }
}

// What a file holds around its values: shares that cannot all be had, blank lines after the
// last curve or inside the file, a file of another kind, and curves missing for the reaches it
// names. Each is told as it is, and none leaves the parameters changed.
TEST_F(PhysParFile, CoupledSharesAndTheFilesShapeAreToldAsTheyAre) {
    setEveryParameter();
    Sediment::SavePhysicalParameters("river.phy");
    const std::string good = readBytes("river.phy");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string curve23 = "\"BeachMax-2-3\",23\r\n";
    const std::size_t at23 = good.find(curve23), next = good.find("\"BeachMax-3-1\"");
    const struct {
        const char* name;
        std::string text;
        const char* says; // nullptr: the file loads
    } cases[] = {
        {"shares of where the sand goes summing to 2",
         with("\"SandDest()\",.3,.2,.5", "\"SandDest()\",1,1,0"),
         "line 16: the shares of SandDest() sum to 2; they must sum to at most 1"},
        {"shares summing to 1 in single precision",
         with("\"SandDest()\",.3,.2,.5", "\"SandDest()\",.1,.2,.7"), nullptr},
        {"blank lines after the last curve", good + "\r\n  \r\n\r\n", nullptr},
        {"a blank line between two curves", with("\"BeachMax-2-2\"", "\r\n\"BeachMax-2-2\""),
         "line 28 is blank, where \"BeachMax-2-2\" belongs"},
        {"a file of text", "a file of text\r\nthat holds no parameters\r\n",
         "cannot be used: line 1 is \"a file of text\" where \"HeatEx\" belongs"},
        {"a heading and then text", "\"HeatEx\",.1\r\nno pattern here\r\n",
         "line 2 is \"no pattern here\" where row 0 belongs"},
        {"an empty file", "", "river.phy is empty."},
        {"one curve missing for the reaches it names", good.substr(0, at23) + good.substr(next),
         "line 30 is \"BeachMax-3-1\" where \"BeachMax-2-3\" belongs; the file holds 16 lines of "
         "beach curves, but the river simulates reaches 2 to 4, which need 18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoadedOrTold(c.text, c.says);
    }
}

// Every value the file's description holds, walked from the description: each refused just
// outside its domain naming it, and the sample river run on mixes of all their bounds.
TEST(PhysParFileBounds, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const TestFolder folder;
    const std::string path = folder.path("edges.phy");
    const std::size_t walked = edges::runAtDescribedBounds(
        Sediment::PhysicalParameterFile(), path,
        [](const std::string& p) { return Sediment::ReadPhysicalParameters(p); }, "10");
    // The heat exchange, the pattern's 36 values, 16 numbers and 6 shares of the sand
    // budget, and 12 reaches' 3 curves of a scale and 50 points.
    EXPECT_EQ(walked, 1u + 36 + 16 + 6 + 12 * 3 * 51);
}
