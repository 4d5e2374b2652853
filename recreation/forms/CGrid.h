// CGrid: the rafting window's grids as one wrapper — cell texts read and written without moving
// the cursor, a header cell sizing its column, and numbers typed into the current cell key by
// key, with DataChanged after each accepted key so the window takes the value at once.
#pragma once
#include "platform/basic/basic.h"
#include "platform/qt/qt_grid_edit.h"

#include <functional>
#include <memory>
#include <string>

namespace kqt {
class Grid;
}

class CGrid {
public:
    CGrid();
    ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    basic::Integer Cols() const;
    void Cols(basic::Integer n);
    basic::Integer Rows() const;
    void Rows(basic::Integer n);
    void ColWidth(int index, basic::Long Width);
    // Cell texts by row and column; the cursor, its cell events and the typed entry stay.
    std::string GetText(int row, int col) const;
    void SetText(const std::string& text, int row, int col);
    // A heading in row 0; the column takes 0.9 x the text's width (trailing blanks count).
    void SetHeader(const std::string& HeaderText, int column);
    void Init(kqt::Grid& grid);
    std::string Text() const;
    void Text(const std::string& text);
    int row() const;
    void row(int r);
    int col() const;
    void col(int c);

    std::function<void()> Click, DataChanged;
    // The user moved the cursor with an arrow, Home, End or a page key (the entry has ended).
    std::function<void()> KeyMove;
    // Which cells take typed entries (every cell when unset); keys elsewhere change nothing
    // and raise nothing. Enter is taken everywhere.
    std::function<bool(int row, int col)> TakesKeys;

    const std::string& buffer() const { return edit_.buffer; }
    // Ends the entry being typed: the next key starts the cell afresh.
    void EndEntry() { edit_.buffer.clear(); }
    // The grid's key press (bound by Init; tests may call it).
    void keyPress(int key);

private:
    kqt::Grid* theGrid_ = nullptr;
    kqt::GridEditState edit_; // the key-entry buffer
    std::unique_ptr<kqt::GridKeyEdit> keys_;
    bool tracking_ = true;
};
