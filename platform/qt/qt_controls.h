// The small controls of the windows, with the original's event rules where the windows rely
// on them: a text set from code runs its Change handler when it changes; selecting a list or
// combo entry, an option button or a check box from code runs its Click handler; emptying a
// list or combo box runs nothing. The user's actions run their handlers under the error guard;
// the program's own changes pass an error on to the code that made them.
#pragma once
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_chart.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_control.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace kqt {

using Handler = std::function<void()>;

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& text);
    Handler Change, GotFocus, LostFocus;
    std::function<void(int& keyAscii)> KeyPress;
    // The width in pixels at which the box shows the text whole, in its font and frame.
    int WidthToShow(const std::string& text) const;
    // Whether the box is wide enough for its text; a text it cuts shows whole as its tool tip
    // (unless the box has a tip of its own).
    bool ShowsTextWhole() const;

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool fromCode_ = false;
};

// A multi-line text box (notes, messages); Locked keeps the user from typing into it.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);
    std::string Text() const;
    void SetText(const std::string& text); // runs Change when the text changes
    void SetLocked(bool on) { setReadOnly(on); }
    Handler Change;

private:
    bool fromCode_ = false;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr) : QLabel(parent) {}
    std::string Caption() const;
    void SetCaption(const std::string& text);
    // Shows what model code writes to the target from now on.
    void bindText(ui::TextTarget& target);
    // A label filled with one colour (a colour swatch); BackColor() is the colour shown.
    void SetBackColor(ui::Color c);
    ui::Color BackColor() const { return back_; }
    // A press and release of the left button over the label.
    Handler Click;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    ui::Color back_ = 0;
    bool pressed_ = false;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    Handler Click;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    int Value() const; // 0 clear, 1 checked, 2 greyed
    void SetValue(int v); // runs Click when the value changes
    Handler Click;

private:
    bool fromCode_ = false;
};

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    bool Value() const { return isChecked(); }
    void SetValue(bool on); // True runs Click, as a click does
    Handler Click;

private:
    bool fromCode_ = false;
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    void SetCaption(const std::string& text);
};

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    void AddItem(const std::string& text); // the selection stays as it was (none at first)
    void Clear(); // no entry selected afterwards, and no Click
    int ListCount() const { return count(); }
    std::string List(int index) const; // "" outside the list
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index); // runs Click when it selects another entry
    std::string Text() const;
    Handler Click;
    // Whether the closed box shows its current entry whole; a cut entry shows whole as the
    // box's tool tip.
    bool ShowsTextWhole() const;

protected:
    bool event(QEvent* e) override;
    // The opened list is as wide as its widest entry, so every entry shows whole.
    void showPopup() override;
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    void AddItem(const std::string& text);
    void Clear();
    int ListCount() const { return count(); }
    std::string List(int index) const;
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index); // runs Click when it selects another entry
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    Handler Click, DblClick;

protected:
    bool filling_ = false;
};

// The files of a pattern ("*.sts") in a folder, the current directory unless one is set.
class FileListBox : public ListBox {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr) : ListBox(parent) {}
    std::string Path() const;
    void SetPath(const std::string& folder); // lists again
    std::string Pattern() const { return pattern_; }
    void SetPattern(const std::string& pattern); // lists again
    void Refresh();
    std::string FileName() const; // the selected entry, "" when none

private:
    std::string path_;
    std::string pattern_ = "*.*";
};

class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    int Tab() const { return currentIndex(); }
    void SetTab(int index); // runs Click when it changes the tab
    Handler Click;
};

// Two arrow buttons that raise SpinUp and SpinDown, repeating while held.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);
    Handler SpinUp, SpinDown;
    QAbstractButton* upButton() const { return up_; }
    QAbstractButton* downButton() const { return down_; }

private:
    QAbstractButton* up_;
    QAbstractButton* down_;
};

// A list view in report form: column headers with widths in twips, items with sub-items.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    void AddColumn(const std::string& text, double widthTwips);
    void ClearColumns();
    int AddItem(const std::string& text); // its index
    void SetSubItem(int item, int column, const std::string& text);
    std::string ItemText(int item, int column) const;
    Handler Click;
};

} // namespace kqt

namespace kqt {

// A line drawn on a window between two points given in twips of its parent, in a colour and
// a width in pixels (the series lines of the legend windows).
class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget* parent = nullptr);
    void SetPoints(double x1, double y1, double x2, double y2);
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    ui::Color BorderColor = ui::RGB(0, 0, 0);
    void SetBorderColor(ui::Color c);
    // A rim a pixel wide on each side of the line, under it (-1: none).
    ui::Color OutlineColor = -1;
    void SetOutlineColor(ui::Color c);
    void SetBorderWidth(int px);
    int BorderWidth() const { return width_; }
    // A legend's sample of a chart series, drawn as the chart draws the series: the line in the
    // series' colour and pen style (none: markers only), its point markers along it. Sets the
    // border colour to the series' line colour.
    void SetSeriesStyle(const ui::SeriesStyle& style);
    const ui::SeriesStyle& Series() const { return series_; }
    // The radius of the sample's markers, in pixels.
    static constexpr int MarkerRadius = 4;
    // Where the sample's markers stand, in the widget's pixels.
    std::vector<QPoint> MarkerPoints() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int width_ = 1;
    ui::SeriesStyle series_{0, 0, ui::chLineSolid, ui::chMarkNone};
};

} // namespace kqt
