// Files and folders as the original platform offered them: the application directory, the
// current directory, names without a directory opened in the current directory, and names
// found without regard to case when no file of the exact name exists.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace basic {

// The application directory, the executable's own folder, with a trailing "/".
std::string AppDir();
// Tests and the headless harness may set it; an empty name goes back to the executable's.
void SetAppDir(const std::string& dir);
// Current directory (no trailing "/"); ChDir raises error 76 when the folder does not exist.
std::string CurDir();
void ChDir(const std::string& dir);

// Restores the current directory when it goes out of scope.
class DirGuard {
public:
    DirGuard();
    ~DirGuard();
    DirGuard(const DirGuard&) = delete;
    DirGuard& operator=(const DirGuard&) = delete;

private:
    std::string saved_;
};

// The file a name refers to: the exact path when it exists; else, component by component,
// each folder or file whose name differs only in case stands for the one named; from the
// first component that matches nothing on, the rest is kept as given (so a new file in a
// folder named in the wrong case lands in the existing folder). Relative names resolve
// against the current directory and stay relative.
std::string ResolvePath(const std::string& name);
// Exists as a file (after ResolvePath).
bool FileExists(const std::string& name);
bool DirExists(const std::string& name);
// Kill: delete a file; error 53 when it does not exist.
void Kill(const std::string& name);
// Delete when present, no error.
void RemoveIfExists(const std::string& name);
// FileCopy: error 53 for a missing source, 76 when the target's folder does not exist, 75
// when either is no regular file or the target cannot be written (the target is replaced
// whole, as by FileReplacement).
void FileCopy(const std::string& from, const std::string& to);
// Rename over an existing target (atomic on one file system); errors as FileCopy.
void RenameOver(const std::string& from, const std::string& to);
// Inputs and outputs are regular files: a name that stands for a folder, a FIFO, a device or a
// socket is refused with error 75 "<name> is not a regular file but a FIFO" before anything
// opens it (opening a FIFO waits for its other end for ever). Nothing happens when `resolved`
// is a regular file or does not exist; `name` is the name the message shows.
void RequireRegularFile(const std::string& resolved, const std::string& name);
// The bytes of a regular file: error 53 naming it when it does not exist, 75 when it is no
// regular file or cannot be read.
std::string ReadWholeFile(const std::string& name);

// A file written whole or not at all: the bytes go to a new temporary file beside it, which
// takes the file's place only once it is complete, so a write that fails (a full disk, a file
// size limit) or stops half-way leaves the old file whole, or none. A file the user has
// write-protected (IsWriteProtected) is never replaced, though its folder would let the rename
// through, nor one on a disk or folder mounted read-only (told so). Every error names the file
// being written, never the temporary one, and says why in plain words: 76 when its folder does
// not exist, 75 when it is no regular file, is write-protected or cannot be written. Destroyed
// without commit() the temporary file is removed and the old file stays.
// The new text gives nobody more than the old file did: it keeps the old file's group (and its
// owner, where this user may give files away), permissions, access list and extended
// attributes; what cannot be kept refuses the save (75) before anything is replaced. A group
// that has no right the others lack may give way to this user's. A new owner (this user) has
// the rights this user had. A file of several names (hard links) keeps its one body: the new
// text, written whole beside it first, is copied into it, and the old text put back when that
// fails, so every name reads the new text. The temporary file is held locked until the save
// ends, which tells RemoveLeftoverSaves that its writer is alive. Several files that go
// together are each complete()d before any is commit()ted, so that none is replaced while
// another could not be written.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& name);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // The new text written out and found fit to take the file's place; only the rename (or
    // the copy into a file of several names) is left, which commit() does (completing first
    // when that was not done).
    void complete();
    void commit();
    void discard() noexcept;
    const std::string& name() const { return name_; }

private:
    [[noreturn]] void fail(int err);
    void refuseProtected() const;
    void makeTemporary(unsigned mode);
    void takeOver(const struct stat& old);
    void copyIntoSharedFile();
    std::string name_, target_, temp_;
    std::FILE* f_ = nullptr;
    int lock_ = -1; // the temporary file, held locked
    bool complete_ = false, shared_ = false;
};
// The whole of `bytes` written as the file `name` through a FileReplacement.
void WriteWholeFile(const std::string& name, std::string_view bytes);
// The temporary files ("<file>.saving-PID-N") that saves left in folder `dir` when their
// program was killed, removed: only names a save gives (a process number the system can give),
// only this user's, and only those no save holds locked (its writer is alive, whatever process
// number it has where it runs); when `of` is given only those of that file. A link of such a
// name goes, and what it points at stays.
void RemoveLeftoverSaves(const std::string& dir, const std::string& of = {});

// What tells one version of a file from another for a cache of what was read from it: its
// identity (device and inode), size, and modification and change times. A file put back with
// its old size and modification time (a copy that keeps times, an archive) is another inode
// or has a new change time.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be looked at.
bool StampOf(const std::string& name, FileStamp& stamp);

// A file the user may not write: its owner's write permission is off (which holds for every
// user, the administrator too, who could otherwise write anything), or this user is denied
// writing it. False for a name that stands for nothing.
bool IsWriteProtected(const std::string& name);
// Why a file could not be made, written or replaced, in plain words, from the system's error
// number ("permission denied", "the disk is full").
std::string PlainReason(int err);

// Error 76 when the parent folder does not exist, 75 when the folder cannot be made (exists).
void MkDir(const std::string& dir);
// Names (no directory) of the files in a folder matching a "*.ext"-style pattern, without
// regard to case ("*" and "?"), sorted without regard to case; empty when the folder does not
// exist.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern);
// Path helpers with "/" separators. DirOf gives the folder without its trailing "/" ("" for
// a bare name, "/" for the root).
std::string JoinPath(const std::string& dir, const std::string& name);
std::string FileNameOf(const std::string& path);
std::string DirOf(const std::string& path);

} // namespace basic
