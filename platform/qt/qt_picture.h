// The picture box on Qt: a widget over a persistent image that the model's picture draws into,
// so drawing survives repaints and can be sampled or saved.
#pragma once
#include "platform/qt/qt_binding.h"
#include "platform/ui/ui_picture.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <memory>

class QPainter;

namespace kqt {

QColor toQColor(ui::Color c);
ui::Color fromQColor(const QColor& c);

// Asks for a repaint of the widget; the repaints asked for reach the screen together at most
// about 30 times a second (a run draws faster than a screen can show).
void requestRepaint(QWidget* w);

// A QImage behind a picture.
class ImageSurface : public ui::Surface {
public:
    explicit ImageSurface(QWidget* owner = nullptr);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;
    int widthPx() const override { return sync().width(); }
    int heightPx() const override { return sync().height(); }
    void resize(int w, int h, ui::Color back) override;
    void clear(ui::Color back) override;
    void line(ui::PointPx a, ui::PointPx b, const ui::Pen& pen) override;
    void fillRect(ui::PointPx a, ui::PointPx b, ui::Color c) override;
    void polyline(const std::vector<ui::PointPx>& pts, const ui::Pen& pen) override;
    void polygon(const std::vector<ui::PointPx>& pts, const ui::Pen& pen, bool fill,
                 ui::Color fillColor) override;
    void ellipse(double cx, double cy, double rx, double ry, const ui::Pen& pen, bool fill,
                 ui::Color fillColor) override;
    void setPixel(int x, int y, ui::Color c) override;
    ui::Color pixel(int x, int y) const override;
    void text(int x, int y, const std::string& s, ui::Color c, bool transparent,
              ui::Color back) override;
    int textWidthPx(const std::string& s) const override;
    int textHeightPx() const override;
    void update() override;

    // The finished drawing (the redraw's painter ended).
    const QImage& image() const;
    // Colour of the area a widget's growth adds.
    ui::Color back = ui::RGB(255, 255, 255);

private:
    // The image follows its widget's size, also while the widget is hidden (a hidden widget
    // is told of its new size only when shown).
    QImage& sync() const;
    QFont font() const;
    QPainter& painter();
    void endPaint() const;
    QWidget* owner_;
    mutable QImage img_;
    mutable std::unique_ptr<QPainter> painter_;
};

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // The picture drawn here: the box's own until a model-owned one is bound.
    ui::Picture& picture() { return *picture_; }
    // Shows a picture that model code keeps (nullptr: back to the box's own).
    void bindPicture(ui::Picture* p);
    const QImage& image() const { return surface_.image(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void attach(ui::Picture* p);
    void detach();
    ImageSurface surface_;
    WidgetBinding binding_;
    ui::Picture own_;
    ui::Picture* picture_ = nullptr;
    bool pressed_ = false;
};

// Mouse buttons and shift keys as the original numbered them.
int mouseButton(Qt::MouseButtons b);
int shiftState(Qt::KeyboardModifiers m);

} // namespace kqt
