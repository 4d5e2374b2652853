/*
 * Words the faults met while input files are read, and supplies the item splitting and quoting
 * that text files need. The checks that return a string share one convention: empty means the
 * value is accepted, otherwise the text is the fault. For a sheet, readSheetRows hands records to
 * a callback and files unusable rows in the caller's RowProblems, which shows nothing until the
 * caller asks for report(). A fault that ends the sheet reading goes out at once as a message, or
 * into the caller's failure string. Domain words its range the same way for sheet cells and for
 * text-file items.
 */
#include "platform/inputs/input_report.h"

#include "platform/basic/basic.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"

#include <charconv>
#include <cmath>

namespace inputs {

void showInputMessage(const std::string& text) {
    ui::MsgBox(text, ui::vbOKOnly);
}

bool applied(const std::string& file, const std::string& why, const std::string& kept) {
    if (!why.empty())
        showInputMessage("The " + file + " " + why + "\n" + kept);
    return why.empty();
}

bool isMissingFile(const std::exception& e) {
    auto* be = dynamic_cast<const basic::Error*>(&e);
    return be && (be->number() == basic::ErrFileNotFound || be->number() == basic::ErrPathNotFound);
}

std::string errorDescription(const std::exception& e) {
    return basic::messageOf(e);
}

std::string errorDescription(const std::exception& e, const std::string& file) {
    std::string text = basic::messageOf(e);
    // The empty-name test matters: without it the search would be for ", " alone and would cut the
    // first comma out of an unrelated text.
    if (const std::size_t at = text.find(file + ", "); !file.empty() && at != std::string::npos)
        text.erase(at, file.size() + 2);
    return text;
}

void RowProblems::add(const std::string& kind, int row, const std::string& value) {
    // The map sorts its keys, so order_ separately keeps the kinds in the order they were first
    // met. Later rows of a known kind only raise the count; their row and value are dropped.
    auto [it, fresh] = kinds_.try_emplace(kind);
    if (fresh) {
        order_.push_back(kind);
        it->second.firstRow = row;
        it->second.firstValue = value;
    }
    ++it->second.count;
}

namespace {

// A value as a reader tells it: a single-precision value read from a text file in the short
// form it was written in ("1E+30"), any other number in full.
std::string valueText(double v) {
    // NaN, the infinities and doubles beyond single precision fail this test, so the narrowing
    // below stays in range, and they are told in full.
    if (std::fabs(v) <= std::numeric_limits<float>::max()) {
        const float f = static_cast<float>(v);
        // Only a double that is exactly a single takes the short form: .5 does, while a double .1
        // differs from its nearest single and is told in full.
        if (static_cast<double>(f) == v) {
            const std::string t = basic::GenS(f);
            float back = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), back);
            if (ec == std::errc() && end == t.data() + t.size() && back == f)
                return t;
        }
    }
    return basic::GenD(v);
}

} // namespace

std::string Domain::rule() const {
    // The bounds are single-precision figures, told as short as they are.
    const std::string hiText = basic::GenS(static_cast<float>(hi));
    return aboveLo ? "must lie above " + basic::GenS(static_cast<float>(lo)) + ", up to " + hiText
                   : "must lie in " + basic::GenS(static_cast<float>(lo)) + " to " + hiText;
}

std::string Domain::why(const std::string& what, double v) const {
    if (holds(v))
        return {};
    return what + " is " + valueText(v) + "; it " + rule();
}

std::string Domain::why(const std::string& what, float v) const {
    if (holdsSingle(v))
        return {};
    return what + " is " + basic::GenS(v) + "; it " + rule();
}

std::string notAscending(const std::string& what, double previous, double v, bool strictly) {
    // A NaN on either side fails both comparisons and so is refused. With 5 before it, another 5
    // passes unless strictly is set.
    if (strictly ? v > previous : v >= previous)
        return {};
    return what + " is " + valueText(v) + "; it must " +
           (strictly ? "rise above " : "not lie below ") + valueText(previous) +
           ", the value before it";
}

bool RowProblems::check(int row, const char* column, double value, const Domain& domain) {
    if (domain.holds(value))
        return true;
    // The range is part of the value text, not of the kind, so faults in different columns are
    // counted together and only the first row's column and range are shown.
    add("with a value outside what the model takes", row,
        std::string(column) + " " + valueText(value) + ", which " + domain.rule());
    return false;
}

std::string RowProblems::text() const {
    std::string t = where_ + ":";
    for (const auto& k : order_) {
        const Kind& n = kinds_.at(k);
        t += '\n';
        t += std::to_string(n.count) + " " + unit_ + (n.count == 1 ? " " : "s ") + k +
             " (first at " + unit_ + " " + std::to_string(n.firstRow) +
             (n.firstValue.empty() ? "" : ": " + n.firstValue) + "); left out.";
    }
    return t;
}

void RowProblems::report() const {
    if (!empty())
        showInputMessage(text());
}

bool readSheetRows(const std::string& workbook, const std::string& sheet, RowProblems& problems,
                   const std::function<bool(const wb::Recordset&, int row)>& onRow,
                   EmptyRecords empty, std::string* failure) {
    // One text for both empty records and failed conversions, so that they are counted as a single
    // kind.
    static const std::string EmptyCell = "with an empty or non-numeric cell where a number belongs";
    try {
        wb::Workbook book = wb::Workbook::open(workbook);
        auto rs = book.openSheet(sheet);
        int row = 1;
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
            // Counted before anything can skip the record, so the first record is row 2, below the
            // heading, and skipped rows still advance the number.
            ++row;
            if (empty == EmptyRecords::Noted && rs->recordHoldsNothing()) {
                problems.add(EmptyCell, row);
                continue;
            }
            // An error here costs one row, not the sheet. Whatever onRow stored before the error
            // stays stored, so a callback should read all its cells before it changes anything.
            try {
                if (!onRow(*rs, row))
                    break;
            } catch (const basic::Error& e) {
                // 94: an empty cell, 13: a text where a number belongs.
                if (e.number() != 94 && e.number() != basic::ErrTypeMismatch)
                    throw;
                // A text where a number belongs ("-inf") is shown as the cell holds it.
                const std::string told = e.what(), head = std::string(basic::errorText(13)) + ": ";
                // The standard type-mismatch heading is cut off to leave the cell's own text; an
                // empty cell, or a message without that heading, adds no value.
                problems.add(EmptyCell, row,
                             e.number() == basic::ErrTypeMismatch && told.rfind(head, 0) == 0
                                 ? told.substr(head.size())
                                 : std::string());
            }
        }
        rs->Close();
        book.Close();
    } catch (const std::exception& e) {
        // Must come before the message is built: a missing workbook is the caller's to handle, and
        // would otherwise be shown here and returned as false.
        if (isMissingFile(e))
            throw;
        const std::string text =
            workbook + ", sheet " + sheet + " could not be read:\n" + errorDescription(e);
        if (failure)
            *failure = text;
        else
            showInputMessage(text);
        return false;
    }
    return true;
}

std::string noRecords(const std::string& workbook, const std::string& sheet,
                      const std::string& without) {
    return workbook + ", sheet " + sheet + " holds only its heading row, no records. " + without;
}

std::string badAmount(const char* column, double value) {
    // NaN fails the first comparison. Finiteness is tested after narrowing, because 1E+39 is
    // finite as a double but not as a single.
    if (value >= 0 && std::isfinite(static_cast<float>(value)))
        return {};
    return std::string(column) + " " + basic::GenD(value);
}

std::vector<std::string> commaItems(const std::string& line) {
    // Starting with one item means an empty line gives one empty item, and a trailing comma gives
    // an empty last one: a,"b,c", splits into a, then b,c, then an empty item. An unclosed quote
    // takes in the rest of the line, commas included.
    std::vector<std::string> items(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

std::vector<std::string> trimmedItems(const std::string& line) {
    std::vector<std::string> items = commaItems(line);
    // The quotes are already gone by now, so blanks that stood inside them are trimmed too.
    for (std::string& s : items)
        s = basic::Trim(s);
    return items;
}

std::string nameItem(const std::string& name, const std::string& what) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // The empty test comes first because front() and back() need at least one character.
    const bool quoted = name.empty() || name.find(',') != std::string::npos ||
                        blank(name.front()) || blank(name.back());
    // An inner double quote is accepted only while the name can go unquoted: 5" reed is written as
    // it stands, but 5" reed, tall needs quotes around it and is refused.
    if (name.find_first_of("\r\n") != std::string::npos || (!name.empty() && name.front() == '"') ||
        (quoted && name.find('"') != std::string::npos))
        throw Unwritable(what + ", " + basic::quoteToken(name) +
                         ", cannot be kept in the file: a name that holds a line end, begins with "
                         "a double quote or holds one beside a comma or outer blanks does not "
                         "read back. Rename it and save again.");
    return quoted ? "\"" + name + "\"" : name;
}

void writeFileReplacing(const std::string& path, const std::function<void(basic::TextOut&)>& body) {
    basic::TextOut out(path);
    try {
        body(out);
    } catch (const Unwritable& e) {
        throw Unwritable("The file " + path + " is not saved: " + e.what());
    }
    // Reached only when body returned normally; an error from body leaves the function before the
    // new file is completed.
    out.close();
}

} // namespace inputs
