// The layouts on Qt: the inner area of a widget (the main window's child-window area, a
// display window) as the container they tile, and any widget as a placeable control.
#pragma once
#include "platform/qt/qt_binding.h"

#include <QPointer>
#include <QWidget>

// The inner area of a widget in twips; for an MDI area, the viewport the children stand in.
class WidgetArea : public ui::Container {
public:
    explicit WidgetArea(QWidget* w) : w_(w) {}
    double ScaleWidth() const override;
    double ScaleHeight() const override;

private:
    QPointer<QWidget> w_;
};

using WidgetControl = kqt::WidgetControl;
