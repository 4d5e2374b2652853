#include "basic_textfile.h"
#include "basic_error.h"
#include "basic_files.h"
#include "basic_plain_decimal.h"
#include "basic_unreadable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

namespace basic {

namespace {

constexpr int ZoneWidth = 14;
constexpr char CtrlZ = '\x1a';
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

std::string commaText(const Item& it) {
    struct V {
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(float f) const { return GenS(f); }
        std::string operator()(double d) const { return GenD(d); }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(Bool b) const { return b.v ? "#TRUE#" : "#FALSE#"; }
    };
    return std::visit(V{}, it.value());
}

std::string zonedText(const Item& it) {
    struct V {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(float f) const { return Str(f) + " "; }
        std::string operator()(double d) const { return Str(d) + " "; }
        std::string operator()(long long i) const { return Str(i) + " "; }
        std::string operator()(Bool b) const { return BoolText(b.v); }
    };
    return std::visit(V{}, it.value());
}

} // namespace

// ---- writing ----

TextOut::TextOut(const std::string& path, Mode mode) {
    open(path, mode);
}

TextOut::~TextOut() {
    // Left without close(): the text is complete unless an error is on its way out through
    // here, and then the old file stays.
    if (replacing_ && std::uncaught_exceptions() == unwinding_) {
        try {
            replacing_->commit();
        } catch (...) {
            // A destructor cannot tell it; close() does.
        }
    }
    replacing_.reset();
    if (f_)
        std::fclose(f_);
}

TextOut::TextOut(TextOut&& o) noexcept
    : f_(std::exchange(o.f_, nullptr)), replacing_(std::move(o.replacing_)),
      path_(std::move(o.path_)), column_(o.column_), unwinding_(o.unwinding_) {}

TextOut& TextOut::operator=(TextOut&& o) noexcept {
    if (this != &o) {
        if (f_)
            std::fclose(f_);
        f_ = std::exchange(o.f_, nullptr);
        replacing_ = std::move(o.replacing_);
        path_ = std::move(o.path_);
        column_ = o.column_;
        unwinding_ = o.unwinding_;
    }
    return *this;
}

void TextOut::open(const std::string& path, Mode mode) {
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
    if (replacing_) // opened again before it was closed: the file written so far is done
        std::exchange(replacing_, nullptr)->commit();
    path_ = path;
    column_ = 0;
    unwinding_ = std::uncaught_exceptions();
    if (mode == Mode::Output) {
        replacing_ = std::make_unique<FileReplacement>(path);
        return;
    }
    const std::string p = ResolvePath(path);
    const std::string dir = DirOf(p);
    if (!dir.empty() && !DirExists(dir))
        raise(ErrPathNotFound, path);
    RequireRegularFile(p, path);
    f_ = std::fopen(p.c_str(), "ab");
    if (!f_)
        raise(ErrPathAccess, path);
}

void TextOut::put(const std::string& s) {
    if (replacing_) {
        try {
            replacing_->write(s);
        } catch (...) {
            replacing_.reset();
            throw;
        }
    } else if (!f_) {
        raise(ErrBadFile, path_);
    } else if (!s.empty() && std::fwrite(s.data(), 1, s.size(), f_) != s.size()) {
        raise(ErrPathAccess, path_);
    }
    const std::size_t nl = s.rfind('\n');
    column_ = nl == std::string::npos ? column_ + static_cast<int>(s.size())
                                      : static_cast<int>(s.size() - nl - 1);
}

void TextOut::write(std::initializer_list<Item> items, bool continueLine) {
    // Each item carries its separator at once, so a statement that ends with one leaves the
    // comma on the line whatever is written next.
    std::string line;
    for (const Item& it : items) {
        if (&it != items.begin())
            line += ',';
        line += commaText(it);
    }
    if (!continueLine)
        line += "\r\n";
    else if (items.size() > 0)
        line += ',';
    put(line);
}

void TextOut::print(std::initializer_list<PrintItem> items) {
    bool endsWithSep = false;
    for (const PrintItem& it : items) {
        endsWithSep = it.isSep();
        if (!it.isSep())
            put(zonedText(it.item()));
        else if (it.sep() == Sep::Zone)
            put(std::string(static_cast<std::size_t>(ZoneWidth - column_ % ZoneWidth), ' '));
    }
    if (!endsWithSep)
        put("\r\n");
}

void TextOut::printLine(const std::string& text) {
    put(text + "\r\n");
}

void TextOut::raw(const std::string& text) {
    put(text);
}

void TextOut::discard() noexcept {
    replacing_.reset();
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
}

void TextOut::close() {
    if (replacing_) {
        const std::unique_ptr<FileReplacement> r = std::move(replacing_);
        r->commit();
        return;
    }
    if (!f_)
        return;
    const bool ok = std::fclose(f_) == 0;
    f_ = nullptr;
    if (!ok)
        raise(ErrPathAccess, path_);
}

// ---- reading ----

TextIn::TextIn(const std::string& path) {
    open(path);
}

namespace {

// The encoding of a text saved in units of two or four bytes (as some editors save "Unicode"
// text), or "" for text of single bytes: with its byte-order mark, or without one when most of
// its first characters are each a byte among NULs, as plain letters, digits and line ends are
// in those encodings. Read as bytes such a text gives NULs and names no file bears. A mark of
// four bytes is looked for before the two-byte one it begins with.
std::string_view unitEncoding(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv))
        return "UTF-32";
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return "UTF-16";
    // Four-byte units first: the NULs of UTF-32 text also fill half of its byte pairs.
    const std::size_t quads = std::min<std::size_t>(bytes.size() / 4, 64);
    std::size_t low = 0, high = 0; // the byte first (little-endian) or last
    for (std::size_t i = 0; i < quads; ++i) {
        const std::string_view q = bytes.substr(4 * i, 4);
        low += q[0] != '\0' && q.substr(1) == "\0\0\0"sv;
        high += q.substr(0, 3) == "\0\0\0"sv && q[3] != '\0';
    }
    if (quads > 0 && (2 * low > quads || 2 * high > quads))
        return "UTF-32";
    const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 64);
    low = high = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const char a = bytes[2 * i], b = bytes[2 * i + 1];
        low += a != '\0' && b == '\0';
        high += a == '\0' && b != '\0';
    }
    if (pairs > 0 && (2 * low > pairs || 2 * high > pairs))
        return "UTF-16";
    return {};
}

} // namespace

UnreadableText::UnreadableText(const std::string& path, const std::string& why)
    : Error(ErrPathAccess, path), why_(why), text_(path + " " + why) {}

std::string ReadTextFile(const std::string& path) {
    std::string text = ReadWholeFile(path);
    if (const std::string_view encoding = unitEncoding(text); !encoding.empty())
        throw UnreadableText(path, "is saved as " + std::string(encoding) +
                                       " text, which is not read: save it as plain text (ANSI "
                                       "or UTF-8) and load it again");
    // Ctrl-Z marks the end of a text file's data; what follows it was never part of it.
    const std::size_t z = text.find(CtrlZ);
    if (z != std::string::npos)
        text.resize(z);
    // Editors on other systems open a file saved as UTF-8 with a byte-order mark; it is no
    // part of the first line (a pattern name, a count) the file begins with.
    if (text.starts_with(ByteOrderMark))
        text.erase(0, ByteOrderMark.size());
    return text;
}

void TextIn::open(const std::string& path) {
    open_ = false;
    // Read at once: the release-scenario files of a run are a quarter of a megabyte each.
    text_ = ReadTextFile(path);
    // Where the data end: what follows is blanks and line ends, which eof() then answers for
    // at once, however many blank lines a reader going line by line still has to pass.
    dataEnd_ = text_.size();
    while (dataEnd_ > 0 && (isBlank(text_[dataEnd_ - 1]) || isLineEnd(text_[dataEnd_ - 1])))
        --dataEnd_;
    pos_ = 0;
    countedTo_ = 0;
    countedLine_ = 1;
    itemStart_ = std::string::npos;
    lastItem_ = {0, 0};
    path_ = path;
    open_ = true;
}

bool TextIn::eof() const {
    return !open_ || pos_ >= dataEnd_;
}

int TextIn::lineNumber() const {
    return lineAt(pos_);
}

int TextIn::lastItemLine() const {
    return itemStart_ == std::string::npos ? 0 : lineAt(itemStart_);
}

bool TextIn::atLineEnd() const {
    std::size_t i = pos_;
    while (i < text_.size() && isBlank(text_[i]))
        ++i;
    return i >= text_.size() || isLineEnd(text_[i]);
}

std::size_t TextIn::lineEnd() const {
    // The first CR or LF from here: a reach line of a scenario file is long, so each is looked
    // for with memchr rather than character by character.
    if (pos_ >= text_.size())
        return text_.size();
    const char* from = text_.data() + pos_;
    const std::size_t n = text_.size() - pos_;
    const void* lf = std::memchr(from, '\n', n);
    const std::size_t upTo = lf ? static_cast<const char*>(lf) - from : n;
    const void* cr = std::memchr(from, '\r', upTo);
    return pos_ + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : upTo);
}

int TextIn::lineAt(std::size_t at) const {
    // Counted on from the last call: reading only moves forward, and a count from the start
    // for every item would make long tables slow to read. CR LF, LF and a lone CR each end a
    // line.
    const std::size_t end = std::min(at, text_.size());
    if (end < countedTo_) {
        countedTo_ = 0;
        countedLine_ = 1;
    }
    for (std::size_t i = countedTo_; i < end; ++i)
        if (text_[i] == '\n' ||
            (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')))
            ++countedLine_;
    countedTo_ = end;
    return countedLine_;
}

void TextIn::pastEnd() const {
    // The last line that holds anything: trailing blank lines are no part of the data.
    raise(ErrPastEnd, dataEnd_ == 0 ? path_ + ", which is empty"
                                    : path_ + ", after line " + std::to_string(lineAt(dataEnd_)));
}

void TextIn::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
}

void TextIn::endItem() {
    skipBlanks();
    if (pos_ >= text_.size())
        return;
    if (text_[pos_] == ',') {
        ++pos_;
    } else if (text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    } else if (text_[pos_] == '\n') {
        ++pos_;
    }
}

void TextIn::startItem() {
    if (!open_)
        raise(ErrBadFile, path_);
    if (eof())
        pastEnd();
    skipBlanks();
}

std::string_view TextIn::quoted() {
    ++pos_; // opening quote
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !isLineEnd(text_[pos_]))
        ++pos_;
    const std::string_view s = std::string_view(text_).substr(start, pos_ - start);
    // Whatever stands between the closing quote and the separator is no part of the item.
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_]))
        ++pos_;
    return s;
}

std::string_view TextIn::token() {
    // A number may stand on a later line when the line ends before it.
    while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_])))
        ++pos_;
    // Its line is counted only when a message or a check asks for it.
    itemStart_ = pos_;
    if (pos_ < text_.size() && text_[pos_] == '"')
        return quoted();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isBlank(text_[pos_]) &&
           !isLineEnd(text_[pos_]))
        ++pos_;
    return std::string_view(text_).substr(start, pos_ - start);
}

std::string TextIn::where() const {
    return path_ + ", line " + std::to_string(lastItemLine());
}

void TextIn::mismatch(std::string_view item) const {
    raise(ErrTypeMismatch, where() + ": " + quoteToken(item));
}

double TextIn::inputNumber() {
    startItem();
    const std::string_view t = token();
    lastItem_ = {static_cast<std::size_t>(t.data() - text_.data()), t.size()};
    double v = 0;
    // Tables of tens of thousands of numbers are read at start-up and in a run's first years.
    if (PlainDecimal(t, v)) {
        endItem();
        return v;
    }
    // An item that holds more than a number ("3O", "0x10") is no number: read by its
    // leading digits it would change the run without a word.
    const std::string u = UCase(t);
    if (u == "#TRUE#")
        v = True;
    else if (u == "#FALSE#")
        v = False;
    else if (!NumberItem(t, v) && !Trim(t).empty())
        mismatch(t);
    endItem();
    return v;
}

float TextIn::inputSingle() {
    const double v = inputNumber();
    const float f = static_cast<float>(v);
    if (std::isinf(f) && std::isfinite(v))
        basic::raise(
            ErrOverflow,
            where() + ": " +
                printable(Trim(std::string_view(text_).substr(lastItem_.first, lastItem_.second))));
    return f;
}

Long TextIn::wholeNumber(bool sixteenBits) {
    const double v = inputNumber();
    try {
        return sixteenBits ? CInt(v) : CLng(v);
    } catch (const Error&) {
        basic::raise(ErrOverflow, where() + ": " + GenD(v));
    }
}

Integer TextIn::inputInteger() {
    return static_cast<Integer>(wholeNumber(true));
}
Long TextIn::inputLong() {
    return wholeNumber(false);
}

std::string TextIn::inputString() {
    startItem();
    std::string s;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        s = std::string(quoted());
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_]))
            ++pos_;
        s = text_.substr(start, pos_ - start);
        while (!s.empty() && isBlank(s.back()))
            s.pop_back();
    }
    endItem();
    return s;
}

Boolean TextIn::inputBool() {
    startItem();
    const std::string_view t = token();
    const std::string u = UCase(Trim(t));
    Boolean b = False;
    if (u == "#TRUE#" || u == "TRUE")
        b = True;
    else if (u == "#FALSE#" || u == "FALSE")
        b = False;
    else if (u.empty() || IsNumberText(u))
        b = CBool(Val(u) != 0);
    else
        mismatch(t);
    endItem();
    return b;
}

std::string TextIn::lineInput() {
    if (!open_)
        raise(ErrBadFile, path_);
    if (pos_ >= text_.size())
        pastEnd();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isLineEnd(text_[pos_]))
        ++pos_;
    std::string s = text_.substr(start, pos_ - start);
    if (pos_ < text_.size() && text_[pos_] == '\r')
        ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    return s;
}

} // namespace basic
