// The left mouse button on a picture box at a point of its own scale (also outside the box, as
// moves arrive while the button is held), and whether a mark lies near such a point.
#pragma once
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

inline void LeftMouse(kqt::PictureBox* box, QEvent::Type type, double x, double y) {
    const ui::Picture& pic = box->picture();
    const QPointF at(pic.toPxX(x), pic.toPxY(y));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &e);
}

// Whether a black pixel lies near (x, y) of the picture: within 4 pixels of it, or on the ring
// of a reach mark there (a circle of radius 1 in the picture's scale across).
inline bool MarkNear(const ui::Picture& pic, double x, double y) {
    const int px = int(pic.toPxX(x)), py = int(pic.toPxY(y));
    const auto black = [&](int ax, int ay) {
        return pic.surface().pixel(ax, ay) == ui::RGB(0, 0, 0);
    };
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy)
            if (black(px + dx, py + dy))
                return true;
    const double radius = std::fabs(pic.toPxX(x + 1) - pic.toPxX(x));
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const double a = degrees * 3.14159265358979 / 180;
        for (double r = radius - 1.5; r <= radius + 1.5; r += 0.5)
            if (black(int(px + r * std::cos(a)), int(py + r * std::sin(a))))
                return true;
    }
    return false;
}
