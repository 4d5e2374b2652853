// Reading .xls workbooks (BIFF8 and BIFF5) through our own reader, and the cache of workbooks
// read.
#include "wb_internal.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <filesystem>
#include <map>

namespace wb {

using detail::q;

std::vector<Sheet> readXls(const std::string& path) {
    std::string bytes;
    try {
        bytes = basic::ReadWholeFile(path);
    } catch (const basic::Error& e) {
        if (e.number() == basic::ErrFileNotFound)
            throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
        throw Error(ErrBadWorkbook,
                    "The workbook " + q(path) + " cannot be read: " + basic::messageOf(e), path);
    }
    return detail::readBiff(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path);
}

namespace detail {

namespace {
struct Cached {
    basic::FileStamp stamp;
    std::shared_ptr<const std::vector<Sheet>> sheets;
};
std::map<std::string, Cached>& cache() {
    static std::map<std::string, Cached> c;
    return c;
}
// One entry per file however it is named: "physical.xls" in the application folder and the
// folder's full path to it are the same workbook, read once.
std::string cacheKey(const std::string& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}
} // namespace

std::shared_ptr<const std::vector<Sheet>> loadSheets(const std::string& path) {
    basic::FileStamp stamp;
    if (!basic::StampOf(path, stamp))
        throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
    auto& c = cache()[cacheKey(path)];
    if (!c.sheets || !(c.stamp == stamp)) {
        c.sheets.reset();
        c.sheets = std::make_shared<const std::vector<Sheet>>(readXls(path));
        c.stamp = stamp;
    }
    return c.sheets;
}

void forgetSheets(const std::string& path) {
    cache().erase(cacheKey(path));
}

void forgetAllSheets() {
    cache().clear();
}

} // namespace detail
} // namespace wb
