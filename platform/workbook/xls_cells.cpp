// Our own reader of .xls workbooks (BIFF8, and BIFF5 as older spreadsheet programs saved it):
// the compound file walked to its "Workbook" (or "Book") stream, then the stream's records
// read into cells. Every offset, count and chain in the file is checked against the file
// itself, so a damaged workbook ends in a "cannot be read" message naming it, never in a
// crash, a runaway allocation or a silently empty sheet.
#include "wb_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace wb::detail {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The format's own limits: a BIFF8 sheet has at most 65,536 rows and 256 columns.
constexpr std::uint32_t MaxRows = 65536;
constexpr std::uint32_t MaxCols = 256;

// Why a workbook cannot be read; turned into the engine's message by the caller.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Reader {
    const Bytes& b;
    bool ok(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
    unsigned u8(std::size_t at) const { return b[at]; }
    unsigned u16(std::size_t at) const { return b[at] | (b[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(u16(at)) |
               (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    }
    double f64(std::size_t at) const {
        const std::uint64_t u =
            static_cast<std::uint64_t>(u32(at)) | (static_cast<std::uint64_t>(u32(at + 4)) << 32);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
};

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8Of(const std::u16string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        appendUtf8(out, c);
    }
    return out;
}

// ---- the compound file ----------------------------------------------------------------------

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FirstSpecial = 0xFFFFFFFA; // end of chain, free, FAT and DIFAT marks

// A chain of sectors followed through its table into one buffer. A sector met twice (a loop),
// a sector outside the table or the file, or a chain longer than the table can hold is a
// damaged file: refused, never followed on.
template <class SectorBytes>
Bytes followChain(std::uint32_t start, const std::vector<std::uint32_t>& table, const char* what,
                  SectorBytes&& sectorBytes) {
    Bytes out;
    std::vector<bool> seen(table.size(), false);
    for (std::uint32_t s = start; s != EndOfChain;) {
        if (s >= table.size())
            throw Unreadable(std::string("its ") + what + " runs outside the file");
        if (seen[s])
            throw Unreadable(std::string("its ") + what + " runs in a loop");
        seen[s] = true;
        if (!sectorBytes(s, out))
            throw Unreadable(std::string("its ") + what + " runs outside the file");
        s = table[s];
    }
    return out;
}

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file.
Bytes workbookStream(const Bytes& f) {
    Reader r{f};
    static const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (f.size() < 512 || std::memcmp(f.data(), sig, 8) != 0)
        throw Unreadable("it is not an .xls workbook");
    const unsigned shift = r.u16(0x1E);
    if (shift != 9 && shift != 12)
        throw Unreadable("its sector size is not one the format allows");
    const std::size_t ss = std::size_t(1) << shift;
    const std::size_t sectors = f.size() / ss; // the header takes the first sector's place
    auto sectorAt = [&](std::uint32_t s) { return (static_cast<std::size_t>(s) + 1) * ss; };
    auto sectorOk = [&](std::uint32_t s) { return s < sectors && r.ok(sectorAt(s), ss); };

    // The sectors of the allocation table: 109 in the header, the rest in the DIFAT chain,
    // which is bounded by the header's count and the file's size.
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t declaredFat = r.u32(0x2C);
    for (int i = 0; i < 109; ++i) {
        const std::uint32_t s = r.u32(0x4C + 4 * i);
        if (s < FirstSpecial)
            fatSectors.push_back(s);
    }
    std::uint32_t dif = r.u32(0x44);
    std::vector<bool> difSeen(sectors, false);
    while (dif < FirstSpecial) {
        if (!sectorOk(dif))
            throw Unreadable("its allocation table runs outside the file");
        if (difSeen[dif])
            throw Unreadable("its allocation table runs in a loop");
        difSeen[dif] = true;
        const std::size_t at = sectorAt(dif);
        for (std::size_t k = 0; k + 1 < ss / 4; ++k) {
            const std::uint32_t s = r.u32(at + 4 * k);
            if (s < FirstSpecial)
                fatSectors.push_back(s);
        }
        dif = r.u32(at + ss - 4);
    }
    if (fatSectors.empty() || fatSectors.size() > sectors ||
        (declaredFat != 0 && fatSectors.size() > declaredFat))
        throw Unreadable("its allocation table does not fit the file");
    std::vector<std::uint32_t> fat;
    fat.reserve(fatSectors.size() * (ss / 4));
    for (std::uint32_t s : fatSectors) {
        if (!sectorOk(s))
            throw Unreadable("its allocation table runs outside the file");
        const std::size_t at = sectorAt(s);
        for (std::size_t k = 0; k < ss / 4; ++k)
            fat.push_back(r.u32(at + 4 * k));
    }
    auto big = [&](std::uint32_t s, Bytes& out) {
        if (!sectorOk(s))
            return false;
        const std::size_t at = sectorAt(s);
        out.insert(out.end(), f.begin() + static_cast<std::ptrdiff_t>(at),
                   f.begin() + static_cast<std::ptrdiff_t>(at + ss));
        return true;
    };
    const Bytes dir = followChain(r.u32(0x30), fat, "directory", big);
    const Reader d{dir};
    for (std::size_t e = 0; d.ok(e, 128); e += 128) {
        const unsigned len = d.u16(e + 0x40);
        if (d.b[e + 0x42] != 2 || len < 2 || len > 64)
            continue;
        std::string name;
        for (unsigned i = 0; i + 2 < len; i += 2)
            name += static_cast<char>(d.u16(e + i));
        if (!iequals(name, "Workbook") && !iequals(name, "Book"))
            continue;
        const std::uint32_t start = d.u32(e + 0x74);
        const std::size_t size = d.u32(e + 0x78);
        if (size > f.size())
            throw Unreadable("its workbook stream is larger than the file");
        Bytes s;
        if (size < r.u32(0x38)) {
            // A small stream lives in the mini stream, held by the root entry.
            const Bytes ministream = followChain(d.u32(0x74), fat, "mini stream", big);
            const Bytes minifatBytes = followChain(r.u32(0x3C), fat, "mini allocation table", big);
            const Reader m{minifatBytes};
            std::vector<std::uint32_t> minifat;
            for (std::size_t k = 0; m.ok(k, 4); k += 4)
                minifat.push_back(m.u32(k));
            s = followChain(start, minifat, "workbook stream", [&](std::uint32_t ms, Bytes& out) {
                const std::size_t at = static_cast<std::size_t>(ms) * 64;
                if (at + 64 > ministream.size())
                    return false;
                out.insert(out.end(), ministream.begin() + static_cast<std::ptrdiff_t>(at),
                           ministream.begin() + static_cast<std::ptrdiff_t>(at + 64));
                return true;
            });
        } else {
            s = followChain(start, fat, "workbook stream", big);
        }
        if (s.size() < size)
            throw Unreadable("its workbook stream is cut short");
        s.resize(size);
        return s;
    }
    throw Unreadable("it holds no workbook stream");
}

// ---- the workbook stream --------------------------------------------------------------------

enum : unsigned {
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecFilePass = 0x002F,
    RecContinue = 0x003C,
    RecBoundSheet = 0x0085,
    RecMulRk = 0x00BD,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecRString = 0x00D6,
    RecDimensions = 0x0200,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecString = 0x0207,
    RecRk = 0x027E,
    RecBof = 0x0809,
};

// The data of one record and of the CONTINUE records after it, read as one sequence of
// bytes; a text that runs on into a CONTINUE record starts again with its flags byte there.
class Continued {
public:
    Continued(const Reader& r, std::size_t data, std::size_t len) : r_(r) {
        parts_.push_back({data, data + len});
        for (std::size_t pos = data + len;
             r.ok(pos, 4) && r.u16(pos) == RecContinue && r.ok(pos + 4, r.u16(pos + 2));) {
            const std::size_t clen = r.u16(pos + 2);
            parts_.push_back({pos + 4, pos + 4 + clen});
            pos += 4 + clen;
        }
        at_ = parts_[0].first;
    }
    bool more() {
        settle();
        return part_ < parts_.size();
    }
    bool atPartStart() {
        settle();
        return part_ < parts_.size() && at_ == parts_[part_].first && part_ > 0;
    }
    unsigned u8() {
        settle();
        if (part_ >= parts_.size())
            throw Unreadable("a text runs past the end of its record");
        return r_.b[at_++];
    }
    unsigned u16() { return u8() | (u8() << 8); }
    std::uint32_t u32() { return u16() | (static_cast<std::uint32_t>(u16()) << 16); }
    void skip(std::size_t n) {
        for (; n > 0; --n)
            u8();
    }
    // A BIFF8 text: character count (16 bits, or 8 in short forms), flags, optional rich-text
    // runs and extension, then the characters, compressed (Latin-1) or 16-bit.
    std::string unicode(bool shortCount = false) {
        const std::size_t n = shortCount ? u8() : u16();
        unsigned flags = u8();
        const std::size_t runs = (flags & 0x08) ? u16() : 0;
        const std::size_t ext = (flags & 0x04) ? u32() : 0;
        std::u16string s;
        while (s.size() < n) {
            if (atPartStart())
                flags = u8(); // the characters go on in a CONTINUE record
            s += static_cast<char16_t>((flags & 1) ? u16() : u8());
        }
        skip(4 * runs);
        skip(ext);
        return utf8Of(s);
    }

private:
    void settle() {
        while (part_ < parts_.size() && at_ >= parts_[part_].second) {
            ++part_;
            if (part_ < parts_.size())
                at_ = parts_[part_].first;
        }
    }
    const Reader& r_;
    std::vector<std::pair<std::size_t, std::size_t>> parts_;
    std::size_t part_ = 0;
    std::size_t at_ = 0;
};

// An RK number: a 30-bit integer or the high 30 bits of a double, optionally divided by 100.
double rkValue(std::uint32_t rk) {
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t u = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &u, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

std::string latin1(const Reader& r, std::size_t at, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        appendUtf8(out, r.u8(at + i));
    return out;
}

struct SheetEntry {
    std::string name;
    std::uint32_t offset;
};

// One worksheet's cells from its substream, and in `end` where its records end. The grid
// grows with the cells actually read.
Sheet readSheet(const Reader& r, const SheetEntry& entry, bool biff8,
                const std::vector<std::string>& sst, std::size_t& end) {
    Sheet sheet;
    sheet.name = entry.name;
    auto where = [&] { return "sheet " + q(entry.name); };
    auto put = [&](unsigned row, unsigned col, Value v) {
        if (row >= MaxRows || col >= MaxCols)
            throw Unreadable(where() + " has a cell beyond the format's 65,536 rows and 256 "
                                       "columns");
        // A number that is no number (an infinity or NaN pattern) is no cell value.
        if (v.isNumber() && !std::isfinite(v.num()))
            return;
        sheet.set(row, col, v);
    };
    int depth = 0;
    bool wantString = false;
    unsigned pendingRow = 0, pendingCol = 0;
    std::size_t pos = entry.offset;
    if (!r.ok(pos, 4) || r.u16(pos) != RecBof)
        throw Unreadable(where() + " does not start where the workbook says");
    while (true) {
        if (!r.ok(pos, 4))
            throw Unreadable(where() + " is cut short");
        const unsigned type = r.u16(pos), len = r.u16(pos + 2);
        const std::size_t data = pos + 4;
        if (!r.ok(data, len))
            throw Unreadable(where() + " is cut short");
        pos = data + len;
        if (type == RecBof) {
            ++depth;
            continue;
        }
        if (type == RecEof) {
            if (--depth <= 0)
                break;
            continue;
        }
        if (depth != 1) // a chart or other object embedded in the sheet
            continue;
        const bool cell = len >= 6;
        const unsigned row = cell ? r.u16(data) : 0, col = cell ? r.u16(data + 2) : 0;
        switch (type) {
        case RecDimensions: {
            // The declared extent is checked against the format, never used to size the grid.
            std::uint32_t lastRow = 0, lastCol = 0;
            if (biff8 && len >= 12) {
                lastRow = r.u32(data + 4);
                lastCol = r.u16(data + 10);
            } else if (len >= 8) {
                lastRow = r.u16(data + 2);
                lastCol = r.u16(data + 6);
            }
            if (lastRow > MaxRows || lastCol > MaxCols)
                throw Unreadable(where() + " declares " + std::to_string(lastRow) + " rows and " +
                                 std::to_string(lastCol) +
                                 " columns, beyond the format's 65,536 rows and 256 columns");
            break;
        }
        case RecNumber:
            if (len >= 14)
                put(row, col, Value(r.f64(data + 6)));
            break;
        case RecRk:
            if (len >= 10)
                put(row, col, Value(rkValue(r.u32(data + 6))));
            break;
        case RecMulRk:
            if (len >= 6) {
                const std::size_t n = (len - 6) / 6;
                for (std::size_t k = 0; k < n; ++k)
                    put(row, static_cast<unsigned>(col + k),
                        Value(rkValue(r.u32(data + 4 + 6 * k + 2))));
            }
            break;
        case RecLabelSst:
            if (len >= 10) {
                const std::uint32_t k = r.u32(data + 6);
                if (k >= sst.size())
                    throw Unreadable(where() + " names a shared text the workbook does not hold");
                if (!sst[k].empty())
                    put(row, col, Value(sst[k]));
            }
            break;
        case RecLabel:
        case RecRString:
            if (len >= 8) {
                std::string t;
                if (biff8) {
                    Continued c(r, data + 6, len - 6);
                    t = c.unicode();
                } else {
                    const std::size_t n = r.u16(data + 6);
                    t = latin1(r, data + 8, std::min<std::size_t>(n, len - 8));
                }
                if (!t.empty())
                    put(row, col, Value(t));
            }
            break;
        case RecBoolErr:
            if (len >= 8)
                put(row, col,
                    r.u8(data + 7) == 0 ? Value::boolean(r.u8(data + 6) != 0)
                                        : Value::error(static_cast<std::uint8_t>(r.u8(data + 6))));
            break;
        case RecFormula:
            wantString = false;
            if (len >= 14) {
                if (r.u16(data + 12) == 0xFFFF) {
                    switch (r.u8(data + 6)) {
                    case 0: // the text follows in a STRING record
                        wantString = true;
                        pendingRow = row;
                        pendingCol = col;
                        break;
                    case 1: // a Boolean
                        put(row, col, Value::boolean(r.u8(data + 8) != 0));
                        break;
                    case 2: // an error value
                        put(row, col, Value::error(static_cast<std::uint8_t>(r.u8(data + 8))));
                        break;
                    default: // an empty text
                        break;
                    }
                } else {
                    put(row, col, Value(r.f64(data + 6)));
                }
            }
            break;
        case RecString:
            if (wantString && len >= 3) {
                wantString = false;
                std::string t;
                if (biff8) {
                    Continued c(r, data, len);
                    t = c.unicode();
                } else {
                    const std::size_t n = r.u16(data);
                    t = latin1(r, data + 2, std::min<std::size_t>(n, len - 2));
                }
                if (!t.empty())
                    put(pendingRow, pendingCol, Value(t));
            }
            break;
        default:
            break;
        }
    }
    sheet.trim();
    end = pos;
    return sheet;
}

// Every worksheet of the list, each read once. A sheet listed again at the same place under
// its own name is the same sheet; a sheet whose records start inside another's (or at the
// same place under another name) would make the reading cost grow with the listing rather
// than with the file's bytes, and is refused. Kept in the order of the list.
std::vector<Sheet> readSheets(const Reader& r, const std::vector<SheetEntry>& entries, bool biff8,
                              const std::vector<std::string>& sst) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].offset < entries[b].offset;
    });
    std::vector<std::optional<Sheet>> read(entries.size());
    std::size_t end = 0;
    const SheetEntry* last = nullptr;
    for (std::size_t i : order) {
        const SheetEntry& e = entries[i];
        if (last && e.offset == last->offset && iequals(e.name, last->name))
            continue;
        if (last && e.offset < end)
            throw Unreadable("its sheet " + q(e.name) + " starts inside the sheet " +
                             q(last->name));
        read[i] = readSheet(r, e, biff8, sst, end);
        last = &e;
    }
    std::vector<Sheet> sheets;
    for (auto& s : read)
        if (s)
            sheets.push_back(std::move(*s));
    return sheets;
}

} // namespace

std::vector<Sheet> readBiff(const std::vector<std::uint8_t>& file, const std::string& path) {
    try {
        const Bytes wbs = workbookStream(file);
        const Reader r{wbs};
        if (!r.ok(0, 8) || r.u16(0) != RecBof)
            throw Unreadable("its workbook stream does not start as a workbook");
        const unsigned version = r.u16(4);
        if (version != 0x0600 && version != 0x0500)
            throw Unreadable("it was saved in a spreadsheet format older than this reader takes");
        const bool biff8 = version == 0x0600;

        // The workbook globals: the sheets and where their records start, the shared texts.
        std::vector<SheetEntry> entries;
        std::vector<std::string> sst;
        for (std::size_t pos = 0;;) {
            if (!r.ok(pos, 4))
                throw Unreadable("its workbook stream is cut short");
            const unsigned type = r.u16(pos), len = r.u16(pos + 2);
            const std::size_t data = pos + 4;
            if (!r.ok(data, len))
                throw Unreadable("its workbook stream is cut short");
            pos = data + len;
            if (type == RecEof)
                break;
            if (type == RecFilePass)
                throw Unreadable("it is protected by a password");
            if (type == RecBoundSheet && len >= 7) {
                SheetEntry e{{}, r.u32(data)};
                const bool worksheet = r.u8(data + 5) == 0;
                if (biff8 && len >= 8) {
                    Continued c(r, data + 6, len - 6);
                    e.name = c.unicode(true);
                } else {
                    const std::size_t n = r.u8(data + 6);
                    e.name = latin1(r, data + 7, std::min<std::size_t>(n, len - 7));
                }
                if (worksheet)
                    entries.push_back(std::move(e));
            } else if (type == RecSst && len >= 8) {
                // The declared count is not trusted for sizing: the texts are read while the
                // record and its continuations hold them.
                const std::uint32_t count = r.u32(data + 4);
                Continued c(r, data + 8, len - 8);
                while (sst.size() < count && c.more())
                    sst.push_back(c.unicode());
            }
        }
        return readSheets(r, entries, biff8, sst);
    } catch (const Unreadable& e) {
        throw Error(ErrBadWorkbook, "The workbook " + q(path) + " cannot be read: " + e.what(),
                    path);
    } catch (const std::bad_alloc&) {
        throw Error(ErrBadWorkbook,
                    "The workbook " + q(path) +
                        " cannot be read: it asks for "
                        "more memory than can be had",
                    path);
    }
}

} // namespace wb::detail
