/*
 * Shows a scrolling table of text cells with fixed heading rows and columns, and turns mouse and
 * keys into a current cell, a selection and events. Texts, cell colours and pixel sizes stand in
 * arrays that must match rows_ and cols_. The current cell and the far corner rowSel_, colSel_
 * span the selection; the program's setters and the user's input both change them through moveTo
 * and select, which raise the events and pass on whether the user caused them. Painting, hit
 * testing and scrolling share the same geometry: fixed cells stay put, the others shift by the
 * scroll bars' values.
 */
#include "platform/qt/qt_grid.h"

#include "platform/basic/basic_error.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace kqt {

namespace {
// Sizes in pixels for columns and rows whose size has not been set. Half the column width is also
// the sideways scroll step.
constexpr int DefaultColPx = 64;
constexpr int DefaultRowPx = 20;
} // namespace

Grid::Grid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    text_.assign(size_t(rows_), std::vector<std::string>(size_t(cols_)));
    // A negative colour means the cell has none of its own and is painted in the palette's colour.
    back_.assign(size_t(rows_), std::vector<int>(size_t(cols_), -1));
    colPx_.assign(size_t(cols_), DefaultColPx);
    rowPx_.assign(size_t(rows_), DefaultRowPx);
    // The whole viewport is repainted on scrolling, since the headings stay in place while the
    // other cells move past them.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void Grid::fire(const std::function<void()>& event, bool byUser) { raiseEvent(event, byUser); }

// Keeps at least one row below the fixed ones: with 2 fixed rows, SetRows(1) gives 3. To go lower,
// reduce the fixed rows first. Rows cut off lose their texts, colours and heights.
void Grid::SetRows(int n) {
    n = std::max(n, fixedRows_ + 1);
    rows_ = n;
    text_.resize(size_t(n), std::vector<std::string>(size_t(cols_)));
    back_.resize(size_t(n), std::vector<int>(size_t(cols_), -1));
    rowPx_.resize(size_t(n), DefaultRowPx);
    // The current cell and the far corner are pulled inside the smaller grid without raising
    // events.
    row_ = std::min(row_, n - 1);
    rowSel_ = std::min(rowSel_, n - 1);
    updateScrollBars();
    viewport()->update();
}

void Grid::SetCols(int n) {
    n = std::max(n, fixedCols_ + 1);
    cols_ = n;
    for (auto& r : text_)
        r.resize(size_t(n));
    for (auto& r : back_)
        r.resize(size_t(n), -1);
    colPx_.resize(size_t(n), DefaultColPx);
    col_ = std::min(col_, n - 1);
    colSel_ = std::min(colSel_, n - 1);
    updateScrollBars();
    viewport()->update();
}

// Leaves at least one row that scrolls: in a grid of 3 rows, SetFixedRows(5) gives 2. Set the row
// count first. A current cell that ends up in a heading moves to the first row below it, without
// events.
void Grid::SetFixedRows(int n) {
    fixedRows_ = std::clamp(n, 0, rows_ - 1);
    row_ = std::max(row_, fixedRows_);
    rowSel_ = std::max(rowSel_, fixedRows_);
    updateScrollBars();
    viewport()->update();
}

void Grid::SetFixedCols(int n) {
    fixedCols_ = std::clamp(n, 0, cols_ - 1);
    col_ = std::max(col_, fixedCols_);
    colSel_ = std::max(colSel_, fixedCols_);
    updateScrollBars();
    viewport()->update();
}

// Rows and columns count from 0 and heading cells are valid. Callers index the arrays straight
// after this check, so it must not return to them for a bad cell.
void Grid::checkCell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        basic::raise(basic::ErrSubscript,
                     "grid cell " + std::to_string(row) + ", " + std::to_string(col));
}

std::string Grid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    return text_[size_t(row)][size_t(col)];
}

void Grid::SetTextMatrix(int row, int col, const std::string& text) {
    checkCell(row, col);
    text_[size_t(row)][size_t(col)] = text;
    viewport()->update();
}

int Grid::CellBackColor(int row, int col) const {
    checkCell(row, col);
    return back_[size_t(row)][size_t(col)];
}

// The lowest byte is red, then green, then blue; a negative value takes the cell back to the
// palette's colour.
void Grid::SetCellBackColor(int row, int col, int color) {
    checkCell(row, col);
    back_[size_t(row)][size_t(col)] = color;
    viewport()->update();
}

// Empties the texts, headings included; colours, sizes and the selection stay.
void Grid::Clear() {
    for (auto& r : text_)
        std::fill(r.begin(), r.end(), std::string());
    viewport()->update();
}

// The order matters to handlers: LeaveCell still sees the old cell, EnterCell and RowColChange see
// the new cell but the old far corner, and SelChange comes once the selection is the new cell
// alone.
void Grid::moveTo(int row, int col, bool byUser) {
    if (row != row_ || col != col_) {
        fire(LeaveCell, byUser);
        row_ = row;
        col_ = col;
        fire(EnterCell, byUser);
        fire(RowColChange, byUser);
        // The selection starts afresh at the new cell.
        rowSel_ = row;
        colSel_ = col;
        fire(SelChange, byUser);
    } else {
        // Moving to the cell that is already current shrinks a wider selection to it, and raises
        // SelChange just when that changes something.
        select(row, col, byUser);
    }
    viewport()->update();
}

// Moves the far corner and leaves the current cell. The early return keeps a drag within one cell
// from raising SelChange at each mouse move.
void Grid::select(int rowSel, int colSel, bool byUser) {
    if (rowSel == rowSel_ && colSel == colSel_)
        return;
    rowSel_ = rowSel;
    colSel_ = colSel;
    fire(SelChange, byUser);
    viewport()->update();
}

void Grid::SetRow(int row) {
    checkCell(row, col_);
    moveTo(row, col_, false);
}

void Grid::SetCol(int col) {
    checkCell(row_, col);
    moveTo(row_, col, false);
}

// Set the current cell before the far corner, as a move of the cell resets the selection.
// SetRow(2), SetCol(1), SetRowSel(5), SetColSel(3) selects rows 2 to 5 in columns 1 to 3.
void Grid::SetRowSel(int row) {
    checkCell(row, colSel_);
    select(row, colSel_, false);
}

void Grid::SetColSel(int col) {
    checkCell(rowSel_, col);
    select(rowSel_, col, false);
}

double Grid::ColWidth(int col) const {
    // Row 0 exists in every grid, so this tests the column alone.
    checkCell(0, col);
    return toTwips(colPx_[size_t(col)]);
}

void Grid::SetColWidth(int col, double twips) {
    checkCell(0, col);
    // A negative width becomes 0, which hides the column: painting skips its empty cells and
    // cellAt cannot hit them. As whole pixels are stored, ColWidth may return slightly other twips
    // than were set.
    colPx_[size_t(col)] = std::max(0, toPx(twips));
    updateScrollBars();
    viewport()->update();
}

double Grid::RowHeight(int row) const {
    checkCell(row, 0);
    return toTwips(rowPx_[size_t(row)]);
}

void Grid::SetRowHeight(int row, double twips) {
    checkCell(row, 0);
    rowPx_[size_t(row)] = std::max(0, toPx(twips));
    updateScrollBars();
    viewport()->update();
}

int Grid::fixedWidth() const {
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += colPx_[size_t(c)];
    return w;
}

int Grid::fixedHeight() const {
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += rowPx_[size_t(r)];
    return h;
}

// The column's left edge before scrolling; for col == cols_ it is the total width, which
// updateScrollBars relies on.
int Grid::scrollX(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += colPx_[size_t(c)];
    return x;
}

int Grid::scrollY(int row) const {
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += rowPx_[size_t(r)];
    return y;
}

// In viewport pixels. With columns of 64, one of them fixed, and a scroll value of 64, column 2
// stands at 128 - 64 = 64, right beside the heading.
QRect Grid::cellRect(int row, int col) const {
    int x = scrollX(col), y = scrollY(row);
    if (col >= fixedCols_)
        x -= horizontalScrollBar()->value();
    if (row >= fixedRows_)
        y -= verticalScrollBar()->value();
    return QRect(x, y, colPx_[size_t(col)], rowPx_[size_t(row)]);
}

// The inverse of cellRect. The result holds the column in x and the row in y, the other way round
// from the (row, col) arguments elsewhere, and is (-1, -1) outside the cells.
QPoint Grid::cellAt(QPoint p) const {
    auto find = [](int pos, int fixedPx, int fixedN, int n, int offset,
                   const std::vector<int>& sizes) {
        if (pos < 0)
            return -1;
        // Positions past the headings are shifted by the scroll value and searched from the first
        // scrolling cell. With one fixed column, widths of 64 and an offset of 64, position 70
        // becomes 134; column 1 ends at 128 and column 2 at 192, so it is column 2.
        int at = pos < fixedPx ? pos : pos + offset;
        int first = pos < fixedPx ? 0 : fixedN;
        int edge = pos < fixedPx ? 0 : fixedPx;
        for (int i = first; i < n; ++i) {
            edge += sizes[size_t(i)];
            if (at < edge)
                return i;
        }
        return -1;
    };
    const int c = find(p.x(), fixedWidth(), fixedCols_, cols_, horizontalScrollBar()->value(),
                       colPx_);
    const int r = find(p.y(), fixedHeight(), fixedRows_, rows_, verticalScrollBar()->value(),
                       rowPx_);
    if (r < 0 || c < 0)
        return {-1, -1};
    return {c, r};
}

// Has to run after each change of the cell counts, the sizes or the viewport, since the ranges are
// worked out from them.
void Grid::updateScrollBars() {
    const int totalW = scrollX(cols_), totalH = scrollY(rows_);
    // Cells that fit the area without scroll bars need none: the bars shown while the grid
    // was still small (before it was first laid out) would otherwise keep themselves.
    const QSize full = maximumViewportSize();
    const QSize vp = totalW <= full.width() && totalH <= full.height() ? full : viewport()->size();
    // The headings count in both the total and the viewport, so the difference is what is hidden:
    // 500 pixels of columns in a viewport of 300 scroll from 0 to 200.
    horizontalScrollBar()->setRange(0, std::max(0, totalW - vp.width()));
    // A page is the area beside the headings, as the headings do not scroll.
    horizontalScrollBar()->setPageStep(std::max(1, vp.width() - fixedWidth()));
    verticalScrollBar()->setRange(0, std::max(0, totalH - vp.height()));
    verticalScrollBar()->setPageStep(std::max(1, vp.height() - fixedHeight()));
    // A turn of the wheel or a press on an arrow moves by whole rows and columns, not pixels.
    const int rowStep = rows_ > fixedRows_ ? rowPx_[size_t(rows_ - 1)] : DefaultRowPx;
    // The last row's height stands for the scrolling rows; at least 1, so that a last row of
    // height 0 does not stop the wheel and the arrows.
    verticalScrollBar()->setSingleStep(std::max(1, rowStep));
    horizontalScrollBar()->setSingleStep(DefaultColPx / 2);
}

void Grid::ensureVisible(int row, int col) {
    const QRect r = cellRect(row, col);
    const QSize vp = viewport()->size();
    // A fixed cell does not move with the bars, so it needs no scrolling in that direction.
    if (col >= fixedCols_) {
        // The headings cover the left part, so a cell starting at 20 behind a heading 64 wide
        // scrolls back by 44. On the other side right() is the cell's last pixel: 319 in a
        // viewport of 300 scrolls on by 20, to 299.
        if (r.left() < fixedWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                            (fixedWidth() - r.left()));
        else if (r.right() >= vp.width())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.right() -
                                            vp.width() + 1);
    }
    if (row >= fixedRows_) {
        if (r.top() < fixedHeight())
            verticalScrollBar()->setValue(verticalScrollBar()->value() -
                                          (fixedHeight() - r.top()));
        else if (r.bottom() >= vp.height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() -
                                          vp.height() + 1);
    }
}

void Grid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void Grid::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Window));
    // The far corner may lie above or left of the current cell, so the limits are put in order
    // first.
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    const bool range = r1 != r2 || c1 != c2;
    // Scrolled cells first, then the fixed columns' cells over them, and the fixed (heading)
    // rows last, so that rows scrolled up never cover the headings.
    for (int pass = 0; pass < 3; ++pass) {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c) {
                const bool fixed = r < fixedRows_ || c < fixedCols_;
                const int cellPass = r < fixedRows_ ? 2 : fixed ? 1 : 0;
                if (cellPass != pass)
                    continue;
                const QRect cell = cellRect(r, c);
                if (!cell.intersects(viewport()->rect()) || cell.isEmpty())
                    continue;
                QColor back = fixed ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
                QColor fore = pal.color(QPalette::Text);
                // For example, 255 is red, 65280 green and 16711680 blue.
                if (const int own = back_[size_t(r)][size_t(c)]; own >= 0)
                    back = QColor(own & 255, (own >> 8) & 255, (own >> 16) & 255);
                const bool current = r == row_ && c == col_;
                // The highlight overrides a cell's own colour. The current cell keeps its normal
                // colours, so it stands out in a range, and headings are not highlighted.
                if (!fixed && range && !current && r >= r1 && r <= r2 && c >= c1 && c <= c2) {
                    back = pal.color(QPalette::Highlight);
                    fore = pal.color(QPalette::HighlightedText);
                }
                p.fillRect(cell, back);
                p.setPen(pal.color(QPalette::Mid));
                // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle,
                // so it is shrunk by 1 to stay inside the cell.
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                p.setPen(fore);
                p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           qs(text_[size_t(r)][size_t(c)]));
                if (current && !fixed) {
                    QPen focus(pal.color(QPalette::Text), 1, Qt::DotLine);
                    p.setPen(focus);
                    p.drawRect(cell.adjusted(1, 1, -2, -2));
                }
            }
        }
    }
}

void Grid::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const QPoint cell = cellAt(e->position().toPoint());
    if (cell.x() >= 0 && cell.x() < fixedCols_ && cell.y() >= fixedRows_ && fixedCols_ < cols_) {
        // A press on a row's heading cell selects that row: its first cell is the current one.
        moveTo(cell.y(), fixedCols_, true);
        // Has to follow moveTo, which sets the far corner back to the current cell.
        select(cell.y(), cols_ - 1, true);
        dragging_ = e->button() == Qt::LeftButton;
        return;
    }
    // Also stops a press outside the cells, even without headings, since -1 is less than 0.
    if (cell.x() < fixedCols_ || cell.y() < fixedRows_)
        return;
    if (e->modifiers() & Qt::ShiftModifier)
        select(cell.y(), cell.x(), true);
    else
        moveTo(cell.y(), cell.x(), true);
    dragging_ = e->button() == Qt::LeftButton;
}

void Grid::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_)
        return;
    const QPoint p = e->position().toPoint();
    QPoint cell = cellAt(p);
    // Beyond the cells the selection stays as it was last.
    if (cell.x() < 0 || cell.y() < 0)
        return;
    // Dragging over a heading keeps the selection at the first cell below or beside it.
    select(std::max(cell.y(), fixedRows_), std::max(cell.x(), fixedCols_), true);
    ensureVisible(rowSel_, colSel_);
}

void Grid::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    fire(Click, true);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt delivers the second press of a double click as this event instead of a press, so the cell
    // and the drag are set up here. Handlers get Click, DblClick, then Click again at the second
    // release.
    mousePressEvent(e);
    fire(DblClick, true);
}

void Grid::keyPressEvent(QKeyEvent* e) {
    // The keys work out a wished-for cell that may lie outside the grid; it is clamped after the
    // switch.
    int r = row_, c = col_;
    switch (e->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Home: c = fixedCols_; break;
    case Qt::Key_End: c = cols_ - 1; break;
    // Page Up and Page Down go to the first and last scrolling row, not by a screenful.
    case Qt::Key_PageUp: r = fixedRows_; break;
    case Qt::Key_PageDown: r = rows_ - 1; break;
    default: {
        int key = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            key = 13;
        else if (e->key() == Qt::Key_Backspace)
            key = 8;
        else if (e->key() == Qt::Key_Escape)
            key = 27;
        else if (!e->text().isEmpty() && e->text().at(0).unicode() < 256)
            key = e->text().at(0).unicode();
        // Keys without a character code below 256, such as function keys, go to the base class.
        if (key == 0) {
            QAbstractScrollArea::keyPressEvent(e);
            return;
        }
        if (KeyPress)
            ui::RunGuarded([&] { KeyPress(key); });
        // No cell editing uses Escape; it goes on to the window, which may close on it.
        if (key == 27)
            e->ignore();
        return;
    }
    }
    r = std::clamp(r, fixedRows_, rows_ - 1);
    c = std::clamp(c, fixedCols_, cols_ - 1);
    // The step is worked out from the current cell and added to the far corner: with the current
    // row 2 and the far corner in row 4, Shift and Down give 5 - the current cell stays in row 2.
    if (e->modifiers() & Qt::ShiftModifier) {
        // Shift and an arrow stretch the selection from its far corner.
        int sr = rowSel_ + (r - row_), sc = colSel_ + (c - col_);
        select(std::clamp(sr, fixedRows_, rows_ - 1), std::clamp(sc, fixedCols_, cols_ - 1),
               true);
        ensureVisible(rowSel_, colSel_);
    } else {
        // Noted before moveTo overwrites row_ and col_. At the edge of the grid moveTo still
        // shrinks the selection, but KeyMove is not raised.
        const bool moved = r != row_ || c != col_;
        moveTo(r, c, true);
        ensureVisible(row_, col_);
        if (moved)
            fire(KeyMove, true);
    }
}

} // namespace kqt
