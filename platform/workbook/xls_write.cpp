// Writing .xls workbooks: BIFF8 records (globals with the shared string table, one substream
// per sheet with its number, text, Boolean and error cells) inside a compound file with a single
// "Workbook" stream. Cell values are written; formatting is the general one.
#include "wb_internal.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace wb {

using detail::q;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put8(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
}
void put16(Bytes& b, unsigned v) {
    put8(b, v & 0xFF);
    put8(b, (v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putDouble(Bytes& b, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    put32(b, static_cast<std::uint32_t>(u));
    put32(b, static_cast<std::uint32_t>(u >> 32));
}
void patch32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf16(std::string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 1) {
            cp = c;
        } else if (len > 1 && i + len <= s.size()) {
            cp = c & (0x7F >> len);
            bool ok = true;
            for (int k = 1; k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                ok = ok && (cc >> 6) == 2;
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok)
                cp = 0xFFFD, len = 1;
        } else {
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

bool needsHighByte(const std::u16string& s) {
    for (char16_t c : s)
        if (c > 0xFF)
            return true;
    return false;
}

void putChars(Bytes& b, const std::u16string& s, std::size_t from, std::size_t n, bool high) {
    for (std::size_t i = from; i < from + n; ++i) {
        if (high)
            put16(b, s[i]);
        else
            put8(b, s[i]);
    }
}

// A string with a one-byte length (sheet and font names).
void putShortString(Bytes& b, const std::u16string& s) {
    bool high = needsHighByte(s);
    put8(b, static_cast<unsigned>(s.size()));
    put8(b, high ? 1 : 0);
    putChars(b, s, 0, s.size(), high);
}

void record(Bytes& out, unsigned type, const Bytes& data) {
    put16(out, type);
    put16(out, static_cast<unsigned>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

constexpr std::size_t MaxRecordData = 8224;
constexpr std::size_t MaxRows = 65536;
constexpr std::size_t MaxCols = 256;
constexpr std::size_t MaxCellChars = 32767;
constexpr unsigned CellXf = 15; // the default cell format, after the 15 style formats

Bytes bof(unsigned kind) {
    Bytes d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    put16(d, 0x0DBB); // build
    put16(d, 0x07CC); // year
    put32(d, 0);      // file history
    put32(d, 0x0006); // lowest version that reads the file
    return d;
}

Bytes font() {
    Bytes d;
    put16(d, 200);    // 10 points, in twentieths
    put16(d, 0);      // no attributes
    put16(d, 0x7FFF); // automatic colour
    put16(d, 400);    // normal weight
    put16(d, 0);      // no super- or subscript
    put8(d, 0);       // no underline
    put8(d, 0);       // family
    put8(d, 0);       // character set
    put8(d, 0);
    putShortString(d, u"Arial");
    return d;
}

Bytes xf(bool style) {
    Bytes d;
    put16(d, 0);                       // font
    put16(d, 0);                       // number format: General
    put16(d, style ? 0xFFF5 : 0x0001); // locked; a style format has no parent
    put8(d, 0x20);                     // aligned to the bottom
    put8(d, 0);                        // no rotation
    put8(d, 0);                        // no indent
    put8(d, style ? 0xF4 : 0x00);      // which attributes the format sets
    put32(d, 0);                       // no borders
    put32(d, 0);
    put16(d, 0x20C0); // default pattern colours
    return d;
}

// The shared string table split into SST and CONTINUE records, and the index into it that
// the readers use to find strings quickly.
struct StringTable {
    std::vector<std::u16string> strings;
    std::unordered_map<std::string, std::uint32_t> index;
    std::uint32_t total = 0;

    std::uint32_t add(const std::string& s) {
        ++total;
        auto [it, fresh] = index.emplace(s, static_cast<std::uint32_t>(strings.size()));
        if (fresh)
            strings.push_back(utf16(s));
        return it->second;
    }

    // Appends SST (+ CONTINUE) and EXTSST to out.
    void write(Bytes& out) const {
        std::vector<Bytes> recs(1);
        put32(recs[0], total);
        put32(recs[0], static_cast<std::uint32_t>(strings.size()));
        std::size_t perBucket = std::max<std::size_t>(8, strings.size() / 128 + 1);
        struct Mark {
            std::size_t rec, off;
        };
        std::vector<Mark> marks;
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const auto& s = strings[i];
            bool high = needsHighByte(s);
            std::size_t w = high ? 2 : 1;
            // The length and flags of a string are never split from its first character.
            if (recs.back().size() + 3 + w > MaxRecordData)
                recs.emplace_back();
            if (i % perBucket == 0)
                marks.push_back({recs.size() - 1, recs.back().size()});
            put16(recs.back(), static_cast<unsigned>(s.size()));
            put8(recs.back(), high ? 1 : 0);
            std::size_t done = 0;
            while (done < s.size()) {
                std::size_t room = (MaxRecordData - recs.back().size()) / w;
                if (room == 0) {
                    recs.emplace_back();
                    put8(recs.back(), high ? 1 : 0); // a continued string repeats its flags
                    continue;
                }
                std::size_t n = std::min(room, s.size() - done);
                putChars(recs.back(), s, done, n, high);
                done += n;
            }
        }
        std::vector<std::size_t> recStart;
        for (std::size_t r = 0; r < recs.size(); ++r) {
            recStart.push_back(out.size());
            record(out, r == 0 ? 0x00FC : 0x003C, recs[r]);
        }
        Bytes ext;
        put16(ext, static_cast<unsigned>(perBucket));
        for (const auto& m : marks) {
            put32(ext, static_cast<std::uint32_t>(recStart[m.rec] + 4 + m.off));
            put16(ext, static_cast<unsigned>(4 + m.off));
            put16(ext, 0);
        }
        record(out, 0x00FF, ext);
    }
};

void checkSheetName(const std::string& name, const std::string& path) {
    auto bad = [&](const std::string& why) {
        throw Error(ErrCannotWrite,
                    "The workbook " + q(path) + " cannot be written: sheet name " + q(name) + " " +
                        why,
                    path, name);
    };
    std::u16string u = utf16(name);
    if (u.empty())
        bad("is empty");
    if (u.size() > 31)
        bad("is longer than 31 characters");
    for (char16_t c : u)
        if (c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\')
            bad("holds one of the characters [ ] : * ? / \\");
}

Bytes sheetStream(const Sheet& sheet, StringTable& sst, bool first, const std::string& path) {
    std::size_t rows = sheet.rowCount(), cols = sheet.colCount();
    if (rows > MaxRows || cols > MaxCols)
        throw Error(ErrCannotWrite,
                    "The workbook " + q(path) + " cannot be written: sheet " + q(sheet.name) +
                        " has more than 65536 rows or 256 columns",
                    path, sheet.name);
    Bytes out;
    record(out, 0x0809, bof(0x0010));
    Bytes dim;
    put32(dim, 0);
    put32(dim, static_cast<std::uint32_t>(rows));
    put16(dim, 0);
    put16(dim, static_cast<unsigned>(cols));
    put16(dim, 0);
    record(out, 0x0200, dim);
    for (std::size_t r = 0; r < rows; ++r) {
        for (const auto& [c, v] : sheet.cells[r].held()) {
            if (v.isBoolean() || v.isError()) {
                put16(out, 0x0205); // BOOLERR: the value or error code, then which of the two
                put16(out, 8);
                put16(out, static_cast<unsigned>(r));
                put16(out, static_cast<unsigned>(c));
                put16(out, CellXf);
                put8(out, v.isError() ? v.errorCode() : (v.num() != 0 ? 1 : 0));
                put8(out, v.isError() ? 1 : 0);
                continue;
            }
            bool number = v.isNumber();
            if (!number && (!v.isText() || v.text().empty()))
                continue;
            std::uint32_t isst = 0;
            if (!number) {
                isst = sst.add(v.text());
                if (sst.strings[isst].size() > MaxCellChars)
                    throw Error(ErrCannotWrite,
                                "The workbook " + q(path) + " cannot be written: cell " +
                                    std::to_string(r + 1) + "," + std::to_string(c + 1) +
                                    " of sheet " + q(sheet.name) +
                                    " holds more than 32767 characters",
                                path, sheet.name);
            }
            put16(out, number ? 0x0203 : 0x00FD); // NUMBER or LABELSST
            put16(out, number ? 14 : 10);
            put16(out, static_cast<unsigned>(r));
            put16(out, static_cast<unsigned>(c));
            put16(out, CellXf);
            if (number)
                putDouble(out, v.num());
            else
                put32(out, isst);
        }
    }
    Bytes win;
    put16(win, 0x00B6 | (first ? 0x0600 : 0)); // grid, headings, zeros; the first sheet selected
    put16(win, 0);                             // top row
    put16(win, 0);                             // left column
    put32(win, 0x40);                          // grid line colour: automatic
    put16(win, 0);
    put16(win, 0);
    put32(win, 0);
    record(out, 0x023E, win);
    record(out, 0x000A, {});
    return out;
}

} // namespace

Bytes detail::workbookStream(const std::vector<Sheet>& sheets, const std::string& path) {
    if (sheets.empty())
        throw Error(ErrCannotWrite, "The workbook " + q(path) + " cannot be written: no sheets",
                    path);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        checkSheetName(sheets[i].name, path);
        for (std::size_t k = 0; k < i; ++k)
            if (detail::iequals(sheets[k].name, sheets[i].name))
                throw Error(ErrCannotWrite,
                            "The workbook " + q(path) + " cannot be written: two sheets named " +
                                q(sheets[i].name),
                            path, sheets[i].name);
    }
    StringTable sst;
    std::vector<Bytes> subs;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        subs.push_back(sheetStream(sheets[i], sst, i == 0, path));

    Bytes g;
    record(g, 0x0809, bof(0x0005));
    Bytes cp;
    put16(cp, 0x04B0); // texts in UTF-16
    record(g, 0x0042, cp);
    Bytes w1;
    put16(w1, 0);
    put16(w1, 0);
    put16(w1, 0x3000);
    put16(w1, 0x2000);
    put16(w1, 0x0038);
    put16(w1, 0); // active sheet
    put16(w1, 0); // first visible tab
    put16(w1, 1); // selected tabs
    put16(w1, 0x0258);
    record(g, 0x003D, w1);
    Bytes dm;
    put16(dm, 0); // dates count from 1900
    record(g, 0x0022, dm);
    for (int i = 0; i < 5; ++i) // font 4 is never used by the readers; five keep the numbering
        record(g, 0x0031, font());
    for (int i = 0; i < 15; ++i)
        record(g, 0x00E0, xf(true));
    record(g, 0x00E0, xf(false));
    Bytes style;
    put16(style, 0x8000); // built-in style on format 0
    put8(style, 0);       // "Normal"
    put8(style, 0xFF);
    record(g, 0x0293, style);
    std::vector<std::size_t> offsetAt;
    for (const auto& s : sheets) {
        Bytes bs;
        offsetAt.push_back(g.size() + 4);
        put32(bs, 0); // stream offset of the sheet, patched below
        put16(bs, 0); // visible worksheet
        putShortString(bs, utf16(s.name));
        record(g, 0x0085, bs);
    }
    sst.write(g);
    record(g, 0x000A, {});

    Bytes out = std::move(g);
    for (std::size_t i = 0; i < subs.size(); ++i) {
        patch32(out, offsetAt[i], static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), subs[i].begin(), subs[i].end());
    }
    return out;
}

// The compound file around one stream "Workbook": header, the stream's sectors, one directory
// sector, the allocation table (and its extension for large workbooks).
Bytes detail::compoundFile(Bytes stream) {
    constexpr std::uint32_t EndOfChain = 0xFFFFFFFE, FreeSect = 0xFFFFFFFF, FatSect = 0xFFFFFFFD,
                            DifSect = 0xFFFFFFFC, NoStream = 0xFFFFFFFF;
    constexpr std::size_t Sector = 512;
    // A stream below 4096 bytes would belong in the small-stream area; padding keeps it in
    // ordinary sectors, as spreadsheet programs do themselves.
    if (stream.size() < 4096)
        stream.resize(4096, 0);
    std::size_t n = (stream.size() + Sector - 1) / Sector;
    std::size_t f = 1, d = 0;
    for (;;) {
        d = f > 109 ? (f - 109 + 126) / 127 : 0;
        if (f * 128 >= n + 1 + f + d)
            break;
        ++f;
    }
    const std::uint32_t dirSector = static_cast<std::uint32_t>(n);
    const std::uint32_t fatStart = dirSector + 1;
    const std::uint32_t difStart = fatStart + static_cast<std::uint32_t>(f);

    const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    Bytes out(24, 0); // the signature, then the class id
    std::copy(sig, sig + 8, out.begin());
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9); // 512-byte sectors
    put16(out, 6); // 64-byte small sectors
    out.resize(out.size() + 6, 0);
    put32(out, 0); // directory sectors (always 0 in version 3)
    put32(out, static_cast<std::uint32_t>(f));
    put32(out, dirSector);
    put32(out, 0);
    put32(out, 4096);
    put32(out, EndOfChain); // no small-sector table
    put32(out, 0);
    put32(out, d ? difStart : EndOfChain);
    put32(out, static_cast<std::uint32_t>(d));
    for (std::size_t i = 0; i < 109; ++i)
        put32(out, i < f ? fatStart + static_cast<std::uint32_t>(i) : FreeSect);

    out.insert(out.end(), stream.begin(), stream.end());
    out.resize(Sector + n * Sector, 0);

    auto dirEntry = [&](const std::u16string& name, unsigned type, std::uint32_t child,
                        std::uint32_t start, std::uint32_t size) {
        Bytes e;
        for (char16_t c : name)
            put16(e, c);
        e.resize(64, 0);
        put16(e, name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
        put8(e, type);
        put8(e, name.empty() ? 0 : 1); // black
        put32(e, NoStream);
        put32(e, NoStream);
        put32(e, child);
        e.resize(e.size() + 16 + 4 + 16, 0); // class id, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out.insert(out.end(), e.begin(), e.end());
    };
    dirEntry(u"Root Entry", 5, 1, EndOfChain, 0);
    dirEntry(u"Workbook", 2, NoStream, 0, static_cast<std::uint32_t>(stream.size()));
    dirEntry(u"", 0, NoStream, 0, 0);
    dirEntry(u"", 0, NoStream, 0, 0);

    std::vector<std::uint32_t> fat(f * 128, FreeSect);
    for (std::size_t i = 0; i < n; ++i)
        fat[i] = i + 1 < n ? static_cast<std::uint32_t>(i + 1) : EndOfChain;
    fat[dirSector] = EndOfChain;
    for (std::size_t i = 0; i < f; ++i)
        fat[fatStart + i] = FatSect;
    for (std::size_t i = 0; i < d; ++i)
        fat[difStart + i] = DifSect;
    for (std::uint32_t v : fat)
        put32(out, v);
    for (std::size_t i = 0; i < d; ++i) {
        for (std::size_t k = 0; k < 127; ++k) {
            std::size_t fi = 109 + i * 127 + k;
            put32(out, fi < f ? fatStart + static_cast<std::uint32_t>(fi) : FreeSect);
        }
        put32(out, i + 1 < d ? difStart + static_cast<std::uint32_t>(i + 1) : EndOfChain);
    }
    return out;
}

void writeXls(const std::string& path, const std::vector<Sheet>& sheets) {
    const Bytes file = detail::compoundFile(detail::workbookStream(sheets, path));
    // Replaced whole: a failed write never leaves a broken workbook behind.
    try {
        basic::WriteWholeFile(
            path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    } catch (const basic::Error& e) {
        throw Error(ErrCannotWrite,
                    "The workbook " + q(path) + " cannot be written: " + basic::messageOf(e), path);
    }
}

} // namespace wb
