// The analysts' spreadsheet workbooks (.xls) read sheet by sheet as recordsets, one sheet
// written back, and the small SQL databases ("Links", "MileData") with sheets linked into them.
#pragma once
#include "platform/basic/basic_error.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// Error numbers the engine raises besides the platform's own (53 "File not found").
enum EngineError : int {
    ErrNotFoundInCollection = 3265, // a sheet column or query field that does not exist
    ErrNoSuchSheet = 3011,          // a sheet or table the workbook or database lacks
    ErrNoCurrentRecord = 3021,      // reading a field before the first or after the last record
    ErrReadOnly = 3027,             // editing a query snapshot
    ErrNotEditing = 3020,           // setting a field without Edit
    ErrTableExists = 3010,          // linking a table under a name already taken
    ErrBadWorkbook = 3274,          // a file that is not a readable workbook
    ErrSql = 3075,                  // an SQL text the database cannot run
    ErrCannotWrite = 3051,          // a workbook or database that cannot be written
    ErrBadDatabase = 3343,          // a file that is not a readable database
    ErrHeld = 3260,                 // a database another program holds locked
};

// How long a database another program holds is waited for before it is given up: a copy of
// this program linking its camps lets go within a moment, and start-up never stalls longer.
constexpr int HeldDatabaseWaitMs = 2000;

// An engine failure. The text names the workbook (or database), the sheet (or table) and the
// column concerned, so the message box tells the analyst which input to mend.
class Error : public basic::Error {
public:
    Error(int number, const std::string& text, std::string file = {}, std::string sheet = {},
          std::string column = {});
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& file() const { return file_; }
    const std::string& sheet() const { return sheet_; }
    const std::string& column() const { return column_; }

private:
    std::string text_, file_, sheet_, column_;
};

// One cell or query field: empty, a number or a text. An empty cell is empty, not zero; a
// text that looks like a number stays a text until a number is asked for. A Boolean cell reads
// as the number 1 or 0 and an error cell (#N/A, #DIV/0!, ...) as empty, but each remembers what
// it was, so a workbook written back keeps them as the spreadsheet program made them.
class Value {
public:
    enum class Kind : std::uint8_t { Empty, Number, Text };
    Value() = default;
    Value(double number) : kind_(Kind::Number), num_(number) {}
    Value(int number) : Value(static_cast<double>(number)) {}
    // A single-precision value goes into a cell as the double of its shortest decimal form
    // (8.2f as 8.2, not 8.199999809265137): a spreadsheet shows what the analyst typed, and
    // the program reads the same single value back.
    Value(float number);
    Value(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    static Value boolean(bool b);
    // code: the format's error code (0x2A for #N/A, 0x07 for #DIV/0!, ...).
    static Value error(std::uint8_t code);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isBoolean() const { return stored_ == Stored::Boolean; }
    bool isError() const { return stored_ == Stored::Error; }
    std::uint8_t errorCode() const { return code_; }
    // Nothing to keep: empty and not an error cell.
    bool isBlank() const { return kind_ == Kind::Empty && stored_ != Stored::Error; }
    // The number: a number cell, or a text that reads wholly as a number (blanks around it
    // allowed). Empty raises error 94 "Invalid use of Null"; any other text error 13.
    double num() const;
    // The number, or dflt when the cell is empty or its text is not a number.
    double numOr(double dflt) const;
    // The text: a text cell as it stands, a number in its shortest general form without a
    // leading blank ("2.5", "48"), "" for empty.
    std::string text() const;

    bool operator==(const Value& o) const;

private:
    enum class Stored : std::uint8_t { Plain, Boolean, Error };
    Kind kind_ = Kind::Empty;
    Stored stored_ = Stored::Plain;
    std::uint8_t code_ = 0;
    double num_ = 0;
    std::string text_;
};

// One row of a sheet or a record: only the cells that hold something, by column, so a row
// costs what it holds wherever its last cell stands.
class Row {
public:
    struct Cell {
        std::size_t col;
        Value value;
        bool operator==(const Cell&) const = default;
    };
    Row() = default;
    // Cells from column 0 on; empty ones take no room.
    Row(std::initializer_list<Value> cells);
    // The cell of a column (empty when the row holds none there).
    const Value& operator[](std::size_t col) const;
    void set(std::size_t col, const Value& v);
    // One past the last column holding a cell; 0 for a row holding none.
    std::size_t width() const { return cells_.empty() ? 0 : cells_.back().col + 1; }
    bool empty() const { return cells_.empty(); }
    const std::vector<Cell>& held() const { return cells_; }
    bool operator==(const Row&) const = default;

private:
    std::vector<Cell> cells_; // by ascending column
};

// Records with named columns, read forward or back: a sheet (first row = column names) or an
// SQL query snapshot. All records are held in memory; the record count is known at once.
class Recordset {
public:
    virtual ~Recordset() = default;

    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Past the last record (also true for an empty set).
    bool eof() const;
    // Before the first record (also true for an empty set).
    bool bof() const;
    long RecordCount() const { return static_cast<long>(rows_.size()); }
    // 0-based position of the current record.
    long AbsolutePosition() const { return pos_; }

    int FieldCount() const { return static_cast<int>(names_.size()); }
    const std::string& FieldName(int position) const;
    // The position of a column named so without regard to case, -1 when there is none.
    int findField(std::string_view name) const;
    // The current record's field by name (without regard to case); a missing column raises
    // ErrNotFoundInCollection naming the file, the sheet or table and the column.
    const Value& field(std::string_view name) const;
    // ... and by 0-based position.
    const Value& field(int position) const;
    // The current record holds no cell at all (a row of a sheet's used extent left blank).
    bool recordHoldsNothing() const;

    // Write-back of a sheet record: Edit, set fields, Update stores the record in the
    // workbook file at once. Query snapshots raise ErrReadOnly.
    virtual void Edit();
    virtual void setField(std::string_view name, const Value& v);
    virtual void Update();
    virtual void Close();

    // The workbook or database file, and the sheet or the query it was opened on.
    const std::string& source() const { return file_; }
    const std::string& sheetName() const { return sheet_; }

protected:
    Recordset(std::string file, std::string sheet)
        : file_(std::move(file)), sheet_(std::move(sheet)) {}
    [[noreturn]] void raiseMissing(std::string_view name) const;
    void requireCurrent() const;
    // What the records come from, for messages: sheet "X" of workbook "Y".
    virtual std::string where() const;

    std::string file_, sheet_;
    std::vector<std::string> names_;
    std::vector<Row> rows_;
    long pos_ = 0;
};

// One sheet as read: rows of cells, row 0 the column names. A sheet costs the cells it holds:
// one cell far down and to the right adds rows of nothing but no columns to them.
struct Sheet {
    std::string name; // without "$"
    std::vector<Row> cells;
    // Used extent: rows and columns up to the last cell held.
    std::size_t rowCount() const { return cells.size(); }
    std::size_t colCount() const;
    const Value& at(std::size_t row, std::size_t col) const;
    void set(std::size_t row, std::size_t col, const Value& v);
    // Drop rows holding nothing at the end of the sheet.
    void trim();
};

// A workbook file opened for reading and for the write-back of a sheet.
class Workbook {
public:
    // A name without a directory opens in the current directory; a name whose exact case does
    // not exist is looked up without regard to case. A missing file raises 53 "File not found"
    // naming it; a file that is no readable workbook raises ErrBadWorkbook.
    static Workbook open(const std::string& path);
    // Workbooks opened are read once and kept while their file is unchanged, so loaders that
    // share a workbook read it once. This lets go of those no workbook still open holds: once
    // their values stand in the model's tables, their memory serves the runs instead.
    static void ForgetRead();
    // A workbook built in memory (mkxls, tests), saved with saveAs.
    static Workbook create(std::vector<Sheet> sheets);

    const std::string& path() const;
    // Sheet names as in the workbook, without "$", in workbook order.
    std::vector<std::string> sheetNames() const;
    // The sheet named so, with or without the trailing "$", without regard to case; missing
    // raises ErrNoSuchSheet naming the workbook and the sheet.
    const Sheet& sheet(std::string_view name) const;
    std::unique_ptr<Recordset> openSheet(std::string_view name);
    // Writes the workbook to `path`: every sheet and cell written through the BIFF8 writer into
    // a temporary file beside it, which then replaces the file there. A failure leaves that file
    // untouched and raises ErrCannotWrite naming it.
    void saveAs(const std::string& path);
    void Close();

    struct Impl;

private:
    explicit Workbook(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

// Read every sheet of an .xls file (BIFF5 or BIFF8).
std::vector<Sheet> readXls(const std::string& path);
// Write sheets as a BIFF8 workbook (compound file); raises ErrCannotWrite on failure.
void writeXls(const std::string& path, const std::vector<Sheet>& sheets);

// CSV text as the analysts' sheets hold it: quoted fields with "" for a quote, CR LF or LF.
// A cell that reads wholly as a number becomes a number, an empty cell stays empty.
Sheet sheetFromCsv(const std::string& name, std::string_view csvText);

// An SQLite database file opened by the name the callers give ("Links", "MileData").
class Database {
public:
    // dir & "/" & name, or a bare name in the current directory (dir empty); found without
    // regard to case. A missing file raises 53 "File not found" naming it; a database another
    // program holds locked longer than HeldDatabaseWaitMs raises ErrHeld saying so. A file the
    // user has write-protected is opened for reading only.
    static Database open(const std::string& dir, const std::string& name);
    static Database openPath(const std::string& path);
    // Create (or open) a database file, for building data sets.
    static Database create(const std::string& path);

    const std::string& path() const;
    // Raises unless a change could be stored in the database now, changing nothing: ErrHeld
    // when another program holds it, ErrCannotWrite when the file is write-protected or its
    // folder lets no journal be made beside it; the text names the file and says which.
    void requireWritable();
    // A read-only snapshot of the query's rows.
    std::unique_ptr<Recordset> openRecordset(const std::string& sql);
    void execute(const std::string& sql);

    // Linked sheets: a persistent table definition holding its connect string (with
    // "Database=" & workbook path) and its source sheet; querying the table reads the
    // workbook's sheet at that moment. Numeric cells compare and sort as numbers; rows of
    // equal sort key come in sheet order.
    void linkSheet(const std::string& table, const std::string& connect,
                   const std::string& sourceSheet);
    // Table names of the database (stored tables and linked sheets).
    std::vector<std::string> tableNames() const;
    bool hasTable(const std::string& table) const;
    // Connect string of a table: "" for a stored table; ErrNoSuchSheet when there is none.
    std::string connectOf(const std::string& table) const;
    std::string sourceOf(const std::string& table) const;
    // Delete a table definition (a link or a stored table); ErrNoSuchSheet when there is none.
    void deleteTable(const std::string& table);

    // Build a stored table from CSV text: the first row names the columns; a column whose
    // non-empty cells all read as numbers is REAL, others TEXT; empty cells are NULL.
    void tableFromCsv(const std::string& table, std::string_view csvText);

    void Close();
    bool isOpen() const;

    struct Impl;

private:
    explicit Database(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

} // namespace wb
