// Every file the program writes, on a full disk: the write fails half-way and the old file
// stays whole, nothing is left beside it, and what the analyst is told names the file being
// saved, never a temporary one. The same writers on a disk with room replace the file. The
// sample's parameter files are written back as they were read.
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/Graphs.h"
#include "display/Legend.h"
#include "physical/Physical.h"
#include "physical/Physical_tempsheet.h"
#include "physical/Processor_hydraulics.h"
#include "physical/Processor_process.h"
#include "physical/Processor_scenariofile.h"
#include "physical/Sediment.h"
#include "platform/basic/tests/full_disk.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "shell/tests/shell_fixture.h"

#include <unistd.h>

#include <gmock/gmock.h>

#include <functional>
#include <sys/stat.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// The text of every message shown while `write` ran.
std::string toldBy(const std::function<void()>& write) {
    ui::ScopedRecorder rec;
    write();
    std::string told;
    for (const auto& m : rec->messages())
        told += m.text + "\n";
    return told;
}

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Writer {
    const char* file;
    std::function<void(const std::string& path)> write;
};

// Every writer of the program, each given the name of the file it saves; `reaches` is the
// reach-breaks file whose hydraulic tables are written beside it.
std::vector<Writer> everyWriter(const std::string& app, const std::string& reaches) {
    return {
        {"default.phy", [](const std::string& p) { Sediment::SavePhysicalParameters(p); }},
        {"default.rec", [](const std::string& p) { Rec::SaveParameters(p); }},
        {"default.bhp", [](const std::string& p) { Production::SaveParameters(p); }},
        {"default.fis", [](const std::string& p) { Popsubs::SaveParameters(p); }},
        {"default.trb", [](const std::string& p) { morph::SaveTribHabitat(p); }},
        {"default.exp", [](const std::string& p) { Physical::WriteExpSequence(p); }},
        {"setup.grs", [](const std::string& p) { Graphs::SaveGraphicsSetup(p); }},
        {"model.mde", [](const std::string& p) { Legend::SaveLegendFile(p); }},
        {"legend.mde",
         [](const std::string& p) {
             // The legend file brought into line with the catalogue at start-up.
             Main::LegendFile = p;
             Legend::RewriteLegendFile();
         }},
        {"results.out", [](const std::string& p) { Main::DumpResults(p); }},
        {"peakshav.ctr",
         [](const std::string& p) { Processor::WriteDispatchInputs(1, 1, p, "peakshav.par"); }},
        {"usflowON.in", [](const std::string&) { Processor::WriteUSFlowCommand("ON"); }},
        {"policy.sts",
         [](const std::string& p) {
             basic::TextOut out;
             Processor::WriteScenarioHeader(p, out);
             Processor::WriteScenarioBlock(1, 1, out);
             out.close();
         }},
        {"physical.xls",
         [](const std::string& p) { Physical::SaveDamTemperatures(p, "MVDEqTemp$"); }},
        {"Reaches.qsvw",
         [app, reaches](const std::string&) {
             Processor::ReadStarsOutput(app + "/physical.xls", "StarsOut$");
             Processor::WriteQsvwFile(reaches);
         }},
        {"Reaches.hab",
         [app, reaches](const std::string&) {
             Processor::ReadStarsOutput(app + "/physical.xls", "StarsOut$");
             Processor::WriteHabFile(reaches);
         }},
    };
}

// The whole model started on the sample river gives every writer something to write; the
// writers then work in the test's folder, which is current.
std::filesystem::path startWholeModelInAFolder(const TestFolder& folder) {
    shelltest::ResetProgramState();
    basic::SetAppDir(KESTRAVA_APP_DIR);
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = basic::False;
    {
        ui::ScopedRecorder startup;
        EXPECT_TRUE(Main::Initialize());
    }
    const std::filesystem::path dir = folder.path();
    basic::ChDir(dir.string());
    std::filesystem::copy_file(std::string(KESTRAVA_APP_DIR) + "/Reaches.csv", dir / "Reaches.csv");
    return dir;
}

} // namespace

TEST(Writers, AFullDiskLeavesEveryOldFileWholeAndNamesIt) {
    basic::DirGuard back;
    const std::string app = KESTRAVA_APP_DIR;
    const TestFolder folder;
    const std::filesystem::path dir = startWholeModelInAFolder(folder);
    const std::string reaches = (dir / "Reaches.csv").string();
    const std::vector<Writer> writers = everyWriter(app, reaches);
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.file);
        const std::filesystem::path file = dir / w.file;
        if (std::string(w.file) == "physical.xls")
            std::filesystem::copy_file(app + "/physical.xls", file);
        else
            std::ofstream(file, std::ios::binary) << "the old " << w.file << "\r\n";
        const std::string old = bytesOf(file);
        const auto files = std::distance(std::filesystem::directory_iterator(dir),
                                         std::filesystem::directory_iterator());

        const std::string said = onFullDisk([&] { return toldBy([&] { w.write(w.file); }); });
        EXPECT_THAT(said, HasSubstr(w.file));
        EXPECT_THAT(said, Not(HasSubstr("saving")));
        EXPECT_THAT(said, Not(HasSubstr(".tmp")));
        EXPECT_EQ(bytesOf(file), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                                std::filesystem::directory_iterator()),
                  files);

        // With room on the disk the same writer replaces the file without a word.
        basic::FileStamp before, after;
        ASSERT_TRUE(basic::StampOf(file.string(), before));
        EXPECT_EQ(toldBy([&] { w.write(w.file); }), "");
        ASSERT_TRUE(basic::StampOf(file.string(), after));
        EXPECT_NE(after.inode, before.inode);
    }
    basic::ChDir(app);
}

// A file the analyst has write-protected, or a folder of the file's name, where a writer saves:
// nothing is replaced (the rename beside it would let the new file through, and the
// administrator's writing is not stopped by permissions), and what is told names the file
// and says why, where the dump once said only "Path/File access error".
TEST(Writers, AProtectedFileOrAFolderInItsPlaceIsNeverReplaced) {
    basic::DirGuard back;
    const std::string app = KESTRAVA_APP_DIR;
    const TestFolder folder;
    const std::filesystem::path dir = startWholeModelInAFolder(folder);
    const std::string reaches = (dir / "Reaches.csv").string();
    struct Condition {
        const char* what;
        bool folder; // else a protected file
        testing::Matcher<std::string> says;
    };
    const Condition conditions[] = {
        {"a write-protected file", false,
         testing::AnyOf(HasSubstr("is write-protected, so it is not replaced"),
                        HasSubstr("the workbook is read-only"))},
        {"a folder", true,
         testing::AnyOf(HasSubstr("is not a regular file but a folder"),
                        HasSubstr("it is a folder, not a workbook"))},
    };
    for (const Condition& c : conditions)
        for (const Writer& w : everyWriter(app, reaches)) {
            SCOPED_TRACE(std::string(c.what) + ": " + w.file);
            const std::filesystem::path file = dir / w.file;
            if (c.folder) {
                std::filesystem::create_directory(file);
            } else {
                if (std::string(w.file) == "physical.xls")
                    std::filesystem::copy_file(app + "/physical.xls", file);
                else
                    std::ofstream(file, std::ios::binary) << "the old " << w.file << "\r\n";
                ::chmod(file.c_str(), 0444);
            }
            const std::string old = c.folder ? "" : bytesOf(file);
            basic::FileStamp before, after;
            ASSERT_TRUE(basic::StampOf(file.string(), before));
            const auto files = std::distance(std::filesystem::directory_iterator(dir),
                                             std::filesystem::directory_iterator());

            std::string said;
            try {
                said = toldBy([&] { w.write(w.file); });
            } catch (const std::exception& e) {
                said += std::string("raised: ") + e.what();
            }
            EXPECT_THAT(said, HasSubstr(w.file));
            EXPECT_THAT(said, c.says);
            EXPECT_THAT(said, Not(HasSubstr("saving")));
            ASSERT_TRUE(basic::StampOf(file.string(), after));
            EXPECT_EQ(after, before);
            if (!c.folder) {
                EXPECT_EQ(bytesOf(file), old);
            }
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                                    std::filesystem::directory_iterator()),
                      files);
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
            std::filesystem::remove_all(file);
        }
    basic::ChDir(app);
}

// Inputs and outputs are regular files: a FIFO (or a folder) in the place of a file the
// start-up reads or rewrites is refused naming it, and start-up goes on or stops as for a
// damaged file, where opening the FIFO once made it wait for ever.
TEST(Writers, AFifoOrFolderInPlaceOfAStartUpFileIsRefusedNamingIt) {
    const TestFolder folder;
    const std::filesystem::path dir = folder.path();
    // The sample river's data, without its programs.
    shelltest::CopySampleData(dir, [](const std::filesystem::directory_entry& e) {
        return e.is_directory() ||
               (e.status().permissions() & std::filesystem::perms::owner_exec) ==
                   std::filesystem::perms::none;
    });
    struct Case {
        const char* file;
        bool fifo;   // else a folder
        bool starts; // start-up completes
        const char* says;
    };
    const Case cases[] = {
        {"model.mde", true, true, "model.mde is not a regular file but a FIFO"},
        {"default.grs", true, true, "default.grs is not a regular file but a FIFO"},
        {"noaction.sts", false, true, "noaction.sts is not a regular file but a folder"},
        {"Reaches.csv", true, false, "Reaches.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = dir / c.file;
        const std::filesystem::path kept = dir / (std::string(c.file) + ".kept");
        std::filesystem::rename(file, kept);
        if (c.fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(file);
        shelltest::ResetProgramState();
        basic::SetAppDir(dir.string());
        Main::SplashChoiceMade = basic::True;
        Main::PhysicalOnly = basic::True;
        ui::ScopedRecorder rec;
        bool started = false;
        std::string told;
        try {
            started = Main::Initialize();
        } catch (const std::exception& e) {
            told = e.what();
        }
        EXPECT_EQ(started, c.starts);
        for (const auto& m : rec->messages())
            told += m.text + "\n";
        EXPECT_THAT(told, HasSubstr(c.says));
        EXPECT_TRUE(c.fifo ? std::filesystem::is_fifo(file) : std::filesystem::is_directory(file));
        std::filesystem::remove(file);
        std::filesystem::rename(kept, file);
    }
    basic::SetAppDir(KESTRAVA_APP_DIR);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

// Start-up reads the sample's parameter files; each written back is the file, byte for byte.
TEST(Writers, TheSampleParameterFilesAreWrittenBackByteForByte) {
    const TestFolder folder;
    ui::ScopedRecorder told;
    ASSERT_TRUE(shelltest::StartSample(false));
    const std::pair<const char*, std::function<void(const std::string&)>> files[] = {
        {"default.phy", [](const std::string& p) { Sediment::SavePhysicalParameters(p); }},
        {"default.rec", [](const std::string& p) { Rec::SaveParameters(p); }},
        {"default.exp", [](const std::string& p) { Physical::WriteExpSequence(p); }},
        {"default.grs", [](const std::string& p) { Graphs::SaveGraphicsSetup(p); }},
    };
    for (const auto& [file, save] : files) {
        SCOPED_TRACE(file);
        const std::string path = folder.path(file);
        save(path);
        EXPECT_EQ(bytesOf(path), bytesOf(basic::AppDir() + file));
    }
    shelltest::ResetProgramState();
}
