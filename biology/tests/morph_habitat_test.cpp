// The tributary habitat file: written and read back to the seven digits it is written with,
// a file of other reaches filling its own reaches, and damaged or misfitting files refused
// with a message while the tables keep what they held.
#include "biology/morph_habitat.h"
#include "parameter_edges.h"
#include "physical/tests/river_fixture.h"

#include <sstream>

using testing::HasSubstr;

namespace {

// Five reaches, 2..4 simulated.
class TribHabitatFile : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}}, 2, 4);
        for (int r = 1; r <= 5; ++r) {
            morph::TribAccessLength(r) = 1000.25f * r;
            for (int k = 1; k <= 3; ++k) {
                morph::TribHabMax(k, r) = 12345.67f * k + r;
                for (int j = 0; j <= 20; ++j)
                    morph::TribHabCurve(k, r, j) = (j + k + r) / 64.0f;
            }
        }
    }
    // A file of the given reaches whose every value is v.
    static std::string fileOf(int first, int last, float v) {
        std::ostringstream s;
        s << first << " " << last << "\r\n";
        for (int r = first; r <= last; ++r)
            for (int i = 0; i < 67; ++i)
                s << v << "\r\n";
        return s.str();
    }
};

// Every value the description holds, set within its domain, written and read back by name: a
// value added to the description is round-tripped with no list here to extend.
TEST_F(TribHabitatFile, WrittenAndReadBackGivesEveryValueOfTheSimulatedReaches) {
    // The first save names the simulated reaches as the file's, and lays them out.
    morph::SaveTribHabitat("river.trb");
    const std::string text = readBytes("river.trb");
    EXPECT_THAT(text, testing::StartsWith(" 2             4 \r\n 2000.5 \r\n 12347.67 \r\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 3 * 67);

    const inputs::ParameterFile& described = morph::TribHabitatFile();
    edges::setEveryValue(described);
    morph::TribHabCurve(2, 3, 20) = 0.1234567f;
    const std::string before = edges::describedValues(described);
    morph::SaveTribHabitat("river.trb");
    edges::setEveryValue(described, 1);
    ASSERT_NE(edges::describedValues(described), before);
    const float access1 = morph::TribAccessLength(1), size35 = morph::TribHabMax(3, 5);
    EXPECT_TRUE(morph::LoadTribHabitat("river.trb"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(edges::describedValues(described), before);
    EXPECT_EQ(morph::TribHabCurve(2, 3, 20), 0.1234567f);
    // Reaches outside the file are not touched.
    EXPECT_EQ(morph::TribAccessLength(1), access1);
    EXPECT_EQ(morph::TribHabMax(3, 5), size35);
}

// The sample's file on a river of its reaches, read and written again, is the same file byte
// for byte.
TEST_F(TribHabitatFile, TheSamplesFileIsWrittenBackByteForByte) {
    std::vector<std::pair<float, float>> miles;
    for (int r = 0; r < 14; ++r)
        miles.emplace_back(10.0f * r, 10.0f * r + 10);
    river(miles, 2, 13);
    const std::string sample = KESTRAVA_SOURCE_DIR "/sample/default.trb";
    ASSERT_TRUE(morph::LoadTribHabitat(sample));
    morph::SaveTribHabitat("river.trb");
    EXPECT_EQ(readBytes("river.trb"), readBytes(sample));
}

TEST_F(TribHabitatFile, FileOfOtherReachesInsideTheTableFillsItsOwnReaches) {
    writeBytes("other.trb", fileOf(1, 2, 0.5f));
    const float reach3 = morph::TribHabCurve(1, 3, 7);
    EXPECT_TRUE(morph::LoadTribHabitat("other.trb"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(morph::TribAccessLength(1), 0.5f);
    EXPECT_EQ(morph::TribHabCurve(3, 2, 20), 0.5f);
    EXPECT_EQ(morph::TribHabCurve(1, 3, 7), reach3);
}

TEST_F(TribHabitatFile, DamagedOrMisfittingFilesAreRefusedAndTheTablesKept) {
    std::string shortFile = fileOf(2, 4, 0.25f);
    shortFile.resize(shortFile.size() - 6 * 6); // six lines of "0.25\r\n" short
    std::string word = fileOf(2, 4, 0.25f);
    word.replace(word.find("0.25", 200), 4, "wide");
    // Line 2 holds reach 2's accessible length, line 3 its usable width, lines 4..24 the
    // width's extents by flow class; line 25 the pond area.
    const auto valueAt = [](int line, const char* v) {
        std::string t = fileOf(2, 4, 0.25f);
        std::size_t at = 0;
        for (int i = 1; i < line; ++i)
            at = t.find("\r\n", at) + 2;
        return t.replace(at, t.find("\r\n", at) - at, v);
    };
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"extent.trb",
         valueAt(9, "-1"),
         {"extent.trb cannot be used, line 9: the extent of the tributary's usable width at "
          "flow class 5 of reach 2 is -1; it must lie in 0 to 1",
          "unchanged"}},
        {"over.trb",
         valueAt(71, "1.5"),
         {"line 71: the extent of the tributary's usable width "
          "at flow class 0 of reach 3 is 1.5"}},
        {"pond.trb",
         valueAt(25, "-237"),
         {"line 25: the pond area of reach 2 is -237; it must lie in 0 to"}},
        {"huge.trb", valueAt(25, "3e38"), {"line 25: the pond area of reach 2 is 3E+38"}},
        {"letter.trb", valueAt(3, "3O"), {"could not be read: Type mismatch: line 3: \"3O\""}},
        {"access.trb", valueAt(2, "-5"), {"line 2: the tributary's accessible length of reach 2"}},
        {"control.trb", valueAt(4, "\x01\x02"), {"line 4", "\"\\x01\\x02\""}},
        {"short.trb", shortFile, {"short.trb", "it ends at line 196, where", "unchanged"}},
        {"word.trb", word, {"word.trb", "line ", "wide"}},
        {"zero.trb", fileOf(0, 3, 0.25f), {"zero.trb", "reaches 0 to 3", "1 to 5"}},
        {"beyond.trb", fileOf(4, 6, 0.25f), {"reaches 4 to 6", "1 to 5", "2 to 4 simulated"}},
        {"falling.trb", fileOf(4, 2, 0.25f), {"reaches 4 to 2"}},
    };
    const auto access = morph::TribAccessLength;
    const auto sizes = morph::TribHabMax;
    const auto curves = morph::TribHabCurve;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.name, c.text);
        msgs_->clear();
        EXPECT_FALSE(morph::LoadTribHabitat(c.name));
        ASSERT_EQ(messages().size(), 1u);
        const std::string& m = messages()[0].text;
        EXPECT_EQ(m.find(c.name), m.rfind(c.name)) << m;
        for (const auto& s : c.said)
            EXPECT_THAT(m, HasSubstr(s));
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(morph::TribAccessLength(r), access(r));
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(morph::TribHabMax(k, r), sizes(k, r));
                for (int j = 0; j <= 20; ++j)
                    EXPECT_EQ(morph::TribHabCurve(k, r, j), curves(k, r, j));
            }
        }
    }
}

// Every bound the reader takes, all at once and mixed, runs the sample river ten years.
TEST_F(TribHabitatFile, TheSampleRiverRunsOnEveryBoundTheReaderTakes) {
    const std::size_t walked = edges::runAtDescribedBounds(
        morph::TribHabitatFile(), dir_ + "/edges.trb",
        [](const std::string& path) { return morph::ReadTribHabitat(path); }, "10");
    // The reach range, then each of the sample's 12 reaches' accessible length and its three
    // habitat kinds' size and 21 extents.
    EXPECT_EQ(walked, 2u + 12 * (1 + 3 * (1 + 21)));
}

} // namespace
