// Reading .xls workbooks (BIFF8 and BIFF5) through our own reader, and the cache of workbooks
// read.
#include "wb_internal.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace wb {

using detail::q;

std::vector<Sheet> readXls(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(ErrBadWorkbook, "The workbook " + q(path) + " cannot be read: it cannot be "
                                    "opened", path);
    // Read in blocks, not byte by byte: a workbook may hold megabytes.
    std::vector<std::uint8_t> file;
    file.reserve(static_cast<std::size_t>(st.st_size));
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        file.insert(file.end(), block, block + in.gcount());
    if (in.bad())
        throw Error(ErrBadWorkbook, "The workbook " + q(path) + " cannot be read: it cannot be "
                                    "read from the disk", path);
    return detail::readBiff(file, path);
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
// One entry per file however it is named: "physical.xls" in the application folder and the
// folder's full path to it are the same workbook, read once.
std::string cacheKey(const std::string& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}
} // namespace

std::shared_ptr<const std::vector<Sheet>> loadSheets(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
    std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL +
                         st.st_mtim.tv_nsec;
    auto& c = cache()[cacheKey(path)];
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

void forgetSheets(const std::string& path) {
    cache().erase(cacheKey(path));
}

void forgetAllSheets() {
    cache().clear();
}

} // namespace detail
} // namespace wb
