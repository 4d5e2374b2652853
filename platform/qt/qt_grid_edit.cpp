/*
 * Turns key codes and clicks into changes of a grid's cell texts through one entry buffer, and
 * applies block operations to a grid's selection. A grid is attached first, which gives it an id;
 * clicks and keys then make it the active grid, on which the reset and the key editing work. The
 * buffer is shared by the attached grids, while the last edited cells are kept per id. The block
 * functions need none of this state, only the grid and a block.
 */
#include "platform/qt/qt_grid_edit.h"

#include "platform/qt/qt_grid.h"

#include <algorithm>

namespace kqt {

GridKeyEdit::GridKeyEdit(GridEditState& state, ClickRule rule) : state_(state), rule_(rule) {}

void GridKeyEdit::attach(Grid& grid, int id) {
    if (id < 0)
        return;
    // Ids may come in any order: attaching id 2 first leaves 0 and 1 null, which idOf never
    // matches.
    if (grids_.size() <= size_t(id))
        grids_.resize(size_t(id) + 1, nullptr);
    grids_[size_t(id)] = &grid;
    // Called only to make room for this id; a cell remembered from an earlier opening is kept.
    lastCell(id);
    // An arrow move starts a new entry in the new cell, as a click does ("12", Down, "3"
    // must write "3", not "123").
    grid.KeyMove = [this] { state_.buffer.clear(); };
}

int GridKeyEdit::idOf(const Grid& grid) const {
    for (size_t i = 0; i < grids_.size(); ++i)
        if (grids_[i] == &grid)
            return int(i);
    return -1;
}

// The reference holds only until a call with a higher id enlarges the list.
GridEditState::Cell& GridKeyEdit::lastCell(int id) {
    if (state_.lastEdited.size() <= size_t(id))
        state_.lastEdited.resize(size_t(id) + 1);
    return state_.lastEdited[size_t(id)];
}

void GridKeyEdit::setActive(Grid& grid) { active_ = &grid; }

void GridKeyEdit::Click(Grid& grid) {
    setActive(grid);
    ResetGridEdit();
}

bool GridKeyEdit::KeyPress(Grid& grid, int key) {
    setActive(grid);
    return EditGridKey(key);
}

void GridKeyEdit::ResetGridEdit() {
    if (!active_)
        return;
    Grid& g = *active_;
    const int id = idOf(g);
    if (rule_ == ClickRule::ReturnToLastEdited && id >= 0) {
        // Each grid remembers its own last edited cell, so a cell of one grid is never looked
        // for in another grid of other size.
        const GridEditState::Cell last = lastCell(id);
        // The state outlives the window, so the grid may now be smaller than the remembered cell;
        // the initial -1 fails here too.
        const bool inGrid = last.row >= g.FixedRows() && last.row < g.Rows() &&
                            last.col >= g.FixedCols() && last.col < g.Cols();
        const int row = g.Row(), col = g.Col(), rowSel = g.RowSel(), colSel = g.ColSel();
        if (inGrid && (last.row != row || last.col != col)) {
            // Row and column move one at a time: from (2,3) to (5,1) the current cell passes
            // (5,3), and on the way back (2,1).
            g.SetRow(last.row);
            g.SetCol(last.col);
            g.SetRow(row);
            g.SetCol(col);
            // Moving the current cell collapses the selection; a dragged block stays selected
            // for Copy, Paste and Delete.
            g.SetRowSel(rowSel);
            g.SetColSel(colSel);
        }
    }
    state_.buffer.clear();
}

bool GridKeyEdit::EditGridKey(int key) {
    if (!active_)
        return false;
    const bool typed = key == '-' || key == '.' || (key >= '0' && key <= '9');
    if (!typed && key != 8 && key != 13)
        return false;
    Grid& g = *active_;
    std::string& buf = state_.buffer;
    if (key == 8) {
        if (!buf.empty()) {
            buf.pop_back();
            g.SetText(buf);
        } else if (std::string text = g.Text(); !text.empty()) {
            text.pop_back();
            // The shortened text becomes the buffer, so typing continues it: "12", Backspace, "5"
            // gives "15".
            buf = text;
            g.SetText(text);
        }
    } else if (typed) {
        buf += char(key);
        g.SetText(buf);
    }
    // Enter, and Backspace in an empty cell, also mark the cell as last edited.
    if (const int id = idOf(g); id >= 0 && rule_ == ClickRule::ReturnToLastEdited)
        lastCell(id) = {g.Row(), g.Col()};
    return true;
}

GridRange selectionOf(const Grid& grid) {
    return {std::min(grid.Row(), grid.RowSel()), std::max(grid.Row(), grid.RowSel()),
            std::min(grid.Col(), grid.ColSel()), std::max(grid.Col(), grid.ColSel())};
}

void CopyBlock(Grid& grid, GridBlock& block, int maxCols, int maxRows) {
    // Taken before the current cell moves, since that collapses the selection.
    const GridRange s = selectionOf(grid);
    const int cols = std::min(s.col2 - s.col1 + 1, maxCols);
    const int rows = std::min(s.row2 - s.row1 + 1, maxRows);
    if (cols <= 0 || rows <= 0)
        return;
    block.cells.assign(size_t(cols), std::vector<std::string>(size_t(rows)));
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            block.cells[size_t(c)][size_t(r)] = grid.TextMatrix(s.row1 + r, s.col1 + c);
    block.cols = cols;
    block.rows = rows;
    grid.SetRow(s.row2);
    grid.SetCol(s.col2);
}

void PasteBlock(Grid& grid, const GridBlock& block) {
    const GridRange s = selectionOf(grid);
    for (int c = s.col1; c <= s.col2; ++c)
        for (int r = s.row1; r <= s.row2; ++r) {
            std::string text;
            // The indexes wrap round: two block columns over five selected ones give 0, 1, 0, 1,
            // 0. The test keeps an empty block from dividing by zero.
            if (block.cols > 0 && block.rows > 0)
                text = block.cells[size_t((c - s.col1) % block.cols)]
                                  [size_t((r - s.row1) % block.rows)];
            grid.SetTextMatrix(r, c, text);
        }
}

void DeleteBlock(Grid& grid) {
    const GridRange s = selectionOf(grid);
    for (int c = s.col1; c <= s.col2; ++c)
        for (int r = s.row1; r <= s.row2; ++r)
            grid.SetTextMatrix(r, c, "");
}

} // namespace kqt
