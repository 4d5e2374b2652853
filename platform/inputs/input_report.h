// Reporting of problems met while the river's input files are read: one message per file and
// kind of fault, naming the file (and sheet and row), so that a bad row is seen once and the
// loading goes on.
#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace basic {
class TextOut;
}
namespace wb {
class Recordset;
}

namespace inputs {

// A file a reader takes but cannot use: the text says where and why ("line 14: ErodeRate is
// -.01; it must lie in 0 to 1"). Every reader raises this one kind, so that a caller tells a
// refused file from one that could not be read (a missing file, a number that is none).
struct Refused : std::runtime_error {
    explicit Refused(const std::string& why) : std::runtime_error(why) {}
    Refused(int line, const std::string& why)
        : std::runtime_error("line " + std::to_string(line) + ": " + why) {}
};

// Shows a message box with an OK button (the program's title).
void showInputMessage(const std::string& text);

// The outcome of a reader that applies a file whole or not at all, `why` being what it gives
// for a file it did not apply ("" when it applied it): that shown as "The <file> <why>" and
// the sentence `kept` that tells what stays in use. True when the file was applied.
bool applied(const std::string& file, const std::string& why, const std::string& kept);

// The text of an error caught while `file` was read, for a message that names the file itself:
// the file's name left out where the error gives it ("Type mismatch: line 3: "3O"").
std::string errorDescription(const std::exception& e, const std::string& file);

// A missing input file is not reported here: its error goes on to the caller (start-up ends
// on it, a window's handler shows it), so only a file that is there but damaged is reported
// by the readers themselves.
bool isMissingFile(const std::exception& e);

// The text of an error caught while a file was read ("Input past end of file", a workbook
// error naming the sheet and column, ...).
std::string errorDescription(const std::exception& e);

// The values one field of an input file may take, declared once beside its reader: always
// finite, and within lo..hi (lo itself excluded for a width, a length or a count of something
// that must be there). A reader checks each value as it reads it and refuses one outside,
// naming the file, the line (or the sheet, row and column) and the value. The bounds are the
// river's own where it has them (a share 0..1, a temperature 0..100 deg C) and otherwise what
// the model's arithmetic can carry: a value a reader accepted never overflows a run's
// single-precision sums or its 16- and 32-bit conversions, nor makes a stored value
// non-finite.
//
//   constexpr inputs::Domain Discharge = inputs::within(0, 1e6); // cfs
//   if (std::string why = Discharge.why("DISCHARGE", v); !why.empty()) refuse(why);
//   problems.check(row, "WIDTH", w, inputs::positiveUpTo(1e5)); // a sheet's cell
struct Domain {
    double lo = -std::numeric_limits<float>::max();
    double hi = std::numeric_limits<float>::max();
    bool aboveLo = false;

    bool holds(double v) const { return (aboveLo ? v > lo : v >= lo) && v <= hi; }
    // A single-precision item against the bounds as single precision holds them: the ".99" a
    // file gives for a bound of .99 is that bound, though the two differ in the ninth digit.
    bool holdsSingle(float v) const {
        const float l = static_cast<float>(lo), h = static_cast<float>(hi);
        return (aboveLo ? v > l : v >= l) && v <= h;
    }
    // "must lie in 0 to 1000000", "must lie above 0, up to 5000".
    std::string rule() const;
    // For an item of a text file: "" when `v` is held, else "<what> is <v>; it <rule>", which
    // the reader puts after its "line N: ".
    std::string why(const std::string& what, double v) const;
    // The same for a single-precision item, its value told in the seven digits a file gives it.
    std::string why(const std::string& what, float v) const;
};

// Any finite value that single precision holds.
inline constexpr Domain AnySingle{};
constexpr Domain within(double lo, double hi) {
    return {lo, hi, false};
}
// A width, a length, a count that must be there: above 0, up to `hi`.
constexpr Domain positiveUpTo(double hi) {
    return {0, hi, true};
}

// For a field that rises record by record (miles down the river, the discharges of a stage
// table): "" when `v` lies above `previous` (or equals it, unless `strictly`), else "<what> is
// <v>; it must not lie below (or: must rise above) <previous>, the value before it".
std::string notAscending(const std::string& what, double previous, double v, bool strictly);

// Collects rows that were skipped, by kind, and reports each kind once: how many rows and
// the first of them.
class RowProblems {
public:
    // `where` names the file and sheet, e.g. "physical.xls, sheet MainTemp$"; `unit` is what
    // a position counts: sheet rows (the heading row is row 1) or a text file's lines.
    explicit RowProblems(std::string where, std::string unit = "row")
        : where_(std::move(where)), unit_(std::move(unit)) {}
    // `value`, when given, is what made the row's first of its kind unusable ("STDCATCH
    // 1E+39"); the report shows it beside that row.
    void add(const std::string& kind, int row, const std::string& value = {});
    // Notes the row as holding a value outside what the model takes when the cell of `column`
    // lies outside `domain`, the value and the range shown beside the first such row; true
    // when the value can be used.
    bool check(int row, const char* column, double value, const Domain& domain);
    bool empty() const { return kinds_.empty(); }
    // One message for all kinds, or nothing when every row was placed.
    void report() const;
    std::string text() const;

private:
    struct Kind {
        int count = 0;
        int firstRow = 0;
        std::string firstValue;
    };
    std::string where_, unit_;
    std::vector<std::string> order_;
    std::map<std::string, Kind> kinds_;
};

// How a sheet reader takes a record that holds no cell at all. Most readers need a number in
// every record, so such a record is noted as a row with an empty cell without being read: a
// sheet whose used extent runs far down past its rows then costs no more than its rows.
// Readers that place records by their position, or pass over an empty record their own way,
// are given every record.
enum class EmptyRecords { Noted, Read };

// Reads a sheet record by record: onRow gets the record and its sheet row and returns false to
// stop. A row with an empty or non-numeric cell where a number is read is noted in `problems`
// and skipped; a missing sheet or column ends the reading with a message naming them, and the
// result is false (the caller then keeps its tables as they were); with `failure` given, that
// message is put there instead of shown. A missing workbook raises its error 53.
bool readSheetRows(const std::string& workbook, const std::string& sheet, RowProblems& problems,
                   const std::function<bool(const wb::Recordset&, int row)>& onRow,
                   EmptyRecords empty = EmptyRecords::Noted, std::string* failure = nullptr);

// The message of a sheet that holds only its heading row where the model needs records, naming
// the workbook and sheet; `without` says what the run does without them.
std::string noRecords(const std::string& workbook, const std::string& sheet,
                      const std::string& without);

// A number of a sheet that the model holds in single precision and that cannot be negative (a
// catch, a concentration, an amount observed): "" when it can be used, else the column and the
// value for RowProblems ("ALGAE -3", "STDCATCH 1E+39").
std::string badAmount(const char* column, double value);

// The items of one comma-form line, split at the commas that stand outside double quotes
// (the quotes themselves are dropped, blanks kept).
std::vector<std::string> commaItems(const std::string& line);
// The same without the blanks around each item.
std::vector<std::string> trimmedItems(const std::string& line);

// A value that the file being written cannot hold so that it reads back as it is: the writing
// stops and writeFileReplacing reports it naming the file (the old file is kept).
struct Unwritable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A name as a string item of a file read freely, where an item ends at a comma or a line end
// and the blanks around an unquoted item are dropped: quoted when it is empty, holds a comma or
// begins or ends with a blank or a tab. A name that no item reads back as (one holding a line
// end, or a double quote where it must be quoted or at its start) raises Unwritable naming it
// as `what` ("the name of vegetation type 2").
std::string nameItem(const std::string& name, const std::string& what);

// Writes a file whole (a TextOut replaces the old file only once the new one is complete), so
// a failed or interrupted write leaves the old file (or none) and never a partial one; a value
// the body finds Unwritable is told naming the file.
void writeFileReplacing(const std::string& path, const std::function<void(basic::TextOut&)>& body);

} // namespace inputs
