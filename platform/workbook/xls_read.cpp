// Reading .xls workbooks (BIFF5 and BIFF8) through FreeXL, and the cache of workbooks read.
#include "wb_internal.h"

#include <freexl.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace wb {

using detail::q;

namespace {

class FreexlHandle {
public:
    ~FreexlHandle() {
        if (h)
            freexl_close(h);
    }
    const void* h = nullptr;
};

Value cellValue(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return Value(static_cast<double>(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return Value(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (v.value.text_value && *v.value.text_value)
            return Value(std::string(v.value.text_value));
        return Value();
    default:
        return Value();
    }
}

} // namespace

std::vector<Sheet> readXls(const std::string& path) {
    auto bad = [&](const std::string& why) {
        return Error(ErrBadWorkbook, "The workbook " + q(path) + " cannot be read: " + why, path);
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
    FreexlHandle x;
    int rc = freexl_open(path.c_str(), &x.h);
    if (rc != FREEXL_OK)
        throw bad("it is not an .xls workbook (reader code " + std::to_string(rc) + ")");
    unsigned int info = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != 0 &&
        info != FREEXL_BIFF_PLAIN)
        throw bad("it is protected by a password");
    unsigned int count = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw bad("its sheets cannot be listed");
    std::vector<Sheet> sheets;
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(x.h, i, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(x.h, i) != FREEXL_OK)
            throw bad("sheet " + std::to_string(i + 1) + " cannot be read");
        Sheet sheet;
        sheet.name = name ? name : "";
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
            throw bad("sheet " + q(sheet.name) + " has no dimensions");
        sheet.cells.resize(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            auto& row = sheet.cells[r];
            row.resize(cols);
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v{};
                if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK)
                    throw bad("cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) +
                              " of sheet " + q(sheet.name) + " cannot be read");
                row[c] = cellValue(v);
            }
        }
        sheets.push_back(std::move(sheet));
    }
    auto formulas = detail::formulaResults(path);
    for (auto& sheet : sheets) {
        auto it = formulas.find(sheet.name);
        if (it != formulas.end())
            for (const auto& f : it->second)
                if (sheet.at(f.row, f.col).isEmpty())
                    sheet.set(f.row, f.col, f.value);
        sheet.trim();
    }
    return sheets;
}

namespace detail {

namespace {
struct Cached {
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    std::shared_ptr<const std::vector<Sheet>> sheets;
};
std::map<std::string, Cached>& cache() {
    static std::map<std::string, Cached> c;
    return c;
}
} // namespace

std::shared_ptr<const std::vector<Sheet>> loadSheets(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
    std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL +
                         st.st_mtim.tv_nsec;
    auto& c = cache()[path];
    if (!c.sheets || c.size != static_cast<std::int64_t>(st.st_size) || c.mtimeNs != mtime ||
        c.inode != static_cast<std::uint64_t>(st.st_ino)) {
        c.sheets.reset();
        c.sheets = std::make_shared<const std::vector<Sheet>>(readXls(path));
        c.size = static_cast<std::int64_t>(st.st_size);
        c.mtimeNs = mtime;
        c.inode = static_cast<std::uint64_t>(st.st_ino);
    }
    return c.sheets;
}

void forgetSheets(const std::string& path) { cache().erase(path); }

} // namespace detail
} // namespace wb
