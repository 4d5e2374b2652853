// Util: a workbook sheet linked as a table of a database, and the check of such a link.
#pragma once
#include "platform/basic/basic_numbers.h"
#include "platform/workbook/workbook.h"

#include <string>

namespace Util {

// Open the database at dbPath and create in it the table `table` linked to the sheet `sheet` of
// the workbook xlsPath. A trailing "$" is taken off the table name and one is put on the sheet
// name, in the caller's variables too. True when the link was made; any failure gives False.
basic::Boolean LinkExcelSheet(const std::string& dbPath, const std::string& xlsPath,
                              std::string& table, std::string& sheet);

// True when the table `table` of the open database is linked to the workbook xlsPath (its
// connect string compared exactly); otherwise its stale definition is deleted and the result
// is False. Any failure (no such table) gives False.
basic::Boolean CheckExcelLink(wb::Database& db, const std::string& table,
                              const std::string& xlsPath);

} // namespace Util
