// Reporting of problems met while the river's input files are read: one message per file and
// kind of fault, naming the file (and sheet and row), so that a bad row is seen once and the
// loading goes on.
#pragma once
#include <exception>
#include <functional>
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

// Shows a message box with an OK button (the program's title).
void showInputMessage(const std::string& text);

// The outcome of a reader that applies a file whole or not at all, `why` being what it gives
// for a file it did not apply ("" when it applied it): that shown as "The <file> <why>" and
// the sentence `kept` that tells what stays in use. True when the file was applied.
bool applied(const std::string& file, const std::string& why, const std::string& kept);

// A missing input file is not reported here: its error goes on to the caller (start-up ends
// on it, a window's handler shows it), so only a file that is there but damaged is reported
// by the readers themselves.
bool isMissingFile(const std::exception& e);

// The text of an error caught while a file was read ("Input past end of file", a workbook
// error naming the sheet and column, ...).
std::string errorDescription(const std::exception& e);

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
// result is false (the caller then keeps its tables as they were). A missing workbook raises
// its error 53.
bool readSheetRows(const std::string& workbook, const std::string& sheet, RowProblems& problems,
                   const std::function<bool(const wb::Recordset&, int row)>& onRow,
                   EmptyRecords empty = EmptyRecords::Noted);

// A number of a sheet that the model holds in single precision and that cannot be negative (a
// catch, a concentration, an amount observed): "" when it can be used, else the column and the
// value for RowProblems ("ALGAE -3", "STDCATCH 1E+39").
std::string badAmount(const char* column, double value);

// The items of one comma-form line, split at the commas that stand outside double quotes
// (the quotes themselves are dropped, blanks kept).
std::vector<std::string> commaItems(const std::string& line);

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

// Writes a file through a temporary file beside it that is renamed into place at the end, so
// a failed or interrupted write leaves the old file (or none) and never a partial one.
void writeFileReplacing(const std::string& path, const std::function<void(basic::TextOut&)>& body);

} // namespace inputs
