// Folders and file names as the program meets them: the application directory, the current
// directory, and names written in another case than the files on disk.
#include "other_user.h"
#include "platform/basic/basic.h"
#include "scratch_dir.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The text of the error a call raises, "" when it raises none.
template <class F> std::string errorText(F f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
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
    // Said in words, as a save refused for any other reason is.
    EXPECT_EQ(errorText([] { WriteWholeFile("no/such/x.phy", "new"); }),
              "Path not found: no/such/x.phy is not saved: the folder no/such does not exist");
    EXPECT_EQ(errorOf([] { FileCopy("legend.mde", "out"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { FileCopy("out", "x"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { RenameOver("missing", "x"); }), ErrFileNotFound);
    EXPECT_EQ(errorOf([] { MkDir("out"); }), ErrPathAccess);
    EXPECT_EQ(errorOf([] { MkDir("a/b"); }), ErrPathNotFound);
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

namespace {

// What a file carries beside its text: its extended attributes (its access list among them)
// by name, as the system keeps them.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> found;
    std::string names(65536, '\0');
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    EXPECT_GE(n, 0) << path;
    for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);
         at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value(65536, '\0');
        const ssize_t v = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(v > 0 ? static_cast<std::size_t>(v) : 0);
        found[name] = value;
    }
    return found;
}

// The access list as getfacl shows it, without its heading.
std::string accessListOf(const std::string& path) {
    std::string text;
    if (std::FILE* p = ::popen(("getfacl -cp '" + path + "' 2>&1").c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            text += buf;
        ::pclose(p);
    }
    return text;
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The two ways a file is saved: a text written line by line, and bytes written whole.
const std::pair<const char*, std::function<void(const std::string&)>> Savers[] = {
    {"TextOut",
     [](const std::string& n) {
         TextOut out(n);
         out.printLine("new");
         out.close();
     }},
    {"written whole", [](const std::string& n) { WriteWholeFile(n, "new\r\n"); }},
};

} // namespace

// A file saved by its owner keeps what it carries beside its text, and nobody gains a right:
// its access list (which a mode copied alone would turn into rights of the whole group) and
// extended attributes stay, an access list that its folder gives new files is not taken where
// the file had none, and a file of two names keeps its one body, so both names read the new
// text.
TEST_F(FilesAndFolders, ASavedFileKeepsWhatItCarries) {
    if (std::system("{ setfacl --version && setfattr --version && getfacl --version; } "
                    ">/dev/null 2>&1") != 0)
        GTEST_SKIP() << "setfacl, getfacl or setfattr is missing (the Debian packages acl and "
                        "attr, which scripts/install-deps installs)";
    writeBytes("probe", "");
    if (::setxattr("probe", "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the disk of the temporary folder " << dir_
                     << " keeps no extended attributes of users (" << PlainReason(errno)
                     << "): point TMPDIR at a folder of a disk that does";
    ::unlink("probe");
    MkDir("shared");
    ASSERT_EQ(std::system("setfacl -d -m u:65533:rwx shared"), 0);
    struct Case {
        const char* what;
        const char* file;
        const char* prepare; // shell commands run on the file, "$f"
        mode_t mode;
        const char* otherName;
    } cases[] = {
        {"an access list and an attribute", "p.phy",
         "chmod 640 $f && setfacl -m u:65533:rw $f && setfattr -n user.origin -v survey $f", 0660,
         nullptr},
        {"no access list, in a folder that gives one", "shared/p.phy",
         "setfacl -b $f && chmod 640 $f", 0640, nullptr},
        {"two names", "p.phy", "chmod 604 $f && ln $f q.phy", 0604, "q.phy"},
        {"two names and an access list", "p.phy",
         "chmod 600 $f && setfacl -m u:65533:r $f && ln $f q.phy", 0640, "q.phy"},
    };
    for (const auto& [saver, save] : Savers)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(saver) + ", " + c.what);
            writeBytes(c.file, "old\r\n");
            ASSERT_EQ(std::system(("f=" + std::string(c.file) + "; " + c.prepare).c_str()), 0);
            const auto attributes = attributesOf(c.file);
            const std::string list = accessListOf(c.file);
            const struct stat before = statOf(c.file);
            save(c.file);
            EXPECT_EQ(readBytes(c.file), "new\r\n");
            const struct stat after = statOf(c.file);
            EXPECT_EQ(after.st_mode & 07777, c.mode);
            EXPECT_EQ(attributesOf(c.file), attributes);
            EXPECT_EQ(accessListOf(c.file), list);
            if (c.otherName) {
                EXPECT_EQ(readBytes(c.otherName), "new\r\n");
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_nlink, 2u);
            }
            const std::string folder = DirOf(c.file).empty() ? "." : DirOf(c.file);
            EXPECT_TRUE(ListFiles(folder, "*.saving-*").empty());
            std::filesystem::remove(c.file);
            if (c.otherName)
                std::filesystem::remove(c.otherName);
        }
}

// A file shared by a group keeps it and its mode when its owner saves it, in each group the
// owner belongs to (which needs no administrator: the groups of a user of one group are its
// own alone; the administrator may give any).
TEST_F(FilesAndFolders, AFileOfOneOfItsOwnersGroupsKeepsIt) {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    groups.push_back(::getegid());
    if (::geteuid() == 0)
        groups.push_back(::getegid() == 100 ? 101 : 100);
    for (const auto& [saver, save] : Savers)
        for (const gid_t group : groups) {
            SCOPED_TRACE(std::string(saver) + ", group " + std::to_string(group));
            writeBytes("params.phy", "old\r\n");
            ASSERT_EQ(::chown("params.phy", static_cast<uid_t>(-1), group), 0);
            ASSERT_EQ(::chmod("params.phy", 0664), 0);
            save("params.phy");
            EXPECT_EQ(readBytes("params.phy"), "new\r\n");
            EXPECT_EQ(statOf("params.phy").st_gid, group);
            EXPECT_EQ(statOf("params.phy").st_mode & 07777, 0664u);
        }
}

// Files of other users and groups in a shared folder, saved by another user: the new text keeps
// the old file's group, mode and attributes, and its owner where the saver may give files away
// (the administrator); where the group cannot be kept, it gives way to the saver's when the
// others have every right the group has, and the save is refused, before anything is replaced,
// when they have not, or when an attribute cannot be kept.
TEST_F(FilesAndFolders, AReplacedFileKeepsItsGroupOrIsNotReplaced) {
    // A folder open to all, as the group's shared application folder.
    ASSERT_EQ(::chmod(".", 0777), 0);
    if (!canActAsOtherUser())
        GTEST_SKIP() << "runs only as root: files of another owner and group, and a second user "
                        "to save them, need the administrator (this test runs as user "
                     << ::geteuid() << "); AFileOfOneOfItsOwnersGroupsKeepsIt runs as any user";
    const uid_t owner = 1234;
    const gid_t shared = 100;
    const auto make = [](const char* name, uid_t uid, gid_t gid, mode_t mode) {
        writeBytes(name, "old\r\n");
        ASSERT_EQ(::chown(name, uid, gid), 0);
        ASSERT_EQ(::chmod(name, mode), 0);
    };
    const auto expectOwned = [](const char* name, uid_t uid, gid_t gid, mode_t mode) {
        const struct stat st = statOf(name);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(st.st_mode & 07777, mode);
    };
    // A file's capabilities, which only the administrator may give.
    const unsigned char capabilities[20] = {0, 0, 0, 2, 0, 4};
    struct Case {
        const char* what;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool capable;
        const char* refusal; // "" when saved
        uid_t newUid;
        gid_t newGid;
        mode_t newMode;
    } cases[] = {
        {"a group the saver is not in, whose others lack its rights", owner, shared, 0662, false,
         "params.phy is not replaced: it belongs to the group ", 0, 0, 0},
        {"the administrator's file open to all", 0, 0, 0666, false, "", OtherUser, OtherGroup,
         0666},
        {"the administrator's file the others may write", 0, 0, 0646, false, "", OtherUser,
         OtherGroup, 0646},
        // The saver, its new owner, may not run it, as it could not before.
        {"a file its owner alone may run", 0, 0, 0746, false, "", OtherUser, OtherGroup, 0646},
        {"the saver's own group", owner, OtherGroup, 0664, false, "", OtherUser, OtherGroup, 0664},
        {"an attribute the saver cannot give", 0, 0, 0666, true,
         "params.phy is not replaced: its extended attribute security.capability cannot be kept "
         "(permission denied)",
         0, 0, 0},
    };
    for (const auto& [saver, save] : Savers) {
        SCOPED_TRACE(saver);
        make("params.phy", owner, shared, 0664);
        save("params.phy");
        EXPECT_EQ(readBytes("params.phy"), "new\r\n");
        expectOwned("params.phy", owner, shared, 0664);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            make("params.phy", c.uid, c.gid, c.mode);
            if (c.capable && ::setxattr("params.phy", "security.capability", capabilities,
                                        sizeof capabilities, 0) != 0) {
                ADD_FAILURE() << "no capabilities could be given: " << PlainReason(errno);
                continue;
            }
            const std::string said = asOtherUser([&save = save] {
                save("params.phy");
                return std::string();
            });
            if (*c.refusal) {
                EXPECT_THAT(said, HasSubstr(c.refusal));
                EXPECT_THAT(said, HasSubstr("Nothing is saved"));
                EXPECT_THAT(said, Not(HasSubstr("saving")));
                EXPECT_EQ(readBytes("params.phy"), "old\r\n");
                expectOwned("params.phy", c.uid, c.gid, c.mode);
            } else {
                EXPECT_EQ(said, "");
                EXPECT_EQ(readBytes("params.phy"), "new\r\n");
                expectOwned("params.phy", c.newUid, c.newGid, c.newMode);
            }
            EXPECT_EQ(ListFiles(".", "*"), std::vector<std::string>{"params.phy"});
        }
    }
}

// A disk of a test's own (a small memory disk the administrator mounts), unmounted when it goes.
class OwnDisk {
public:
    OwnDisk(const std::string& at, const char* size) : at_(at) {
        std::filesystem::create_directory(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0;
    }
    ~OwnDisk() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    OwnDisk(const OwnDisk&) = delete;
    OwnDisk& operator=(const OwnDisk&) = delete;
    bool mounted() const { return mounted_; }
    bool readOnly(bool on) {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) ==
               0;
    }

private:
    std::string at_;
    bool mounted_ = false;
};

// A disk mounted read-only is told as such (a change of the file's permissions cannot help), and
// a file of two names on a disk with no room for its new text keeps its old text under both.
TEST_F(FilesAndFolders, ASaveOntoADiskThatCannotTakeItLeavesTheFile) {
    OwnDisk disk(dir_ + "/disk", "size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "runs only as root: a disk of the test's own is mounted by the "
                        "administrator";
    writeBytes("disk/params.phy", "old\r\n");
    ASSERT_TRUE(disk.readOnly(true));
    const std::pair<const char*, const char*> refusals[] = {
        {"disk/params.phy",
         "Path/File access error: disk/params.phy is not replaced: it lies on a disk or folder "
         "mounted read-only"},
        {"disk/new.phy", "Path/File access error: disk/new.phy cannot be written: the folder "
                         "disk lies on a disk or folder mounted read-only"},
    };
    for (const auto& saver : Savers) {
        SCOPED_TRACE(saver.first);
        for (const auto& refusal : refusals) {
            const std::string said = errorText([&] { saver.second(refusal.first); });
            EXPECT_THAT(said, HasSubstr(refusal.second));
            EXPECT_THAT(said, Not(HasSubstr("allow writing")));
        }
        EXPECT_EQ(readBytes("disk/params.phy"), "old\r\n");
    }
    ASSERT_TRUE(disk.readOnly(false));
    ASSERT_EQ(::link("disk/params.phy", "disk/same.phy"), 0);
    const std::string big(40000, 'x');
    EXPECT_EQ(errorOf([&] { WriteWholeFile("disk/params.phy", big); }), ErrPathAccess);
    EXPECT_EQ(readBytes("disk/params.phy"), "old\r\n");
    EXPECT_EQ(readBytes("disk/same.phy"), "old\r\n");
    EXPECT_EQ(ListFiles("disk", "*"), (std::vector<std::string>{"params.phy", "same.phy"}));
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
