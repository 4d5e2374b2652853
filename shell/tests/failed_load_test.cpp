// A parameter file loaded from the File menu that holds nothing, or is saved as "Unicode" text,
// is told once, naming the file once and saying what is wrong with it, for every described file.
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/Graphs.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "shell/Main_parameter_files.h"
#include "shell_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>

namespace {

using shelltest::TempAppDir;
using testing::HasSubstr;
using testing::Not;

// Each character as a unit of `width` bytes, after the byte-order mark `mark`.
std::string inUnits(const std::string& text, int width, bool little, const std::string& mark) {
    std::string bytes = mark;
    for (const char c : text) {
        std::string unit(static_cast<std::size_t>(width), '\0');
        unit[little ? 0 : unit.size() - 1] = c;
        bytes += unit;
    }
    return bytes;
}

TEST(LoadFromTheMenu, AnEmptyOrUnicodeFileIsToldOnceNamingItOnce) {
    // The File menu's loader of each described file, by its extension.
    const std::map<std::string, std::function<void(const std::string&)>> loaders = {
        {"grs", Graphs::LoadGraphicsSetup},
        {"exp", Physical::ReadExpSequence},
        {"phy", Sediment::LoadPhysicalParameters},
        {"bhp", [](const std::string& p) { Production::LoadParameters(p); }},
        {"fis", [](const std::string& p) { Popsubs::LoadParameters(p); }},
        {"rec", [](const std::string& p) { Rec::LoadParameterFile(p); }},
        {"trb", [](const std::string& p) { morph::LoadTribHabitat(p); }},
    };
    const std::string text = "\"HeatEx\",.2\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string why;
    } contents[] = {
        {"no byte", "", "is empty."},
        {"blank lines and a Ctrl-Z", "\r\n  \r\n\x1a", "is empty."},
        {"UTF-16LE", inUnits(text, 2, true, "\xFF\xFE"),
         "is saved as UTF-16 text, which is not read: save it as plain text (ANSI or UTF-8) and "
         "load it again."},
        {"UTF-32BE without a mark", inUnits(text, 4, false, ""),
         "is saved as UTF-32 text, which is not read: save it as plain text (ANSI or UTF-8) and "
         "load it again."},
    };
    TempAppDir app;
    Main::BindModelHooks();
    for (const Main::DescribedFile& f : Main::DescribedFiles()) {
        SCOPED_TRACE(f.kind);
        const auto loader = loaders.find(f.ext);
        ASSERT_NE(loader, loaders.end()) << "no loader of ." << f.ext << " is tried";
        const std::string path = app.path("damaged." + f.ext);
        // The graphics setup file keeps the words its message always had around the cause.
        const std::string named = f.ext == "grs" ? "Graphics SetUp File \r\n" + path + "\r\n"
                                                 : "The " + f.kind + " " + path + " ";
        for (const auto& c : contents) {
            SCOPED_TRACE(c.what);
            app.write("damaged." + f.ext, c.bytes);
            ui::ScopedRecorder rec;
            loader->second(path);
            ASSERT_FALSE(rec->messages().empty());
            const std::string& m = rec->messages()[0].text;
            EXPECT_THAT(m, HasSubstr(named));
            EXPECT_THAT(m, HasSubstr((f.ext == "grs" ? "The file " : named) + c.why)) << m;
            EXPECT_EQ(m.find(path), m.rfind(path)) << m;
            EXPECT_THAT(m, Not(HasSubstr("access error")));
            EXPECT_THAT(m, Not(HasSubstr("past end")));
        }
    }
}

} // namespace
