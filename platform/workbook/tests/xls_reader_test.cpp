// Our .xls reader on the record kinds spreadsheet programs write besides ours, and on damaged
// workbooks: declared dimensions beyond the format, looping sector chains, cut and scrambled
// files. A damaged workbook is refused with the "cannot be read" error naming it, never a
// crash, a runaway allocation or a silently empty sheet.
#include "platform/basic/tests/scratch_dir.h"
#include "platform/workbook/wb_internal.h"
#include "platform/workbook/workbook.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

using testing::HasSubstr;
using wb::Workbook;
using Bytes = std::vector<std::uint8_t>;

namespace {

class XlsReader : public ScratchDir {
protected:
    static Bytes streamOf(const std::string& csv) {
        return wb::detail::workbookStream({wb::sheetFromCsv("Flows", csv)}, "f.xls");
    }
    // The sheet's cell records go before its window settings, the last record but one.
    static void insertCells(Bytes& stream, const Bytes& cells) {
        const std::uint8_t window[] = {0x3E, 0x02, 18, 0};
        auto at = std::find_end(stream.begin(), stream.end(), window, window + 4);
        ASSERT_NE(at, stream.end());
        stream.insert(at, cells.begin(), cells.end());
    }
    void save(const Bytes& file) { writeBytes("f.xls", std::string(file.begin(), file.end())); }
    // The engine's error for the saved file, or "" when it reads. A scrambled file may also
    // lose its sheet's name (error 3011).
    static std::string readError(bool scrambled = false) {
        try {
            wb::detail::forgetSheets(basic::ResolvePath("f.xls"));
            Workbook::open("f.xls").openSheet("Flows$");
        } catch (const wb::Error& e) {
            if (!scrambled || e.number() != wb::ErrNoSuchSheet) {
                EXPECT_EQ(e.number(), wb::ErrBadWorkbook) << e.what();
            }
            return e.what();
        }
        return {};
    }
    static void put16(Bytes& b, std::size_t at, unsigned v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    static void put32(Bytes& b, std::size_t at, std::uint32_t v) {
        put16(b, at, v & 0xFFFF);
        put16(b, at + 2, v >> 16);
    }
    static std::uint32_t get32(const Bytes& b, std::size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
    }
};

Bytes rec(unsigned type, const Bytes& data) {
    Bytes r = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
               static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8)};
    for (std::uint8_t b : data)
        r.push_back(b);
    return r;
}

TEST_F(XlsReader, CellRecordsOfOtherSpreadsheetPrograms) {
    Bytes stream = streamOf("A,B,C,D\n1,,,\n");
    Bytes cells;
    auto add = [&](const Bytes& r) { cells.insert(cells.end(), r.begin(), r.end()); };
    // RK: 0x3FF00000 high bits of 1.0 with the /100 flag, so 0.01; then an integer RK of -7.
    add(rec(0x027E, {1, 0, 1, 0, 15, 0, 0x01, 0x00, 0xF0, 0x3F}));
    add(rec(0x027E, {2, 0, 0, 0, 15, 0, 0xE6, 0xFF, 0xFF, 0xFF})); // (-7 << 2) | 2
    // MULRK: row 2, columns 1..2, the integers 5 and 6.
    add(rec(0x00BD, {2, 0, 1, 0, 15, 0, 0x16, 0, 0, 0, 15, 0, 0x1A, 0, 0, 0, 2, 0}));
    // LABEL with a 16-bit text, and a Boolean TRUE and an error value.
    add(rec(0x0204, {2, 0, 3, 0, 15, 0, 2, 0, 1, 'R', 0, 0xE9, 0}));
    add(rec(0x0205, {3, 0, 0, 0, 15, 0, 1, 0}));
    add(rec(0x0205, {3, 0, 1, 0, 15, 0, 7, 1}));
    insertCells(stream, cells);
    save(wb::detail::compoundFile(stream));
    auto rs = Workbook::open("f.xls").openSheet("Flows$");
    EXPECT_DOUBLE_EQ(rs->field("A").num(), 1);
    EXPECT_DOUBLE_EQ(rs->field("B").num(), 0.01);
    rs->MoveNext();
    EXPECT_EQ(rs->field("A").num(), -7);
    EXPECT_EQ(rs->field("B").num(), 5);
    EXPECT_EQ(rs->field("C").num(), 6);
    EXPECT_EQ(rs->field("D").text(), "R\xC3\xA9");
    rs->MoveNext();
    EXPECT_EQ(rs->field("A").num(), 1);
    EXPECT_TRUE(rs->field("B").isEmpty());
}

TEST_F(XlsReader, DamagedStructuresAreRefusedNamingTheWorkbook) {
    // Declared dimensions beyond the format once made the reader ask for gigabytes and then
    // show an empty sheet.
    {
        Bytes stream = streamOf("A\n1\n");
        const std::uint8_t dim[] = {0x00, 0x02, 14, 0};
        auto at = std::search(stream.begin(), stream.end(), dim, dim + 4);
        ASSERT_NE(at, stream.end());
        put32(stream, static_cast<std::size_t>(at - stream.begin()) + 8, 0x7FFFFFFF);
        save(wb::detail::compoundFile(stream));
        EXPECT_THAT(readError(), HasSubstr("f.xls\" cannot be read: sheet \"Flows\" declares "
                                           "2147483647 rows"));
    }
    // A sector chain that loops back on itself once ran until memory was gone.
    {
        Bytes file = wb::detail::compoundFile(streamOf("A\n1\n2\n"));
        const std::size_t ss = 512;
        const std::uint32_t fatSector = get32(file, 0x4C);
        const std::uint32_t dirSector = get32(file, 0x30);
        // The directory's second entry is the workbook stream; its chain starts there.
        const std::size_t entry = (dirSector + 1) * ss + 128;
        const std::uint32_t start = get32(file, entry + 0x74);
        put32(file, (fatSector + 1) * ss + 4 * start, start);
        put32(file, entry + 0x78, 1 << 20); // a size that asks for the loop to go on
        save(file);
        EXPECT_THAT(readError(), HasSubstr("cannot be read: its workbook stream"));
        put32(file, entry + 0x78, 4096);
        save(file);
        EXPECT_THAT(readError(), HasSubstr("runs in a loop"));
    }
    // A shared text the workbook does not hold, and a file that is no workbook at all.
    {
        Bytes stream = streamOf("A\nx\n");
        const std::uint8_t labelSst[] = {0xFD, 0x00, 10, 0};
        auto at = std::search(stream.begin(), stream.end(), labelSst, labelSst + 4);
        ASSERT_NE(at, stream.end());
        put32(stream, static_cast<std::size_t>(at - stream.begin()) + 10, 99999);
        save(wb::detail::compoundFile(stream));
        EXPECT_THAT(readError(), HasSubstr("names a shared text the workbook does not hold"));
    }
    writeBytes("f.xls", "Month,Flow\r\n1,8000\r\n");
    EXPECT_THAT(readError(), HasSubstr("cannot be read: it is not an .xls workbook"));
}

// A sheet list that names one sheet over and over once read the sheet once per entry: 20,000
// entries in 600 KB cost tens of seconds and gigabytes. The same sheet listed again under its
// name is one sheet; entries that put another name on the same records, or start inside
// another sheet's records, are refused.
TEST_F(XlsReader, RepeatedSheetListEntriesCostTheirBytesOnly) {
    struct Case {
        const char* what;
        int copies;
        const char* otherName; // the copies' name, nullptr for the sheet's own
        int shift;             // moves the copies' start into the sheet's records
        const char* error;     // "" when the workbook reads with its one sheet
    };
    const Case cases[] = {
        {"the same entry 20,000 times", 20000, nullptr, 0, ""},
        {"the same entry in another case", 3, "FLOWS", 0, ""},
        {"another name on the same records", 2, "Other", 0,
         "sheet \"Other\" starts inside the sheet \"Flows\""},
        {"an entry inside the sheet's records", 1, "Inner", 20,
         "sheet \"Inner\" starts inside the sheet \"Flows\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes stream = streamOf("Month,Flow\n1,8000\n2,8100\n");
        const std::uint8_t head[] = {0x85, 0x00};
        auto at = std::search(stream.begin(), stream.end(), head, head + 2);
        ASSERT_NE(at, stream.end());
        const std::size_t start = static_cast<std::size_t>(at - stream.begin());
        const std::size_t len = 4 + (stream[start + 2] | (stream[start + 3] << 8));
        Bytes entry(stream.begin() + start, stream.begin() + start + len);
        Bytes copy = entry;
        if (c.otherName) {
            // A BIFF8 name: its length, the 8-bit flag, its bytes.
            copy.resize(4 + 6);
            copy.push_back(static_cast<std::uint8_t>(std::strlen(c.otherName)));
            copy.push_back(0);
            copy.insert(copy.end(), c.otherName, c.otherName + std::strlen(c.otherName));
            put16(copy, 2, static_cast<unsigned>(copy.size() - 4));
        }
        Bytes list;
        for (int k = 0; k < c.copies; ++k)
            list.insert(list.end(), copy.begin(), copy.end());
        stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(start + len), list.begin(),
                      list.end());
        // Every entry's start moves on by what was put before the sheet's records.
        const std::uint32_t sheetAt = get32(entry, 4) + static_cast<std::uint32_t>(list.size());
        put32(stream, start + 4, sheetAt);
        for (int k = 0; k < c.copies; ++k)
            put32(stream, start + len + k * copy.size() + 4, sheetAt + c.shift);
        save(wb::detail::compoundFile(stream));
        if (*c.error) {
            EXPECT_THAT(readError(), HasSubstr(c.error));
        } else {
            EXPECT_EQ(readError(), "");
            Workbook book = Workbook::open("f.xls");
            EXPECT_THAT(book.sheetNames(), testing::ElementsAre("Flows"));
            auto rs = book.openSheet("Flows$");
            EXPECT_EQ(rs->RecordCount(), 2);
        }
    }
}

TEST_F(XlsReader, CutAndScrambledWorkbooksReadOrAreRefused) {
    std::string csv = "Month,Flow,Note\n";
    for (int m = 1; m <= 40; ++m)
        csv += std::to_string(m) + "," + std::to_string(8000 + 17 * m) + ",note " +
               std::to_string(m) + "\n";
    const Bytes good = wb::detail::compoundFile(streamOf(csv));
    // Whatever is cut or scrambled, the reader reads the file or raises its own error; the
    // sanitizers of the test build catch any read outside the file.
    for (std::size_t len = 0; len < good.size(); len += 97) {
        save(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len)));
        EXPECT_NE(readError(), "") << "cut at " << len;
    }
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        Bytes bad = good;
        for (int k = 0; k < 4; ++k)
            bad[next() % bad.size()] = static_cast<std::uint8_t>(next() >> 16);
        save(bad);
        readError(true);
    }
}

} // namespace
