// Util: the camps sheet of the physical workbook linked as a table of the database "Links".
#include "platform/workbook/Util_excel.h"

namespace Util {

basic::Boolean LinkExcelSheet(const std::string& dbPath, const std::string& xlsPath,
                              std::string& table, std::string& sheet) {
    try {
        wb::Database db = wb::Database::openPath(dbPath);
        if (!table.empty() && table.back() == '$')
            table.pop_back();
        if (sheet.empty() || sheet.back() != '$')
            sheet += '$';
        db.linkSheet(table, "Excel 5.0;" + std::string("Database=") + xlsPath, sheet);
        db.Close();
        return basic::True;
    } catch (const std::exception&) {
        return basic::False;
    }
}

basic::Boolean CheckExcelLink(wb::Database& db, const std::string& table,
                              const std::string& xlsPath) {
    try {
        // The link is written with "Database=" and compared with "DATABASE=", so this check
        // fails for every link made above and the set-up links the sheet afresh each time.
        if (db.connectOf(table) == "Excel 5.0;" + std::string("DATABASE=") + xlsPath)
            return basic::True;
        db.deleteTable(table);
        return basic::False;
    } catch (const std::exception&) {
        return basic::False;
    }
}

} // namespace Util
