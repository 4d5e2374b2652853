/*
 * Adapts Qt's stock widgets to the window code's vocabulary: std::string properties, numeric
 * values and assignable handlers such as Change and Click. User input arrives as a Qt signal or an
 * overridden event and is passed to raiseEvent with true; setters that report a change pass false.
 * So that one change does not run its handler twice, the text, check and option controls raise
 * fromCode_ while they write, and the lists and combo boxes block their signals. The setters
 * announce a change after the widget holds it, so a handler reads the new value. The line control
 * raises nothing: its setters recompute its rectangle or repaint it, and painting derives all
 * positions from the stored end points.
 */
#include "platform/qt/qt_controls.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_chart.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace kqt {

// --- text box -------------------------------------------------------------------------------

namespace {
// A tool tip asked of a control that has none of its own: the control's text where it cuts it,
// else no tip.
void tipCutText(QWidget& w, QEvent* e, const QString& text, bool whole) {
    // An ignored tool tip event lets Qt offer it to the parent widget, so a tip set there can
    // still appear; hiding first removes a tip left from an earlier position.
    if (text.isEmpty() || whole) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text, &w);
    }
}
} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // textChanged fires for typing and for setText alike; the flag leaves the second case to
    // SetText, which reports it as the program's change.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!fromCode_)
            raiseEvent(Change, true);
    });
}

std::string TextBox::Text() const { return ss(text()); }

void TextBox::SetText(const std::string& t) {
    const QString next = qs(t);
    // Setting the same text again ends here, so a Change handler that writes back an unchanged
    // value does not call itself without end.
    if (next == text())
        return;
    fromCode_ = true;
    setText(next);
    fromCode_ = false;
    raiseEvent(Change, false);
}

// The result does not depend on how wide the box is now: width() minus the contents width leaves
// just the frame. With a box of 100, contents of 94, no text margins and a text of 60 pixels, it
// gives 60 + 6 + 0 + 5 = 71, so ShowsTextWhole is true.
int TextBox::WidthToShow(const std::string& text) const {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins margins = textMargins();
    // The line edit keeps 2 pixels free at either side of its text, and 1 for the cursor.
    const int own = 2 * 2 + 1;
    return fontMetrics().horizontalAdvance(qs(text)) + (width() - contents.width()) +
           margins.left() + margins.right() + own;
}

bool TextBox::ShowsTextWhole() const {
    return WidthToShow(Text()) <= width();
}

bool TextBox::event(QEvent* e) {
    // A tip set on the box itself goes to the base class; only a box without one falls back to its
    // cut text.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        tipCutText(*this, e, text(), ShowsTextWhole());
        return true;
    }
    return QLineEdit::event(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    // The base class runs first, so the handler finds the focus change already carried out and
    // what it does to the text or selection is not undone by Qt.
    QLineEdit::focusInEvent(e);
    raiseEvent(GotFocus, true);
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    raiseEvent(LostFocus, true);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // Keys that produce no text, such as the arrows, and characters above 255 bypass the handler
    // and go straight to the line edit. Backspace does carry text, so the handler sees it as 8.
    if (KeyPress && !e->text().isEmpty() && e->text().at(0).unicode() < 256) {
        int key = e->text().at(0).unicode();
        // Return and the keypad's Enter both reach the handler as 13, whatever text the event
        // carries.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            key = 13;
        ui::RunGuarded([&] { KeyPress(key); });
        if (key == 0) // the handler swallowed the key
            return;
    }
    QLineEdit::keyPressEvent(e);
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!fromCode_)
            raiseEvent(Change, true);
    });
}

std::string TextArea::Text() const {
    // Lines end in CR LF, as the original's text boxes held them.
    return ss(toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

void TextArea::SetText(const std::string& t) {
    QString next = qs(t);
    // The editor keeps bare line feeds, so the text is brought to that form before the comparison.
    // Otherwise "a\r\nb" would never equal the stored "a\nb", and setting what Text() returned
    // would run Change each time.
    next.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (next == toPlainText())
        return;
    fromCode_ = true;
    setPlainText(next);
    fromCode_ = false;
    raiseEvent(Change, false);
}

// --- label, button, frame -------------------------------------------------------------------

std::string Label::Caption() const { return ss(text()); }

void Label::SetCaption(const std::string& t) { setText(qs(t)); }

void Label::bindText(ui::TextTarget& target) {
    // The target may outlive the label, so the stored function holds a guarded pointer, which
    // becomes null when the label is destroyed; later writes then do nothing.
    QPointer<Label> self(this);
    target.bind([self](const std::string& t) {
        if (self)
            self->setText(qs(t));
    });
}

void Label::SetBackColor(ui::Color c) {
    back_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(c));
    setPalette(pal);
    // Without this a child widget leaves its background to the parent and the palette colour would
    // not show.
    setAutoFillBackground(true);
}

void Label::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    // Assigned on each press, so pressing another button in between cancels a click that the left
    // button had begun.
    pressed_ = e->button() == Qt::LeftButton;
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
    // Cleared before the handler runs, since a handler may open a dialog and let further mouse
    // events in.
    pressed_ = false;
    if (click)
        raiseEvent(Click, true);
}

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(Click, true); });
}

void Frame::SetCaption(const std::string& t) { setTitle(qs(t)); }

// --- check box and option button ------------------------------------------------------------

// Click follows the box's state, however it changes (mouse, keyboard, assistive technology),
// not only the mouse's click; a change from code raises it as the program's own.
CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::stateChanged, this, [this] {
        if (!fromCode_)
            raiseEvent(Click, true);
    });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::SetValue(int v) {
    if (v == Value())
        return;
    // The grey state exists only in a tristate box. The box stays tristate afterwards, so the
    // user's clicks can reach grey as well.
    if (v == 2)
        setTristate(true);
    fromCode_ = true;
    // Values other than 1 and 2 clear the box.
    setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    fromCode_ = false;
    raiseEvent(Click, false);
}

// Click when the button becomes the chosen one, however it is chosen.
OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing one button of a group switches off its neighbour, which also emits toggled. The
        // test of on keeps the neighbour silent; its own fromCode_ is not set while this button is
        // being written.
        if (on && !fromCode_)
            raiseEvent(Click, true);
    });
}

void OptionButton::SetValue(bool on) {
    fromCode_ = true;
    setChecked(on);
    fromCode_ = false;
    // There is no comparison with the old state, so setting True on a button already chosen runs
    // Click again; setting False runs nothing.
    if (on)
        raiseEvent(Click, false);
}

// --- combo box ------------------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // Qt emits activated for the user's choice only, even when the same entry is picked again, so
    // no flag is needed here.
    connect(this, &QComboBox::activated, this, [this] { raiseEvent(Click, true); });
}

void ComboBox::AddItem(const std::string& text) {
    const QSignalBlocker block(this);
    // For an empty box this is -1, and putting it back undoes Qt's own selection of entry 0.
    const int was = currentIndex();
    addItem(qs(text));
    setCurrentIndex(was); // an empty box would otherwise select its first entry
}

void ComboBox::Clear() {
    const QSignalBlocker block(this);
    clear();
}

std::string ComboBox::List(int index) const {
    return index >= 0 && index < count() ? ss(itemText(index)) : std::string();
}

void ComboBox::SetListIndex(int index) {
    // -1 is allowed and means no selection. With three entries the valid range is -1 to 2.
    if (index < -1 || index >= count())
        basic::raise(basic::ErrInvalidCall, "list index " + std::to_string(index));
    if (index == currentIndex())
        return;
    {
        // The block ends with this inner scope, before Click is raised, so the handler runs with
        // the box's signals working again.
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    if (index >= 0)
        raiseEvent(Click, false);
}

std::string ComboBox::Text() const { return ss(currentText()); }

bool ComboBox::ShowsTextWhole() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Measures the style's text field, without the frame and the arrow button, since only that
    // part can show the entry.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().horizontalAdvance(currentText()) <= field.width();
}

bool ComboBox::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        tipCutText(*this, e, currentText(), ShowsTextWhole());
        return true;
    }
    return QComboBox::event(e);
}

void ComboBox::showPopup() {
    int widest = 0;
    // The list may have another font than the closed box, so the entries are measured in the
    // list's own.
    const QFontMetrics fm(view()->font());
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    // Room for the entries' margins and the list's scroll bar.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view());
    // The list is never narrower than the box. With a box of 120, a widest entry of 180, an
    // average character of 7 and a scroll bar of 16, the minimum is 180 + 14 + 16 = 210.
    view()->setMinimumWidth(std::max(width(), widest + 2 * fm.averageCharWidth() + scrollBar));
    QComboBox::showPopup();
}

// --- list box and file list -----------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemClicked, this, [this] { raiseEvent(Click, true); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { raiseEvent(DblClick, true); });
    // Keys that move the selection click as the mouse does.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // A mouse click also moves the current row, and itemClicked reports that one; the button
        // test prevents a second Click. The focus test leaves out row changes made while the user
        // is working elsewhere.
        if (!filling_ && row >= 0 && !(QApplication::mouseButtons() & Qt::LeftButton) &&
            hasFocus())
            raiseEvent(Click, true);
    });
}

void ListBox::AddItem(const std::string& text) {
    const QSignalBlocker block(this);
    addItem(qs(text));
}

void ListBox::Clear() {
    const QSignalBlocker block(this);
    clear();
}

std::string ListBox::List(int index) const {
    // item() gives null outside the list, which covers negative indexes too.
    const QListWidgetItem* it = item(index);
    return it ? ss(it->text()) : std::string();
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= count())
        basic::raise(basic::ErrInvalidCall, "list index " + std::to_string(index));
    if (index == currentRow())
        return;
    {
        const QSignalBlocker block(this);
        setCurrentRow(index);
        // The current row and the selection are separate in Qt, so removing the current row is
        // followed by clearing the highlight.
        if (index < 0)
            clearSelection();
    }
    if (index >= 0)
        raiseEvent(Click, false);
}

bool ListBox::Selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void ListBox::SetSelected(int index, bool on) {
    QListWidgetItem* it = item(index);
    if (!it)
        basic::raise(basic::ErrInvalidCall, "list index " + std::to_string(index));
    // Marks an entry without moving the current row, and runs no handler.
    const QSignalBlocker block(this);
    it->setSelected(on);
}

// With no folder set, the current directory is looked up at each call, so a later Refresh follows
// a change of it.
std::string FileListBox::Path() const { return path_.empty() ? basic::CurDir() : path_; }

void FileListBox::SetPath(const std::string& folder) {
    path_ = folder;
    Refresh();
}

void FileListBox::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    Refresh();
}

void FileListBox::Refresh() {
    QDir dir(qs(Path()));
    // Several patterns can be given with semicolons: "*.sts;*.txt" lists both kinds, and a
    // trailing semicolon adds no empty pattern.
    const QStringList patterns = qs(pattern_).split(';', Qt::SkipEmptyParts);
    const QStringList names = dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Relisting therefore runs no Click, although the entries are removed and added again.
    const QSignalBlocker block(this);
    clear();
    for (const QString& n : names)
        addItem(n);
}

std::string FileListBox::FileName() const {
    const QListWidgetItem* it = currentItem();
    return it ? ss(it->text()) : std::string();
}

// --- tabs, spin button, list view -----------------------------------------------------------

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    // A click on the tab already shown raises Click too. A click beside the tabs arrives as -1 and
    // is passed over.
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) {
            // The signal comes before the bar has switched by itself, so the page is changed here
            // for the handler to read the new Tab().
            setCurrentIndex(index);
            raiseEvent(Click, true);
        }
    });
}

void TabControl::SetTab(int index) {
    if (index < 0 || index >= count())
        basic::raise(basic::ErrInvalidCall, "tab " + std::to_string(index));
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    raiseEvent(Click, false);
}

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        // While held, a repeating button emits clicked again and again, which is what makes the
        // spin events repeat.
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { raiseEvent(SpinUp, true); });
    connect(down, &QToolButton::clicked, this, [this] { raiseEvent(SpinDown, true); });
    up_ = up;
    down_ = down;
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    // A tree widget starts with one column; removing it gives the first AddColumn index 0.
    setColumnCount(0);
    // Keeps the last column at the width given to AddColumn instead of filling the view.
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this, [this] { raiseEvent(Click, true); });
}

void ListView::AddColumn(const std::string& text, double widthTwips) {
    const int c = columnCount();
    setColumnCount(c + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(c, qs(text));
    setColumnWidth(c, toPx(widthTwips));
}

void ListView::ClearColumns() {
    // The rows go with the columns, so items must be added again afterwards.
    clear();
    setColumnCount(0);
}

int ListView::AddItem(const std::string& text) {
    auto* it = new QTreeWidgetItem(this);
    it->setText(0, qs(text));
    // The new item is appended, so its index is the count less one: the third item returns 2.
    return topLevelItemCount() - 1;
}

void ListView::SetSubItem(int item, int column, const std::string& text) {
    QTreeWidgetItem* it = topLevelItem(item);
    // Column 0 is accepted even before a column exists, as AddItem writes there under the same
    // condition.
    if (!it || column < 0 || column >= std::max(1, columnCount()))
        basic::raise(basic::ErrSubscript, "list item " + std::to_string(item));
    it->setText(column, qs(text));
}

std::string ListView::ItemText(int item, int column) const {
    const QTreeWidgetItem* it = topLevelItem(item);
    return it ? ss(it->text(column)) : std::string();
}

} // namespace kqt

namespace kqt {

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    // The rectangle around a slanted line covers much more than the line; clicks in it go to the
    // controls beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::SetPoints(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    place();
}

void LineControl::SetBorderColor(ui::Color c) {
    // BorderColor is a public field, so assigning it directly does not repaint; this setter does.
    BorderColor = c;
    update();
}

void LineControl::SetOutlineColor(ui::Color c) {
    OutlineColor = c;
    update();
}

void LineControl::SetBorderWidth(int px) {
    width_ = std::max(1, px);
    place();
}

void LineControl::SetSeriesStyle(const ui::SeriesStyle& style) {
    series_ = style;
    BorderColor = style.lineColor;
    // Places again rather than just repainting, because a style with markers needs a larger
    // rectangle than one without.
    place();
}

// The widget covers the line's box, widened by the pen and the markers.
void LineControl::place() {
    // The full pen width on each side also holds the outline, which is two pixels wider than the
    // line. From (10,20) to (110,20) in pixels with width 1 and markers, pad is max(1, 4 + 2) = 6,
    // giving a widget at (4,14) of 113 by 13.
    const int pad = std::max(width_, chartMarker(series_) != ui::chMarkNone ? MarkerRadius + 2 : 0);
    // The ends may come in any order, so each edge takes the smaller or larger coordinate.
    const int l = std::min(toPx(x1_), toPx(x2_)) - pad, t = std::min(toPx(y1_), toPx(y2_)) - pad;
    const int r = std::max(toPx(x1_), toPx(x2_)) + pad, b = std::max(toPx(y1_), toPx(y2_)) + pad;
    setGeometry(l, t, r - l + 1, b - t + 1);
    update();
}

// Three points of the series: near both ends and in the middle.
std::vector<QPoint> LineControl::MarkerPoints() const {
    if (chartMarker(series_) == ui::chMarkNone)
        return {};
    // The end points are in the parent's coordinates and painting in the widget's, hence the
    // subtraction. Ends at (6,6) and (106,6) within the widget put the markers at x = 21, 56 and
    // 91.
    const QPoint origin = geometry().topLeft();
    const QPoint a = QPoint(toPx(x1_), toPx(y1_)) - origin,
                 b = QPoint(toPx(x2_), toPx(y2_)) - origin;
    std::vector<QPoint> points;
    for (double f : {0.15, 0.5, 0.85})
        points.push_back(a + (b - a) * f);
    return points;
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint origin = geometry().topLeft();
    const QPoint a = QPoint(toPx(x1_), toPx(y1_)) - origin,
                 b = QPoint(toPx(x2_), toPx(y2_)) - origin;
    auto colour = [](ui::Color c) { return QColor(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c)); };
    const Qt::PenStyle pen = chartLineStyle(series_.line);
    const int marker = chartMarker(series_);
    const std::vector<QPoint> marks = MarkerPoints();
    // Everything of the outline is drawn before the line and markers, so only its rim stays
    // visible.
    if (OutlineColor != -1) {
        if (pen != Qt::NoPen) {
            // Square caps carry the outline past both ends, where the line itself stops flat, so
            // the rim closes around the ends too.
            p.setPen(QPen(colour(OutlineColor), width_ + 2, pen, Qt::SquareCap));
            p.drawLine(a, b);
        }
        // The same marker with a thicker pen grows beyond its own edge and so forms the rim around
        // it.
        p.setPen(QPen(colour(OutlineColor), 3));
        p.setBrush(colour(OutlineColor));
        for (const QPoint& at : marks)
            drawChartMarker(p, marker, at, MarkerRadius);
    }
    if (pen != Qt::NoPen) {
        p.setPen(QPen(colour(BorderColor), width_, pen, Qt::FlatCap));
        p.drawLine(a, b);
    }
    // A pen of width 0 draws one pixel wide in Qt, keeping the marker close to its radius.
    p.setPen(QPen(colour(series_.markColor), 0));
    p.setBrush(colour(series_.markColor));
    for (const QPoint& at : marks)
        drawChartMarker(p, marker, at, MarkerRadius);
}

} // namespace kqt
