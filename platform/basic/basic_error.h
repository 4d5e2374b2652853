// Run-time errors of the original platform: every fault the old program raised as a numbered
// error is raised here as basic::Error with the same number and standard text.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace basic {

enum ErrorNumber : int {
    ErrInvalidCall = 5,   // "Invalid procedure call or argument"
    ErrOverflow = 6,      // "Overflow"
    ErrOutOfMemory = 7,   // "Out of memory"
    ErrSubscript = 9,     // "Subscript out of range"
    ErrDivByZero = 11,    // "Division by zero"
    ErrTypeMismatch = 13, // "Type mismatch"
    ErrBadFile = 52,      // "Bad file name or number"
    ErrFileNotFound = 53, // "File not found"
    ErrPastEnd = 62,      // "Input past end of file"
    ErrPathAccess = 75,   // "Path/File access error"
    ErrPathNotFound = 76, // "Path not found"
    ErrInvalidNull = 94,  // "Invalid use of Null"
    ErrInternal = 51,     // "Internal error"
};

// The standard text of an error number ("Application-defined or object-defined error" for an
// unknown one).
const char* errorText(int number);

class Error : public std::runtime_error {
public:
    // The standard text for the number; `detail` (a file name, a sheet) is appended after ": ".
    explicit Error(int number, const std::string& detail = {});
    int number() const noexcept { return number_; }
    // "Run-time error N: text" as the message box shows it.
    std::string runTimeText() const;

private:
    int number_;
};

// The number of a failure inside the C++ library (7 "Out of memory" for an allocation refused,
// 51 "Internal error" for any other), 0 for a basic::Error or one of our own exceptions.
int libraryFailure(const std::exception& e);
// The text a message may show for an error caught from anywhere: a basic::Error's or our own
// exception's text, and for a library failure the platform's text, never the library's own
// words ("stoi", "std::bad_alloc").
std::string messageOf(const std::exception& e);

// A text read from a file as a message shows it: every control byte (a line end, a tab, a
// Ctrl-Z, a stray binary byte) written as \xNN, so that a damaged file's bytes never reach a
// message box raw and the fault can still be seen.
std::string printable(std::string_view text);
// The same in double quotes, as a message quotes a token it could not use.
std::string quoteToken(std::string_view text);

// Call it as basic::raise: C's raise(int) from <csignal> is also in scope in most files.
[[noreturn]] void raise(int number, const std::string& detail = {});

} // namespace basic
