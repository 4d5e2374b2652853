// The picture box on Qt: a widget over a persistent image that the model's picture draws into,
// so drawing survives repaints and can be sampled or saved.
#pragma once
#include "platform/qt/qt_binding.h"
#include "platform/ui/ui_picture.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace kqt {

QColor toQColor(ui::Color c);
ui::Color fromQColor(const QColor& c);

// Asks for a repaint of the widget; the repaints asked for reach the screen together at most
// about 30 times a second (a run draws faster than a screen can show). `queued`, when given,
// is set until the repaint is asked of the widget, so a drawing can ask once per tick.
void requestRepaint(QWidget* w, bool* queued = nullptr);
// The repaints asked for go to the screen now, not at the next tick (a run's end, a pause).
void showDrawingNow();

// A QImage behind a picture. What the model draws is kept as a list of shapes and becomes
// pixels only when the image is looked at (a repaint, a pixel read, a resize): a run draws
// every month into its pictures while the screen shows a few of those months a second, so
// the months nobody sees are never rasterised. A shape drawn again over the same pixels
// (a map's river recoloured each month) replaces the one under it in the list, which is
// exact for the opaque, unsmoothed drawing the pictures do.
class ImageSurface : public ui::Surface {
public:
    explicit ImageSurface(QWidget* owner = nullptr);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;
    int widthPx() const override {
        sync();
        return w_;
    }
    int heightPx() const override {
        sync();
        return h_;
    }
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

    // The finished drawing: every shape drawn so far in pixels.
    const QImage& image() const;
    // Colour of the area a widget's growth adds.
    ui::Color back = ui::RGB(255, 255, 255);
    // Shapes waiting to become pixels (for tests of the list's upkeep).
    std::size_t shapesWaiting() const;

private:
    enum class Kind : unsigned char { Line, Fill, Polyline, Polygon, Ellipse, Pixel, Text };
    struct Shape {
        Kind kind;
        bool fill = false;
        bool transparent = true;
        ui::Pen pen;
        ui::Color color = 0; // fill colour, pixel colour, text colour
        ui::Color back = 0;  // behind an opaque text
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Its points in points_, its text in texts_, or its centre and radii in ellipses_.
        std::uint32_t from = 0, count = 0;
    };
    // The image follows its widget's size, also while the widget is hidden (a hidden widget
    // is told of its new size only when shown).
    QImage& sync() const;
    bool drawable() const {
        sync();
        return w_ > 0 && h_ > 0;
    }
    QFont font() const;
    Shape& add(Kind kind);
    bool sameFootprint(const Shape& a, const Shape& b) const;
    std::uint64_t footprintKey(const Shape& sh) const;
    void prune();
    void dropWaiting() const;
    void keepPoints(Shape& sh, const std::vector<ui::PointPx>& pts);
    void drawn();
    void rasterise() const;
    QWidget* owner_;
    mutable QImage img_;
    mutable bool cleared_ = false; // the image is to be filled with clearColor_ first
    mutable ui::Color clearColor_ = 0;
    mutable std::vector<Shape> shapes_;
    mutable std::vector<ui::PointPx> points_;
    mutable std::vector<std::string> texts_;
    mutable std::vector<QFont> fonts_;
    mutable std::vector<std::array<double, 4>> ellipses_;
    // The pruning's footprint table and verdicts, kept for their room.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> seen_;
    std::vector<bool> keep_;
    // The image's size, kept beside it: a picture asks for it at every point it places.
    mutable int w_ = 0, h_ = 0;
    bool repaintAsked_ = false; // waiting in the repaints of the next tick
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
    std::size_t surfaceShapesWaiting() const { return surface_.shapesWaiting(); }

protected:
    bool event(QEvent* e) override;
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
