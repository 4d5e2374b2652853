// The grid control's events on clicks, drags and the program's own moves, and its keys.
#include "platform/qt/qt_grid.h"

#include "platform/basic/basic_error.h"
#include "platform/ui/ui_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Drives one grid of 25 rows and 13 columns with mouse events, key events and direct setter calls,
// and compares the handler calls with the expected sequence. The handlers append to one list, so
// order is checked as well as content, and each position is read from the grid while its handler
// runs. Key codes go to a list of their own. GoogleTest builds a fresh fixture for each test;
// within a test, events is cleared after a preparing move so that only the step under test is
// compared.
struct GridTest : ::testing::Test {
    kqt::Grid grid;
    std::vector<std::string> events;
    std::vector<int> keys;

    void SetUp() override {
        // Mouse positions come from cellRect, so the grid must be large enough to show the cells
        // the tests point at.
        grid.resize(600, 400);
        grid.SetRows(25);
        grid.SetCols(13);
        // The handlers are hooked up after the rows and columns are set, so the lists start empty.
        grid.Click = [this] { events.push_back("Click"); };
        grid.RowColChange = [this] {
            events.push_back("RowColChange " + std::to_string(grid.Row()) + "," +
                             std::to_string(grid.Col()));
        };
        grid.SelChange = [this] {
            events.push_back("SelChange " + std::to_string(grid.RowSel()) + "," +
                             std::to_string(grid.ColSel()));
        };
        grid.KeyPress = [this](int& k) { keys.push_back(k); };
    }

    QPoint centre(int row, int col) { return grid.cellRect(row, col).center(); }
    // held is the state after the event: the left button for a press or a move, none for a
    // release. A move has no button of its own, hence NoButton as the one that changed.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(grid.viewport()->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &e);
    }
    // The pointer jumps from the first cell to the last in one move, so a drag gives a single
    // SelChange for its far end and none for the cells between.
    void drag(int r1, int c1, int r2, int c2) {
        mouse(QEvent::MouseButtonPress, centre(r1, c1), Qt::LeftButton);
        mouse(QEvent::MouseMove, centre(r2, c2), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, centre(r2, c2), Qt::NoButton);
    }
    // text is what the key types; the arrow keys are sent without one.
    void key(int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(&grid, &e);
    }
};

} // namespace

TEST_F(GridTest, ClickMovesTheCellThenClicks) {
    mouse(QEvent::MouseButtonPress, centre(3, 2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre(3, 2), Qt::NoButton);
    // Moving the current cell also collapses the selection onto it, so SelChange follows with the
    // same numbers, and Click comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"RowColChange 3,2", "SelChange 3,2", "Click"}));
    events.clear();
    // A second click on the same cell changes nothing but clicks.
    mouse(QEvent::MouseButtonPress, centre(3, 2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre(3, 2), Qt::NoButton);
    EXPECT_EQ(events, (std::vector<std::string>{"Click"}));
}

TEST_F(GridTest, DragKeepsTheSelectionAsDraggedDownwardOrUpward) {
    drag(2, 2, 5, 4);
    // Row and Col stay where the button went down, while RowSel and ColSel follow the pointer to
    // the far corner.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_EQ(grid.ColSel(), 4);
    EXPECT_EQ(events.back(), "Click");
    EXPECT_EQ(events[events.size() - 2], "SelChange 5,4");

    events.clear();
    drag(6, 5, 2, 1); // upward and to the left
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.Col(), 5);
    EXPECT_EQ(grid.RowSel(), 2); // above the current cell: not put in order
    EXPECT_EQ(grid.ColSel(), 1);
    // The press moves the cell to 6,5 and drops the old block, the move stretches the selection to
    // 2,1, and the release clicks.
    EXPECT_EQ(events, (std::vector<std::string>{"RowColChange 6,5", "SelChange 6,5",
                                                "SelChange 2,1", "Click"}));
}

TEST_F(GridTest, DragOverTheHeadingsStopsAtTheFirstDataCell) {
    // The pointer ends on heading cell 0,0, but the selection is held at 1,1, the first cell past
    // the heading row and column.
    drag(3, 3, 0, 0);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), 1);
}

TEST_F(GridTest, TheProgramsOwnMovesRaiseTheSameEvents) {
    drag(2, 2, 4, 4);
    events.clear();
    // The column stays 2, so the block from 2,2 to 4,4 becomes the single cell 7,2.
    grid.SetRow(7); // collapses the selection to the new cell
    EXPECT_EQ(events, (std::vector<std::string>{"RowColChange 7,2", "SelChange 7,2"}));
    EXPECT_EQ(grid.RowSel(), 7);
    events.clear();
    grid.SetRow(7);
    EXPECT_TRUE(events.empty());
    // Each setter moves one coordinate of the far corner: 7,2 becomes 7,5 and then 9,5. The
    // current cell stays at 7,2, so no RowColChange is raised.
    grid.SetColSel(5);
    grid.SetRowSel(9);
    EXPECT_EQ(events, (std::vector<std::string>{"SelChange 7,5", "SelChange 9,5"}));
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(GridTest, KeysTypeIntoKeyPressAndArrowsMoveTheCell) {
    grid.SetRow(1);
    events.clear();
    key(Qt::Key_1, "1");
    key(Qt::Key_Period, ".");
    key(Qt::Key_Minus, "-");
    key(Qt::Key_Backspace, "\b");
    key(Qt::Key_Return, "\r");
    // KeyPress gets character codes, not Qt key constants: 49, 46 and 45 for the typed characters,
    // 8 for Backspace and 13 for Enter.
    EXPECT_EQ(keys, (std::vector<int>{49, 46, 45, 8, 13}));
    EXPECT_TRUE(events.empty());
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(events.front(), "RowColChange 2,1");
    // Three presses from row 2: the first reaches row 1 and the other two stay there.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up); // not into the heading row
    EXPECT_EQ(grid.Row(), 1);
    // Still the five typed keys; the arrows moved the cell without reaching KeyPress.
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(GridTest, CellsColumnWidthsAndBadCells) {
    grid.SetTextMatrix(0, 1, "jan");
    grid.SetRow(3);
    grid.SetCol(4);
    // Writes to the current cell, 3,4, and keeps the leading blank.
    grid.SetText(" 250");
    EXPECT_EQ(grid.TextMatrix(3, 4), " 250");
    EXPECT_EQ(grid.TextMatrix(0, 1), "jan");
    grid.SetColWidth(0, 600);
    grid.SetColWidth(1, 1200);
    EXPECT_DOUBLE_EQ(grid.ColWidth(1), 1200);
    // At 15 twips to the pixel, 600 gives 40 and 1200 gives 80, so column 1 starts at x = 40 and
    // is 80 wide.
    EXPECT_EQ(grid.cellRect(0, 1), QRect(40, 0, 80, 20));
    // With 25 rows the valid indexes are 0 to 24.
    EXPECT_THROW(grid.TextMatrix(25, 0), basic::Error);
    EXPECT_THROW(grid.SetRow(-1), basic::Error);
    // The current row was 3; with rows 0 to 2 left it is pulled back to the last one.
    grid.SetRows(3);
    EXPECT_EQ(grid.Row(), 2);
    // Clearing empties the heading cells too, not just the data.
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(0, 1), "");
}

TEST_F(GridTest, AHandlerFailingOnAClickShowsTheErrorAndTheGridGoesOn) {
    ui::ScopedRecorder rec;
    // Replaces the fixture's handler, so the failing move leaves no RowColChange entry in events.
    grid.RowColChange = [] { throw basic::Error(basic::ErrOverflow); };
    drag(4, 4, 4, 4);
    EXPECT_EQ(rec->lastText(), "Run-time error 6: Overflow");
    // The cell had already moved when the handler failed, and the error stops neither the move nor
    // the Click after it.
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(events.back(), "Click");
    // From code the error goes back to the code that moved the cell.
    EXPECT_THROW(grid.SetRow(5), basic::Error);
}

TEST_F(GridTest, PaintingOneCellLeavesTheOthersTheirColours) {
    grid.show();
    grid.SetRow(2);
    grid.SetCol(3);
    grid.SetCellBackColor(0x00FF00); // green, as red + 256 x green + 65536 x blue
    // Paints a cell by its position, without making it current. By the same formula 0x0000FF is
    // pure red.
    grid.SetCellBackColor(4, 4, 0x0000FF);
    EXPECT_EQ(grid.CellBackColor(2, 3), 0x00FF00);
    // A cell never painted reports -1, which no colour value can equal.
    EXPECT_EQ(grid.CellBackColor(2, 4), -1);
    grid.SetRow(5); // move the focus away from the painted cell
    // The viewport itself is grabbed, so cellRect positions can be used directly as pixel
    // positions in the image.
    const QImage shot = grid.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(grid.cellRect(2, 3).center() + QPoint(0, 6)), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(grid.cellRect(4, 4).center() + QPoint(0, 6)), QColor(255, 0, 0));
    // Cell 3,3 lies directly under the green one and would show a colour that spread down the
    // column.
    EXPECT_NE(shot.pixelColor(grid.cellRect(3, 3).center() + QPoint(0, 6)), QColor(0, 255, 0));
}
