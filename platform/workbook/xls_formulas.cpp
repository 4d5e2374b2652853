// The stored results of formula cells. FreeXL skips formulas, so a column the analyst computes
// in the workbook (a record month from year and month, say) would read as empty; this pass
// walks the workbook stream for FORMULA records and takes the result the spreadsheet program
// saved with each.
#include "wb_internal.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace wb::detail {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian reads from a borrowed buffer, which must outlive the Reader. u16 and u32 do no
// range check, so callers first prove the span with ok or by another bound.
struct Reader {
    const Bytes& b;
    // Subtracting instead of adding at + n keeps a huge n from wrapping round; the first test
    // keeps the subtraction from going below zero. With 10 bytes, at 8 and n 4 fail because 4 > 2.
    bool ok(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
    unsigned u16(std::size_t at) const { return b[at] | (b[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    }
};

// Each branch puts the high bits in the lead byte and six bits in each following one: U+00E9 gives
// C3 A9.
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
        // A high and a low surrogate join into one code point, and ++i consumes the low one: D83D
        // DE00 gives 10000 + F400 + 200 = 1F600 in hex.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        appendUtf8(out, c);
    }
    return out;
}

// The "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file; empty when not found.
Bytes workbookStream(const Bytes& f) {
    constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
    Reader r{f};
    static const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // The header fills 512 bytes, so once this passes the fixed header offsets below need no check
    // of their own; the last of the 109 table entries ends exactly at 512.
    if (f.size() < 512 || std::memcmp(f.data(), sig, 8) != 0)
        return {};
    unsigned shift = r.u16(0x1E);
    if (shift != 9 && shift != 12)
        return {};
    const std::size_t ss = std::size_t(1) << shift;
    // The header takes up the first sector's space, so sector 0 starts at ss, and with 512-byte
    // sectors sector 3 starts at 2048.
    auto sectorAt = [&](std::uint32_t s) { return (static_cast<std::size_t>(s) + 1) * ss; };

    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < 109; ++i) {
        std::uint32_t s = r.u32(0x4C + 4 * i);
        // Values from 0xFFFFFFFA up are markers (free, end of chain, table sectors), not sector
        // numbers.
        if (s < EndOfChain - 4)
            fatSectors.push_back(s);
    }
    std::uint32_t dif = r.u32(0x44);
    // Further table sectors are linked through their last entry. The guard ends the walk if those
    // links form a loop.
    for (std::size_t guard = 0; dif < EndOfChain - 4 && guard < 100000; ++guard) {
        std::size_t at = sectorAt(dif);
        if (!r.ok(at, ss))
            return {};
        // The last slot is the link to the next such sector, so a 512-byte sector lists 127 table
        // sectors, not 128.
        for (std::size_t k = 0; k + 1 < ss / 4; ++k) {
            std::uint32_t s = r.u32(at + 4 * k);
            if (s < EndOfChain - 4)
                fatSectors.push_back(s);
        }
        dif = r.u32(at + ss - 4);
    }
    // The table sectors are joined in listed order, because the position matters: fat[s] is the
    // sector that follows s.
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : fatSectors) {
        std::size_t at = sectorAt(s);
        if (!r.ok(at, ss))
            return {};
        for (std::size_t k = 0; k < ss / 4; ++k)
            fat.push_back(r.u32(at + 4 * k));
    }
    // A chain of sectors read into one buffer; a broken chain gives what was read.
    auto chain = [&](std::uint32_t start, const std::vector<std::uint32_t>& table,
                     auto&& sectorBytes) {
        Bytes out;
        // The end marker lies beyond any real table, so the one range test stops at both a normal
        // end and a bad number. Counting rounds against the table size stops a chain that loops.
        for (std::size_t n = 0; start < table.size() && n <= table.size(); ++n) {
            if (!sectorBytes(start, out))
                break;
            start = table[start];
        }
        return out;
    };
    auto big = [&](std::uint32_t s, Bytes& out) {
        std::size_t at = sectorAt(s);
        if (!r.ok(at, ss))
            return false;
        out.insert(out.end(), f.begin() + at, f.begin() + at + ss);
        return true;
    };
    Bytes dir = chain(r.u32(0x30), fat, big);
    Reader d{dir};
    for (std::size_t e = 0; d.ok(e, 128); e += 128) {
        unsigned len = d.u16(e + 0x40);
        // Type 2 is a stream. The length is in bytes and includes the closing zero, so "Workbook"
        // has 18; the limit of 64 keeps the name inside its field.
        if (d.b[e + 0x42] != 2 || len < 2 || len > 64)
            continue;
        std::string name;
        for (unsigned i = 0; i + 2 < len; i += 2)
            name += static_cast<char>(d.u16(e + i));
        if (!iequals(name, "Workbook") && !iequals(name, "Book"))
            continue;
        std::uint32_t start = d.u32(e + 0x74);
        std::size_t size = d.u32(e + 0x78);
        Bytes s;
        // The header holds the size below which a stream is kept in 64-byte pieces, with an
        // allocation table of its own. The root entry comes first in the directory, so its start
        // sector is at 0x74.
        if (size < r.u32(0x38)) {
            // A small stream lives in the mini stream, held by the root entry.
            Bytes ministream = chain(d.u32(0x74), fat, big);
            Bytes minifatBytes = chain(r.u32(0x3C), fat, big);
            Reader m{minifatBytes};
            std::vector<std::uint32_t> minifat;
            for (std::size_t k = 0; m.ok(k, 4); k += 4)
                minifat.push_back(m.u32(k));
            s = chain(start, minifat, [&](std::uint32_t ms, Bytes& out) {
                // No header precedes the small sectors, so unlike in sectorAt nothing is added:
                // number 3 starts at 192.
                std::size_t at = static_cast<std::size_t>(ms) * 64;
                if (at + 64 > ministream.size())
                    return false;
                out.insert(out.end(), ministream.begin() + at, ministream.begin() + at + 64);
                return true;
            });
        } else {
            s = chain(start, fat, big);
        }
        // Chains deliver whole sectors, so the padding is cut: 5000 bytes arrive as 5120. A broken
        // chain may leave fewer than size, and that is returned as it is.
        if (s.size() > size)
            s.resize(size);
        return s;
    }
    return {};
}

// A STRING record's text (a formula's text result), with its continuation records.
std::string stringResult(const Reader& r, std::size_t pos, std::size_t len, bool biff8) {
    // Two bytes of character count and at least one more are needed. The caller has already
    // checked that pos and len lie inside the stream.
    if (len < 3)
        return {};
    std::size_t n = r.u16(pos);
    if (!biff8) {
        std::string out;
        for (std::size_t i = 0; i < n && i + 2 < len; ++i)
            appendUtf8(out, r.b[pos + 2 + i]); // Latin-1
        return out;
    }
    bool high = r.b[pos + 2] & 1;
    std::size_t at = pos + 3, end = pos + len;
    std::u16string s;
    // n counts UTF-16 units over all the records together. If the data ends early, the text read
    // so far is still returned.
    while (s.size() < n) {
        if (at >= end) {
            // continued in a CONTINUE record, which starts again with the flags
            if (!r.ok(end, 5) || r.u16(end) != 0x003C)
                break;
            std::size_t clen = r.u16(end + 2);
            at = end + 4;
            end = at + clen;
            if (!r.ok(at, clen) || clen == 0)
                break;
            // The width is read anew for each continuation, since a text may begin with one-byte
            // characters and go on with two-byte ones.
            high = r.b[at++] & 1;
            continue;
        }
        if (high) {
            if (at + 2 > end)
                break;
            s += static_cast<char16_t>(r.u16(at));
            at += 2;
        } else {
            s += static_cast<char16_t>(r.b[at++]);
        }
    }
    return utf8Of(s);
}

} // namespace

// Works in two passes: the globals give sheet names and offsets, then each sheet's records are
// read from its offset. A file that cannot be opened or is not a compound file gives an empty map.
std::map<std::string, std::vector<FormulaCell>> formulaResults(const std::string& path) {
    std::map<std::string, std::vector<FormulaCell>> out;
    std::ifstream in(path, std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(in)), {});
    Bytes wbs = workbookStream(file);
    Reader r{wbs};
    if (!r.ok(0, 8) || r.u16(0) != 0x0809 || !r.ok(4, 2))
        return out;
    bool biff8 = r.u16(4) == 0x0600;

    // The sheets and where their substreams start.
    std::vector<std::pair<std::string, std::uint32_t>> sheets;
    // Every record is a type, a length and that many data bytes, so pos moves on by at least 4
    // even for an empty record.
    for (std::size_t pos = 0; r.ok(pos, 4);) {
        unsigned type = r.u16(pos), len = r.u16(pos + 2);
        std::size_t data = pos + 4;
        if (!r.ok(data, len))
            break;
        if (type == 0x000A)
            break;
        // The data holds the stream offset at 0, the sheet type at 5, the name length in
        // characters at 6 and the name from 7; BIFF8 puts a flags byte before the characters.
        if (type == 0x0085 && len >= 8) {
            std::uint32_t offset = r.u32(data);
            std::size_t n = r.b[data + 6];
            std::string name;
            if (biff8) {
                bool high = r.b[data + 7] & 1;
                std::u16string u;
                for (std::size_t i = 0; i < n && data + 8 + (i + 1) * (high ? 2 : 1) <= data + len;
                     ++i)
                    u += high ? static_cast<char16_t>(r.u16(data + 8 + 2 * i))
                              : static_cast<char16_t>(r.b[data + 8 + i]);
                name = utf8Of(u);
            } else {
                for (std::size_t i = 0; i < n && 7 + i < len; ++i)
                    appendUtf8(name, r.b[data + 7 + i]);
            }
            if (r.b[data + 5] == 0) // worksheets only
                sheets.emplace_back(name, offset);
        }
        pos = data + len;
    }

    for (const auto& [name, offset] : sheets) {
        std::vector<FormulaCell> cells;
        // Embedded objects such as charts have their own begin and end records inside the sheet.
        // Only records at depth 1 belong to the sheet itself.
        int depth = 0;
        bool wantString = false;
        FormulaCell pending{};
        for (std::size_t pos = offset; r.ok(pos, 4);) {
            unsigned type = r.u16(pos), len = r.u16(pos + 2);
            std::size_t data = pos + 4;
            if (!r.ok(data, len))
                break;
            // Moved on before the record is handled, because the continue statements below would
            // otherwise read the same record for ever.
            pos = data + len;
            if (type == 0x0809) {
                ++depth;
            } else if (type == 0x000A) {
                if (--depth <= 0)
                    break;
            } else if (depth == 1 && type == 0x0006 && len >= 14) {
                FormulaCell c{r.u16(data), r.u16(data + 2), Value()};
                // A new formula cancels an unanswered wait, so a text can only go to the latest
                // formula that asked for one.
                wantString = false;
                // The result is the eight bytes from 6 to 13. Its top word is 0xFFFF when it is
                // not a number, and byte 6 then tells the kind; 1.0 has 0x3FF0 there.
                if (r.u16(data + 12) == 0xFFFF) {
                    switch (r.b[data + 6]) {
                    case 0: // the text follows in a STRING record
                        wantString = true;
                        // The cell is held back until its text arrives. Other records may come
                        // between the two without ending the wait.
                        pending = c;
                        continue;
                    case 1: // a Boolean
                        c.value = Value(r.b[data + 8] ? 1.0 : 0.0);
                        break;
                    default: // an error or an empty text
                        continue;
                    }
                } else {
                    double v;
                    // The bits are put together as an integer first, so the result does not depend
                    // on the byte order of the machine.
                    std::uint64_t u = static_cast<std::uint64_t>(r.u32(data + 6)) |
                                      (static_cast<std::uint64_t>(r.u32(data + 10)) << 32);
                    std::memcpy(&v, &u, sizeof v);
                    c.value = Value(v);
                }
                cells.push_back(std::move(c));
            } else if (depth == 1 && type == 0x0207 && wantString) {
                wantString = false;
                std::string t = stringResult(r, data, len, biff8);
                if (!t.empty()) {
                    pending.value = Value(t);
                    cells.push_back(pending);
                }
            }
        }
        // A sheet without results gets no entry, so callers must expect names to be absent.
        if (!cells.empty())
            out[name] = std::move(cells);
    }
    return out;
}

} // namespace wb::detail
