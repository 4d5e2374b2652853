// Files and folders as the original platform offered them: the application directory, the
// current directory, names without a directory opened in the current directory, and names
// found without regard to case when no file of the exact name exists.
#pragma once
#include <string>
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
// when the target cannot be written.
void FileCopy(const std::string& from, const std::string& to);
// Rename over an existing target (atomic on one file system); errors as FileCopy.
void RenameOver(const std::string& from, const std::string& to);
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
