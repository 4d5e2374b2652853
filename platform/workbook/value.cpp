// Cells, recordsets and sheets: what every reader of a workbook or database sees.
#include "wb_internal.h"

#include "platform/basic/basic_numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace wb {

namespace detail {

bool iequals(std::string_view a, std::string_view b) {
    // ASCII only: the program's locale must not change which column a loader finds. Loaders
    // ask for every column of every row, so equal bytes are taken without folding them.
    const auto folded = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // The lengths are compared first because std::equal walks all of a and would otherwise read
    // past a shorter b. Bytes outside A to Z must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return x == y || folded(x) == folded(y);
           });
}

std::string_view bareSheetName(std::string_view name) {
    if (!name.empty() && name.back() == '$')
        name.remove_suffix(1);
    return name;
}

std::optional<double> parseNumber(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    bool negative = false;
    // std::from_chars takes no leading plus, so the sign is read here and put back at the end:
    // "-0.5" is parsed as 0.5 and returned as -0.5.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // A digit must lead (or follow the decimal point), which keeps "inf", "nan" and "-" texts.
    bool digitFirst = !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) ||
                                     (t[0] == '.' && t.size() > 1 &&
                                      std::isdigit(static_cast<unsigned char>(t[1]))));
    if (!digitFirst)
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "12abc" stops at the "a" and "1E999" is out of range; either way there is no number, and a
    // CSV cell stays a text.
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return negative ? -v : v;
}

std::string slashPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string q(std::string_view s) {
    std::string t = "\"";
    t += s;
    t += '"';
    return t;
}

int findSheet(const std::vector<Sheet>& sheets, std::string_view name) {
    std::string_view want = bareSheetName(name);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (iequals(bareSheetName(sheets[i].name), want))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> columnNames(const Sheet& sheet) {
    // The count comes from the widest row, not from the headings: with the one heading "A" and a
    // record of three cells the names are "A", "F2" and "F3".
    std::vector<std::string> names(sheet.colCount());
    for (std::size_t c = 0; c < names.size(); ++c) {
        const Value& h = sheet.at(0, c);
        names[c] = h.isEmpty() ? std::string("F").append(std::to_string(c + 1)) : h.text();
    }
    return names;
}

} // namespace detail

using detail::q;

Error::Error(int number, const std::string& text, std::string file, std::string sheet,
             std::string column)
    : basic::Error(number, text), text_(text), file_(std::move(file)), sheet_(std::move(sheet)),
      column_(std::move(column)) {}

Value::Value(float number) : kind_(Kind::Number), num_(static_cast<double>(number)) {
    // The shortest decimal that reads back as this single value, taken as a double.
    if (!std::isfinite(number))
        return;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    double shortest = 0;
    // 8.2f is written as "8.2" and read back as the double 8.2. That replaces the widened number
    // only if it narrows to the same float again.
    if (ec == std::errc() && std::from_chars(buf, end, shortest).ec == std::errc() &&
        static_cast<float>(shortest) == number)
        num_ = shortest;
}

Value Value::boolean(bool b) {
    // The kind is Number, so num() gives 1 or 0. Only the mark sets it apart, and operator== finds
    // boolean(true) unequal to a plain 1.
    Value v(b ? 1.0 : 0.0);
    v.stored_ = Stored::Boolean;
    return v;
}

Value Value::error(std::uint8_t code) {
    // The kind stays Empty, so num() raises and numOr() gives its default, yet isBlank() is false
    // and a Row keeps the cell.
    Value v;
    v.stored_ = Stored::Error;
    v.code_ = code;
    return v;
}

double Value::num() const {
    switch (kind_) {
    case Kind::Number:
        return num_;
    case Kind::Empty:
        basic::raise(basic::ErrInvalidNull);
    case Kind::Text:
        break;
    }
    if (auto v = detail::parseNumber(text_))
        return *v;
    basic::raise(basic::ErrTypeMismatch, q(text_));
}

double Value::numOr(double dflt) const {
    if (kind_ == Kind::Number)
        return num_;
    if (kind_ == Kind::Text)
        if (auto v = detail::parseNumber(text_))
            return *v;
    return dflt;
}

std::string Value::text() const {
    switch (kind_) {
    case Kind::Number:
        return basic::CStr(num_);
    case Kind::Text:
        return text_;
    case Kind::Empty:
        break;
    }
    return {};
}

bool Value::operator==(const Value& o) const {
    // The number 5 and the text "5" are unequal, and two error cells are equal only with the same
    // code.
    if (kind_ != o.kind_ || stored_ != o.stored_ || code_ != o.code_)
        return false;
    return kind_ == Kind::Number ? num_ == o.num_ : text_ == o.text_;
}

// ---------------------------------------------------------------------------------------------

void Recordset::MoveFirst() { pos_ = 0; }

void Recordset::MoveLast() { pos_ = rows_.empty() ? 0 : RecordCount() - 1; }

void Recordset::MoveNext() {
    if (eof())
        throw Error(ErrNoCurrentRecord, "No current record: moving past the end of " + where(),
                    file_, sheet_);
    // The step off the last record is allowed: with two records pos_ goes from 1 to 2, eof() turns
    // true, and only the next call raises.
    ++pos_;
}

void Recordset::MovePrevious() {
    if (bof())
        throw Error(ErrNoCurrentRecord,
                    "No current record: moving before the start of " + where(), file_, sheet_);
    // From just past the end this returns to the last record; from record 0 it goes to -1, where
    // bof() is true.
    --pos_;
}

bool Recordset::eof() const { return rows_.empty() || pos_ >= RecordCount(); }
bool Recordset::bof() const { return rows_.empty() || pos_ < 0; }

const std::string& Recordset::FieldName(int position) const {
    if (position < 0 || position >= FieldCount())
        raiseMissing("#" + std::to_string(position));
    return names_[static_cast<std::size_t>(position)];
}

int Recordset::findField(std::string_view name) const {
    // Of columns with equal names the leftmost is found; the others can be reached only by
    // position.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (detail::iequals(names_[i], name))
            return static_cast<int>(i);
    return -1;
}

bool Recordset::recordHoldsNothing() const {
    requireCurrent();
    return rows_[static_cast<std::size_t>(pos_)].empty();
}

void Recordset::requireCurrent() const {
    if (eof() || bof())
        throw Error(ErrNoCurrentRecord, "No current record in " + where(), file_, sheet_);
}

const Value& Recordset::field(std::string_view name) const {
    // The name is looked up before the record is checked, so a missing column is reported even
    // when there is no current record.
    int i = findField(name);
    if (i < 0)
        raiseMissing(name);
    return field(i);
}

const Value& Recordset::field(int position) const {
    if (position < 0 || position >= FieldCount())
        raiseMissing("#" + std::to_string(position));
    requireCurrent();
    const auto& row = rows_[static_cast<std::size_t>(pos_)];
    // A row may end before this column, and the shared empty value is returned then. Otherwise the
    // reference lasts only until the rows are changed or closed.
    return row[static_cast<std::size_t>(position)];
}

void Recordset::Edit() {
    throw Error(ErrReadOnly, "Cannot update: " + where() + " is read-only", file_, sheet_);
}
// Both rely on Edit raising. Edit is virtual, so a class that overrides it to allow editing must
// override these two as well, or they would call its Edit and return with nothing stored.
void Recordset::setField(std::string_view, const Value&) { Edit(); }
void Recordset::Update() { Edit(); }

void Recordset::Close() {
    rows_.clear();
    pos_ = 0;
}

std::string Recordset::where() const {
    return "sheet " + q(sheet_) + " of workbook " + q(file_);
}

void Recordset::raiseMissing(std::string_view name) const {
    std::string what = name.starts_with("#") ? "column at position " + std::string(name.substr(1))
                                            : "column " + q(name);
    throw Error(ErrNotFoundInCollection, "Item not found in this collection: " + what + " of " +
                                             where(),
                file_, sheet_, std::string(name));
}

// ---------------------------------------------------------------------------------------------

Row::Row(std::initializer_list<Value> cells) {
    std::size_t col = 0;
    for (const Value& v : cells) {
        if (!v.isBlank())
            cells_.push_back({col, v});
        // A skipped blank still counts as a column: {1, Value(), 3} is held as columns 0 and 2.
        ++col;
    }
}

namespace {
const Value& emptyValue() {
    static const Value empty;
    return empty;
}
} // namespace

const Value& Row::operator[](std::size_t col) const {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), col,
                               [](const Cell& c, std::size_t k) { return c.col < k; });
    return it != cells_.end() && it->col == col ? it->value : emptyValue();
}

// Columns must stay ascending and unique, since operator[] finds them by binary search and width()
// looks only at the last one.
void Row::set(std::size_t col, const Value& v) {
    // Cells mostly come in column order, so the end is tried first.
    auto it = cells_.empty() || cells_.back().col < col
                  ? cells_.end()
                  : std::lower_bound(cells_.begin(), cells_.end(), col,
                                     [](const Cell& c, std::size_t k) { return c.col < k; });
    const bool there = it != cells_.end() && it->col == col;
    // A blank removes the cell instead of being stored, because empty() and width() would count
    // it.
    if (v.isBlank()) {
        if (there)
            cells_.erase(it);
    } else if (there) {
        it->value = v;
    } else {
        cells_.insert(it, {col, v});
    }
}

std::size_t Sheet::colCount() const {
    std::size_t n = 0;
    for (const auto& row : cells)
        n = std::max(n, row.width());
    return n;
}

const Value& Sheet::at(std::size_t row, std::size_t col) const {
    return row < cells.size() ? cells[row][col] : emptyValue();
}

void Sheet::set(std::size_t row, std::size_t col, const Value& v) {
    if (row >= cells.size()) {
        // A blank below the last row changes nothing, so it adds no rows. A value in row 5 of a
        // two-row sheet adds rows 2 to 5, with 2 to 4 empty.
        if (v.isBlank())
            return;
        cells.resize(row + 1);
    }
    cells[row].set(col, v);
}

void Sheet::trim() {
    // Only rows at the end go; an empty row between others stays, so the rows after it keep their
    // numbers.
    while (!cells.empty() && cells.back().empty())
        cells.pop_back();
}

// ---------------------------------------------------------------------------------------------

Sheet sheetFromCsv(const std::string& name, std::string_view s) {
    Sheet sheet;
    sheet.name = name;
    Row row;
    std::size_t col = 0;
    std::string cell;
    bool quoted = false;  // inside quotes
    bool any = false;     // the current line has content
    auto endCell = [&] {
        // An empty cell stores nothing but still moves the column on. Quotes are gone by now, so a
        // quoted "12" becomes a number just as a bare one does.
        if (!cell.empty()) {
            if (auto v = detail::parseNumber(cell))
                row.set(col, Value(*v));
            else
                row.set(col, Value(cell));
        }
        ++col;
        cell.clear();
    };
    auto endLine = [&] {
        // A line with no characters but a CR adds no row. A line of commas alone adds an empty
        // one, which trim() drops if nothing follows it.
        if (any) {
            endCell();
            sheet.cells.push_back(std::move(row));
        }
        row = Row();
        col = 0;
        any = false;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            if (c == '"') {
                // Two quotes inside a quoted cell stand for one, so "a""b" is read as a"b; a
                // single one ends the quoting.
                if (i + 1 < s.size() && s[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            quoted = any = true;
            break;
        case ',':
            any = true;
            endCell();
            break;
        case '\r':
            break;
        case '\n':
            endLine();
            break;
        case '\x1a': // a trailing end-of-file mark of old editors
            break;
        default:
            any = true;
            cell += c;
        }
    }
    // The last line may lack its line feed. After a text that ends in one, any is false and this
    // adds nothing.
    endLine();
    sheet.trim();
    return sheet;
}

} // namespace wb
