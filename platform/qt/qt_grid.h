// The grid control of the editors: fixed heading rows and columns, cell texts, the current
// cell and the selection as the user dragged it, column widths in twips, and the events click,
// cell change, selection change and key press, raised as the original raised them, also when
// the program moves the current cell. It has no cell editor of its own: editors type into
// cells through KeyPress.
#pragma once
#include <QAbstractScrollArea>
#include <functional>
#include <string>
#include <vector>

namespace kqt {

class Grid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    void SetRows(int n); // texts of the remaining cells stay
    void SetCols(int n);
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    void SetFixedRows(int n);
    void SetFixedCols(int n);

    // Cells outside the grid raise error 9.
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);
    std::string Text() const { return TextMatrix(row_, col_); } // the current cell
    void SetText(const std::string& text) { SetTextMatrix(row_, col_, text); }
    void Clear(); // every cell's text

    // Background colour of one cell (-1: the grid's own); the current cell's by default.
    int CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, int color);
    void SetCellBackColor(int color) { SetCellBackColor(row_, col_, color); }

    // The current cell. Setting it from code raises LeaveCell, EnterCell and RowColChange when
    // it moves, and collapses the selection to it (SelChange when that changes it).
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The far corner of the selection: the current cell is one corner, this the other, as the
    // user dragged it (it may lie above or left of the current cell).
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void SetRowSel(int row);
    void SetColSel(int col);

    double ColWidth(int col) const; // twips
    void SetColWidth(int col, double twips);
    double RowHeight(int row) const; // twips
    void SetRowHeight(int row, double twips);

    std::function<void()> Click, DblClick, RowColChange, SelChange, EnterCell, LeaveCell;
    std::function<void(int& keyAscii)> KeyPress;
    // The user moved the current cell with an arrow, Home, End or a page key (after the cell
    // events of the move); the key editing of the editors ends an entry on it.
    std::function<void()> KeyMove;

    // Where a cell stands in the viewport, for tests and painting.
    QRect cellRect(int row, int col) const;
    // The cell under a viewport point, (-1, -1) when none.
    QPoint cellAt(QPoint p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void checkCell(int row, int col) const;
    void moveTo(int row, int col, bool byUser);
    void select(int rowSel, int colSel, bool byUser);
    void fire(const std::function<void()>& event, bool byUser);
    void ensureVisible(int row, int col);
    void updateScrollBars();
    int fixedWidth() const;
    int fixedHeight() const;
    int scrollX(int col) const; // left edge before scrolling
    int scrollY(int row) const;

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    std::vector<std::vector<std::string>> text_;
    std::vector<std::vector<int>> back_;
    std::vector<int> colPx_, rowPx_;
    bool dragging_ = false;
};

} // namespace kqt
