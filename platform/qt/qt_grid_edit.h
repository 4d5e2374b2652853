// Typing numbers into the cells of an editor's grids, and copying, pasting and deleting blocks
// of cells. The entry buffer, the remembered cells and the copied block live in state objects
// that the editor keeps beyond its window, so they outlast a closing and reopening.
#pragma once
#include <string>
#include <vector>

namespace kqt {

class Grid;

// What the key editing of one editor keeps from one opening of its window to the next.
struct GridEditState {
    struct Cell {
        int row = -1, col = -1; // -1: nothing edited yet
    };
    std::string buffer;           // the characters typed since the entry began
    std::vector<Cell> lastEdited; // by grid id: the cell a key last edited in that grid
};

// The key editing of one open window over its key-edited grids. The window's grid handlers
// call Click and KeyPress; the grids are told apart by an id (0, 1, ...) that keeps a grid's
// last edited cell in the state across openings.
//
// Keys: Backspace (8) drops the buffer's last character and shows the buffer in the cell; with
// an empty buffer it drops the cell text's last character and carries on from there. "-", "."
// and the digits are appended to the buffer and the cell shows the buffer, so the first of them
// after a click replaces the cell's text. Enter (13) changes no text. Every other key is left
// to the grid. A click or a move of the current cell by keys ends the entry (empties the
// buffer). The text typed is not checked; the editor reads it as a number when it commits.
class GridKeyEdit {
public:
    enum class ClickRule {
        // Each handled key remembers the cell as the grid's last edited cell; a click visits
        // that cell and comes back to the clicked cell (keeping the selection as dragged).
        ReturnToLastEdited,
        // A click only empties the buffer; no edited cell is remembered.
        EmptyBufferOnly,
    };

    explicit GridKeyEdit(GridEditState& state,
                         ClickRule rule = ClickRule::ReturnToLastEdited);
    GridKeyEdit(const GridKeyEdit&) = delete;
    GridKeyEdit& operator=(const GridKeyEdit&) = delete;

    // Takes a grid of the window under its id; its moves by keys end the entry from now on
    // (this sets the grid's KeyMove event).
    void attach(Grid& grid, int id);

    // The grid last clicked or typed into since this window opened; nullptr before that.
    Grid* activeGrid() const { return active_; }
    void setActive(Grid& grid);

    // A grid's Click handler: the grid becomes the active grid, then ResetGridEdit.
    void Click(Grid& grid);
    // A grid's KeyPress handler: the grid becomes the active grid, then EditGridKey. True when
    // the key was an editing key.
    bool KeyPress(Grid& grid, int key);

    // The click rule on the active grid: ends the entry (nothing without an active grid).
    void ResetGridEdit();
    // One key on the active grid's current cell; false (and nothing changed) for a key that is
    // not an editing key or without an active grid.
    bool EditGridKey(int key);

    const std::string& buffer() const { return state_.buffer; }

private:
    int idOf(const Grid& grid) const;
    GridEditState::Cell& lastCell(int id);

    GridEditState& state_;
    ClickRule rule_;
    std::vector<Grid*> grids_; // by id
    Grid* active_ = nullptr;
};

// A copied block of cell texts, kept by the editor beyond its window.
struct GridBlock {
    std::vector<std::vector<std::string>> cells; // [column][row], both from 0
    int cols = 0, rows = 0;                      // 0 before the first copy
};

// The selection of a grid: the rectangle between the current cell and the far corner of the
// selection, whichever way it was dragged.
struct GridRange {
    int row1, row2, col1, col2; // row1 <= row2, col1 <= col2
};
GridRange selectionOf(const Grid& grid);

// Copies the selection into the block (at most maxCols x maxRows of its upper-left part);
// the current cell ends at the selection's last cell.
void CopyBlock(Grid& grid, GridBlock& block, int maxCols, int maxRows);
// Fills the selection from the block, repeating it across and down; a block of one cell fills
// every selected cell with its text, a smaller selection takes the block's upper-left part,
// and before any copy the selected cells are emptied.
void PasteBlock(Grid& grid, const GridBlock& block);
// Empties every selected cell.
void DeleteBlock(Grid& grid);

} // namespace kqt
