// The dam outflow temperature editor: what it shows, typing into the temperature grid,
// toggling experimental years by click and drag, OK with and without the write-back to the
// physical workbook, the close box discarding the edits, and workbooks that cannot take them.
#include "biology/Production.h"
#include "physical/forms/frmTemp.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/tests/river_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/tests/grid_mouse.h"
#include "platform/workbook/tests/peer_reader.h"

#include <filesystem>
#include <QApplication>
#include <QKeyEvent>
#include <sys/stat.h>

using testing::HasSubstr;

namespace {

// Builds the CSV text of the temperature sheet: row m holds the month, 7 + m % 5, 3 + 2 * (m % 6)
// and a note, so month 5 reads "5,7,13,kept 5". The note column shows whether a save leaves its
// neighbours alone; `rows` and `heads` let a test build a sheet that the save must refuse.
std::string tempSheet(int rows = 12, const char* heads = "Month,MVDOut,EQUILIB,Note") {
    std::string csv = std::string(heads) + "\n";
    for (int m = 1; m <= rows; ++m)
        csv += std::to_string(m) + "," + std::to_string(7 + m % 5) + "," +
               std::to_string(3 + 2 * (m % 6)) + ",kept " + std::to_string(m) + "\n";
    return csv;
}

} // namespace

// Sets up variables that differ from the workbook's figures in every month (January's base is
// 7.75, the sheet's 8), so a save shows in the cells and a window that read the sheet instead of
// the variables would show the wrong text.
class TempWindow : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 5}, {5, 9}}, 2, 2);
        // Steps of a quarter and a half are exact in a float, so the tests can compare with
        // EXPECT_EQ and expect short texts such as "7.75".
        for (int m = 1; m <= 12; ++m) {
            Production::BaseTemp(m) = 7.5f + 0.25f * float(m);
            Physical::ExpTemp(m) = 10 + float(m);
            Production::EquilTemp(m) = 3.5f + float(m);
        }
        // Years count from 1900: 48 to 147 is 1948 to 2047, and 105 to 109 marks 2005 to 2009.
        // Year y stands in row y - 47 of the year grid, so 2005 is row 58.
        for (int y = 48; y <= 147; ++y)
            Physical::ExpTempYear(y) = y >= 105 && y <= 109 ? basic::True : basic::False;
        Production::HeatEx = 0.05f;
        // TribFlow is a bystander: a save has to carry it through with its cells unchanged.
        workbook("physical.xls", {{"TribFlow", "A,B\n1,2\n"}, {"MVDEQTemp", tempSheet()}});
    }
    // Set the variables before calling this, since the window shows the values it finds when it
    // loads. The caller owns the window and can open another to see what was really stored.
    std::unique_ptr<frmTemp> open() {
        auto w = std::make_unique<frmTemp>();
        w->Load();
        w->show();
        return w;
    }
    // Sends one key press per character straight to the widget, so no keyboard focus is needed,
    // and sendEvent returns only after each is handled. The character's code doubles as the key
    // code, which holds for digits, '.' and '-' but not for lower-case letters.
    static void type(QWidget& w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent e(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&w, &e);
        }
    }
    // Reads the file from disk at each call, so a copy taken before OK can be compared with one
    // taken after.
    static std::vector<wb::Sheet> sheets() { return wb::readXls("physical.xls"); }
};

TEST_F(TempWindow, ShowsTheTemperaturesYearsAndRateAndOkStoresTypedCellsLeavingTheWorkbook) {
    const std::string before = readBytes("physical.xls");
    auto w = open();
    EXPECT_EQ(w->gdT->TextMatrix(0, 2), "Experimental");
    EXPECT_EQ(w->gdT->TextMatrix(1, 0), "jan");
    EXPECT_EQ(w->gdT->TextMatrix(1, 1), "7.75");
    EXPECT_EQ(w->gdT->TextMatrix(12, 3), "15.5");
    EXPECT_EQ(w->gdYear->TextMatrix(0, 1), "Exp. Yr.");
    EXPECT_EQ(w->gdYear->TextMatrix(58, 0), " 2005");
    EXPECT_EQ(w->gdYear->TextMatrix(58, 1), "X");
    EXPECT_EQ(w->gdYear->TextMatrix(57, 1), "");
    EXPECT_EQ(w->txHeatEx->Text(), "0.05");
    // The click selects January's base temperature; the first key then replaces the 7.75 there
    // instead of adding to it.
    gridmouse::click(*w->gdT, 1, 1);
    type(*w->gdT, "12.5");
    EXPECT_EQ(w->gdT->TextMatrix(1, 1), "12.5");
    w->txHeatEx->SetText("0.07");
    w->cmdOK_Click();
    EXPECT_EQ(Production::BaseTemp(1), 12.5f);
    // Cells nobody typed in go through their grid text too, and must come back with the same
    // value.
    EXPECT_EQ(Production::EquilTemp(12), 15.5f);
    EXPECT_EQ(Physical::ExpTemp(3), 13);
    EXPECT_EQ(Production::HeatEx, 0.07f);
    EXPECT_TRUE(Physical::ExpTempYear(105));
    // The save box was left unticked, so even the bytes of the file must match.
    EXPECT_EQ(readBytes("physical.xls"), before);
    EXPECT_TRUE(messages().empty());
}

TEST_F(TempWindow, YearsToggleOnceByClickAndDragAndTheSameDragTogglesBack) {
    auto w = open();
    kqt::Grid& g = *w->gdYear;
    gridmouse::click(g, 2, 1); // 1949 on
    EXPECT_EQ(g.TextMatrix(2, 1), "X");
    gridmouse::drag(g, 3, 1, 5, 1); // 1950..1952
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(g.TextMatrix(r, 1), "X") << r;
    EXPECT_EQ(g.TextMatrix(6, 1), "");
    // Rows 3 to 5 all hold X now, so the same drag has to clear them.
    gridmouse::drag(g, 3, 1, 5, 1);
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(g.TextMatrix(r, 1), "") << r;
    // Row 2 holds X and rows 3 to 6 are blank, so one toggle each leaves row 2 blank and the
    // others marked. A row toggled twice would end as it began.
    gridmouse::drag(g, 6, 1, 2, 1); // upward over 1953..1949: each once
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    EXPECT_EQ(g.TextMatrix(4, 1), "X");
    EXPECT_EQ(g.TextMatrix(6, 1), "X");
    // The close box discards the edits.
    w->close();
    // 1950 was marked in the grid when the window closed, so a False here shows that marks reach
    // the variables only through OK.
    EXPECT_FALSE(Physical::ExpTempYear(50));
    EXPECT_FALSE(Physical::ExpTempYear(49));
    auto again = open();
    EXPECT_EQ(again->gdYear->TextMatrix(4, 1), "");
    gridmouse::click(*again->gdYear, 4, 1); // 1951
    again->cmdOK_Click();
    EXPECT_TRUE(Physical::ExpTempYear(51));
    EXPECT_FALSE(Physical::ExpTempYear(50));
}

TEST_F(TempWindow, SavingWritesExactlyTheTwoColumnsOfTheTwelveMonths) {
    const std::vector<wb::Sheet> before = sheets();
    auto w = open();
    gridmouse::click(*w->gdT, 1, 1);
    type(*w->gdT, "8.5");
    w->chkSave->SetValue(1);
    w->cmdOK_Click();
    EXPECT_TRUE(messages().empty());
    const std::vector<wb::Sheet> after = sheets();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].cells, before[0].cells);
    const wb::Sheet &b = before[1], &a = after[1];
    ASSERT_EQ(a.rowCount(), b.rowCount());
    int changed = 0;
    // Walks every cell, headings included: a difference is allowed only below the heading and in
    // the two temperature columns. Row 0 is the heading, so month m is row m.
    for (std::size_t r = 0; r < b.rowCount(); ++r)
        for (std::size_t c = 0; c < 4; ++c) {
            if (a.at(r, c) == b.at(r, c))
                continue;
            ++changed;
            EXPECT_TRUE(r >= 1 && (c == 1 || c == 2)) << r << "," << c;
        }
    // One column can account for at most 12 changes, so more than 12 means both were written.
    EXPECT_GT(changed, 12);
    EXPECT_EQ(a.at(1, 1).num(), 8.5);
    EXPECT_EQ(a.at(12, 2).num(), 15.5);
    EXPECT_EQ(a.at(12, 1).num(), double(7.5f + 0.25f * 12));
    // The start-up reader gives back what was saved.
    Production::BaseTemp(1) = 0;
    // January was zeroed just before, so the 8.5 can only come from the file.
    Production::LoadTemperatures("physical.xls", "MVDEQTemp$");
    EXPECT_EQ(Production::BaseTemp(1), 8.5f);
}

// The sample's temperatures written back unchanged leave the workbook's cells as they were
// (8.2 stays 8.2, not 8.199999809265137), for our reader and for another one; a typed 12.3 is
// written as 12.3.
TEST_F(TempWindow, TemperaturesAreWrittenBackAsTyped) {
    // Replaces the workbook SetUp made, hence the overwrite option; loading the variables from
    // this copy makes the save below write back the same temperatures.
    std::filesystem::copy_file(std::string(KESTRAVA_APP_DIR) + "/physical.xls", "physical.xls",
                               std::filesystem::copy_options::overwrite_existing);
    Production::LoadTemperatures("physical.xls", "MVDEQTemp$");
    const std::vector<wb::Sheet> before = sheets();
    auto w = open();
    w->chkSave->SetValue(1);
    w->cmdOK_Click();
    ASSERT_TRUE(messages().empty()) << messages()[0].text;
    const std::vector<wb::Sheet> after = sheets();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].cells, before[i].cells) << before[i].name;

    // Another reader sees the sheet as the sample's CSV text has it, cell for cell.
    auto theirs = peer::xlrdOutput(
        "s = xlrd.open_workbook('physical.xls').sheet_by_name('MVDEQTemp')\n"
        "for r in range(s.nrows):\n"
        "    print(','.join('%.15g' % c.value if c.ctype == xlrd.XL_CELL_NUMBER else c.value\n"
        "                   for c in s.row(r)))\n");
    // Compared only if the other reader gave output. Its %.15g format prints 8.2 as 8.2 but would
    // expose a widened float as 8.19999980926514.
    if (theirs) {
        std::string csv =
            readBytes(std::string(KESTRAVA_SOURCE_DIR) + "/sample/physical/MVDEQTemp.csv");
        // The script's lines end in a bare newline, so carriage returns in the sample must go
        // first.
        std::erase(csv, '\r');
        EXPECT_EQ(*theirs, csv);
    }

    w = open();
    gridmouse::click(*w->gdT, 1, 1);
    type(*w->gdT, "12.3");
    w->chkSave->SetValue(1);
    w->cmdOK_Click();
    for (const wb::Sheet& s : sheets()) {
        if (s.name == "MVDEQTemp") {
            EXPECT_EQ(s.at(1, 1).num(), 12.3);
        }
    }
}

// Failing to write the workbook does not undo OK: one message names the file, the sheet and the
// reason, while the typed temperature is stored and the window closes.
TEST_F(TempWindow, AWorkbookThatCannotTakeTheTemperaturesIsLeftAsItWasAndTheVariablesStored) {
    // What stands in the workbook's place.
    enum Stands { Workbook, ReadOnly, Folder, Fifo, Nothing };
    struct Case {
        const char* what;
        std::string sheet;
        Stands stands;
        const char* says;
    } cases[] = {
        {"no such column", tempSheet(12, "Month,MVDOut,EQ,Note"), Workbook, "EQUILIB"},
        {"thirteen rows", tempSheet(13), Workbook, "13 data rows"},
        {"read-only", tempSheet(), ReadOnly, "the workbook is read-only"},
        {"a folder", "", Folder, "it is a folder, not a workbook"},
        {"a FIFO", "", Fifo, "it is not a regular file but a FIFO"},
        {"missing", "", Nothing, "the workbook does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msgs_->clear();
        // Clears what the case before left, be it a file, an empty folder or a FIFO; removing a
        // missing path is no error.
        std::filesystem::remove("physical.xls");
        if (c.stands == Workbook || c.stands == ReadOnly)
            workbook("physical.xls", {{"MVDEQTemp", c.sheet}});
        if (c.stands == ReadOnly)
            std::filesystem::permissions("physical.xls", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read);
        if (c.stands == Folder)
            std::filesystem::create_directory("physical.xls");
        if (c.stands == Fifo) {
            ASSERT_EQ(::mkfifo("physical.xls", 0600), 0);
        }
        // Only real files are read for comparison: opening a FIFO that has no writer would block
        // the test.
        const bool file = c.stands == Workbook || c.stands == ReadOnly;
        const std::string before = file ? readBytes("physical.xls") : "";
        auto w = open();
        w->gdT->SetTextMatrix(2, 1, "9.25");
        w->chkSave->SetValue(1);
        w->cmdOK_Click();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_THAT(messages()[0].text, HasSubstr("physical.xls"));
        // The message spells the sheet with a small q, unlike the workbook's own MVDEQTemp, and
        // HasSubstr minds the case.
        EXPECT_THAT(messages()[0].text, HasSubstr("MVDEqTemp$"));
        EXPECT_THAT(messages()[0].text, HasSubstr(c.says));
        if (file) {
            EXPECT_EQ(readBytes("physical.xls"), before);
            std::filesystem::permissions("physical.xls", std::filesystem::perms::owner_all);
        }
        // The folder must survive, and no other case may end with one.
        EXPECT_EQ(std::filesystem::is_directory("physical.xls"), c.stands == Folder);
        EXPECT_EQ(Production::BaseTemp(2), 9.25f);
        EXPECT_FALSE(w->isLoaded());
    }
}

// A heat exchange or an experimental temperature the files that keep them would refuse is told
// in their readers' words, and OK stores nothing and leaves the window open.
TEST_F(TempWindow, OkRefusesWhatTheParameterFilesWouldNotTakeBack) {
    // Row 0, the heading row, stands for the heat exchange box; other rows name a cell of the
    // temperature grid.
    const struct {
        int row, col;
        const char *typed, *says;
    } cases[] = {
        {3, 2, "-40", "The experimental temperature of mar is -40; it must lie in 0 to 40."},
        {0, 0, "2000",
         "Heat exchange rate is 2000; it must lie in 0 to 1000 (HeatEx in the physical parameter "
         "file)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto w = open();
        if (c.row == 0) {
            w->txHeatEx->SetText(c.typed);
        } else {
            gridmouse::click(*w->gdT, c.row, c.col);
            type(*w->gdT, c.typed);
        }
        // A valid edit goes in beside the refused one: January must still be 7.75 afterwards,
        // which shows that OK checks everything before it stores anything.
        gridmouse::click(*w->gdT, 1, 1);
        type(*w->gdT, "9");
        // Messages pile up over the cases, so each one counts from here and looks at the last.
        const std::size_t before = messages().size();
        w->cmdOK_Click();
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_EQ(messages().back().text,
                  std::string(c.says) + "\nThe temperatures are unchanged.");
        EXPECT_TRUE(w->isLoaded());
        EXPECT_EQ(Physical::ExpTemp(3), 13);
        EXPECT_EQ(Production::HeatEx, 0.05f);
        EXPECT_EQ(Production::BaseTemp(1), 7.75f);
    }
}
