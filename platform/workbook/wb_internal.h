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

// The sheets of a workbook file, read once and kept while the file is unchanged (same size
// and modification time), so repeated queries of a linked sheet do not re-read the file.
std::shared_ptr<const std::vector<Sheet>> loadSheets(const std::string& resolvedPath);
void forgetSheets(const std::string& resolvedPath);
// Index of the sheet named so (with or without "$", without regard to case), -1 when none.
int findSheet(const std::vector<Sheet>& sheets, std::string_view name);
// The column names of a sheet's first row; an empty heading is "F" and its 1-based column
// number, as the spreadsheet driver named such columns.
std::vector<std::string> columnNames(const Sheet& sheet);

// A formula cell's saved result (0-based row and column).
struct FormulaCell {
    std::uint32_t row;
    std::uint32_t col;
    Value value;
};
// The saved results of the formula cells of every worksheet, by sheet name. A file whose
// stream cannot be walked gives none (its other cells are still read).
std::map<std::string, std::vector<FormulaCell>> formulaResults(const std::string& path);

// The BIFF8 workbook stream of the sheets, and a compound file holding it as "Workbook".
std::vector<std::uint8_t> workbookStream(const std::vector<Sheet>& sheets,
                                         const std::string& path);
std::vector<std::uint8_t> compoundFile(std::vector<std::uint8_t> stream);

} // namespace wb::detail
