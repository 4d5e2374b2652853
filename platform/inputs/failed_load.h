// The words of a parameter file that a load did not take: why, told once after the file's name.
#pragma once
#include <exception>
#include <string>

namespace inputs {

// Why the file at `path` was not taken, from the error its reading raised, for a message that
// names the file just before it ("The physical parameter file x.phy " + why): one sentence,
// ending in a full stop, that does not name the file again. A file with nothing in it "is
// empty."; one saved in an encoding the readers do not take says which ("is saved as UTF-16
// text, which is not read: save it as plain text (ANSI or UTF-8) and load it again."); one
// whose lines do not have the shape its description gives is told in its shape check's words
// (what the file does, "holds 71 lines of beach curves, but ...", or "cannot be used: " and a
// clause that names a line); a value or rule the reader refuses "cannot be used, line 14:
// ErodeRate is -.01; it must lie in 0 to 1."; any other error "could not be read" + `at` + ":
// Type mismatch: line 3: "3O"." (`at` where the reading stopped: " at line 13, species 1
// (Chub), Fec"). A missing file is the caller's to tell (isMissingFile).
std::string whyNotTaken(const std::exception& e, const std::string& path,
                        const std::string& at = {});

// A text file that holds nothing a reader takes: no byte, or only blanks, line ends and an
// editor's marks (a byte-order mark, a Ctrl-Z). False for a file that cannot be read.
bool holdsNothing(const std::string& path);

} // namespace inputs
