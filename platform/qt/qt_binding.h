// Places a widget for model code: its position and size in twips within its parent widget.
#pragma once
#include "platform/ui/ui_control.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

namespace kqt {

// Twips and pixels, at the program's twips per pixel.
int toPx(double twips);
double toTwips(int px);
ui::Rect toTwips(const QRect& r);
QRect toPx(const ui::Rect& r);
// A designed place in twips (left, top, width, height), as pixels of today's screen: how the
// forms lay out their controls.
inline QRect tw(double left, double top, double width, double height) {
    return toPx(ui::Rect{left, top, width, height});
}

// A ControlBinding over any widget; the widget may go first.
class WidgetBinding : public ui::ControlBinding {
public:
    explicit WidgetBinding(QWidget* w) : w_(w) {}
    ui::Rect bounds() const override { return w_ ? toTwips(w_->geometry()) : ui::Rect{}; }
    void setBounds(const ui::Rect& r) override {
        if (w_)
            w_->setGeometry(toPx(r));
    }
    bool shown() const override { return w_ && w_->isVisibleTo(w_->parentWidget()); }
    void setShown(bool on) override {
        if (w_)
            w_->setVisible(on);
    }
    void controlGone(ui::Control* c) override {
        if (gone)
            gone(c);
    }
    QWidget* widget() const { return w_; }
    // Told when the control goes before the widget.
    std::function<void(ui::Control*)> gone;

private:
    QPointer<QWidget> w_;
};

// A control that stands for a widget directly (a frame, a pane of a display window), so the
// layouts can place any widget.
class WidgetControl : public ui::Control {
public:
    explicit WidgetControl(QWidget* w) : binding_(w) { bind(&binding_); }
    ~WidgetControl() override { bind(nullptr); }
    QWidget* widget() const { return binding_.widget(); }

private:
    WidgetBinding binding_;
};

} // namespace kqt
