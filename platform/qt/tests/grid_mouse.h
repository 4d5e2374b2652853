// Mouse clicks and drags on a grid's cells, sent as the window system sends them.
#pragma once
#include "platform/qt/qt_grid.h"

#include <QApplication>
#include <QMouseEvent>

namespace gridmouse {

inline void send(kqt::Grid& g, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(g.viewport()->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &e);
}

// Press on the first cell, move to the second, release there.
inline void drag(kqt::Grid& g, int r1, int c1, int r2, int c2) {
    send(g, QEvent::MouseButtonPress, g.cellRect(r1, c1).center());
    send(g, QEvent::MouseMove, g.cellRect(r2, c2).center());
    send(g, QEvent::MouseButtonRelease, g.cellRect(r2, c2).center());
}

inline void click(kqt::Grid& g, int r, int c) { drag(g, r, c, r, c); }

} // namespace gridmouse
