// Text of the dispatch program's files: the number formatting of its output file and the
// blank-separated reading of its control, parameter, load and price files. Independent of the
// locale: "." is always the decimal point.
#pragma once

#include <stdexcept>
#include <string>

namespace dovxbat {

// x:w:d. Rounded half away from zero at the d-th decimal of x's 18-significant-digit decimal
// expansion, "-" for a negative value (not when every printed digit is 0), at least one
// integer digit, "." and exactly d decimals when d > 0; blanks in front up to w, never cut.
// A magnitude of 1e36 or more is written in exponent form (d.ddddddddddddddE+dd).
std::string FormatReal(double x, int w, int d);
// n:w.
std::string FormatInt(long long n, int w);
// s:w.
std::string PadLeft(const std::string& s, int w);
// n blanks.
std::string Spaces(int n);

// A value in an input file that does not read as a number. Leaves the run waiting.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An input file read item by item: a number item skips blanks, tabs and line ends and takes
// the characters up to the next one; a name item is the rest of the line. A Ctrl-Z ends the
// file. Line numbers count from 1.
class InputText {
public:
    // Reads the whole file; false when it cannot be opened, and then refused() says why when
    // the name stands for something other than a regular file (a FIFO would hold the
    // dispatch for ever).
    bool open(const std::string& path, const std::string& displayName);
    const std::string& refused() const { return refused_; }
    // The next number; false (and 0) at the end of the file. Throws InputError when the
    // characters do not form a number.
    bool readNumber(double& value);
    bool readInteger(long long& value);
    // The next number of the current line only: false (and 0) when the line ends first, so
    // that a line lacking a value is told as that line and not filled from the next one.
    bool readNumberInLine(double& value);
    bool readIntegerInLine(long long& value);
    // Nothing is left to read.
    bool atEnd() const { return pos_ >= text_.size(); }
    // The rest of the current line (without its line end); moves to the next line.
    std::string readLine();
    void skipLine();
    // Lines in the file, the last one counted even without a line end.
    int lineCount() const;
    int line() const { return line_; }

private:
    std::string token(bool& found, bool inLine);
    template <class T> bool readItem(T& value, const char* what, bool inLine);
    std::string text_, name_, refused_;
    size_t pos_ = 0;
    int line_ = 1;
};

} // namespace dovxbat
