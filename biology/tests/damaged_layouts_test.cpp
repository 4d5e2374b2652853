// Every described parameter file of the sample, damaged in its layout: a line of values more or
// fewer, lines after the last, a line missing, a file of another shape. Each is refused naming
// the first line that departs from its description, though every value out of place would lie
// in its domain, and the sample's own file reads as it is.
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/graphics_setup.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/inputs/parameter_file.h"
#include "recreation/Rec_parfile.h"
#include "shell/tests/shell_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string sampleText(const std::string& name) {
    std::ifstream in(std::string(KESTRAVA_SOURCE_DIR) + "/sample/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where line `n` (1 first) of the text starts.
std::size_t lineStart(const std::string& text, int n) {
    std::size_t at = 0;
    for (int k = 1; k < n; ++k)
        at = text.find('\n', at) + 1;
    return at;
}

// The text with `more` put at the end of its line `n`.
std::string atEndOfLine(std::string text, int n, const std::string& more) {
    return text.insert(text.find_first_of("\r\n", lineStart(text, n)), more);
}

// The text without its line `n`.
std::string withoutLine(std::string text, int n) {
    const std::size_t at = lineStart(text, n);
    return text.erase(at, text.find('\n', at) + 1 - at);
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

struct Case {
    std::string name;
    const inputs::ParameterFile& file;
    std::string text, says; // "" for a file that is taken
};

// The file's text with `more` items `item` after the `gives` values its first line holds.
Case firstLineLonger(const std::string& what, const inputs::ParameterFile& file,
                     const std::string& text, const std::string& item, int more, int gives) {
    return {what + ", line 1 with " + std::to_string(more) + " values more", file,
            atEndOfLine(text, 1, repeated(item, more)),
            "line 1 holds " + std::to_string(gives + more) + " values; the description gives " +
                std::to_string(gives)};
}

} // namespace

TEST(DamagedLayouts, EveryDescribedFileIsRefusedAtTheFirstLineOutOfPlace) {
    ASSERT_TRUE(shelltest::StartSample(false));
    const TestFolder folder;
    const std::string phy = sampleText("default.phy"), rec = sampleText("default.rec"),
                      bhp = sampleText("default.bhp"), fis = sampleText("default.fis"),
                      trb = sampleText("default.trb"), grs = sampleText("default.grs"),
                      exp = sampleText("default.exp");
    // The tributary habitat file's lines for reaches 2 to 6 of its 13, its first line saying
    // so.
    const std::size_t reach7 = lineStart(trb, 2 + 5 * 67);
    const std::string trbTo6 = " 2             6 " + trb.substr(trb.find("\r\n"));
    const std::string ones = repeated("1\r\n", 1000000);
    const Case cases[] = {
        {"the physical file", Sediment::PhysicalParameterFile(), phy, ""},
        {"the physical file, a scalar line missing", Sediment::PhysicalParameterFile(),
         withoutLine(phy, 25), "line 25 is \"BeachMax-2-1\" where \"BaseBeachRelFull\" belongs"},
        {"the angling section", Rec::AnglingSection(), rec, ""},
        {"the rafting section", Rec::RaftingSection(), rec, ""},
        firstLineLonger("the angling section", Rec::AnglingSection(), rec, ",0", 70, 4),
        {"the production file", Production::ProductionParameterFile(), bhp, ""},
        firstLineLonger("the production file", Production::ProductionParameterFile(), bhp, " .5",
                        40, 5),
        {"the population file", Popsubs::PopulationParameterFile(), fis, ""},
        // Lines after the last species are trophic links, refused by their values.
        {"the population file, a line more at its end", Popsubs::PopulationParameterFile(),
         fis + "1, 2, 3\r\n",
         "not as misshapen: line 554: trophic link 7, LinkFoodProp is 3; it "
         "must lie in 0 to 1"},
        {"the tributary habitat file", morph::TribHabitatFile(), trb, ""},
        firstLineLonger("the tributary habitat file", morph::TribHabitatFile(), trb, " 0", 500000,
                        2),
        {"a million lines of 1 as the tributary habitat file", morph::TribHabitatFile(), ones,
         "line 1 holds 1 value; the description gives 2"},
        {"the tributary habitat file of reaches 2 to 6 with 13 reaches' lines",
         morph::TribHabitatFile(), trbTo6,
         "line 337 holds 1 value; the description ends at line 336"},
        {"the tributary habitat file of reaches 2 to 6", morph::TribHabitatFile(),
         trbTo6.substr(0, reach7), ""},
        {"the graphics setup file", Graphs::GraphicsSetupFile(), grs, ""},
        firstLineLonger("the graphics setup file", Graphs::GraphicsSetupFile(), grs, ",0", 500000,
                        1),
        {"the experimental release sequence", Physical::ExpSequenceFile(), exp, ""},
        {"a million lines of 1 as the experimental release sequence", Physical::ExpSequenceFile(),
         ones, "line 2 is \"1\" where \"jan\" belongs"},
        {"the experimental release sequence, a line after its last", Physical::ExpSequenceFile(),
         exp + "\r\n1\r\n", "line 117 holds 1 value; the description ends at line 115"},
        {"the experimental release sequence, blank lines and a Ctrl-Z after its last",
         Physical::ExpSequenceFile(), exp + "\r\n\r\n\x1A" + "1\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("damaged");
        std::ofstream(path, std::ios::binary) << c.text;
        std::string said;
        try {
            inputs::stage(c.file, path);
        } catch (const inputs::Misshapen& e) {
            said = e.what();
        } catch (const std::exception& e) {
            said = std::string("not as misshapen: ") + e.what();
        }
        EXPECT_EQ(said, c.says);
    }
}
