// Folders and file names as the program meets them: the application directory, the current
// directory, and names written in another case than the files on disk.
#include "other_user.h"
#include "platform/basic/basic.h"
#include "scratch_dir.h"

#include <gmock/gmock.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

using namespace basic;

using FilesAndFolders = ScratchDir;

TEST_F(FilesAndFolders, CaseInsensitiveLookup) {
    std::filesystem::create_directories("App/Hydro");
    writeBytes("App/Hydro/Base.STS", "");
    struct Case {
        const char* name;
        const char* resolved;
    };
    const Case cases[] = {
        {"App/Hydro/Base.STS", "App/Hydro/Base.STS"},
        {"app/hydro/base.sts", "App/Hydro/Base.STS"},
        {"./APP/hydro/../Hydro/BASE.sts", "./App/Hydro/../Hydro/Base.STS"},
        {"app/HYDRO/new.sts", "App/Hydro/new.sts"}, // a new file lands in the existing folder
        {"nothere/Base.STS", "nothere/Base.STS"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.name), c.resolved) << c.name;
    EXPECT_EQ(ResolvePath(dir_ + "/app/hydro/base.sts"), dir_ + "/App/Hydro/Base.STS");
    EXPECT_TRUE(FileExists("APP/HYDRO/BASE.STS"));
    EXPECT_FALSE(FileExists("app/hydro"));
    EXPECT_TRUE(DirExists("app/hydro"));
    EXPECT_FALSE(DirExists("app/hydro/base.sts"));
}

TEST_F(FilesAndFolders, ListingMatchesWithoutRegardToCase) {
    for (const char* n : {"b.sts", "A.STS", "c.Sts", "notes.txt", "d.sts.bak"})
        writeBytes(n, "");
    std::filesystem::create_directory("folder.sts");
    EXPECT_EQ(ListFiles(".", "*.sts"), (std::vector<std::string>{"A.STS", "b.sts", "c.Sts"}));
    EXPECT_EQ(ListFiles(dir_, "?.STS").size(), 3u);
    EXPECT_EQ(ListFiles(".", "*").size(), 5u);
    EXPECT_TRUE(ListFiles("missing", "*.sts").empty());
}

TEST_F(FilesAndFolders, CurrentDirectoryAndItsGuard) {
    std::filesystem::create_directory("Hydro");
    {
        DirGuard g;
        ChDir("hydro");
        EXPECT_EQ(FileNameOf(CurDir()), "Hydro");
        EXPECT_EQ(errorOf([] { ChDir("no-such-folder"); }), ErrPathNotFound);
        EXPECT_EQ(FileNameOf(CurDir()), "Hydro");
    }
    EXPECT_EQ(CurDir(), std::filesystem::current_path().string());
    EXPECT_EQ(FileNameOf(CurDir()), FileNameOf(dir_));
}

TEST_F(FilesAndFolders, ApplicationDirectory) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    EXPECT_EQ(AppDir(), DirOf(exe) + "/");
    SetAppDir(dir_);
    EXPECT_EQ(AppDir(), dir_ + "/");
    SetAppDir("");
    EXPECT_EQ(AppDir(), DirOf(exe) + "/");
}

TEST_F(FilesAndFolders, CopyRenameDeleteAndTheirErrors) {
    writeBytes("Legend.mde", "legend");
    FileCopy("legend.MDE", "copy.mde");
    EXPECT_EQ(readBytes("copy.mde"), "legend");
    writeBytes("target.mde", "old");
    RenameOver("COPY.mde", "Target.MDE");
    EXPECT_EQ(readBytes("target.mde"), "legend");
    EXPECT_FALSE(FileExists("copy.mde"));
    Kill("TARGET.mde");
    EXPECT_FALSE(FileExists("target.mde"));
    RemoveIfExists("target.mde");
    MkDir("Out");
    EXPECT_TRUE(DirExists("out"));

    EXPECT_EQ(errorOf([] { Kill("target.mde"); }), ErrFileNotFound);
    EXPECT_EQ(errorOf([] { FileCopy("missing", "x"); }), ErrFileNotFound);
    EXPECT_EQ(errorOf([] { FileCopy("legend.mde", "no/such/x"); }), ErrPathNotFound);
    EXPECT_EQ(errorOf([] { FileCopy("legend.mde", "out"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { FileCopy("out", "x"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { RenameOver("missing", "x"); }), ErrFileNotFound);
    EXPECT_EQ(errorOf([] { MkDir("out"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { MkDir("a/b"); }), ErrPathNotFound);
}

// The text of the error a call raises, "" when it raises none.
template <class F> std::string errorText(F f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// Inputs and outputs are regular files: a folder, a FIFO or a device in a file's place is
// refused naming it, by every way a file is read or written, and nothing waits on a FIFO.
TEST_F(FilesAndFolders, OnlyRegularFilesAreReadOrWritten) {
    ASSERT_EQ(::mkfifo("model.mde", 0600), 0);
    std::filesystem::create_directory("graphs.grs");
    std::filesystem::create_symlink("/dev/null", "dump.out");
    writeBytes("legend.mde", "legend");
    const std::pair<const char*, const char*> names[] = {
        {"model.mde", "a FIFO"}, {"GRAPHS.grs", "a folder"}, {"dump.out", "a device"}};
    const std::pair<const char*, std::function<void(const std::string&)>> uses[] = {
        {"read", [](const std::string& n) { TextIn in(n); }},
        {"read whole", [](const std::string& n) { ReadWholeFile(n); }},
        {"written", [](const std::string& n) { TextOut out(n); }},
        {"appended", [](const std::string& n) { TextOut out(n, TextOut::Mode::Append); }},
        {"written whole", [](const std::string& n) { WriteWholeFile(n, "x"); }},
        {"copied", [](const std::string& n) { FileCopy(n, "copy"); }},
        {"copied onto", [](const std::string& n) { FileCopy("legend.mde", n); }},
    };
    for (const auto& [name, kind] : names)
        for (const auto& [use, each] : uses) {
            SCOPED_TRACE(std::string(name) + " " + use);
            const auto call = [&, name = name, &each = each] { each(name); };
            EXPECT_EQ(errorOf(call), ErrPathAccess);
            EXPECT_THAT(errorText(call),
                        HasSubstr(std::string(" is not a regular file but ") + kind));
        }
    EXPECT_EQ(readBytes("legend.mde"), "legend");
    EXPECT_TRUE(std::filesystem::is_fifo("model.mde"));
    EXPECT_TRUE(std::filesystem::is_directory("graphs.grs"));
    EXPECT_FALSE(FileExists("copy"));
}

// A file is replaced whole: a write that fails (here the disk is full after 16 bytes) or an
// error while its text is made leaves the old file as it was, with no temporary file beside
// it, and the error names the file, never the temporary one. A complete write keeps the old
// file's permissions, and a link stays a link to the file it names.
TEST_F(FilesAndFolders, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = "the parameters in use\r\n";
    const std::string text(200, 'x');
    MkDir("src");
    writeBytes("src/new.txt", text);
    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"TextOut closed",
         [&](const std::string& n) {
             TextOut out(n);
             out.printLine(text);
             out.close();
         }},
        {"written whole", [&](const std::string& n) { WriteWholeFile(n, text); }},
        {"copied onto", [&](const std::string& n) { FileCopy("src/new.txt", n); }},
    };
    for (const auto& [what, each] : writers) {
        SCOPED_TRACE(what);
        writeBytes("params.phy", old);
        const auto& write = each;
        const std::string said = onFullDisk([&] {
            write("PARAMS.phy");
            return std::string();
        });
        EXPECT_THAT(said, HasSubstr("raised: Path/File access error: PARAMS.phy"));
        EXPECT_THAT(said, Not(HasSubstr("saving")));
        EXPECT_EQ(readBytes("params.phy"), old);
        EXPECT_EQ(ListFiles(".", "*"), std::vector<std::string>{"params.phy"});
    }
    // Stopped by an error of its own half-way: the old text stays.
    try {
        TextOut out("params.phy");
        out.printLine("half");
        raise(ErrOverflow, "a value");
    } catch (const Error&) {
    }
    EXPECT_EQ(readBytes("params.phy"), old);
    EXPECT_EQ(ListFiles(".", "*"), std::vector<std::string>{"params.phy"});

    ::chmod("params.phy", 0640);
    std::filesystem::create_symlink("params.phy", "link.phy");
    {
        TextOut out("link.phy");
        out.printLine("new");
        out.close();
    }
    EXPECT_TRUE(std::filesystem::is_symlink("link.phy"));
    EXPECT_EQ(readBytes("params.phy"), "new\r\n");
    struct stat st;
    ASSERT_EQ(::stat("params.phy", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A file shared by a group is saved by its members in turn: the new text keeps the old file's
// group and mode, and its owner where the saver may give files away (the administrator); a
// saver who cannot give the new text that group leaves the file as it was, told why.
TEST_F(FilesAndFolders, AReplacedFileKeepsItsGroupOrIsNotReplaced) {
    // A group-writable folder, as the group's shared application folder.
    ASSERT_EQ(::chmod(".", 0777), 0);
    if (!canActAsOtherUser())
        GTEST_SKIP() << "giving a file to another user and group needs the administrator";
    const uid_t owner = 1234;
    const gid_t shared = 100;
    const auto share = [&](const char* name, mode_t mode) {
        writeBytes(name, "old\r\n");
        ASSERT_EQ(::chown(name, owner, shared), 0);
        ASSERT_EQ(::chmod(name, mode), 0);
    };
    const auto expectOwned = [](const char* name, uid_t uid, gid_t gid, mode_t mode) {
        struct stat st;
        ASSERT_EQ(::stat(name, &st), 0);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(st.st_mode & 07777, mode);
    };
    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"TextOut",
         [](const std::string& n) {
             TextOut out(n);
             out.printLine("new");
             out.close();
         }},
        {"written whole", [](const std::string& n) { WriteWholeFile(n, "new\r\n"); }},
    };
    for (const auto& writer : writers) {
        const auto& [what, write] = writer;
        SCOPED_TRACE(what);
        share("params.phy", 0664);
        write("params.phy");
        EXPECT_EQ(readBytes("params.phy"), "new\r\n");
        expectOwned("params.phy", owner, shared, 0664);

        // A user outside the group: the save is refused before anything is replaced.
        share("params.phy", 0666);
        const std::string said = asOtherUser([&writer] {
            writer.second("params.phy");
            return std::string();
        });
        EXPECT_THAT(said, HasSubstr("params.phy is not replaced: it belongs to the group "));
        EXPECT_THAT(said, HasSubstr("(permission denied)"));
        EXPECT_THAT(said, Not(HasSubstr("saving")));
        EXPECT_EQ(readBytes("params.phy"), "old\r\n");
        expectOwned("params.phy", owner, shared, 0666);
        EXPECT_EQ(ListFiles(".", "*"), std::vector<std::string>{"params.phy"});
    }
    // That user's own group is kept, though the owner cannot be.
    writeBytes("own.phy", "old\r\n");
    ASSERT_EQ(::chown("own.phy", owner, OtherGroup), 0);
    ASSERT_EQ(::chmod("own.phy", 0664), 0);
    EXPECT_EQ(asOtherUser([] {
                  WriteWholeFile("own.phy", "new\r\n");
                  return std::string();
              }),
              "");
    expectOwned("own.phy", OtherUser, OtherGroup, 0664);
}

// A file put back with its old size and modification time (a copy that keeps times, an
// archive) is another version of it.
TEST_F(FilesAndFolders, AFilePutBackWithItsOldTimeIsAnotherVersion) {
    writeBytes("noaction.sts", "version 1");
    FileStamp first, now;
    ASSERT_TRUE(StampOf("noaction.sts", first));
    ASSERT_TRUE(StampOf("NOACTION.sts", now));
    EXPECT_EQ(now, first);
    const auto written = std::filesystem::last_write_time("noaction.sts");
    // Change times count in the file system's ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeBytes("noaction.sts", "version 2");
    std::filesystem::last_write_time("noaction.sts", written);
    ASSERT_TRUE(StampOf("noaction.sts", now));
    EXPECT_EQ(now.size, first.size);
    EXPECT_EQ(now.modifiedNs, first.modifiedNs);
    EXPECT_FALSE(now == first);
    EXPECT_FALSE(StampOf("absent.sts", now));
}

TEST(PathText, JoinAndSplit) {
    EXPECT_EQ(JoinPath("/app", "model.mde"), "/app/model.mde");
    EXPECT_EQ(JoinPath("/app/", "model.mde"), "/app/model.mde");
    EXPECT_EQ(JoinPath("", "model.mde"), "model.mde");
    EXPECT_EQ(JoinPath("/app", "/etc/x"), "/etc/x");
    EXPECT_EQ(FileNameOf("/app/hydro/base.sts"), "base.sts");
    EXPECT_EQ(FileNameOf("base.sts"), "base.sts");
    EXPECT_EQ(DirOf("/app/hydro/base.sts"), "/app/hydro");
    EXPECT_EQ(DirOf("base.sts"), "");
    EXPECT_EQ(DirOf("/base.sts"), "/");
}
