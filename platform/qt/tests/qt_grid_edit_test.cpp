// Typing numbers into grid cells and the block copy, paste and delete of a selection, driven
// through the real grid's mouse and key events.
#include "platform/qt/qt_grid_edit.h"

#include "platform/qt/qt_grid.h"
#include "platform/qt/tests/grid_mouse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Two key-edited grids of one window: the hour-by-month grid and the one-row grid under it.
struct Window {
    kqt::GridEditState& state;
    kqt::Grid big, row;
    kqt::GridKeyEdit edit;
    std::vector<std::string> moves; // RowColChange of the big grid

    explicit Window(kqt::GridEditState& s,
                    kqt::GridKeyEdit::ClickRule rule = kqt::GridKeyEdit::ClickRule::ReturnToLastEdited)
        : state(s), edit(s, rule) {
        big.resize(900, 600);
        big.SetRows(25);
        big.SetCols(13);
        row.resize(900, 60);
        row.SetRows(2);
        row.SetCols(13);
        edit.attach(big, 0);
        edit.attach(row, 1);
        for (kqt::Grid* g : {&big, &row}) {
            g->Click = [this, g] { edit.Click(*g); };
            g->KeyPress = [this, g](int& k) { edit.KeyPress(*g, k); };
        }
        big.RowColChange = [this] {
            moves.push_back(std::to_string(big.Row()) + "," + std::to_string(big.Col()));
        };
    }

    static void drag(kqt::Grid& g, int r1, int c1, int r2, int c2) {
        gridmouse::drag(g, r1, c1, r2, c2);
    }
    static void click(kqt::Grid& g, int r, int c) { gridmouse::click(g, r, c); }
    // Types a sequence into the grid with focus: characters as typed, "<" Backspace, "!" Enter,
    // "v" Down arrow.
    static void type(kqt::Grid& g, const std::string& keys) {
        for (char ch : keys) {
            int key = 0;
            QString text;
            switch (ch) {
            case '<': key = Qt::Key_Backspace; text = "\b"; break;
            case '!': key = Qt::Key_Return; text = "\r"; break;
            case 'v': key = Qt::Key_Down; break;
            default: key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : ch; text = QString(ch);
            }
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(&g, &e);
        }
    }
};

struct KeyCase {
    const char* what;
    const char* before; // the text of cell (3, 2) before the click
    const char* keys;
    const char* after;     // the text of cell (3, 2) afterwards
    const char* below;     // and of cell (4, 2)
};

} // namespace

TEST(GridKeyEdit, KeySequencesAfterAClick) {
    const KeyCase cases[] = {
        {"typing replaces, backspace drops the last typed", "7", "12<5", "15", ""},
        {"backspace in a fresh cell trims its text, a key extends it", "250", "<0", "250", ""},
        {"backspace alone in a fresh cell", "250", "<", "25", ""},
        {"two backspaces in a fresh cell", "250", "<<", "2", ""},
        {"letters and / change nothing", "250", "1a/2", "12", ""},
        {"enter changes no text", "9", "1!2", "12", ""},
        {"sign and point are typed", "9", "-.5", "-.5", ""},
        {"backspace in an empty cell", "", "<", "", ""},
        {"an arrow move starts a new entry", "9", "12v3", "12", "3"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        kqt::GridEditState state;
        Window w(state);
        w.big.SetTextMatrix(3, 2, c.before);
        Window::click(w.big, 3, 2);
        Window::type(w.big, c.keys);
        EXPECT_EQ(w.big.TextMatrix(3, 2), c.after);
        EXPECT_EQ(w.big.TextMatrix(4, 2), c.below);
    }
}

TEST(GridKeyEdit, EachGridKeepsItsOwnLastEditedCellAndAClickKeepsTheDraggedSelection) {
    kqt::GridEditState state;
    Window w(state);
    Window::click(w.big, 20, 5);
    Window::type(w.big, "4");
    // The one-row grid has no row 20: its click must not visit the other grid's cell.
    Window::click(w.row, 1, 3);
    Window::type(w.row, "8");
    EXPECT_EQ(w.row.TextMatrix(1, 3), "8");
    EXPECT_EQ(w.big.TextMatrix(20, 5), "4");
    ASSERT_EQ(state.lastEdited.size(), 2u);
    EXPECT_EQ(state.lastEdited[0].row, 20);
    EXPECT_EQ(state.lastEdited[1].row, 1);

    // A drag in the big grid visits its last edited cell and comes back with the block still
    // selected.
    w.moves.clear();
    Window::drag(w.big, 2, 2, 5, 4);
    EXPECT_EQ(w.big.Row(), 2);
    EXPECT_EQ(w.big.Col(), 2);
    EXPECT_EQ(w.big.RowSel(), 5);
    EXPECT_EQ(w.big.ColSel(), 4);
    EXPECT_NE(std::find(w.moves.begin(), w.moves.end(), "20,5"), w.moves.end());
    Window::type(w.big, "6");
    EXPECT_EQ(w.big.TextMatrix(2, 2), "6");
}

TEST(GridKeyEdit, TheEntryOutlastsTheWindowAndTheBufferOnlyRuleVisitsNoCell) {
    kqt::GridEditState state;
    {
        Window w(state);
        Window::click(w.big, 3, 3);
        Window::type(w.big, "12");
    }
    {
        // Reopened: no grid is active until one is clicked or typed into, and the entry goes on.
        Window w(state);
        EXPECT_EQ(w.edit.activeGrid(), nullptr);
        EXPECT_FALSE(w.edit.EditGridKey('3'));
        w.big.SetRow(3);
        w.big.SetCol(3);
        Window::type(w.big, "3");
        EXPECT_EQ(w.big.TextMatrix(3, 3), "123");
        EXPECT_EQ(w.edit.activeGrid(), &w.big);
    }
    kqt::GridEditState other;
    Window w(other, kqt::GridKeyEdit::ClickRule::EmptyBufferOnly);
    Window::click(w.big, 10, 10);
    Window::type(w.big, "5");
    w.moves.clear();
    Window::click(w.big, 2, 2);
    EXPECT_EQ(w.moves, (std::vector<std::string>{"2,2"}));
    EXPECT_TRUE(other.lastEdited.empty() || other.lastEdited[0].row == -1);
    Window::type(w.big, "7");
    EXPECT_EQ(w.big.TextMatrix(2, 2), "7");
    EXPECT_EQ(w.big.TextMatrix(10, 10), "5");
}

TEST(GridBlock, CopyTilesPastesAndDeletesTheDraggedRectangle) {
    kqt::GridEditState state;
    Window w(state);
    kqt::GridBlock block;
    // Pasting before anything was copied empties the selection.
    w.big.SetTextMatrix(1, 1, "x");
    Window::drag(w.big, 1, 1, 2, 2);
    kqt::PasteBlock(w.big, block);
    EXPECT_EQ(w.big.TextMatrix(1, 1), "");

    // A 2 x 3 block (3 rows, 2 columns), selected by an upward drag, tiles a 4 x 6 selection
    // twice each way.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c)
            w.big.SetTextMatrix(r, c, std::to_string(r * 10 + c));
    Window::drag(w.big, 3, 2, 1, 1);
    kqt::CopyBlock(w.big, block, 12, 24);
    EXPECT_EQ(block.cols, 2);
    EXPECT_EQ(block.rows, 3);
    EXPECT_EQ(w.big.Row(), 3);
    EXPECT_EQ(w.big.Col(), 2);
    Window::drag(w.big, 10, 5, 15, 8);
    kqt::PasteBlock(w.big, block);
    for (int r = 10; r <= 15; ++r)
        for (int c = 5; c <= 8; ++c)
            EXPECT_EQ(w.big.TextMatrix(r, c),
                      std::to_string(((r - 10) % 3 + 1) * 10 + (c - 5) % 2 + 1))
                << r << "," << c;
    EXPECT_EQ(w.big.TextMatrix(16, 5), "");
    EXPECT_EQ(w.big.TextMatrix(10, 9), "");

    // A smaller selection takes the upper-left part; a single cell fills the whole selection.
    Window::click(w.big, 20, 1);
    kqt::PasteBlock(w.big, block);
    EXPECT_EQ(w.big.TextMatrix(20, 1), "11");
    EXPECT_EQ(w.big.TextMatrix(21, 1), "");
    Window::click(w.big, 2, 2);
    kqt::CopyBlock(w.big, block, 12, 24);
    Window::drag(w.big, 22, 10, 24, 12);
    kqt::PasteBlock(w.big, block);
    EXPECT_EQ(w.big.TextMatrix(24, 12), "22");
    EXPECT_EQ(w.big.TextMatrix(22, 10), "22");

    Window::drag(w.big, 15, 8, 10, 5);
    kqt::DeleteBlock(w.big);
    EXPECT_EQ(w.big.TextMatrix(10, 5), "");
    EXPECT_EQ(w.big.TextMatrix(15, 8), "");
    EXPECT_EQ(w.big.TextMatrix(1, 1), "11");
}
