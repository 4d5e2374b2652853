// Folders and file names as the program meets them: the application directory, the current
// directory, and names written in another case than the files on disk.
#include "platform/basic/basic.h"
#include "scratch_dir.h"

#include <unistd.h>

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
    EXPECT_EQ(errorOf([] { RenameOver("missing", "x"); }), ErrFileNotFound);
    EXPECT_EQ(errorOf([] { MkDir("out"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { MkDir("a/b"); }), ErrPathNotFound);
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
