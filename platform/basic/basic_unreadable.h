// The error of a text file that opened but is saved in an encoding the readers do not take.
#pragma once
#include "basic_error.h"

#include <string>

namespace basic {

// A text saved as UTF-16 or UTF-32 (as some editors save "Unicode" text), raised by
// ReadTextFile: error 75, told in its own words, since nothing failed to open: "list.txt is
// saved as UTF-32 text, which is not read: save it as plain text (ANSI or UTF-8) and load it
// again". why() is that text after the file's name, for a message that names the file itself.
class UnreadableText : public Error {
public:
    UnreadableText(const std::string& path, const std::string& why);
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& why() const noexcept { return why_; }

private:
    std::string why_, text_;
};

} // namespace basic
