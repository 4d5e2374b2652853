// Placeholders for the parts of the engine still being written; each raises a clear error.
#include "workbook.h"

namespace wb {

namespace {
[[noreturn]] void notYet(const std::string& what) {
    throw Error(ErrBadWorkbook, "The workbook engine cannot yet " + what, what);
}
} // namespace

Error::Error(int number, const std::string& text, std::string file, std::string sheet,
             std::string column)
    : basic::Error(number, text), text_(text), file_(std::move(file)), sheet_(std::move(sheet)),
      column_(std::move(column)) {}

double Value::num() const {
    if (kind_ == Kind::Number)
        return num_;
    notYet("read a number");
}
double Value::numOr(double dflt) const { return kind_ == Kind::Number ? num_ : dflt; }
std::string Value::text() const { return kind_ == Kind::Text ? text_ : std::string(); }
bool Value::operator==(const Value& o) const {
    return kind_ == o.kind_ && num_ == o.num_ && text_ == o.text_;
}

void Recordset::MoveFirst() { pos_ = 0; }
void Recordset::MoveNext() { ++pos_; }
void Recordset::MovePrevious() { --pos_; }
void Recordset::MoveLast() { pos_ = RecordCount() - 1; }
bool Recordset::eof() const { return pos_ >= RecordCount(); }
bool Recordset::bof() const { return pos_ < 0 || rows_.empty(); }
const std::string& Recordset::FieldName(int position) const { return names_.at(position); }
int Recordset::findField(std::string_view) const { return -1; }
const Value& Recordset::field(std::string_view name) const { raiseMissing(name); }
const Value& Recordset::field(int position) const { return rows_.at(pos_).at(position); }
void Recordset::Edit() { notYet("edit"); }
void Recordset::setField(std::string_view, const Value&) { notYet("edit"); }
void Recordset::Update() { notYet("edit"); }
void Recordset::Close() {}
void Recordset::raiseMissing(std::string_view name) const {
    throw Error(ErrNotFoundInCollection, "Item not found in this collection: " + std::string(name),
                file_, sheet_, std::string(name));
}
void Recordset::requireCurrent() const {}

std::size_t Sheet::colCount() const { return 0; }
const Value& Sheet::at(std::size_t row, std::size_t col) const { return cells.at(row).at(col); }
void Sheet::set(std::size_t, std::size_t, const Value&) {}

struct Workbook::Impl {};
Workbook Workbook::open(const std::string& path) { notYet("open " + path); }
Workbook Workbook::create(std::vector<Sheet>) { notYet("create"); }
const std::string& Workbook::path() const { notYet("path"); }
std::vector<std::string> Workbook::sheetNames() const { return {}; }
const Sheet& Workbook::sheet(std::string_view) const { notYet("sheet"); }
std::unique_ptr<Recordset> Workbook::openSheet(std::string_view) { notYet("open sheet"); }
void Workbook::save() { notYet("save"); }
void Workbook::saveAs(const std::string&) { notYet("save"); }
void Workbook::Close() {}

std::vector<Sheet> readXls(const std::string& path) { notYet("read " + path); }
void writeXls(const std::string& path, const std::vector<Sheet>&) { notYet("write " + path); }
Sheet sheetFromCsv(const std::string& name, std::string_view) { notYet("read csv " + name); }

struct Database::Impl {};
Database Database::open(const std::string&, const std::string& name) { notYet("open " + name); }
Database Database::openPath(const std::string& path) { notYet("open " + path); }
Database Database::create(const std::string& path) { notYet("create " + path); }
const std::string& Database::path() const { notYet("path"); }
std::unique_ptr<Recordset> Database::openRecordset(const std::string&) { notYet("query"); }
void Database::execute(const std::string&) { notYet("execute"); }
void Database::linkSheet(const std::string&, const std::string&, const std::string&) {
    notYet("link");
}
std::vector<std::string> Database::tableNames() const { return {}; }
bool Database::hasTable(const std::string&) const { return false; }
std::string Database::connectOf(const std::string&) const { notYet("link"); }
std::string Database::sourceOf(const std::string&) const { notYet("link"); }
void Database::deleteTable(const std::string&) { notYet("link"); }
void Database::tableFromCsv(const std::string&, std::string_view) { notYet("csv"); }
void Database::Close() {}
bool Database::isOpen() const { return false; }

} // namespace wb
