// What the windows share in building themselves: captions, boxes and buttons at a designed place
// (kqt::tw, in twips), captions that click the button beside them, and keeping a window on the
// screen.
#pragma once
#include <QRect>

#include <string>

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
// A click on the caption (a wrapping label beside a button) clicks the button.
void forwardClicks(QWidget* caption, QAbstractButton* button);
// Centred over a main window smaller than itself, a window would start off the screen: moved
// back onto it.
void keepOnScreen(QWidget& window);

} // namespace kqt
