// Workbooks written by our BIFF8 writer and read back through our reader: sheet and column names
// as the loaders give them, empty cells, texts and numbers, the write-back of the dam outflow
// temperatures, and the mkxls tool checked against an independent reader.
#include "platform/basic/basic.h"
#include "platform/basic/tests/full_disk.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/workbook/tests/peer_reader.h"
#include "platform/workbook/wb_internal.h"
#include "platform/workbook/workbook.h"

#include <gmock/gmock.h>

#include <sys/resource.h>

using wb::Sheet;
using wb::Value;
using wb::Workbook;

namespace {

class WorkbookTest : public ScratchDir {
protected:
    static Sheet sheetOf(const std::string& name, const std::string& csv) {
        return wb::sheetFromCsv(name, csv);
    }
    static void makeXls(const std::string& path, std::vector<Sheet> sheets) {
        Workbook::create(std::move(sheets)).saveAs(path);
    }
    // The 12 months of dam outflow temperatures with a column the editor does not write.
    static Sheet temperatureSheet() {
        std::string csv = "Month,MVDOut,EQUILIB,Note\n";
        for (int m = 1; m <= 12; ++m)
            csv += std::to_string(m) + "," + std::to_string(8 + m) + ".5," +
                   std::to_string(10 + m) + ",keep " + std::to_string(m) + "\n";
        return sheetOf("MVDEQTemp", csv);
    }
    // The sheets as our writer writes them, with raw cell records added to the last sheet, as
    // a spreadsheet program would have written them.
    static void makeXlsWith(const std::string& path, const std::vector<Sheet>& sheets,
                            const std::vector<std::uint8_t>& cells) {
        auto stream = wb::detail::workbookStream(sheets, path);
        // The cells go before the last sheet's window settings, its last record but one.
        const std::uint8_t window[] = {0x3E, 0x02, 18, 0};
        auto at = std::find_end(stream.begin(), stream.end(), window, window + 4);
        ASSERT_NE(at, stream.end());
        stream.insert(at, cells.begin(), cells.end());
        auto file = wb::detail::compoundFile(stream);
        writeBytes(path, std::string(file.begin(), file.end()));
    }
    template <class F> static std::string messageOf(F f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(WorkbookTest, SheetsAndColumnsAreFoundAsTheLoadersNameThem) {
    makeXls("physical.xls", {temperatureSheet(), sheetOf("StarsOut", "MILE,STAGE\n-1.5,3\n2,4\n")});
    // A bare name in the current directory, in another case than the file's.
    Workbook book = Workbook::open("PHYSICAL.XLS");
    EXPECT_THAT(book.sheetNames(), testing::ElementsAre("MVDEQTemp", "StarsOut"));
    for (const char* name : {"MVDEQTemp$", "MVDEqTemp$", "mvdeqtemp", "StarsOut"})
        EXPECT_NO_THROW(book.openSheet(name)) << name;

    auto rs = book.openSheet("StarsOut$");
    EXPECT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->FieldName(1), "STAGE");
    EXPECT_EQ(rs->field("mile").num(), -1.5);
    EXPECT_EQ(rs->field(1).num(), 3);
}

// Letting go of the workbooks read leaves an open workbook whole, and the next open reads the
// file again.
TEST_F(WorkbookTest, WorkbooksLetGoStayWholeWhereTheyAreOpen) {
    makeXls("temps.xls", {sheetOf("Sheet1", "Month,MVDOut\n1,9.5\n")});
    Workbook held = Workbook::open("temps.xls");
    Workbook::ForgetRead();
    EXPECT_EQ(held.sheet("Sheet1").at(1, 1).num(), 9.5);
    EXPECT_EQ(Workbook::open("temps.xls").sheet("Sheet1").at(1, 1).num(), 9.5);
    EXPECT_NE(&Workbook::open("temps.xls").sheet("Sheet1"), &held.sheet("Sheet1"));
}

TEST_F(WorkbookTest, MissingWorkbookSheetOrColumnNamesWhatIsMissing) {
    makeXls("physical.xls", {temperatureSheet()});
    auto e = messageOf([] { Workbook::open("nowhere.xls"); });
    EXPECT_THAT(e, testing::HasSubstr("nowhere.xls"));
    EXPECT_EQ(errorOf([] { Workbook::open("nowhere.xls"); }), basic::ErrFileNotFound);

    Workbook book = Workbook::open("physical.xls");
    e = messageOf([&] { book.openSheet("Mainsed$"); });
    EXPECT_THAT(e,
                testing::AllOf(testing::HasSubstr("physical.xls"), testing::HasSubstr("Mainsed$")));
    auto rs = book.openSheet("MVDEQTemp$");
    e = messageOf([&] { rs->field("AVGTEMP"); });
    EXPECT_THAT(e, testing::AllOf(testing::HasSubstr("physical.xls"),
                                  testing::HasSubstr("MVDEQTemp$"), testing::HasSubstr("AVGTEMP")));
    EXPECT_EQ(errorOf([&] { rs->field(4); }), wb::ErrNotFoundInCollection);

    writeBytes("notes.xls", "just some text, not a workbook");
    EXPECT_EQ(errorOf([] { Workbook::open("notes.xls"); }), wb::ErrBadWorkbook);
}

TEST_F(WorkbookTest, EmptyCellsStayEmptyAndTextsStayTexts) {
    Sheet s;
    s.name = "Mixed";
    s.cells = {{Value("CODE"), Value("N"), Value(), Value("LAST")},
               {Value("012"), Value(0.0), Value(), Value("x")},
               {Value(), Value(), Value(), Value()},
               {Value(" 2.5E+07 "), Value(-7.25), Value(), Value(1.0)}};
    makeXls("m.xls", {s});
    auto rs = Workbook::open("m.xls").openSheet("Mixed");
    ASSERT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->FieldName(2), "F3"); // a column without a heading
    EXPECT_TRUE(rs->field("CODE").isText());
    EXPECT_EQ(rs->field("CODE").text(), "012");
    EXPECT_EQ(rs->field("CODE").num(), 12);
    EXPECT_TRUE(rs->field("N").isNumber());
    EXPECT_EQ(rs->field("N").num(), 0);
    EXPECT_TRUE(rs->field(2).isEmpty());
    rs->MoveNext(); // an empty row inside the sheet is a record of empty fields
    EXPECT_TRUE(rs->field("N").isEmpty());
    EXPECT_EQ(errorOf([&] { rs->field("N").num(); }), basic::ErrInvalidNull);
    EXPECT_EQ(rs->field("N").numOr(-1), -1);
    rs->MoveNext();
    EXPECT_EQ(rs->field("CODE").num(), 2.5e7);
    EXPECT_EQ(rs->field("N").text(), "-7.25");
    EXPECT_EQ(rs->field("LAST").text(), "1");
    EXPECT_EQ(errorOf([&] { Value("12 miles").num(); }), basic::ErrTypeMismatch);
}

TEST_F(WorkbookTest, RecordsAreReadForwardAndCountedFromTheLast) {
    makeXls("r.xls", {sheetOf("Trace", "YR,a,b\n48,1,2\n49,3,4\n50,5,6\n"),
                      sheetOf("HeadOnly", "YR,MNTH\n")});
    Workbook book = Workbook::open("r.xls");
    auto rs = book.openSheet("Trace");
    std::vector<double> yr;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        yr.push_back(rs->field("YR").num());
    EXPECT_THAT(yr, testing::ElementsAre(48, 49, 50));
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), wb::ErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->field(0); }), wb::ErrNoCurrentRecord);
    rs->MoveLast();
    EXPECT_EQ(rs->field(2).num(), 6);
    rs->MovePrevious();
    EXPECT_EQ(rs->field(2).num(), 4);
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->bof());

    auto empty = book.openSheet("HeadOnly");
    empty->MoveFirst();
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->FieldCount(), 2);
}

TEST_F(WorkbookTest, CsvCellsAsTheAnalystsWriteThem) {
    Sheet s = sheetOf("T", "A,B,C\r\n\"Lees, Ferry\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n"
                           "1e3,,  -4 \r\n\"7\",\"\",x\x1a");
    ASSERT_EQ(s.rowCount(), 4u);
    EXPECT_EQ(s.at(1, 0), Value("Lees, Ferry"));
    EXPECT_EQ(s.at(1, 1), Value("say \"hi\""));
    EXPECT_EQ(s.at(1, 2), Value("two\nlines"));
    EXPECT_EQ(s.at(2, 0), Value(1000.0));
    EXPECT_TRUE(s.at(2, 1).isEmpty());
    EXPECT_EQ(s.at(2, 2), Value(-4.0));
    EXPECT_EQ(s.at(3, 0), Value(7.0)); // a quoted number is a number, as spreadsheets read it
    EXPECT_TRUE(s.at(3, 1).isEmpty());
    EXPECT_EQ(s.at(3, 2), Value("x"));
}

TEST_F(WorkbookTest, WriteBackChangesExactlyTheCellsAsked) {
    Sheet other = sheetOf("Economic", "Month,Value,Label\n1,2.5,a\n2,,b\n");
    makeXls("physical.xls", {other, temperatureSheet()});
    {
        Workbook book = Workbook::open("physical.xls");
        auto rs = book.openSheet("MVDEqTemp$");
        rs->MoveFirst();
        for (int k = 1; !rs->eof(); ++k) {
            rs->Edit();
            rs->setField("MVDOut", Value(static_cast<double>(static_cast<float>(k * 1.1f))));
            rs->setField("equilib", Value(20.0 + k));
            rs->Update();
            rs->MoveNext();
        }
        rs->Close();
        book.Close();
    }
    Workbook after = Workbook::open("physical.xls");
    EXPECT_EQ(after.sheet("Economic").cells, other.cells);
    Sheet want = temperatureSheet();
    for (int k = 1; k <= 12; ++k) {
        want.set(k, 1, Value(static_cast<double>(static_cast<float>(k * 1.1f))));
        want.set(k, 2, Value(20.0 + k));
    }
    EXPECT_EQ(after.sheet("MVDEQTemp").cells, want.cells);
    EXPECT_TRUE(basic::ListFiles(".", "*saving*").empty());
}

TEST_F(WorkbookTest, FailedWriteBackLeavesTheWorkbookUntouched) {
    makeXls("physical.xls", {temperatureSheet()});
    const std::string original = readBytes("physical.xls");
    Workbook book = Workbook::open("physical.xls");
    auto rs = book.openSheet("MVDEQTemp$");

    EXPECT_EQ(errorOf([&] { rs->setField("MVDOut", Value(1.0)); }), wb::ErrNotEditing);
    rs->Edit();
    EXPECT_EQ(errorOf([&] { rs->setField("NoSuchColumn", Value(1.0)); }),
              wb::ErrNotFoundInCollection);

    // A text too long for a cell is refused before anything is written.
    rs->setField("Note", Value(std::string(40000, 'n')));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), wb::ErrCannotWrite);
    EXPECT_EQ(readBytes("physical.xls"), original);
    EXPECT_EQ(rs->field("Note").text(), "keep 1");

    // The disk is full half-way through the new file: the old one stays, and the message names
    // it, not the file that was being made.
    const std::string said = onFullDisk(
        [&] {
            rs->Edit();
            rs->setField("MVDOut", Value(99.0));
            try {
                rs->Update();
            } catch (const wb::Error& e) {
                return std::to_string(e.number()) + ": " + e.what() + "; the record holds " +
                       basic::GenD(rs->field("MVDOut").num());
            }
            return std::string("written");
        },
        4096);
    EXPECT_THAT(said, testing::HasSubstr(std::to_string(wb::ErrCannotWrite) +
                                         ": The workbook \"physical.xls\" cannot be written: "
                                         "Path/File access error: physical.xls could not be "
                                         "written: the file would grow larger than this system "
                                         "allows; the record holds 9.5"));
    EXPECT_EQ(readBytes("physical.xls"), original);
    EXPECT_EQ(basic::ListFiles(".", "*"), std::vector<std::string>{"physical.xls"});

    // After a failure the next record writes as if nothing had happened.
    rs->MoveNext();
    rs->Edit();
    rs->setField("MVDOut", Value(5.0));
    rs->Update();
    Workbook again = Workbook::open("physical.xls");
    EXPECT_EQ(again.sheet("MVDEQTemp").at(1, 1).num(), 9.5);
    EXPECT_EQ(again.sheet("MVDEQTemp").at(1, 3).text(), "keep 1");
    EXPECT_EQ(again.sheet("MVDEQTemp").at(2, 1).num(), 5);
}

// Many and long texts (the shared string table split over continuation records, texts beyond
// Latin-1) and a workbook large enough for an extended allocation table.
TEST_F(WorkbookTest, LargeWorkbooksReadBackCellForCell) {
    Sheet texts;
    texts.name = "Texts";
    for (int r = 0; r < 3000; ++r) {
        texts.set(r, 0, Value("camp " + std::to_string(r)));
        texts.set(r, 1, Value(r * 0.25));
    }
    std::string longText;
    for (int i = 0; i < 5000; ++i)
        longText += i % 7 ? "a" : "\xc3\xa9\xe2\x82\xac"; // e acute, euro sign
    texts.set(5, 2, Value(longText));
    texts.set(6, 2, Value(std::string(9000, 'z')));
    Sheet big;
    big.name = "Big";
    for (int r = 0; r < 25000; ++r)
        for (int c = 0; c < 17; ++c)
            big.set(r, c, Value(r * 100.0 + c));
    makeXls("big.xls", {texts, big});
    auto sheets = wb::readXls("big.xls");
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_TRUE(sheets[0].cells == texts.cells);
    EXPECT_TRUE(sheets[1].cells == big.cells);
}

TEST_F(WorkbookTest, SheetsThatCannotBeWrittenAreRefused) {
    for (const char* name : {"", "a/b", "[x]", "this name is far too long for a sheet"})
        EXPECT_EQ(errorOf([&] { makeXls("x.xls", {sheetOf(name, "A\n1\n")}); }), wb::ErrCannotWrite)
            << name;
    EXPECT_EQ(errorOf([&] {
                  makeXls("x.xls", {sheetOf("A", "1"), sheetOf("a", "2")});
              }),
              wb::ErrCannotWrite);
    Sheet wide;
    wide.name = "Wide";
    wide.set(0, 256, Value(1.0));
    EXPECT_EQ(errorOf([&] { makeXls("x.xls", {wide}); }), wb::ErrCannotWrite);
    EXPECT_FALSE(basic::FileExists("x.xls"));
}

// A workbook saved by a spreadsheet program holds formula cells with their last results; the
// results are read as the cells' values (a computed record month, a text, a flag).
TEST_F(WorkbookTest, FormulaCellsReadAsTheirSavedResults) {
    Sheet s = sheetOf("TribFlow", "YR,MNTH,CMONTH,Reach,Wet,Err\n49,3,,,,\n50,1,,,,\n");
    auto formula = [](unsigned row, unsigned col, std::array<std::uint8_t, 8> result) {
        std::vector<std::uint8_t> r = {
            0x06, 0x00, 25, 0, static_cast<std::uint8_t>(row), 0, static_cast<std::uint8_t>(col),
            0,    15,   0};
        for (std::uint8_t b : result)
            r.push_back(b);
        // flags, cache, then the formula itself: one token (the number 1)
        for (int b : {0, 0, 0, 0, 0, 0, 3, 0, 0x1E, 1, 0})
            r.push_back(static_cast<std::uint8_t>(b));
        return r;
    };
    std::vector<std::uint8_t> cells;
    auto add = [&](std::vector<std::uint8_t> r) { cells.insert(cells.end(), r.begin(), r.end()); };
    add(formula(1, 2, {0, 0, 0, 0, 0, 0, 0x2E, 0x40}));        // 15
    add(formula(1, 3, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));        // a text ...
    add({0x07, 0x02, 8, 0, 5, 0, 0, 'R', 'C', '9', '0', '!'}); // ... that follows
    add(formula(1, 4, {1, 0, 1, 0, 0, 0, 0xFF, 0xFF}));        // TRUE
    add(formula(2, 2, {0, 0, 0, 0, 0, 0, 0x3A, 0x40}));        // 26
    add(formula(2, 5, {2, 0, 7, 0, 0, 0, 0xFF, 0xFF}));        // #DIV/0!
    makeXlsWith("f.xls", {s}, cells);

    auto rs = Workbook::open("f.xls").openSheet("TribFlow$");
    EXPECT_EQ(rs->field("CMONTH").num(), 15);
    EXPECT_EQ(rs->field("Reach").text(), "RC90!");
    EXPECT_EQ(rs->field("Wet").num(), 1);
    rs->MoveNext();
    EXPECT_EQ(rs->field("CMONTH").num(), 26);
    EXPECT_TRUE(rs->field("Err").isEmpty()); // an error result reads as no value
    EXPECT_EQ(rs->field("Err"), Value::error(0x07));
}

// Writing the temperatures back keeps every other cell as the spreadsheet program saved it:
// Booleans stay Booleans and error values stay errors, for our reader and for another one.
TEST_F(WorkbookTest, BooleanAndErrorCellsSurviveTheWriteBack) {
    Sheet flags = sheetOf("Flags", "Camp,Open,Check\na,,\nb,,\n");
    // BOOLERR: row, column, format, then the Boolean or the error code and which of the two.
    auto boolErr = [](std::uint8_t row, std::uint8_t col, std::uint8_t value,
                      std::uint8_t isError) {
        return std::vector<std::uint8_t>{0x05, 0x02, 8, 0, row, 0, col, 0, 15, 0, value, isError};
    };
    std::vector<std::uint8_t> cells;
    for (auto r :
         {boolErr(1, 1, 1, 0), boolErr(2, 1, 0, 0), boolErr(1, 2, 0x2A, 1), boolErr(2, 2, 0x07, 1)})
        cells.insert(cells.end(), r.begin(), r.end());
    makeXlsWith("physical.xls", {temperatureSheet(), flags}, cells);
    const Sheet before = Workbook::open("physical.xls").sheet("Flags");
    EXPECT_EQ(before.at(1, 1), Value::boolean(true));
    EXPECT_EQ(before.at(1, 2), Value::error(0x2A));
    {
        Workbook book = Workbook::open("physical.xls");
        auto rs = book.openSheet("MVDEqTemp$");
        rs->Edit();
        rs->setField("MVDOut", Value(8.2f));
        rs->Update();
        // Callers see a Boolean as its number and an error as an empty cell.
        auto f = book.openSheet("Flags");
        EXPECT_EQ(f->field("Open").num(), 1);
        EXPECT_TRUE(f->field("Check").isEmpty());
    }
    EXPECT_EQ(Workbook::open("physical.xls").sheet("Flags").cells, before.cells);

    auto theirs = peer::xlrdOutput("s = xlrd.open_workbook('physical.xls').sheet_by_name('Flags')\n"
                                   "for r in (1, 2):\n"
                                   "    print([(c.ctype, c.value) for c in s.row(r)[1:]])\n");
    if (!theirs)
        GTEST_SKIP() << "python3-xlrd is not installed";
    EXPECT_EQ(*theirs, "[(4, 1), (5, 42)]\n[(4, 0), (5, 7)]\n");
}

// One cell at the format's last row and column costs that cell, not a grid of 65,536 x 256:
// the column names, empty cells and the far cell are what the callers see, through a sheet
// and through a link, with the memory the sheet holds.
TEST_F(WorkbookTest, AFarCellCostsOnlyItself) {
    Sheet s = sheetOf("CampingBeaches", "MILE,PREF\n1.5,2\n");
    s.set(65535, 255, Value("far"));
    makeXls("far.xls", {s});
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    {
        Workbook book = Workbook::open("far.xls");
        auto rs = book.openSheet("CampingBeaches$");
        ASSERT_EQ(rs->RecordCount(), 65535);
        ASSERT_EQ(rs->FieldCount(), 256);
        EXPECT_EQ(rs->FieldName(255), "F256");
        EXPECT_EQ(rs->field("PREF").num(), 2);
        EXPECT_TRUE(rs->field(255).isEmpty());
        rs->MoveLast();
        EXPECT_TRUE(rs->field("MILE").isEmpty());
        EXPECT_EQ(rs->field(255).text(), "far");

        wb::Database db = wb::Database::create("Links");
        db.linkSheet("Camps", "Excel 5.0;Database=far.xls", "CampingBeaches$");
        auto q = db.openRecordset("SELECT * FROM Camps WHERE MILE >= 1 ORDER BY PREF DESC");
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->field("MILE").num(), 1.5);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kilobytes";
}

// A single-precision value goes into a cell as the decimal it was typed as, and reads back as
// the same single value.
TEST_F(WorkbookTest, SingleValuesAreWrittenAsTheirShortestDecimals) {
    struct Case {
        float typed;
        double cell;
    } cases[] = {{8.2f, 8.2},
                 {7.8f, 7.8},
                 {12.3f, 12.3},
                 {-0.1f, -0.1},
                 {15.5f, 15.5},
                 {1e-7f, 1e-7},
                 {3.4028235e38f, 3.4028235e38},
                 {16777217.0f, 16777216.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.typed).num(), c.cell) << c.typed;
        EXPECT_EQ(static_cast<float>(Value(c.typed).num()), c.typed) << c.typed;
    }
}

// mkxls on a folder of CSV files; our reader and a second, independent reader see the same cells.
TEST_F(WorkbookTest, MkxlsWorkbooksReadTheSameInAnIndependentReader) {
    std::filesystem::create_directory("csv");
    writeBytes("csv/RC90.csv", "MVD_Mile,RCCHAR,Dep_Type\r\n15.6,NRC,\r\n16.25,RC,eddy\r\n"
                               ",\"quoted, text\",-3\r\n");
    writeBytes("csv/Fans.csv", "MVD_Mile,Area\n1,2.5e3\n");
    std::string tool = std::string(KESTRAVA_APP_DIR) + "/../tools/mkxls";
    ASSERT_EQ(std::system((tool + " csv out.xls").c_str()), 0);
    EXPECT_NE(std::system((tool + " nofolder out2.xls 2>/dev/null").c_str()), 0);

    // Our reading as rows of "n:<number>", "t:<text>" or "" per cell.
    std::string ours;
    for (const auto& s : wb::readXls("out.xls")) {
        ours += "sheet " + s.name + "\n";
        for (const auto& row : s.cells) {
            for (std::size_t c = 0; c < row.width(); ++c) {
                const Value& v = row[c];
                ours += (v.isNumber() ? "n:" + basic::CStr(v.num())
                         : v.isText() ? "t:" + v.text()
                                      : "") +
                        "|";
            }
            ours += "\n";
        }
    }
    EXPECT_EQ(ours, "sheet Fans\nt:MVD_Mile|t:Area|\nn:1|n:2500|\n"
                    "sheet RC90\nt:MVD_Mile|t:RCCHAR|t:Dep_Type|\nn:15.6|t:NRC|\n"
                    "n:16.25|t:RC|t:eddy|\n|t:quoted, text|n:-3|\n");

    auto theirs =
        peer::xlrdOutput("b = xlrd.open_workbook('out.xls')\n"
                         "for s in b.sheets():\n"
                         "    print('sheet ' + s.name)\n"
                         "    for r in range(s.nrows):\n"
                         "        cells = s.row(r)\n"
                         "        while cells and cells[-1].ctype == xlrd.XL_CELL_EMPTY:\n"
                         "            cells = cells[:-1]\n"
                         "        out = ''\n"
                         "        for c in cells:\n"
                         "            if c.ctype == xlrd.XL_CELL_NUMBER:\n"
                         "                out += 'n:%.15g|' % c.value\n"
                         "            elif c.ctype == xlrd.XL_CELL_TEXT:\n"
                         "                out += 't:' + c.value + '|'\n"
                         "            else:\n"
                         "                out += '|'\n"
                         "        print(out)\n");
    if (!theirs)
        GTEST_SKIP() << "python3-xlrd is not installed";
    EXPECT_EQ(*theirs, ours);
}

} // namespace
