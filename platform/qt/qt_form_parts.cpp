#include "platform/qt/qt_form_parts.h"

#include "platform/qt/qt_controls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kqt {

namespace {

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

void forwardClicks(QWidget* caption, QAbstractButton* button) {
    caption->installEventFilter(new ClickForward(caption, button));
}

void keepOnScreen(QWidget& w) {
    const QScreen* screen = w.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QPoint p = w.pos();
    p.setX(std::clamp(p.x(), room.left(), std::max(room.left(), room.right() - w.width())));
    p.setY(std::clamp(p.y(), room.top(), std::max(room.top(), room.bottom() - w.height())));
    if (p != w.pos())
        w.move(p);
}

} // namespace kqt
