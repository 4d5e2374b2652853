#include "platform/qt/qt_picture.h"

#include "platform/qt/qt_host.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kqt {

QColor toQColor(ui::Color c) { return QColor(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c)); }

ui::Color fromQColor(const QColor& c) { return ui::RGB(c.red(), c.green(), c.blue()); }

namespace {

// Persistent drawing shows at the next repaint without waiting for a Refresh; repaints are
// coalesced to what a screen can show.
struct Repaint {
    QWidget* w;
    explicit Repaint(QWidget* widget) : w(widget) {}
    ~Repaint() {
        if (w)
            requestRepaint(w);
    }
};

QPen toQPen(const ui::Pen& p) {
    QPen pen(toQColor(p.color));
    pen.setWidth(std::max(1, p.width));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    Qt::PenStyle style = Qt::SolidLine;
    // Patterns apply to thin pens only, as on the original's device.
    if (p.width <= 1) {
        switch (p.style) {
        case ui::vbDash: style = Qt::DashLine; break;
        case ui::vbDot: style = Qt::DotLine; break;
        case ui::vbDashDot: style = Qt::DashDotLine; break;
        case ui::vbDashDotDot: style = Qt::DashDotDotLine; break;
        default: break;
        }
    }
    if (p.style == ui::vbInvisible)
        style = Qt::NoPen;
    pen.setStyle(style);
    return pen;
}

QPolygon toQPolygon(const std::vector<ui::PointPx>& pts) {
    QPolygon poly;
    for (const ui::PointPx& p : pts)
        poly << QPoint(p.x, p.y);
    return poly;
}

} // namespace

ImageSurface::ImageSurface(QWidget* owner) : owner_(owner), img_(0, 0, QImage::Format_RGB32) {}

ImageSurface::~ImageSurface() { endPaint(); }

// One painter serves every primitive of a redraw; it ends when the image is read, shown,
// cleared or resized.
QPainter& ImageSurface::painter() {
    if (!painter_)
        painter_ = std::make_unique<QPainter>(&img_);
    return *painter_;
}

void ImageSurface::endPaint() const { painter_.reset(); }

const QImage& ImageSurface::image() const {
    QImage& img = sync();
    endPaint();
    return img;
}

// Repaints asked for while a run draws month after month reach the screen together, at most
// about 30 times a second; the last drawing always shows within that time.
void requestRepaint(QWidget* w) {
    static QTimer* timer = nullptr;
    static std::vector<QPointer<QWidget>> pending;
    if (!QCoreApplication::instance())
        return;
    if (std::find(pending.begin(), pending.end(), w) == pending.end())
        pending.emplace_back(w);
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(33);
        QObject::connect(timer, &QTimer::timeout, [] {
            std::vector<QPointer<QWidget>> now;
            now.swap(pending);
            for (const QPointer<QWidget>& p : now)
                if (p)
                    p->update();
        });
    }
    if (!timer->isActive())
        timer->start();
}

QImage& ImageSurface::sync() const {
    if (owner_ && owner_->size() != img_.size())
        const_cast<ImageSurface*>(this)->resize(owner_->width(), owner_->height(), back);
    return img_;
}

QFont ImageSurface::font() const { return owner_ ? owner_->font() : QFont(); }

void ImageSurface::resize(int w, int h, ui::Color back) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == img_.width() && h == img_.height())
        return;
    endPaint();
    QImage next(w, h, QImage::Format_RGB32);
    next.fill(toQColor(back));
    if (!img_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, img_);
    }
    img_ = next;
}

void ImageSurface::clear(ui::Color c) {
    sync();
    endPaint();
    const Repaint repaint(owner_);
    back = c;
    img_.fill(toQColor(c));
}

void ImageSurface::line(ui::PointPx a, ui::PointPx b, const ui::Pen& pen) {
    sync();
    const Repaint repaint(owner_);
    if (img_.isNull())
        return;
    QPainter& p = painter();
    p.setPen(toQPen(pen));
    p.drawLine(a.x, a.y, b.x, b.y);
}

void ImageSurface::fillRect(ui::PointPx a, ui::PointPx b, ui::Color c) {
    sync();
    const Repaint repaint(owner_);
    if (img_.isNull())
        return;
    // Both corners belong to the box whichever way round they come (a scale whose y runs
    // upwards gives the lower corner first); QRect::normalized would drop an edge row.
    painter().fillRect(QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                             QPoint(std::max(a.x, b.x), std::max(a.y, b.y))),
                       toQColor(c));
}

void ImageSurface::polyline(const std::vector<ui::PointPx>& pts, const ui::Pen& pen) {
    sync();
    const Repaint repaint(owner_);
    if (img_.isNull() || pts.empty())
        return;
    QPainter& p = painter();
    p.setPen(toQPen(pen));
    if (pts.size() == 1)
        p.drawPoint(pts[0].x, pts[0].y);
    else
        p.drawPolyline(toQPolygon(pts));
}

void ImageSurface::polygon(const std::vector<ui::PointPx>& pts, const ui::Pen& pen, bool fill,
                           ui::Color fillColor) {
    sync();
    const Repaint repaint(owner_);
    if (img_.isNull() || pts.empty())
        return;
    QPainter& p = painter();
    p.setPen(toQPen(pen));
    p.setBrush(fill ? QBrush(toQColor(fillColor)) : QBrush(Qt::NoBrush));
    p.drawPolygon(toQPolygon(pts));
}

void ImageSurface::ellipse(double cx, double cy, double rx, double ry, const ui::Pen& pen,
                           bool fill, ui::Color fillColor) {
    sync();
    const Repaint repaint(owner_);
    if (img_.isNull())
        return;
    QPainter& p = painter();
    p.setPen(toQPen(pen));
    p.setBrush(fill ? QBrush(toQColor(fillColor)) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(cx, cy), rx, ry);
}

void ImageSurface::setPixel(int x, int y, ui::Color c) {
    sync();
    endPaint();
    const Repaint repaint(owner_);
    if (img_.valid(x, y))
        img_.setPixel(x, y, toQColor(c).rgb());
}

ui::Color ImageSurface::pixel(int x, int y) const {
    const QImage& img = sync();
    endPaint();
    return img.valid(x, y) ? fromQColor(QColor(img.pixel(x, y))) : -1;
}

void ImageSurface::text(int x, int y, const std::string& s, ui::Color c, bool transparent,
                        ui::Color back) {
    sync();
    const Repaint repaint(owner_);
    if (img_.isNull())
        return;
    QPainter& p = painter();
    p.setFont(font());
    const QFontMetrics fm(font());
    if (!transparent)
        p.fillRect(QRect(x, y, fm.horizontalAdvance(qs(s)), fm.height()), toQColor(back));
    p.setPen(toQColor(c));
    p.drawText(x, y + fm.ascent(), qs(s));
}

int ImageSurface::textWidthPx(const std::string& s) const {
    return QFontMetrics(font()).horizontalAdvance(qs(s));
}

int ImageSurface::textHeightPx() const { return QFontMetrics(font()).height(); }

void ImageSurface::update() {
    if (owner_)
        requestRepaint(owner_);
}

// ---------------------------------------------------------------------------------------------

int mouseButton(Qt::MouseButtons b) {
    int n = 0;
    if (b & Qt::LeftButton)
        n |= ui::vbLeftButton;
    if (b & Qt::RightButton)
        n |= ui::vbRightButton;
    if (b & Qt::MiddleButton)
        n |= ui::vbMiddleButton;
    return n;
}

int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(this), binding_(this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    binding_.gone = [this](ui::Control* c) {
        if (c == picture_)
            attach(&own_);
    };
    attach(&own_);
}

PictureBox::~PictureBox() { detach(); }

void PictureBox::attach(ui::Picture* p) {
    picture_ = p;
    picture_->bind(&binding_);
    picture_->setSurface(&surface_);
}

void PictureBox::detach() {
    if (!picture_)
        return;
    picture_->setSurface(nullptr);
    picture_->bind(nullptr);
    picture_ = nullptr;
}

void PictureBox::bindPicture(ui::Picture* p) {
    detach();
    attach(p ? p : &own_);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(picture_->BackColor));
    p.drawImage(0, 0, surface_.image());
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    surface_.back = picture_->BackColor;
    surface_.image();
    if (picture_->Resize)
        ui::RunGuarded(picture_->Resize);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    const QPointF at = e->position();
    ui::RunGuarded([&] {
        picture_->mouseDownPx(mouseButton(e->button()), shiftState(e->modifiers()), at.x(), at.y());
    });
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    ui::RunGuarded([&] {
        picture_->mouseMovePx(mouseButton(e->buttons()), shiftState(e->modifiers()), at.x(), at.y());
    });
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    const bool click = pressed_ && rect().contains(at.toPoint());
    pressed_ = false;
    ui::RunGuarded([&] {
        picture_->mouseUpPx(mouseButton(e->button()), shiftState(e->modifiers()), at.x(), at.y());
    });
    if (click && picture_->Click)
        ui::RunGuarded(picture_->Click);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
    if (picture_->DblClick)
        ui::RunGuarded(picture_->DblClick);
}

void PictureBox::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (picture_->LostFocus)
        ui::RunGuarded(picture_->LostFocus);
}

} // namespace kqt
