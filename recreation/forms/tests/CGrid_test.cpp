// The rafting window's grid wrapper on a real grid offscreen: numbers typed key by key after a
// click, the keys it refuses, cells read and written behind the cursor, the header widths and
// the Enter walk on a grid shorter than a year.
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/tests/grid_mouse.h"
#include "recreation/forms/CGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>

namespace {

// A 4 x 4 grid (one heading row and column) behind the wrapper, counting its events.
struct Wrapped {
    Wrapped() {
        grid.resize(400, 200);
        grid.SetRows(4);
        grid.SetCols(4);
        wrap.Init(grid);
        wrap.Click = [this] { ++clicks; };
        wrap.DataChanged = [this] { ++changes; };
        wrap.KeyMove = [this] { ++moves; };
    }
    // Keys as the window system sends them: characters as typed, "<" Backspace, "!" Enter of
    // the main keyboard, "#" Enter of the keypad, "v" the Down arrow.
    void type(const std::string& keys) {
        for (char ch : keys) {
            int key = 0;
            QString text;
            Qt::KeyboardModifiers mods = Qt::NoModifier;
            switch (ch) {
            case '<': key = Qt::Key_Backspace; text = "\b"; break;
            case '!': key = Qt::Key_Return; text = "\r"; break;
            case '#': key = Qt::Key_Enter; text = "\r"; mods = Qt::KeypadModifier; break;
            case 'v': key = Qt::Key_Down; break;
            default:
                key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : ch;
                text = QString(ch);
            }
            QKeyEvent e(QEvent::KeyPress, key, mods, text);
            QApplication::sendEvent(&grid, &e);
        }
    }
    kqt::Grid grid;
    CGrid wrap;
    int clicks = 0, changes = 0, moves = 0;
};

struct KeyCase {
    const char* what;
    const char* before; // text of cell (2, 1) when it is clicked
    const char* keys;
    const char* after;
    int changes; // DataChanged raised
};

} // namespace

TEST(GridWrapper, NumbersTypedAfterAClick) {
    const KeyCase cases[] = {
        {"the first key replaces the cell", " 12", "3", "3", 1},
        {"later keys extend it", " 12", "30", "30", 2},
        {"backspace drops the last typed", " 12", "30<", "3", 3},
        {"backspace in a fresh cell trims its text", "45", "<", "4", 1},
        {"and typing goes on from there", "45", "<6", "46", 2},
        {"a point is typed", "45", "1.5", "1.5", 3},
        {"keypad digits and Enter", "45", "7#", "7", 2},
        {"no sign, letters or blanks", "45", "-x /", "45", 0},
        {"backspace in an empty cell", "", "<", "", 1},
        {"an arrow ends the entry", "45", "12v3", "12", 3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Wrapped w;
        w.grid.SetTextMatrix(2, 1, c.before);
        gridmouse::click(w.grid, 2, 1);
        EXPECT_EQ(w.clicks, 1);
        w.type(c.keys);
        EXPECT_EQ(w.grid.TextMatrix(2, 1), c.after);
        EXPECT_EQ(w.changes, c.changes);
    }
    Wrapped w; // "12", Down, "3" wrote the 3 into the next row alone
    gridmouse::click(w.grid, 2, 1);
    w.type("12v3");
    EXPECT_EQ(w.grid.TextMatrix(3, 1), "3");
    EXPECT_EQ(w.moves, 1);
}

TEST(GridWrapper, CellsOnlyTakeKeysWhereTheWindowSaysSo) {
    Wrapped w;
    w.wrap.TakesKeys = [](int row, int col) { return row <= 2 && col == 1; };
    w.grid.SetTextMatrix(3, 1, "Sum");
    gridmouse::click(w.grid, 3, 1);
    w.type("5<");
    EXPECT_EQ(w.grid.TextMatrix(3, 1), "Sum");
    EXPECT_EQ(w.changes, 0);
    gridmouse::click(w.grid, 1, 1);
    w.type("5");
    EXPECT_EQ(w.grid.TextMatrix(1, 1), "5");
    EXPECT_EQ(w.changes, 1);
}

TEST(GridWrapper, CellsBehindTheCursorLeaveTheEntryAlone) {
    Wrapped w;
    int cellEvents = 0;
    w.grid.EnterCell = [&] { ++cellEvents; };
    gridmouse::click(w.grid, 1, 2);
    cellEvents = 0;
    w.type("1");
    w.wrap.SetText("x", 3, 3);
    EXPECT_EQ(w.wrap.GetText(3, 3), "x");
    EXPECT_EQ(w.wrap.GetText(1, 2), "1");
    EXPECT_EQ(w.wrap.row(), 1);
    EXPECT_EQ(w.wrap.col(), 2);
    EXPECT_EQ(w.wrap.buffer(), "1");
    EXPECT_EQ(cellEvents, 0);
    w.type("2");
    EXPECT_EQ(w.grid.TextMatrix(1, 2), "12");
    // A click ends the entry even on the same cell.
    gridmouse::click(w.grid, 1, 2);
    w.type("3");
    EXPECT_EQ(w.grid.TextMatrix(1, 2), "3");
}

TEST(GridWrapper, EnterWalksDownColumnOneToTheLastRow) {
    Wrapped w; // rows 0..3: the walk through twelve rows stops at row 3
    gridmouse::click(w.grid, 1, 3);
    w.type("4!");
    EXPECT_EQ(w.grid.Row(), 3);
    EXPECT_EQ(w.grid.Col(), 1);
    EXPECT_EQ(w.changes, 2);
    EXPECT_EQ(w.wrap.buffer(), "");
    w.type("5");
    EXPECT_EQ(w.grid.TextMatrix(3, 1), "5");
    EXPECT_EQ(w.grid.TextMatrix(1, 3), "4");

    w.grid.SetRows(20); // a long grid: the walk ends on the twelfth row
    w.type("!");
    EXPECT_EQ(w.grid.Row(), 12);
}

TEST(GridWrapper, AHeaderSizesItsColumnTrailingBlanksIncluded) {
    Wrapped w;
    const QFontMetrics m(w.grid.font());
    w.wrap.SetHeader("Trip Type       ", 0);
    w.wrap.SetHeader("Trip Type", 1);
    EXPECT_EQ(w.grid.TextMatrix(0, 0), "Trip Type       ");
    EXPECT_EQ(w.grid.TextMatrix(0, 1), "Trip Type");
    const double padded = w.grid.ColWidth(0), bare = w.grid.ColWidth(1);
    EXPECT_GT(padded, bare);
    EXPECT_NEAR(bare, 0.9 * kqt::toTwips(m.horizontalAdvance("Trip Type")), 15);
}
