/*
 * Maps error numbers to their standard texts, throws them as Error, and chooses the wording shown
 * for a caught exception. An Error's what() is fixed at construction from errorText and the
 * detail. For a caught exception, messageOf asks libraryFailure for a number first and uses what()
 * only when that is 0. printable and quoteToken work apart from this, on text alone.
 */
#include "basic_error.h"

#include <new>
#include <regex>
#include <system_error>
#include <typeinfo>

namespace basic {

const char* errorText(int number) {
    switch (number) {
    case ErrInvalidCall:
        return "Invalid procedure call or argument";
    case ErrOverflow:
        return "Overflow";
    case ErrOutOfMemory:
        return "Out of memory";
    case ErrInternal:
        return "Internal error";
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
    // what() already carries the detail: 53 with "a.txt" gives "Run-time error 53: File not found:
    // a.txt".
    return "Run-time error " + std::to_string(number_) + ": " + what();
}

int libraryFailure(const std::exception& e) {
    if (dynamic_cast<const Error*>(&e))
        return 0;
    // length_error is itself a logic_error, so it must be tested before the group below, or it
    // would yield 51 instead of 7.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return ErrOutOfMemory;
    // Our own exceptions derive from runtime_error with a text written for the user; the
    // library's carry its wording.
    if (dynamic_cast<const std::logic_error*>(&e) || dynamic_cast<const std::system_error*>(&e) ||
        dynamic_cast<const std::regex_error*>(&e) || dynamic_cast<const std::range_error*>(&e) ||
        dynamic_cast<const std::overflow_error*>(&e) ||
        dynamic_cast<const std::underflow_error*>(&e) ||
        !dynamic_cast<const std::runtime_error*>(&e))
        return ErrInternal;
    return 0;
}

std::string messageOf(const std::exception& e) {
    const int n = libraryFailure(e);
    return n ? errorText(n) : e.what();
}

std::string printable(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string q;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative, pass the < 0x20 test and
        // index hex out of range. As unsigned, bytes from 0x80 up are copied unchanged, which
        // keeps UTF-8 text intact.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            q += "\\x";
            // High half first, always two digits: Ctrl-Z, 0x1A, gives 1 and then 10, written \x1A.
            q += hex[b >> 4];
            q += hex[b & 15];
        } else {
            q += c;
        }
    }
    return q;
}

std::string quoteToken(std::string_view text) {
    std::string q = "\"";
    q += printable(text);
    q += '"';
    return q;
}

void raise(int number, const std::string& detail) {
    throw Error(number, detail);
}

} // namespace basic
