#include "platform/inputs/parameter_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

namespace inputs {

std::string nameAt(const std::string& name, const At& at) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '{' && i + 2 < name.size() && name[i + 2] == '}') {
            const char c = name[i + 1];
            if (c == '1' || c == '2' || c == 'p') {
                out += std::to_string(c == '1' ? at.outer : c == '2' ? at.inner : at.place);
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

float addedAsTheModel(float sum, double next) {
    return sum + static_cast<float>(next);
}

float sumAsTheModel(const std::vector<double>& values) {
    float sum = 0;
    for (const double x : values)
        sum = addedAsTheModel(sum, x);
    return sum;
}

std::string nameOf(const Value& v, const At& at) {
    return v.nameOf ? v.nameOf(at) : nameAt(v.name, at);
}

Domain domainOf(const Value& v, const At& at) {
    return v.domainOf ? v.domainOf(at) : v.domain;
}

namespace {

// The repeats a block repeated to the end of the file has, as the file being read has them
// so far (`soFar`), else as they stand.
int tallyOf(const ToEnd& e, const Staged* soFar) {
    const void* var = e.tally->variable();
    const void* s = soFar ? soFar->copyOf(var) : nullptr;
    return static_cast<int>(e.tally->get(s ? s : var, At{}));
}

int firstOf(const Repeat& r, const At& at) {
    return r.first ? r.first(at) : 0;
}
int lastOf(const Repeat& r, const At& at) {
    return r.last ? r.last(at) : 0;
}

// Each index pair a block is laid out for, as the repeats stand now or as the file read so far
// (`soFar`) sets them.
void eachIndex(const Block& b, const std::function<void(At)>& f, const Staged* soFar = nullptr) {
    const At context{0, 0, 1, soFar};
    int o1 = firstOf(b.outer, context), o2 = lastOf(b.outer, context);
    if (b.toEnd)
        o1 = 1, o2 = tallyOf(*b.toEnd, soFar);
    const int i1 = firstOf(b.inner, context), i2 = lastOf(b.inner, context);
    for (int o = o1; o <= o2; ++o)
        for (int i = i1; i <= i2; ++i)
            f({o, i, 1, soFar});
}

int countOf(const Value& v, const At& at) {
    return v.countAt ? v.countAt(at) : v.count;
}

bool present(const Line& line, const At& at) {
    return !line.when || line.when(at);
}

std::string labelAt(const Line& line, const At& at) {
    return line.labelOf ? line.labelOf(at) : nameAt(line.label, at);
}

// The lines' values place by place: f(value, at) with at.place running over the line.
void eachValueOf(const Line& line, At at, const std::function<void(const Value&, const At&)>& f) {
    at.place = 1;
    for (const Value& v : line.values)
        for (int k = 0, n = countOf(v, at); k < n; ++k, ++at.place)
            f(v, at);
}

// A single-precision value is held against its bounds as single precision holds them; an
// editor's number beyond single precision (or so small that it holds it as 0) is told as typed.
bool asSingle(const Value& v, double x) {
    return v.kind == Kind::Single && std::fabs(x) <= std::numeric_limits<float>::max() &&
           (x == 0 || static_cast<float>(x) != 0);
}

// Whether the reader takes `x` for `v`, without naming it: a name is built only for a refusal.
bool takes(const Value& v, const At& at, double x) {
    if (v.kind == Kind::Truth || v.kind == Kind::Text)
        return true;
    const Domain domain = domainOf(v, at);
    return asSingle(v, x) ? domain.holdsSingle(static_cast<float>(x)) : domain.holds(x);
}

std::string why(const Value& v, const At& at, double x) {
    return takes(v, at, x) ? std::string() : valueRefusal(v, nameOf(v, at), x, at);
}

} // namespace

std::string valueRefusal(const Value& v, const std::string& name, double x, const At& at) {
    if (v.kind == Kind::Truth || v.kind == Kind::Text)
        return {};
    const Domain domain = domainOf(v, at);
    return asSingle(v, x) ? domain.why(name, static_cast<float>(x)) : domain.why(name, x);
}

namespace {

// The first of `rules` that the values (by place, 1 first) break, or "".
std::string brokenRule(const std::vector<Rule>& rules, const At& at,
                       const std::vector<double>& byPlace) {
    for (const Rule& r : rules) {
        if (r.kind == Rule::SumAtMostBy)
            continue; // through a block's repeats only: brokenGroup
        if (r.saysOf) {
            Rule told = r;
            told.says = r.saysOf(at);
            told.saysOf = {};
            if (std::string w = brokenRule({told}, at, byPlace); !w.empty())
                return w;
            continue;
        }
        if (r.kind == Rule::Ascending) {
            for (int p = r.first + 1; p <= r.last && p <= static_cast<int>(byPlace.size()); ++p) {
                At here = at;
                here.place = p;
                if (const std::string w =
                        notAscending(nameAt(r.says, here), byPlace[p - 2], byPlace[p - 1], false);
                    !w.empty())
                    return w;
            }
            continue;
        }
        const int last = std::min(r.last, static_cast<int>(byPlace.size()));
        const float s = r.first > last
                            ? 0.0f
                            : sumAsTheModel(std::vector<double>(byPlace.begin() + (r.first - 1),
                                                                byPlace.begin() + last));
        if (r.kind == Rule::SumAtMost && !(s <= static_cast<float>(r.bound)))
            return nameAt(r.says, at) + " sum to " + basic::GenS(s) +
                   "; they must sum to at most " + basic::GenS(static_cast<float>(r.bound));
        if (r.kind == Rule::SumAbove && !(s > r.bound))
            return nameAt(r.says, at);
        if (r.kind == Rule::WholeOrNone &&
            !(std::fabs(static_cast<double>(s) - r.bound) <= r.tolerance)) {
            bool none = true;
            for (int p = r.first; p <= r.last && p <= static_cast<int>(byPlace.size()); ++p)
                none = none && byPlace[p - 1] == 0;
            if (!none)
                return nameAt(r.says, at) + " sum to " + basic::GenS(s) + "; they must sum to " +
                       basic::GenS(static_cast<float>(r.bound)) + " (or all be 0)";
        }
    }
    return {};
}

std::string brokenRule(const Line& line, const At& at, const std::vector<double>& byPlace) {
    return brokenRule(line.rules, at, byPlace);
}

// The first group of a SumAtMostBy rule over a block's repeats (`rows`: each repeat's values
// by place) whose sum passes the bound, told with the groups' lines (`lines`, one a row, none
// told when empty); "" when every group holds.
std::string brokenGroup(const Rule& r, const std::vector<std::vector<double>>& rows,
                        const std::vector<int>& lines) {
    struct Group {
        float sum = 0;
        std::string lines;
    };
    std::map<double, Group> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (static_cast<int>(row.size()) < std::max(r.key, r.first) || r.key < 1 || r.first < 1)
            continue;
        Group& g = groups[row[static_cast<std::size_t>(r.key - 1)]];
        g.sum = addedAsTheModel(g.sum, row[static_cast<std::size_t>(r.first - 1)]);
        if (i < lines.size())
            g.lines += (g.lines.empty() ? "" : ", ") + std::to_string(lines[i]);
    }
    for (const auto& [key, g] : groups) {
        if (g.sum <= static_cast<float>(r.bound))
            continue;
        std::string says = r.says;
        if (const std::size_t k = says.find("{k}"); k != std::string::npos)
            says.replace(k, 3, basic::GenD(key));
        return says + (g.lines.empty() ? "" : " (lines " + g.lines + ")") + " sum to " +
               basic::GenS(g.sum) + "; they must sum to at most " +
               basic::GenS(static_cast<float>(r.bound));
    }
    return {};
}

double readItem(basic::TextIn& in, Kind k) {
    switch (k) {
    case Kind::Single:
        return in.inputSingle();
    case Kind::Long:
        return in.inputLong();
    case Kind::Integer:
        return in.inputInteger();
    case Kind::Truth:
        return in.inputBool();
    case Kind::Text:
        break;
    }
    return 0;
}

basic::Item itemOf(const Value& value, double v) {
    const Kind k = value.kind;
    if (k == Kind::Truth && value.words)
        return std::string(v != 0 ? "True" : "False");
    switch (k) {
    case Kind::Single:
        return static_cast<float>(v);
    case Kind::Long:
        return static_cast<long long>(v);
    case Kind::Integer:
        return static_cast<basic::Integer>(v);
    case Kind::Truth:
        return basic::Bool(static_cast<basic::Boolean>(v));
    case Kind::Text:
        break;
    }
    return 0;
}

// A text item of a line of values as written: in print zones a name, quoted only where it must
// be (a name no item reads back as is Unwritable); on a comma line Write # quotes it.
std::string writtenText(const Value& v, const At& at, bool zoned) {
    const std::string t = v.target->text(v.target->variable(), at);
    return zoned ? nameItem(t, nameOf(v, at)) : t;
}

// The items a line of the file holds as the free reading takes them: commas end items, and on
// a line of print zones blanks end numbers; a quoted text or any other text is one item.
int itemsOn(std::string_view t, bool zoned) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    int n = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < t.size() && blank(t[i]))
            ++i;
        if (i >= t.size())
            return n;
        ++n;
        const char c = t[i];
        const bool number = zoned && (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                                      c == '-' || c == '+' || c == '#');
        if (c == '"') {
            const std::size_t close = t.find('"', i + 1);
            i = close == std::string_view::npos ? t.size() : close + 1;
        }
        while (i < t.size() && t[i] != ',' && !(number && blank(t[i])))
            ++i;
        while (i < t.size() && blank(t[i]))
            ++i;
        if (i < t.size() && t[i] == ',')
            ++i;
    }
}

std::string valuesText(int n) {
    return n == 0 ? "no values" : n == 1 ? "1 value" : std::to_string(n) + " values";
}

// The lines of the file at `path`, read again for a refusal that tells one of them: the
// reading itself keeps only positions.
std::vector<std::string> linesOfFile(const std::string& path) {
    std::vector<std::string> lines;
    for (basic::TextIn again(path); !again.eof();)
        lines.push_back(again.lineInput());
    return lines;
}

// Whether a block of the file says what its lines hold, so that the river's shape check can
// tell a file written for another river in the file's words.
bool describesRiver(const ParameterFile& file) {
    return std::any_of(file.blocks.begin(), file.blocks.end(),
                       [](const Block& b) { return !b.holds.what.empty(); });
}

// A head as the file has it, cut short where it runs on (a number of 25,000 digits).
std::string shown(const std::string& head) {
    constexpr std::size_t Most = 40;
    return head.size() <= Most ? basic::quoteToken(head)
                               : basic::quoteToken(head.substr(0, Most)) + "...";
}

// What belongs on a line of the description, for a refusal that names it: its head, or its
// values.
std::string belongsOn(const Line& line, const At& at) {
    if (line.head == Line::Name)
        return "\"" + labelAt(line, at) + "\"";
    if (line.head == Line::Index)
        return "row " + std::to_string(at.outer);
    int n = 0;
    for (const Value& v : line.values)
        n += countOf(v, at);
    return "a line of " + valuesText(n);
}

} // namespace

// Reads a file line by line as its description lays it out, each line holding the head and
// the number of values the description gives it there, into the staged copies. Values are read
// by position, so a line of a value more or less would put every value after it out of place;
// the first line that departs from the description is refused, naming it, before any value of
// a later line is read.
class FileReader {
public:
    FileReader(const ParameterFile& file, const std::string& path, Staged& staged, Reading& reading)
        : file_(file), path_(path), staged_(staged), reading_(reading), in_(path) {}

    void read() {
        try {
            for (const Block& b : file_.blocks)
                readBlock(b);
            readEnd();
        } catch (...) {
            // Named while the file's staged values still stand, for a name that follows them.
            reading_.line = in_.lineAt(placeNow_);
            reading_.value = valueNow_ ? nameOf(*valueNow_, atNow_) : labelNow_ ? *labelNow_ : "";
            throw;
        }
    }

private:
    // What a block's rules take through its repeats.
    struct Spanned {
        std::vector<double> values; // the values the block's rules cover
        int firstLine = 0;
        std::vector<std::vector<double>> rows; // each repeat's values, for the rules that group
        std::vector<int> rowLines;
    };

    void* copyOf(const Value& v, const At& at) {
        auto [it, fresh] = staged_.copies_.try_emplace(v.target->variable());
        if (fresh)
            it->second = {&*v.target, v.target->staged(at), v.sizesLaterTables ? &v : nullptr,
                          v.keptByReading};
        return it->second.copy.get();
    }

    // The context the description's callbacks get for the indices of `at`: what the file has
    // given so far.
    At within(At at) const {
        at.soFar = &staged_;
        return at;
    }

    void readBlock(const Block& b) {
        Spanned spanned;
        if (b.toEnd) {
            // Repeats while anything but blank lines is left.
            int n = 0;
            const At context = within({});
            const int i1 = firstOf(b.inner, context), i2 = lastOf(b.inner, context);
            while (!in_.eof()) {
                if (++n > b.toEnd->most)
                    throw Refused(in_.lineNumber(), "the file holds more than " +
                                                        std::to_string(b.toEnd->most) + " " +
                                                        b.toEnd->what);
                for (int i = i1; i <= i2; ++i)
                    readRepeat(b, within({n, i, 1}), spanned);
            }
            const Target& tally = b.toEnd->tally;
            auto [it, fresh] = staged_.copies_.try_emplace(tally->variable());
            if (fresh)
                it->second = {&*tally, tally->staged(context), nullptr, false};
            tally->set(it->second.copy.get(), At{}, n);
        } else {
            eachIndex(
                b, [&](At at) { readRepeat(b, at, spanned); }, &staged_);
        }
        checkBlockRules(b, spanned);
    }

    void readRepeat(const Block& b, const At& at, Spanned& spanned) {
        for (const Line& line : b.lines) {
            if (!present(line, at))
                continue;
            if (line.head == Line::Seek)
                seek(line);
            else if (line.head == Line::Text)
                readText(line, at);
            else if (line.head == Line::Rest)
                readRest(line, at);
            else if (itemsWritten(line, at) > 0) // a line of no values at all is not written
                readValues(b, line, at, spanned);
        }
    }

    void seek(const Line& line) {
        bool found = false;
        while (!found && !in_.eof())
            found = basic::UCase(in_.lineInput()) == basic::UCase(line.label);
        if (!found)
            throw Refused("it has no line \"" + line.label + "\" that starts its " + file_.kind);
    }

    void readText(const Line& line, const At& at) {
        placeNow_ = lineStart_ = in_.here();
        valueNow_ = line.values.empty() ? nullptr : &line.values[0];
        labelNow_ = &line.label;
        atNow_ = at;
        if (in_.eof())
            endedEarly(line.values.empty() ? "\"" + line.label + "\"" : nameOf(line.values[0], at));
        const std::string text = in_.lineInput();
        for (const Value& v : line.values)
            v.target->setText(copyOf(v, at), at, text);
    }

    // The lines up to the end of the file or of its section, kept as they stand.
    void readRest(const Line& line, const At& at) {
        At here = at;
        for (; !in_.eof() && !atSectionEnd(); ++here.place, lineStart_ = in_.here())
            for (const Value& v : line.values)
                v.target->setText(copyOf(v, here), here, in_.lineInput());
    }

    // Whether the reading stands at the line that ends the file's section (blank lines
    // before it passed over).
    bool atSectionEnd() {
        if (file_.sectionEndsAt.empty())
            return false;
        while (!in_.eof() && in_.atLineEnd())
            in_.lineInput();
        return !in_.eof() && basic::UCase(peekLine()) == basic::UCase(file_.sectionEndsAt);
    }

    // The line the reading stands at, without reading it.
    std::string peekLine() {
        const std::size_t from = in_.here();
        if (in_.lineEnd() - from > file_.sectionEndsAt.size() + 64)
            return {}; // far longer than the heading: not it
        const int line = in_.lineAt(from);
        return line <= static_cast<int>(fileLines().size()) ? fileLines()[line - 1] : "";
    }

    const std::vector<std::string>& fileLines() {
        if (lines_.empty())
            lines_ = linesOfFile(path_);
        return lines_;
    }

    // Line `n` of the file (1 first), read again up to it.
    std::string fileLine(int n) {
        if (!lines_.empty())
            return n >= 1 && n <= static_cast<int>(lines_.size()) ? lines_[n - 1] : "";
        basic::TextIn again(path_);
        std::string text;
        for (int k = 1; k <= n; ++k) {
            if (again.eof())
                return {};
            text = again.lineInput();
        }
        return text;
    }

    void readValues(const Block& b, const Line& line, const At& at, Spanned& spanned) {
        if (!line.column)
            startLine(line, at, nullptr);
        readHead(line, at);
        std::vector<double> byPlace;
        int lineFirst = 0, items = line.head == Line::None ? 0 : 1;
        eachValueOf(line, at, [&](const Value& v, const At& here) {
            placeNow_ = in_.here();
            valueNow_ = &v;
            atNow_ = here;
            if (line.column) {
                startLine(line, here, &v);
                items = 0;
            }
            if (items++ > 0 && noItemLeft())
                miscounted(line, here);
            if (v.kind == Kind::Text) { // a name among the numbers
                v.target->setText(copyOf(v, here), here, in_.inputString());
                byPlace.push_back(0);
            } else {
                const double x = readItem(in_, v.kind);
                if (lineFirst == 0)
                    lineFirst = in_.lastItemLine();
                if (const std::string w = why(v, here, x); !w.empty())
                    throw Refused(in_.lastItemLine(), w);
                v.target->set(copyOf(v, here), here, x);
                byPlace.push_back(x);
                for (const Rule& r : b.rules)
                    if (r.kind != Rule::SumAtMostBy && here.place >= r.first &&
                        here.place <= r.last) {
                        if (spanned.firstLine == 0)
                            spanned.firstLine = in_.lastItemLine();
                        spanned.values.push_back(x);
                        break;
                    }
            }
            if (line.column)
                endLine(line, here);
        });
        if (!line.tail.empty()) {
            if (items > 0 && noItemLeft())
                miscounted(line, at);
            in_.inputString();
        }
        if (!line.column)
            endLine(line, at);
        if (const std::string w = brokenRule(line, at, byPlace); !w.empty()) {
            if (line.column && lineFirst != 0 && lineFirst != in_.lastItemLine())
                throw Refused("lines " + std::to_string(lineFirst) + " to " +
                              std::to_string(in_.lastItemLine()) + ": " + w);
            throw Refused(in_.lastItemLine(), w);
        }
        if (!line.values.empty()) {
            spanned.rows.push_back(std::move(byPlace));
            spanned.rowLines.push_back(in_.lastItemLine());
        }
    }

    // The head the description gives the line: its name (in any case) or its index.
    void readHead(const Line& line, const At& at) {
        if (line.head != Line::Name && line.head != Line::Index)
            return;
        placeNow_ = in_.here();
        const std::string head = in_.inputString();
        double index = 0;
        // A head named from the model's own lists (a month's name) that the list does not
        // give yet is taken as it stands, as the file was read before heads were checked.
        const std::string label = line.head == Line::Name ? labelAt(line, at) : std::string();
        const bool fits =
            line.head == Line::Name
                ? label.empty() || basic::UCase(basic::Trim(head)) == basic::UCase(label)
                : basic::NumberItem(head, index) && index == at.outer;
        if (!fits)
            departs(lineStart_, "line " + std::to_string(in_.lineAt(lineStart_)) + " is " +
                                    shown(head) + " where " + belongsOn(line, at) + " belongs");
    }

    // A line of the description (or the line of one value of a column) starts here: the file
    // must have it, and not blank.
    void startLine(const Line& line, const At& at, const Value* oneValue) {
        const auto belongs = [&] { return oneValue ? nameOf(*oneValue, at) : belongsOn(line, at); };
        if (in_.eof())
            endedEarly(belongs());
        lineStart_ = in_.here();
        lineEnd_ = in_.lineEnd();
        if (in_.atLineEnd())
            departs(lineStart_, "line " + std::to_string(in_.lineAt(lineStart_)) +
                                    " is blank, where " + belongs() + " belongs");
    }

    [[noreturn]] void endedEarly(const std::string& belongs) {
        const int last = in_.lineAt(in_.here()) - 1;
        departs(in_.here(), last < 1 ? "it holds nothing, where " + belongs + " belongs on line 1"
                                     : "it ends at line " + std::to_string(last) + ", where " +
                                           belongs + " was to follow");
    }

    // Whether the line in hand has no item left for the reading to take.
    bool noItemLeft() const { return in_.here() > lineEnd_ || in_.atLineEnd(); }

    // The line's items are read: nothing but blanks may be left on it, and the reading goes
    // on at the next line.
    void endLine(const Line& line, const At& at) {
        if (in_.here() > lineEnd_ || in_.eof())
            return;
        if (!in_.atLineEnd())
            miscounted(line, at);
        in_.lineInput();
    }

    // The line in hand holds another number of values than the description gives it.
    [[noreturn]] void miscounted(const Line& line, const At& at) {
        const int n = in_.lineAt(lineStart_);
        const std::string text = fileLine(n);
        int given = 1, holds = itemsOn(text, line.zoned);
        if (!line.column) {
            given = 0;
            for (const Value& v : line.values)
                given += countOf(v, at);
            holds -= (line.head == Line::Name || line.head == Line::Index ? 1 : 0) +
                     (line.tail.empty() ? 0 : 1);
        }
        departs(lineStart_, "line " + std::to_string(n) + " holds " +
                                valuesText(std::max(holds, 0)) + "; the description gives " +
                                std::to_string(given));
    }

    // Nothing but blank lines (and the heading that ends the file's section) may follow the
    // last line the description gives.
    void readEnd() {
        while (!in_.eof() && in_.atLineEnd())
            in_.lineInput();
        if (in_.eof() || atSectionEnd())
            return;
        const int last = in_.lineAt(lineStart_);
        const std::size_t at = in_.here();
        const int n = in_.lineAt(at);
        const std::string text = fileLine(n);
        departs(at, "line " + std::to_string(n) + " holds " + valuesText(itemsOn(text, false)) +
                        "; the description ends at line " + std::to_string(last));
    }

    // The file departs from its description at `at`: refused as misshapen, with the river's
    // shape check told where a block the river sizes starts at or before it (a file written
    // for one tributary fewer, for other reaches).
    [[noreturn]] void departs(std::size_t at, std::string why) {
        if (describesRiver(file_)) {
            int from = 0;
            const std::string river = riverMismatch(file_, fileLines(), &from, &staged_);
            if (!river.empty() && from <= in_.lineAt(at) && river.rfind("line ", 0) != 0 &&
                river.rfind("is not a ", 0) != 0)
                why += "; the file " + river;
        }
        throw Misshapen(why);
    }

    void checkBlockRules(const Block& b, const Spanned& spanned) {
        std::vector<Rule> whole;
        for (const Rule& r : b.rules)
            if (r.kind != Rule::SumAtMostBy) {
                whole.push_back(r);
                whole.back().first = 1, whole.back().last = static_cast<int>(spanned.values.size());
            }
        if (const std::string w = brokenRule(whole, within({}), spanned.values); !w.empty())
            throw Refused("lines " + std::to_string(spanned.firstLine) + " to " +
                          std::to_string(in_.lastItemLine()) + ": " + w);
        for (const Rule& r : b.rules)
            if (r.kind == Rule::SumAtMostBy)
                if (const std::string w = brokenGroup(r, spanned.rows, spanned.rowLines);
                    !w.empty())
                    throw Refused(in_.lastItemLine(), w);
    }

    const ParameterFile& file_;
    const std::string& path_;
    Staged& staged_;
    Reading& reading_;
    basic::TextIn in_;
    std::size_t lineStart_ = 0, lineEnd_ = 0; // the line in hand
    std::vector<std::string> lines_;          // the file's lines, read again only to refuse it
    // What is being read, named only when the reading stops on it: a name costs more to build
    // than the value it names costs to read, and a whole file is read at every start-up.
    const Value* valueNow_ = nullptr;
    const std::string* labelNow_ = nullptr;
    At atNow_;
    std::size_t placeNow_ = 0;
};

int itemsWritten(const Line& line, const At& at) {
    int n =
        (line.head == Line::Name || line.head == Line::Index ? 1 : 0) + (line.tail.empty() ? 0 : 1);
    for (const Value& v : line.values)
        n += countOf(v, at);
    return n;
}

int linesOfRepeat(const Block& b, int outer, const Staged* soFar) {
    const At context{outer, 0, 1, soFar};
    const int i1 = firstOf(b.inner, context), i2 = lastOf(b.inner, context);
    int n = 0;
    for (int i = i1; i <= i2; ++i)
        for (const Line& line : b.lines) {
            const At at{outer, i, 1, soFar};
            if (!present(line, at))
                continue;
            // A column is a line a value; a line of no values at all is not written.
            const int values = itemsWritten(line, at);
            n += line.column ? values : values == 0 && line.head == Line::None ? 0 : 1;
        }
    return n;
}

int linesOfBlock(const Block& b, const Staged* soFar) {
    const At context{0, 0, 1, soFar};
    const int o1 = firstOf(b.outer, context), o2 = lastOf(b.outer, context);
    int n = 0;
    for (int o = o1; o <= o2; ++o)
        n += linesOfRepeat(b, o, soFar);
    return n;
}

void forEachValue(const ParameterFile& file,
                  const std::function<void(const Value&, const At&)>& visit) {
    for (const Block& b : file.blocks)
        eachIndex(b, [&](At at) {
            for (const Line& line : b.lines)
                if (present(line, at))
                    eachValueOf(line, at, visit);
        });
}

Staged stage(const ParameterFile& file, const std::string& path) {
    Reading reading;
    return stage(file, path, reading);
}

Staged stage(const ParameterFile& file, const std::string& path, Reading& reading) {
    // One staged copy per variable, whichever of its elements the file fills.
    Staged staged;
    FileReader(file, path, staged, reading).read();
    return staged;
}

void Staged::apply() {
    // A count and the tables it sizes first, so that the file's tables land in tables of
    // their size.
    for (auto& [variable, c] : copies_)
        if (c.count) {
            c.holder->swapIn(c.copy.get());
            c.count->sizesLaterTables();
        }
    for (auto& [variable, c] : copies_)
        if (!c.count && !c.keptByReading)
            c.holder->swapIn(c.copy.get());
    copies_.clear();
}

void readWhole(const ParameterFile& file, const std::string& path) {
    stage(file, path).apply();
}

void writeFile(const ParameterFile& file, basic::TextOut& out) {
    for (const Block& b : file.blocks)
        eachIndex(b, [&](At at) {
            for (const Line& line : b.lines) {
                if (!present(line, at))
                    continue;
                if (line.head == Line::Rest) {
                    const Target& t = line.values[0].target;
                    for (int k = 1, n = static_cast<int>(t->get(t->variable(), at)); k <= n; ++k)
                        out.printLine(t->text(t->variable(), {at.outer, at.inner, k}));
                    continue;
                }
                if (line.head == Line::Seek || line.head == Line::Text) {
                    out.printLine(line.values.empty() ? line.label
                                                      : line.values[0].target->text(
                                                            line.values[0].target->variable(), at));
                    continue;
                }
                int left = line.tail.empty() ? 0 : 1;
                for (const Value& v : line.values)
                    left += countOf(v, at);
                if (line.head == Line::Name)
                    out.write({labelAt(line, at)}, left > 0);
                else if (line.head == Line::Index)
                    out.write({at.outer}, left > 0);
                eachValueOf(line, at, [&](const Value& v, const At& here) {
                    const basic::Item item =
                        v.kind == Kind::Text ? basic::Item(writtenText(v, here, line.zoned))
                                             : itemOf(v, v.target->get(v.target->variable(), here));
                    if (!line.zoned)
                        out.write({item}, --left > 0);
                    else if (--left > 0 && !line.column)
                        out.print({item, basic::Sep::Zone});
                    else
                        out.print({item});
                });
                if (!line.tail.empty())
                    out.write({line.tail});
            }
        });
}

namespace {

// Whether the block is laid out for the row `at` stands in: its repeats, as they stand now,
// reach its indices (a block that does not repeat holds every row). One table may be described
// in several blocks by its rows, each with a domain of its own: the dam's monthly volumes and
// the tributaries' monthly flows.
bool laysOut(const Block& b, const At& at) {
    const auto within = [&](const Repeat& r, int index) {
        return !r.first || (index >= r.first(at) && index <= r.last(at));
    };
    if (b.toEnd)
        return at.outer >= 1 && at.outer <= std::max(tallyOf(*b.toEnd, at.soFar), b.toEnd->most);
    return within(b.outer, at.outer) && within(b.inner, at.inner);
}

// The line that holds `variable` (at `at`, when given: its place must match too, unless it is
// 0 or the line holds the variable in a value of one place) and where; with `ownRow`, only in
// a block laid out for the row of `at`.
const Line* lineIn(const ParameterFile& file, const void* variable, const At* at,
                   const Value** value, At* where, bool ownRow) {
    for (const Block& b : file.blocks) {
        if (ownRow && !laysOut(b, *at))
            continue;
        for (const Line& line : b.lines) {
            const Line* found = nullptr;
            const Value* single = nullptr;
            At singleAt;
            eachValueOf(line, at ? *at : At{}, [&](const Value& v, const At& here) {
                if (found || v.target->variable() != variable)
                    return;
                if (!at || at->place == 0 || here.place == at->place) {
                    found = &line;
                    if (value)
                        *value = &v;
                    if (where)
                        *where = here;
                } else if (!single && countOf(v, here) == 1) {
                    single = &v;
                    singleAt = here;
                }
            });
            if (!found && single) {
                found = &line;
                if (value)
                    *value = single;
                if (where)
                    *where = singleAt;
            }
            if (found)
                return found;
        }
    }
    return nullptr;
}

// As lineIn, a block laid out for the row of `at` taken first; a row that no block is laid out
// for (a reach the file does not hold yet, which its next save writes) takes the variable's
// first description.
const Line* lineOf(const ParameterFile& file, const void* variable, const At* at,
                   const Value** value = nullptr, At* where = nullptr) {
    if (at)
        if (const Line* l = lineIn(file, variable, at, value, where, true))
            return l;
    return lineIn(file, variable, at, value, where, false);
}

} // namespace

std::string editRefusal(const ParameterFile& file, const void* variable, const At& at,
                        double typed) {
    const Value* v = nullptr;
    At where = at;
    if (!lineOf(file, variable, &at, &v, &where))
        return {};
    return why(*v, where, typed);
}

std::string editRuleRefusal(const ParameterFile& file, const void* variable,
                            const std::vector<double>& typed) {
    const Line* line = lineOf(file, variable, nullptr);
    return line ? brokenRule(line->rules, At{}, typed) : std::string();
}

const Value* describedValue(const ParameterFile& file, const void* variable, const At& at) {
    const Value* v = nullptr;
    lineOf(file, variable, &at, &v);
    return v;
}

const Value& describedValueOf(const ParameterFile& file, const void* variable, const At& at,
                              const std::string& what) {
    if (const Value* v = describedValue(file, variable, at))
        return *v;
    throw basic::Error(basic::ErrInternal, "the " + file.kind + " describes no " + what);
}

std::string editBlockRuleRefusal(const ParameterFile& file, const void* variable,
                                 const std::vector<std::vector<double>>& rows) {
    const Line* line = lineOf(file, variable, nullptr);
    for (const Block& b : file.blocks) {
        bool holds = false;
        for (const Line& l : b.lines)
            holds = holds || &l == line;
        if (!holds)
            continue;
        for (const Rule& r : b.rules) {
            if (r.kind == Rule::SumAtMostBy) {
                if (std::string w = brokenGroup(r, rows, {}); !w.empty())
                    return w;
                continue;
            }
            std::vector<double> spanned;
            for (const auto& row : rows)
                for (int p = r.first; p <= r.last && p <= static_cast<int>(row.size()); ++p)
                    spanned.push_back(row[static_cast<std::size_t>(p - 1)]);
            Rule whole = r;
            whole.first = 1, whole.last = static_cast<int>(spanned.size());
            if (std::string w = brokenRule({whole}, At{}, spanned); !w.empty())
                return w;
        }
    }
    return {};
}

} // namespace inputs

namespace inputs {

void forEachValueByLine(const ParameterFile& file,
                        const std::function<void(const Value&, const At&, int line)>& visit) {
    int written = 0; // the lines the writer has put before the one in hand
    for (const Block& b : file.blocks)
        eachIndex(b, [&](At at) {
            for (const Line& line : b.lines) {
                if (!present(line, at))
                    continue;
                int k = 0;
                eachValueOf(line, at, [&](const Value& v, const At& here) {
                    visit(v, here, written + 1 + (line.column ? k : 0));
                    ++k;
                });
                // A line of no values at all (a column of none) is not written.
                const bool empty = k == 0 && line.tail.empty() && line.head == Line::None;
                written += line.column ? k : empty ? 0 : 1;
            }
        });
}

} // namespace inputs
