// The claim on a folder's work files: one holder at a time, freed when it ends, open to every
// user of the folder, and a lock file that cannot be one refused naming it, why and what to do.
#include "other_user.h"
#include "platform/basic/basic_lock.h"
#include "scratch_dir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sys/stat.h>

using LockTest = ScratchDir;
using testing::HasSubstr;

TEST_F(LockTest, OneClaimHoldsTheLockUntilItEnds) {
    {
        basic::FolderLock first("work.lock");
        EXPECT_TRUE(first.held());
        basic::FolderLock second("work.lock");
        EXPECT_FALSE(second.held());
    }
    // The file stays behind and is claimed again.
    EXPECT_TRUE(std::filesystem::exists("work.lock"));
    basic::FolderLock again("work.lock");
    EXPECT_TRUE(again.held());
}

// Made under the strictest umask, the lock file still lets the folder's other users take it.
TEST_F(LockTest, ALockFileMadeByOneUserCanBeTakenByTheOthers) {
    const mode_t before = ::umask(077);
    { basic::FolderLock first("work.lock"); }
    ::umask(before);
    struct stat st;
    ASSERT_EQ(::stat("work.lock", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    ASSERT_EQ(::chmod(".", 0777), 0);
    if (!canActAsOtherUser())
        GTEST_SKIP() << "another user's claim needs the administrator to start it";
    EXPECT_EQ(asOtherUser([] { return basic::FolderLock("work.lock").held() ? "held" : "busy"; }),
              "held");
}

TEST_F(LockTest, ALockFileThatCannotBeOneIsRefusedSayingWhyAndWhatToDo) {
    namespace fs = std::filesystem;
    fs::create_directory("folder.lock");
    fs::create_symlink("elsewhere", "link.lock");
    fs::create_symlink("loop.lock", "loop.lock");
    ASSERT_EQ(::mkfifo("fifo.lock", 0666), 0);
    writeBytes("private.lock", "");
    ASSERT_EQ(::chmod("private.lock", 0600), 0);
    fs::create_directory("closed");
    ASSERT_EQ(::chmod("closed", 0555), 0);
    ASSERT_EQ(::chmod(".", 0777), 0);
    struct Case {
        const char* name;
        const char* says;
        // Who tries: the test's own user, another user (the files are the test's), or either
        // (the test's own user when it cannot start another: a folder's mode binds both).
        enum { Self, Other, Either } who;
    } cases[] = {
        {"folder.lock", "folder.lock is a folder, not a lock file: remove or rename it",
         Case::Self},
        {"link.lock", "link.lock is a symbolic link, not a lock file: remove it", Case::Self},
        {"loop.lock", "loop.lock is a symbolic link, not a lock file: remove it", Case::Self},
        {"fifo.lock", "fifo.lock is not a regular file, so it is no lock file", Case::Self},
        {"no-folder/work.lock",
         "no-folder does not exist, so its lock file no-folder/work.lock "
         "cannot be made",
         Case::Self},
        {"private.lock",
         "private.lock is closed to this user (its owner lets no one else open "
         "it): the owner of the file or of its folder may remove it",
         Case::Other},
        {"closed/work.lock",
         "closed does not let this user make files in it, so its lock file closed/work.lock "
         "cannot be made: ask for leave to write in the folder, or work in a copy of it",
         Case::Either},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto claim = [&] {
            basic::FolderLock lock(c.name);
            return std::string(lock.held() ? "claimed" : "busy");
        };
        std::string said;
        if (c.who != Case::Self && canActAsOtherUser()) {
            said = asOtherUser(claim);
        } else if (c.who == Case::Other || (c.who == Case::Either && ::geteuid() == 0)) {
            continue; // the test's own user may open its own files, root any folder
        } else {
            try {
                said = claim();
            } catch (const basic::Error& e) {
                EXPECT_EQ(e.number(), basic::ErrPathAccess);
                said = std::string("raised: ") + e.what();
            }
        }
        EXPECT_THAT(said, HasSubstr(std::string("raised: Path/File access error: ") + c.says));
    }
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_FALSE(fs::exists("closed/work.lock"));
}
