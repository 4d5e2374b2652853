// Sequential text files in the two line forms of the original platform.
// Comma form (Write #): items separated by commas, strings in double quotes, Booleans
// #TRUE#/#FALSE#, numbers in the general form, CR LF; a statement that ends with a separator
// continues the same line. Zoned form (Print #): strings bare, numbers with a leading blank or
// minus sign and a trailing blank, "," moves to the next 14-character zone, ";" joins, CR LF.
// Reading: free reading of one item (Input #) or of the rest of a line (Line Input #); CR LF
// and LF line ends, a trailing Ctrl-Z and trailing blank lines are accepted, a UTF-8
// byte-order mark at the start of the file is passed over, and a file saved as UTF-16 or
// UTF-32 is refused naming it and its encoding.
#pragma once
#include "basic_files.h"
#include "basic_numbers.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace basic {

// A Boolean written as a Boolean (not as the number -1 or 0).
struct Bool {
    Boolean v;
    explicit Bool(Boolean b) : v(b) {}
};

// One item of a Write # or Print # statement.
class Item {
public:
    Item(const char* s) : v_(std::string(s)) {}
    Item(std::string s) : v_(std::move(s)) {}
    Item(std::string_view s) : v_(std::string(s)) {}
    Item(float f) : v_(f) {}
    Item(double d) : v_(d) {}
    Item(int i) : v_(static_cast<long long>(i)) {}
    Item(long i) : v_(static_cast<long long>(i)) {}
    Item(long long i) : v_(i) {}
    Item(Integer i) : v_(static_cast<long long>(i)) {}
    Item(Bool b) : v_(b) {}
    const std::variant<std::string, float, double, long long, Bool>& value() const { return v_; }

private:
    std::variant<std::string, float, double, long long, Bool> v_;
};

// Separators of the zoned form.
enum class Sep { Zone /* , */, Join /* ; */ };

class PrintItem {
public:
    template <class V> PrintItem(V v) : item_(Item(v)), isSep_(false) {}
    PrintItem(Sep s) : item_(Item(0)), sep_(s), isSep_(true) {}
    bool isSep() const { return isSep_; }
    Sep sep() const { return sep_; }
    const Item& item() const { return item_; }

private:
    Item item_;
    Sep sep_ = Sep::Join;
    bool isSep_;
};

// Output replaces the file whole (through a FileReplacement): the new text takes the old
// file's place at close(), or when the TextOut goes out of scope other than by an error; an
// error that ends the writing leaves the old file as it was. Every error names the file.
class TextOut {
public:
    enum class Mode { Output, Append };
    TextOut() = default;
    // Opens (creates or replaces / appends); error 76 when the folder does not exist, 75 when
    // the file is no regular file or cannot be written.
    explicit TextOut(const std::string& path, Mode mode = Mode::Output);
    ~TextOut();
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    TextOut(TextOut&& o) noexcept;
    TextOut& operator=(TextOut&& o) noexcept;

    void open(const std::string& path, Mode mode = Mode::Output);
    bool isOpen() const { return f_ != nullptr || replacing_ != nullptr; }
    // Write # items; with continueLine the statement ends with a separator: the comma is
    // written at once and the next Write # continues this line after it.
    void write(std::initializer_list<Item> items, bool continueLine = false);
    // Print # items; the line ends unless the last item is a separator.
    void print(std::initializer_list<PrintItem> items);
    // Print # of one text and CR LF; an empty call writes an empty line.
    void printLine(const std::string& text = {});
    // Raw text, no line end.
    void raw(const std::string& text);
    // Ends the writing: the new file takes its place (error 75 naming it when it cannot).
    void close();
    // Ends the writing without it: a file being replaced keeps its old text.
    void discard() noexcept;

private:
    void put(const std::string& s);
    std::FILE* f_ = nullptr;                     // Append
    std::unique_ptr<FileReplacement> replacing_; // Output
    std::string path_;
    int column_ = 0;    // characters on the current line (for print zones)
    int unwinding_ = 0; // errors in flight when it was opened
};

// The text of a file as every reader of text takes it: the data up to a Ctrl-Z, without the
// UTF-8 byte-order mark an editor may have put at its start. Errors as ReadWholeFile's, and
// UnreadableText (basic_unreadable.h) for UTF-16 or UTF-32 text (with its byte-order mark, or
// without one when its first characters are each a byte among NULs).
std::string ReadTextFile(const std::string& path);

class TextIn {
public:
    TextIn() = default;
    // Opens for reading: error 53 "File not found" (detail: the name) when it does not exist;
    // a name without its exact case is found through the case-insensitive lookup.
    explicit TextIn(const std::string& path);
    void open(const std::string& path);
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

    // EOF: nothing but blanks, line ends and Ctrl-Z remain (a Ctrl-Z ends the data). Answered
    // at once, without looking at what remains.
    bool eof() const;
    // Free reading of one item. Numbers: the item must be one number as IsNumberText takes it
    // (#TRUE# -1, #FALSE# 0, an empty item 0); any other text, also one that only opens with a
    // number ("3O"), is error 13 naming the file, the line and the item. An item is ended by a
    // comma, a line end or, for numbers, a blank, and a number may stand on a later line. Strings:
    // quoted (up to the closing quote or the line end), or running to the next comma or line end
    // with leading blanks skipped and trailing blanks dropped. After the item one comma or one line
    // end is consumed. Error 62 when eof() is true, naming the file and its last line.
    double inputNumber();
    // A number beyond the single range raises error 6 naming the file and line (it would
    // otherwise read as infinity).
    float inputSingle();
    // Rounded as CInt / CLng; error 6 naming the file and line when out of range.
    Integer inputInteger();
    Long inputLong();
    std::string inputString();
    // #TRUE# / #FALSE# (also True/False, or a number: nonzero is True); other texts error 13.
    Boolean inputBool();
    // The rest of the current line, without its line end (CR LF, LF or CR). Error 62 only
    // when nothing at all is left, so blank lines before the end still read as "".
    std::string lineInput();
    void close() { open_ = false; }
    // 1-based number of the line the next read starts on (for messages that name a line).
    int lineNumber() const;
    // The line the last number or Boolean read stood on (for checks made after reading it).
    int lastItemLine() const;
    // True when nothing but blanks stands before the end of the current line (or of the file),
    // for a reader whose lines hold a fixed number of items.
    bool atLineEnd() const;
    // The read position, and where the current line ends (its line end, or the end of the
    // file): a reader of fixed lines tells by them whether it is still on a line without
    // counting lines, and names the line only when it refuses it.
    std::size_t here() const { return pos_; }
    std::size_t lineEnd() const;
    // 1-based number of the line that holds position `at`.
    int lineAt(std::size_t at) const;

private:
    void skipBlanks();
    void endItem();
    void startItem();
    // The next item's text and the quoted text at the read position, as they stand in the file.
    std::string_view token();
    std::string_view quoted();
    [[noreturn]] void mismatch(std::string_view item) const;
    Long wholeNumber(bool sixteenBits);
    std::string where() const; // the file and the line of the last number read
    [[noreturn]] void pastEnd() const;
    std::string text_;
    std::size_t pos_ = 0;
    std::size_t dataEnd_ = 0; // after the last character that is no blank or line end
    std::string path_;
    bool open_ = false;
    std::size_t itemStart_ = std::string::npos; // where the last number read began
    // Where the text of the last number read stands, and its length, for its messages.
    std::pair<std::size_t, std::size_t> lastItem_{0, 0};
    mutable std::size_t countedTo_ = 0; // lineNumber's count of line ends up to here
    mutable int countedLine_ = 1;
};

} // namespace basic
