// What the physical editors' windows share in placing their controls: designed places in
// pixels, captions that click the button beside them, and keeping a window on the screen.
#pragma once
#include <QRect>

class QAbstractButton;
class QWidget;

namespace editors {

// A place in pixels of the designed window (15 twips each at the usual screen).
QRect at(int x, int y, int w, int h);
// A click on the caption (a wrapping label beside a button) clicks the button.
void forwardClicks(QWidget* caption, QAbstractButton* button);
// Centred over a main window smaller than itself, a window would start off the screen: moved
// back onto it.
void keepOnScreen(QWidget& window);

} // namespace editors
