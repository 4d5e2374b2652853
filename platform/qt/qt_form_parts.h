// What the windows share in building themselves: captions, boxes and buttons at a designed place
// (kqt::tw, in twips), captions that click the button beside them, and keeping a window on the
// screen.
#pragma once
#include <QRect>
#include <QScrollArea>

#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace kqt {

class CommandButton;
class Label;
class TextBox;

// A caption at that place; wrapped over several lines unless `wrap` is false.
Label* label(QWidget* parent, const std::string& text, QRect where,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = true);
// An empty text box at that place.
TextBox* textBox(QWidget* parent, QRect where);
// A command button with that text at that place.
CommandButton* button(QWidget* parent, const std::string& text, QRect where);
// An axis caption whose parts (the texts between runs of two or more blanks) stand spread
// over its width, as a caption spaced out for the picture above it reads: the first at the
// left end, the last at the right end, the others evenly between. Caption() is the text given.
Label* axisLabel(QWidget* parent, const std::string& text, QRect where);
// The parts of such a caption, in order.
std::vector<std::string> axisLabelParts(const std::string& text);
// Where each part of an axis label stands, in the label's pixels.
std::vector<QRect> axisLabelBoxes(const Label& label);

// A click on the caption (a wrapping label beside a button) clicks the button.
void forwardClicks(QWidget* caption, QAbstractButton* button);
// Centred over a main window smaller than itself, a window would start off the screen: moved
// back onto it.
void keepOnScreen(QWidget& window);

// The room a window has on the screen it opens on (the main window's, once that is shown):
// the screen's available area less the frame the window manager puts around a window.
QSize innerRoomOnScreen(const QWidget& window);

// A window designed larger than a small screen: its controls stand on page() at their
// designed places; the page fills the window and scrolls where the window is smaller than the
// design. fitScreen() opens the window at its designed size, or at the room the screen has
// where that is less.
class ScrollingPage : public QScrollArea {
public:
    ScrollingPage(QWidget& window, QSize designed);
    QWidget* page() const { return widget(); }
    QSize designed() const { return designed_; }
    // The smallest page that shows the whole design (a layout that changes with its texts).
    void setDesigned(QSize designed);
    // The window's inner size for that room: the design where it fits, else the room, with a
    // scroll bar's width more across a page that scrolls the other way.
    QSize sizeFor(QSize room) const;
    // Sizes the window for the room it has on its screen.
    void fitScreen();
    // Scrolls the page so that the control (one of the page's) shows whole where it can.
    void showWhole(const QWidget& control);

private:
    QWidget& window_;
    QSize designed_;
};

} // namespace kqt
