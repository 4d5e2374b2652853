// Helpers shared by the workbook reader, the BIFF8 writer and the database engine.
#pragma once
#include "workbook.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wb::detail {

// ASCII comparison without regard to case, as sheet, column and table names are matched.
bool iequals(std::string_view a, std::string_view b);
// A sheet name as the callers give it, without its trailing "$".
std::string_view bareSheetName(std::string_view name);
// A text that reads wholly as a number (blanks around it allowed): "12", "-0.5", "2.5E+07".
std::optional<double> parseNumber(std::string_view text);
// "\" taken as "/", so paths written the old way still name the file.
std::string slashPath(std::string path);
// Quoted for messages: "name".
std::string q(std::string_view s);

// The sheets of a workbook file, read once and kept while the file is unchanged (the same
// basic::FileStamp), so repeated queries of a linked sheet do not re-read the file.
std::shared_ptr<const std::vector<Sheet>> loadSheets(const std::string& resolvedPath);
void forgetSheets(const std::string& resolvedPath);
void forgetAllSheets();
// Index of the sheet named so (with or without "$", without regard to case), -1 when none.
int findSheet(const std::vector<Sheet>& sheets, std::string_view name);
// The column names of a sheet's first row; an empty heading is "F" and its 1-based column
// number, as the spreadsheet driver named such columns.
std::vector<std::string> columnNames(const Sheet& sheet);

// The sheets of an .xls file's bytes (BIFF8 or BIFF5 in a compound file): every worksheet's
// numbers, texts, Booleans and saved formula results. A damaged file raises ErrBadWorkbook
// naming `path` and what is wrong.
std::vector<Sheet> readBiff(const std::vector<std::uint8_t>& file, const std::string& path);

// The BIFF8 workbook stream of the sheets, and a compound file holding it as "Workbook".
std::vector<std::uint8_t> workbookStream(const std::vector<Sheet>& sheets,
                                         const std::string& path);
std::vector<std::uint8_t> compoundFile(std::vector<std::uint8_t> stream);

} // namespace wb::detail
