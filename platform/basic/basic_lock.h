// An exclusive claim on a folder's work files, shared by every copy of the program: a lock file
// in the folder held locked for as long as the claim lasts.
#pragma once
#include <string>

namespace basic {

// Takes the lock on `lockFile` (made when missing) at once or not at all; the lock is the
// system's, so it ends with the holder even when that program stops without letting go, and
// a lock file left behind never blocks a later claim. A claim made twice in one program is
// refused like one from another copy. Programs the holder starts do not inherit it.
class FolderLock {
public:
    // Error 75 naming the lock file when it cannot be made, opened or locked (other than by
    // being held already), saying why in plain words and what to do. A lock file made here is
    // open to every user (mode 0666 whatever the umask), so that one user's claim never shuts
    // out the others who work in the folder.
    explicit FolderLock(const std::string& lockFile);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another claim holds the lock.
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace basic
