/*
 * Gives the layouts a widget's inner size in twips, or zero once the widget is destroyed.
 */
#include "platform/qt/layout_qt.h"

#include <QAbstractScrollArea>

namespace {
const QWidget* inner(const QWidget* w) {
    // The viewport leaves out the frame and scroll bars.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w))
        return area->viewport();
    return w;
}
} // namespace

double WidgetArea::ScaleWidth() const { return w_ ? kqt::toTwips(inner(w_)->width()) : 0; }

double WidgetArea::ScaleHeight() const { return w_ ? kqt::toTwips(inner(w_)->height()) : 0; }
