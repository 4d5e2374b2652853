#include "platform/qt/qt_picture.h"

#include "platform/qt/qt_host.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kqt {

QColor toQColor(ui::Color c) { return QColor(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c)); }

ui::Color fromQColor(const QColor& c) { return ui::RGB(c.red(), c.green(), c.blue()); }

namespace {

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

QPolygon toQPolygon(const ui::PointPx* pts, std::size_t n) {
    QPolygon poly;
    poly.resize(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i)
        poly[int(i)] = QPoint(pts[i].x, pts[i].y);
    return poly;
}

} // namespace

ImageSurface::ImageSurface(QWidget* owner) : owner_(owner), img_(0, 0, QImage::Format_RGB32) {}

// Repaints asked for while a run draws month after month reach the screen together, at most
// about 30 times a second; the last drawing always shows within that time.
namespace {

struct RepaintAsked {
    QPointer<QWidget> widget;
    bool* queued; // cleared when the repaint is asked of the widget
};
QPointer<QTimer> repaintTimer;
std::vector<RepaintAsked> repaintsAsked;

void repaintAsked() {
    std::vector<RepaintAsked> now;
    now.swap(repaintsAsked);
    // What is drawn from here on asks again, whether or not this repaint reaches the screen
    // (a repaint of a window being placed afresh may be clipped to its old place).
    for (const RepaintAsked& r : now)
        if (r.queued)
            *r.queued = false;
    for (const RepaintAsked& r : now)
        if (r.widget)
            r.widget->update();
}

void forgetRepaint(const bool* queued) {
    for (RepaintAsked& r : repaintsAsked)
        if (r.queued == queued)
            r.queued = nullptr;
}

} // namespace

void requestRepaint(QWidget* w, bool* queued) {
    if (!QCoreApplication::instance())
        return;
    if (queued)
        *queued = true;
    const auto same = [w](const RepaintAsked& r) { return r.widget == w; };
    const auto at = std::find_if(repaintsAsked.begin(), repaintsAsked.end(), same);
    if (at == repaintsAsked.end())
        repaintsAsked.push_back({w, queued});
    else if (queued)
        at->queued = queued;
    if (!repaintTimer) {
        repaintTimer = new QTimer(QCoreApplication::instance());
        repaintTimer->setSingleShot(true);
        repaintTimer->setInterval(33);
        QObject::connect(repaintTimer, &QTimer::timeout, [] { repaintAsked(); });
    }
    if (!repaintTimer->isActive())
        repaintTimer->start();
}

ImageSurface::~ImageSurface() {
    forgetRepaint(&repaintAsked_);
}

void showDrawingNow() {
    if (repaintTimer)
        repaintTimer->stop();
    repaintAsked();
}

QImage& ImageSurface::sync() const {
    if (owner_ && (owner_->width() != w_ || owner_->height() != h_))
        const_cast<ImageSurface*>(this)->resize(owner_->width(), owner_->height(), back);
    return img_;
}

QFont ImageSurface::font() const {
    QFont f = owner_ ? owner_->font() : QFont();
    if (textScale() != 1) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * textScale());
        else
            f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * textScale()))));
    }
    return f;
}

namespace {

// Past this many waiting shapes or points the list is pruned of the shapes painted over; if
// it is still long (a picture drawing new shapes and never shown), it becomes pixels, so a
// long run cannot pile shapes up.
constexpr std::size_t PruneShapes = 4096;
constexpr std::size_t PrunePoints = 16384;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    v *= 0x9E3779B97F4A7C15ull;
    return (h ^ (v ^ (v >> 29))) * 0xBF58476D1CE4E5B9ull;
}

std::uint64_t bitsOf(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::uint64_t pairOf(int a, int b) {
    return std::uint64_t(unsigned(a)) | std::uint64_t(unsigned(b)) << 32;
}

} // namespace

std::size_t ImageSurface::shapesWaiting() const { return shapes_.size(); }

void ImageSurface::keepPoints(Shape& sh, const std::vector<ui::PointPx>& pts) {
    sh.from = std::uint32_t(points_.size());
    sh.count = std::uint32_t(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
}

void ImageSurface::dropWaiting() const {
    shapes_.clear();
    points_.clear();
    texts_.clear();
    fonts_.clear();
    ellipses_.clear();
}

ImageSurface::Shape& ImageSurface::add(Kind kind) {
    if (shapes_.size() >= PruneShapes || points_.size() >= PrunePoints) {
        prune();
        if (shapes_.size() >= PruneShapes / 2 || points_.size() >= PrunePoints / 2)
            rasterise();
    }
    shapes_.emplace_back();
    Shape& sh = shapes_.back();
    sh.kind = kind;
    return sh;
}

bool ImageSurface::sameFootprint(const Shape& a, const Shape& b) const {
    if (a.kind != b.kind || a.pen.width != b.pen.width || a.pen.style != b.pen.style ||
        a.fill != b.fill || a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1 ||
        a.count != b.count)
        return false;
    if (a.kind == Kind::Ellipse) {
        const auto &ea = ellipses_[a.from], &eb = ellipses_[b.from];
        for (int i = 0; i < 4; ++i)
            if (bitsOf(ea[i]) != bitsOf(eb[i]))
                return false;
        return true;
    }
    static_assert(sizeof(ui::PointPx) == 2 * sizeof(int), "points compare as bytes");
    return a.count == 0 ||
           std::memcmp(points_.data() + a.from, points_.data() + b.from,
                       a.count * sizeof(ui::PointPx)) == 0;
}

std::uint64_t ImageSurface::footprintKey(const Shape& sh) const {
    std::uint64_t k = mix(std::uint64_t(sh.kind), pairOf(sh.pen.width, sh.pen.style));
    k = mix(k, std::uint64_t(sh.fill));
    k = mix(mix(k, pairOf(sh.x0, sh.y0)), pairOf(sh.x1, sh.y1));
    if (sh.kind == Kind::Ellipse) {
        for (double d : ellipses_[sh.from])
            k = mix(k, bitsOf(d));
        return k;
    }
    // A few of its points tell most shapes apart; the exact look at every point is left to
    // the shapes whose keys agree.
    k = mix(k, sh.count);
    if (sh.count > 0)
        for (std::uint32_t i : {0u, sh.count / 4, sh.count / 2, 3 * sh.count / 4, sh.count - 1}) {
            const ui::PointPx& pt = points_[sh.from + i];
            k = mix(k, pairOf(pt.x, pt.y));
        }
    return k;
}

// Walks the list from its newest shape back: an older shape with the footprint of a newer one
// is painted over entirely and leaves the list. Texts stay (their smoothed glyphs blend with
// what lies under them, so they neither cover nor are covered).
void ImageSurface::prune() {
    std::size_t size = 1024;
    while (size < 2 * shapes_.size())
        size *= 2;
    // Footprint key to the newer shape's index + 1 (0: empty).
    seen_.assign(size, {0, 0});
    const std::size_t mask = size - 1;
    keep_.assign(shapes_.size(), true);
    for (std::size_t j = shapes_.size(); j-- > 0;) {
        const Shape& sh = shapes_[j];
        if (sh.kind == Kind::Text)
            continue;
        const std::uint64_t k = footprintKey(sh);
        std::size_t at = k & mask;
        while (seen_[at].second != 0 && seen_[at].first != k)
            at = (at + 1) & mask;
        if (seen_[at].second == 0)
            seen_[at] = {k, std::uint32_t(j + 1)};
        else if (sameFootprint(sh, shapes_[seen_[at].second - 1]))
            keep_[j] = false;
    }
    // The survivors move to the front of the lists in their order (each moves back or stays),
    // so the lists keep their room for the months to come.
    std::size_t shapes = 0, points = 0, texts = 0, ellipses = 0;
    for (std::size_t j = 0; j < shapes_.size(); ++j) {
        if (!keep_[j])
            continue;
        Shape sh = shapes_[j];
        if (sh.kind == Kind::Text) {
            if (texts != sh.from) {
                texts_[texts] = std::move(texts_[sh.from]);
                fonts_[texts] = fonts_[sh.from];
            }
            sh.from = std::uint32_t(texts++);
        } else if (sh.kind == Kind::Ellipse) {
            ellipses_[ellipses] = ellipses_[sh.from];
            sh.from = std::uint32_t(ellipses++);
        } else {
            if (sh.count > 0 && points != sh.from)
                std::memmove(points_.data() + points, points_.data() + sh.from,
                             sh.count * sizeof(ui::PointPx));
            sh.from = std::uint32_t(points);
            points += sh.count;
        }
        shapes_[shapes++] = sh;
    }
    shapes_.resize(shapes);
    points_.resize(points);
    texts_.resize(texts);
    fonts_.resize(texts);
    ellipses_.resize(ellipses);
}

void ImageSurface::rasterise() const {
    if (cleared_) {
        img_.fill(toQColor(clearColor_));
        cleared_ = false;
    }
    // Pruning costs a look at each point; painting a point over costs far more.
    if (shapes_.size() > 1)
        const_cast<ImageSurface*>(this)->prune();
    if (!shapes_.empty() && !img_.isNull()) {
        QPainter p(&img_);
        for (const Shape& sh : shapes_) {
            switch (sh.kind) {
            case Kind::Line:
                p.setPen(toQPen(sh.pen));
                p.drawLine(sh.x0, sh.y0, sh.x1, sh.y1);
                break;
            case Kind::Fill:
                p.fillRect(QRect(QPoint(sh.x0, sh.y0), QPoint(sh.x1, sh.y1)), toQColor(sh.color));
                break;
            case Kind::Polyline: {
                p.setPen(toQPen(sh.pen));
                const ui::PointPx* pts = points_.data() + sh.from;
                if (sh.count == 1)
                    p.drawPoint(pts[0].x, pts[0].y);
                else
                    p.drawPolyline(toQPolygon(pts, sh.count));
                break;
            }
            case Kind::Polygon:
                p.setPen(toQPen(sh.pen));
                p.setBrush(sh.fill ? QBrush(toQColor(sh.color)) : QBrush(Qt::NoBrush));
                p.drawPolygon(toQPolygon(points_.data() + sh.from, sh.count));
                break;
            case Kind::Ellipse: {
                const auto& e = ellipses_[sh.from];
                p.setPen(toQPen(sh.pen));
                p.setBrush(sh.fill ? QBrush(toQColor(sh.color)) : QBrush(Qt::NoBrush));
                p.drawEllipse(QPointF(e[0], e[1]), e[2], e[3]);
                break;
            }
            case Kind::Pixel:
                p.fillRect(QRect(sh.x0, sh.y0, 1, 1), toQColor(sh.color));
                break;
            case Kind::Text: {
                const QFont& f = fonts_[sh.from];
                const QString t = qs(texts_[sh.from]);
                p.setFont(f);
                const QFontMetrics fm(f);
                if (!sh.transparent)
                    p.fillRect(QRect(sh.x0, sh.y0, fm.horizontalAdvance(t), fm.height()),
                               toQColor(sh.back));
                p.setPen(toQColor(sh.color));
                p.drawText(sh.x0, sh.y0 + fm.ascent(), t);
                break;
            }
            }
        }
    }
    dropWaiting();
}

const QImage& ImageSurface::image() const {
    QImage& img = sync();
    rasterise();
    return img;
}

// The screen is asked once a tick for a repaint; the shapes drawn until then show with it.
void ImageSurface::drawn() {
    if (owner_ && !repaintAsked_)
        requestRepaint(owner_, &repaintAsked_);
}

void ImageSurface::resize(int w, int h, ui::Color back) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == w_ && h == h_)
        return;
    rasterise();
    QImage next(w, h, QImage::Format_RGB32);
    next.fill(toQColor(back));
    if (!img_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, img_);
    }
    img_ = next;
    w_ = w;
    h_ = h;
}

void ImageSurface::clear(ui::Color c) {
    sync();
    // What was drawn before is wiped out: it never needs to become pixels.
    dropWaiting();
    back = c;
    cleared_ = true;
    clearColor_ = c;
    drawn();
}

void ImageSurface::line(ui::PointPx a, ui::PointPx b, const ui::Pen& pen) {
    if (!drawable())
        return;
    Shape& sh = add(Kind::Line);
    sh.pen = pen;
    sh.x0 = a.x, sh.y0 = a.y, sh.x1 = b.x, sh.y1 = b.y;
    drawn();
}

void ImageSurface::fillRect(ui::PointPx a, ui::PointPx b, ui::Color c) {
    if (!drawable())
        return;
    // Both corners belong to the box whichever way round they come (a scale whose y runs
    // upwards gives the lower corner first); QRect::normalized would drop an edge row.
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    // A box of the last box's colour that continues it (the next slice up a reach's column)
    // joins it: nothing lies between them, and one box paints their pixels alike.
    if (!shapes_.empty()) {
        Shape& last = shapes_.back();
        if (last.kind == Kind::Fill && last.color == c) {
            if (last.x0 == x0 && last.x1 == x1 && y0 <= last.y1 + 1 && y1 >= last.y0 - 1) {
                last.y0 = std::min(last.y0, y0);
                last.y1 = std::max(last.y1, y1);
                drawn();
                return;
            }
            if (last.y0 == y0 && last.y1 == y1 && x0 <= last.x1 + 1 && x1 >= last.x0 - 1) {
                last.x0 = std::min(last.x0, x0);
                last.x1 = std::max(last.x1, x1);
                drawn();
                return;
            }
        }
    }
    Shape& sh = add(Kind::Fill);
    sh.color = c;
    sh.x0 = x0, sh.y0 = y0, sh.x1 = x1, sh.y1 = y1;
    drawn();
}

void ImageSurface::polyline(const std::vector<ui::PointPx>& pts, const ui::Pen& pen) {
    if (!drawable() || pts.empty())
        return;
    Shape& sh = add(Kind::Polyline);
    sh.pen = pen;
    keepPoints(sh, pts);
    drawn();
}

void ImageSurface::polygon(const std::vector<ui::PointPx>& pts, const ui::Pen& pen, bool fill,
                           ui::Color fillColor) {
    if (!drawable() || pts.empty())
        return;
    Shape& sh = add(Kind::Polygon);
    sh.pen = pen;
    sh.fill = fill;
    sh.color = fillColor;
    keepPoints(sh, pts);
    drawn();
}

void ImageSurface::ellipse(double cx, double cy, double rx, double ry, const ui::Pen& pen,
                           bool fill, ui::Color fillColor) {
    if (!drawable())
        return;
    Shape& sh = add(Kind::Ellipse);
    sh.pen = pen;
    sh.fill = fill;
    sh.color = fillColor;
    sh.from = std::uint32_t(ellipses_.size());
    ellipses_.push_back({cx, cy, rx, ry});
    drawn();
}

void ImageSurface::setPixel(int x, int y, ui::Color c) {
    sync();
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    Shape& sh = add(Kind::Pixel);
    sh.color = c;
    sh.x0 = x, sh.y0 = y;
    drawn();
}

ui::Color ImageSurface::pixel(int x, int y) const {
    const QImage& img = sync();
    rasterise();
    return img.valid(x, y) ? fromQColor(QColor(img.pixel(x, y))) : -1;
}

void ImageSurface::text(int x, int y, const std::string& s, ui::Color c, bool transparent,
                        ui::Color back) {
    if (!drawable())
        return;
    // Smoothed glyphs blend with what lies under them: a text is never taken as covering
    // an earlier one.
    Shape& sh = add(Kind::Text);
    sh.color = c;
    sh.transparent = transparent;
    sh.back = back;
    sh.x0 = x, sh.y0 = y;
    sh.from = std::uint32_t(texts_.size());
    texts_.push_back(s);
    fonts_.push_back(font());
    drawn();
}

int ImageSurface::textWidthPx(const std::string& s) const {
    return QFontMetrics(font()).horizontalAdvance(qs(s));
}

int ImageSurface::textHeightPx() const { return QFontMetrics(font()).height(); }

void ImageSurface::update() { drawn(); }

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

bool PictureBox::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        if (picture_->ToolTipText.empty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), qs(picture_->ToolTipText),
                               this);
        }
        return true;
    }
    return QWidget::event(e);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& img = surface_.image();
    // The image follows the box's size; only a box not yet matched shows its back colour.
    if (img.size() != size())
        p.fillRect(rect(), toQColor(picture_->BackColor));
    p.drawImage(0, 0, img);
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    const LayoutPass pass;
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
