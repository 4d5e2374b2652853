#include "recreation/forms/CGrid.h"

#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_grid.h"

#include <QFontMetrics>
#include <algorithm>

CGrid::CGrid() = default;
CGrid::~CGrid() {
    if (!theGrid_)
        return;
    theGrid_->Click = nullptr;
    theGrid_->RowColChange = nullptr;
    theGrid_->KeyPress = nullptr;
    theGrid_->KeyMove = nullptr;
}

basic::Integer CGrid::Cols() const { return static_cast<basic::Integer>(theGrid_->Cols()); }
void CGrid::Cols(basic::Integer n) { theGrid_->SetCols(n); }
basic::Integer CGrid::Rows() const { return static_cast<basic::Integer>(theGrid_->Rows()); }
void CGrid::Rows(basic::Integer n) { theGrid_->SetRows(n); }
void CGrid::ColWidth(int index, basic::Long Width) { theGrid_->SetColWidth(index, Width); }

// Reading and writing the cell directly leaves the cursor where the user put it without
// moving it there and back, so no cell event reaches the window in between.
std::string CGrid::GetText(int row, int col) const { return theGrid_->TextMatrix(row, col); }

void CGrid::SetText(const std::string& text, int row, int col) {
    theGrid_->SetTextMatrix(row, col, text);
}

void CGrid::SetHeader(const std::string& HeaderText, int column) {
    const QFontMetrics metrics(theGrid_->font());
    const int px = metrics.horizontalAdvance(QString::fromStdString(HeaderText));
    ColWidth(column, basic::CLng(0.9 * kqt::toTwips(px)));
    SetText(HeaderText, 0, column);
}

void CGrid::Init(kqt::Grid& grid) {
    theGrid_ = &grid;
    keys_ = std::make_unique<kqt::GridKeyEdit>(edit_, kqt::GridKeyEdit::ClickRule::EmptyBufferOnly);
    keys_->attach(grid, 0);
    keys_->setActive(grid);
    grid.Click = [this] {
        keys_->ResetGridEdit();
        if (Click)
            Click();
    };
    grid.RowColChange = [this] {
        if (tracking_)
            EndEntry();
    };
    grid.KeyPress = [this](int& key) { keyPress(key); };
    grid.KeyMove = [this] {
        EndEntry();
        if (KeyMove)
            KeyMove();
    };
}

std::string CGrid::Text() const { return theGrid_->Text(); }
void CGrid::Text(const std::string& text) { theGrid_->SetText(text); }
int CGrid::row() const { return theGrid_->Row(); }
void CGrid::row(int r) { theGrid_->SetRow(r); }
int CGrid::col() const { return theGrid_->Col(); }
void CGrid::col(int c) { theGrid_->SetCol(c); }

void CGrid::keyPress(int key) {
    if (!theGrid_ || key == '-') // the trips and camps are counts: no sign
        return;
    if (key != 13 && TakesKeys && !TakesKeys(row(), col()))
        return;
    if (!keys_->EditGridKey(key))
        return;
    if (key == 13) {
        // Column 1, then down the rows to the twelfth, or to the grid's last row when it has
        // fewer (a walk past the last row would leave the cursor nowhere).
        col(1);
        const int last = std::min(12, Rows() - 1);
        for (int r = 1; r <= last; ++r)
            row(r);
    }
    if (DataChanged)
        DataChanged();
}
