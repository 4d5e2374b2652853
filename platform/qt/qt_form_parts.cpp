/*
 * Builds labels, text boxes and buttons at pixel rectangles and keeps windows within the room of
 * their screen. An axis caption keeps its text as given; an event filter paints it, splitting the
 * text with axisLabelParts and placing the parts with axisLabelBoxes afresh at each paint, so a
 * new caption, font or width needs no extra call. For a window that may be larger than the screen,
 * ScrollingPage::fitScreen takes the room from innerRoomOnScreen, turns it into a window size with
 * sizeFor and applies it to the window.
 */
#include "platform/qt/qt_form_parts.h"

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form.h"

#include <algorithm>
#include <cmath>
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace kqt {

namespace {

// The caption owns this filter, but the button is held by plain pointer, so the button has to live
// as long as the caption can receive clicks.
class ClickForward : public QObject {
public:
    ClickForward(QObject* parent, QAbstractButton* target) : QObject(parent), target_(target) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The release of whichever mouse button counts. Returning true keeps the event from the
        // caption; with a disabled button the caption handles the release itself.
        if (e->type() == QEvent::MouseButtonRelease && target_->isEnabled()) {
            target_->click();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QAbstractButton* target_;
};

// Paints an axis label's parts spread over its width; the label's own text stays its caption.
class AxisSpread : public QObject {
public:
    explicit AxisSpread(Label* label) : QObject(label), label_(label) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Returning true for the paint event further down replaces the label's own drawing, which
        // would otherwise show the raw text with its runs of blanks underneath.
        if (o != label_ || e->type() != QEvent::Paint)
            return QObject::eventFilter(o, e);
        QPainter p(label_);
        p.setFont(label_->font());
        p.setPen(label_->palette().color(label_->foregroundRole()));
        const std::vector<std::string> parts = axisLabelParts(label_->Caption());
        const std::vector<QRect> boxes = axisLabelBoxes(*label_);
        for (std::size_t i = 0; i < parts.size() && i < boxes.size(); ++i)
            p.drawText(boxes[i], Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(parts[i]));
        return true;
    }

private:
    Label* label_;
};

} // namespace

// Splits at runs of two or more blanks, while a single blank stays inside its part. "0   50  100 "
// has its first run at 1 and its next at 6, which gives "0", "50" and "100"; empty or blank text
// gives no parts.
std::vector<std::string> axisLabelParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t i = text.find_first_not_of(' ');
    while (i != std::string::npos) {
        std::size_t end = text.find("  ", i);
        parts.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos)
            break;
        i = text.find_first_not_of(' ', end);
    }
    // Just the last part can end in a blank, as the others stop where a run begins. A part starts
    // with a non-blank, so the search finds something and the erase is well defined.
    for (std::string& part : parts)
        part.erase(part.find_last_not_of(' ') + 1);
    return parts;
}

// Shares out the width left over beside each part's own text: in a label 200 wide, three parts 20
// wide start at 0, 90 and 180. A lone part stands at 0, which also avoids dividing by n - 1 = 0.
std::vector<QRect> axisLabelBoxes(const Label& label) {
    const std::vector<std::string> parts = axisLabelParts(label.Caption());
    const QFontMetrics fm(label.font());
    std::vector<QRect> boxes;
    const int n = int(parts.size());
    for (int i = 0; i < n; ++i) {
        const int w = fm.horizontalAdvance(QString::fromStdString(parts[std::size_t(i)]));
        // The first flush left, the last flush right, the others evenly between.
        int left = n == 1 ? 0 : int(std::lround(double(label.width() - w) * i / (n - 1)));
        // A part wider than the label would get a negative place; it starts at 0 instead. The max
        // keeps the upper limit from falling below the lower one, which std::clamp requires.
        left = std::clamp(left, 0, std::max(0, label.width() - w));
        boxes.emplace_back(left, 0, w, label.height());
    }
    return boxes;
}

Label* axisLabel(QWidget* parent, const std::string& text, QRect where) {
    Label* l = label(parent, text, where, Qt::AlignLeft | Qt::AlignVCenter, false);
    // The filter is a child of the label and goes with it.
    l->installEventFilter(new AxisSpread(l));
    return l;
}

Label* label(QWidget* parent, const std::string& text, QRect where, Qt::Alignment align,
             bool wrap) {
    auto* l = new Label(parent);
    l->SetCaption(text);
    l->setGeometry(where);
    l->setAlignment(align);
    if (wrap)
        l->setWordWrap(true);
    return l;
}

TextBox* textBox(QWidget* parent, QRect where) {
    auto* t = new TextBox(parent);
    t->setGeometry(where);
    return t;
}

CommandButton* button(QWidget* parent, const std::string& text, QRect where) {
    auto* b = new CommandButton(parent);
    b->setText(QString::fromStdString(text));
    b->setGeometry(where);
    return b;
}

// If a caption is given two buttons, the later one gets the click while it is enabled, because Qt
// asks the filter installed last first and that one consumes the release.
void forwardClicks(QWidget* caption, QAbstractButton* button) {
    caption->installEventFilter(new ClickForward(caption, button));
}

void keepOnScreen(QWidget& w) {
    const QScreen* screen = w.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QPoint p = w.pos();
    // A window wider or higher than the room is put at the room's left or top edge, so its
    // beginning stays in view. With left() 0 and right() 1023, a window 800 wide may start at 223
    // at most.
    p.setX(std::clamp(p.x(), room.left(), std::max(room.left(), room.right() - w.width())));
    p.setY(std::clamp(p.y(), room.top(), std::max(room.top(), room.bottom() - w.height())));
    if (p != w.pos())
        w.move(p);
}

// Returns an invalid size when there is no screen at all; fitScreen tests for that and falls back
// to the design.
QSize innerRoomOnScreen(const QWidget& window) {
    const auto* main = dynamic_cast<const Form*>(ui::MainWindow());
    const QWidget* over = main ? main->frame()->window() : nullptr;
    if (over && !over->isVisible())
        over = nullptr;
    const QScreen* screen = over ? over->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The frame is known once a window is on the screen: the window's own, else the main
    // window's; before either, room for a common title bar and borders.
    QSize frame(8, 32);
    // Equal frame and inner geometry means the frame is not known yet, so such a window gives no
    // measure.
    if (window.isVisible() && window.frameGeometry() != window.geometry())
        frame = window.frameGeometry().size() - window.geometry().size();
    else if (over && over->frameGeometry() != over->geometry())
        frame = over->frameGeometry().size() - over->geometry().size();
    return screen->availableGeometry().size() - frame;
}

// The constructor puts its own layout on the window, so the window must not have another; controls
// belong on page(), not on the window.
ScrollingPage::ScrollingPage(QWidget& window, QSize designed)
    : QScrollArea(&window), window_(window), designed_(designed) {
    setFrameShape(QFrame::NoFrame);
    // The page fills a window larger than the design and keeps the design in a smaller one.
    setWidgetResizable(true);
    auto* page = new QWidget;
    page->setMinimumSize(designed);
    setWidget(page);
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(this);
    // The control the Tab key reaches is scrolled into view whole.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal comes for focus changes in the whole application, and with null when the
        // focus is lost.
        if (now && widget()->isAncestorOf(now))
            showWhole(*now);
    });
}

// ensureVisible takes a point and margins, so the centre with half the size shows the whole
// control plus 4 pixels: one of 100 by 20 asks for margins of 54 and 14.
void ScrollingPage::showWhole(const QWidget& control) {
    const QRect at(control.mapTo(widget(), QPoint(0, 0)), control.size());
    ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 4, at.height() / 2 + 4);
}

QSize ScrollingPage::sizeFor(QSize room) const {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A page cut across needs a scroll bar under it, one cut down a bar beside it; each bar
    // takes room from the other way.
    bool across = false, down = false;
    // The second pass is needed because a bar found for the height can make the width too small.
    // Design 800 by 600, bar 16, room 810 by 590: the first pass finds only down, the second finds
    // 816 > 810 and sets across too. Further passes would change nothing.
    for (int pass = 0; pass < 2; ++pass) {
        across = designed_.width() + (down ? bar : 0) > room.width();
        down = designed_.height() + (across ? bar : 0) > room.height();
    }
    return QSize(designed_.width() + (down ? bar : 0), designed_.height() + (across ? bar : 0))
        .boundedTo(room);
}

// This leaves the window's size alone; call fitScreen afterwards to fit it to the new design.
void ScrollingPage::setDesigned(QSize designed) {
    designed_ = designed;
    widget()->setMinimumSize(designed);
}

void ScrollingPage::fitScreen() {
    const QSize room = innerRoomOnScreen(window_);
    const QSize size = room.isValid() ? sizeFor(room) : designed_;
    // resize() cannot leave the limits of a fixed window, so the limits themselves are moved.
    if (window_.minimumSize() == window_.maximumSize())
        window_.setFixedSize(size); // a window of fixed size keeps it
    else
        window_.resize(size);
}

} // namespace kqt
