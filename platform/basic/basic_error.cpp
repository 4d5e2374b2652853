#include "basic_error.h"

namespace basic {

const char* errorText(int number) {
    switch (number) {
    case ErrInvalidCall:
        return "Invalid procedure call or argument";
    case ErrOverflow:
        return "Overflow";
    case ErrSubscript:
        return "Subscript out of range";
    case ErrDivByZero:
        return "Division by zero";
    case ErrTypeMismatch:
        return "Type mismatch";
    case ErrBadFile:
        return "Bad file name or number";
    case ErrFileNotFound:
        return "File not found";
    case ErrPastEnd:
        return "Input past end of file";
    case ErrPathAccess:
        return "Path/File access error";
    case ErrPathNotFound:
        return "Path not found";
    case ErrInvalidNull:
        return "Invalid use of Null";
    default:
        return "Application-defined or object-defined error";
    }
}

static std::string messageOf(int number, const std::string& detail) {
    std::string m = errorText(number);
    if (!detail.empty())
        m += ": " + detail;
    return m;
}

Error::Error(int number, const std::string& detail)
    : std::runtime_error(messageOf(number, detail)), number_(number) {}

std::string Error::runTimeText() const {
    return "Run-time error " + std::to_string(number_) + ": " + what();
}

void raise(int number, const std::string& detail) {
    throw Error(number, detail);
}

} // namespace basic
