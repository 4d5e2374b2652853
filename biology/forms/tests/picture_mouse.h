// The left mouse button on a picture box at a point of its own scale (also outside the box, as
// moves arrive while the button is held), and whether a mark lies near such a point.
#pragma once
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"

#include <QApplication>
#include <QMouseEvent>

inline void LeftMouse(kqt::PictureBox* box, QEvent::Type type, double x, double y) {
    const ui::Picture& pic = box->picture();
    const QPointF at(pic.toPxX(x), pic.toPxY(y));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
}

// Whether a black pixel lies within 4 pixels of (x, y) of the picture.
inline bool MarkNear(const ui::Picture& pic, double x, double y) {
    const int px = int(pic.toPxX(x)), py = int(pic.toPxY(y));
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy)
            if (pic.surface().pixel(px + dx, py + dy) == ui::RGB(0, 0, 0))
                return true;
    return false;
}
