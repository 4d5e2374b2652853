/*
 * Converts designed places to pixels, passes caption clicks to a button and moves a window back
 * onto its screen.
 */
#include "physical/forms/editor_layout.h"

#include "platform/qt/qt_binding.h"

#include <QAbstractButton>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace editors {

namespace {

// Sits on a caption as an event filter and clicks the button when the mouse is released over it.
// With the button disabled, the event goes on to the caption as usual.
class ClickForward : public QObject {
public:
    ClickForward(QObject* parent, QAbstractButton* target) : QObject(parent), target_(target) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && target_->isEnabled()) {
            target_->click();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QAbstractButton* target_;
};

} // namespace

QRect at(int x, int y, int w, int h) {
    return kqt::toPx(ui::Rect{x * 15.0, y * 15.0, w * 15.0, h * 15.0});
}

void forwardClicks(QWidget* caption, QAbstractButton* button) {
    // The caption is the filter's parent, so Qt deletes the filter along with it.
    caption->installEventFilter(new ClickForward(caption, button));
}

void keepOnScreen(QWidget& w) {
    const QScreen* screen = w.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QPoint p = w.pos();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A window 1400 wide in a room from 0 to 1279 gets the bounds 0 and 0 and starts at
    // the left edge.
    p.setX(std::clamp(p.x(), room.left(), std::max(room.left(), room.right() - w.width())));
    p.setY(std::clamp(p.y(), room.top(), std::max(room.top(), room.bottom() - w.height())));
    if (p != w.pos())
        w.move(p);
}

} // namespace editors
