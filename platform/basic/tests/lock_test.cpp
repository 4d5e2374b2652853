// The claim on a folder's work files: one holder at a time, freed when it ends, and a lock file
// that cannot be one refused naming it.
#include "platform/basic/basic_lock.h"
#include "scratch_dir.h"

#include <filesystem>

using LockTest = ScratchDir;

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

TEST_F(LockTest, ALockFileThatCannotBeOneIsRefusedNamingIt) {
    std::filesystem::create_directory("folder.lock");
    std::filesystem::create_symlink("elsewhere", "link.lock");
    for (const char* name : {"folder.lock", "link.lock", "no-folder/work.lock"}) {
        SCOPED_TRACE(name);
        try {
            basic::FolderLock lock(name);
            ADD_FAILURE() << "claimed";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), basic::ErrPathAccess);
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}
