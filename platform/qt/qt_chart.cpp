#include "platform/qt/qt_chart.h"

#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kqt {

namespace {

Qt::PenStyle lineStyle(int line) {
    switch (line) {
    case ui::chLineDash: return Qt::DashLine;
    case ui::chLineDot: return Qt::DotLine;
    case ui::chLineDashDot: return Qt::DashDotLine;
    case ui::chLineNone: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

void drawMarker(QPainter& p, int marker, QPointF at) {
    const double r = 3;
    switch ((marker - 1) % 6 + 1) {
    case ui::chMarkDot: p.drawEllipse(at, r - 1, r - 1); break;
    case ui::chMarkSquare: p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)); break;
    case ui::chMarkDiamond:
        p.drawPolygon(QPolygonF({at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r),
                                 at + QPointF(-r, 0)}));
        break;
    case ui::chMarkTriangle:
        p.drawPolygon(
            QPolygonF({at + QPointF(0, -r), at + QPointF(r, r), at + QPointF(-r, r)}));
        break;
    case ui::chMarkCross:
        p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
        p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
        break;
    default:
        p.drawLine(at + QPointF(-r, 0), at + QPointF(r, 0));
        p.drawLine(at + QPointF(0, -r), at + QPointF(0, r));
        break;
    }
}

QString yText(double v) {
    if (std::abs(v) < 1e-12)
        v = 0;
    return QString::number(v, 'g', 6);
}

} // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent), binding_(this) {
    binding_.gone = [this](ui::Control* c) {
        if (c == chart_) {
            chart_ = nullptr; // its view is gone with it
            attach(&own_);
        }
    };
    setMinimumSize(40, 30);
    attach(&own_);
}

ChartWidget::~ChartWidget() { detach(); }

void ChartWidget::attach(ui::Chart* c) {
    chart_ = c;
    chart_->bind(&binding_);
    chart_->bindView(this);
}

void ChartWidget::detach() {
    if (!chart_)
        return;
    chart_->bindView(nullptr);
    chart_->bind(nullptr);
    chart_ = nullptr;
}

void ChartWidget::bindChart(ui::Chart* c) {
    detach();
    attach(c ? c : &own_);
}

void ChartWidget::chartChanged() {
    // A model chart may outlive the application object at exit.
    if (QCoreApplication::instance())
        update();
}

void ChartWidget::chartGone() {}

QRect ChartWidget::plotRect(const QRect& area) const {
    const QFontMetrics fm(font());
    const int top = fm.height() + 6;
    const int left = fm.horizontalAdvance(QStringLiteral("-0.00000")) + 6;
    const int bottom = fm.height() + 6;
    return QRect(area.left() + left, area.top() + top, std::max(1, area.width() - left - 10),
                 std::max(1, area.height() - top - bottom));
}

void ChartWidget::render(QPainter& p, const QRect& area) const {
    const ui::Chart& c = *chart_;
    p.save();
    p.setFont(font());
    p.fillRect(area, toQColor(c.BackColor()));
    const QFontMetrics fm(font());
    const QColor axis = toQColor(c.AxisColor());
    p.setPen(axis);
    p.drawText(QRect(area.left(), area.top() + 2, area.width(), fm.height()), Qt::AlignHCenter,
               qs(c.Caption()));

    const QRect plot = plotRect(area);
    const ui::Chart::Range range = c.yRange();
    auto yPx = [&](double v) {
        return plot.bottom() - (v - range.lo) / (range.hi - range.lo) * plot.height();
    };
    const int n = c.XCount();
    auto xPx = [&](int i) {
        return n > 1 ? plot.left() + double(i) * plot.width() / (n - 1) : plot.center().x();
    };

    // Axes, with five steps up the Y axis and the x labels at their divisions.
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    for (int k = 0; k <= 5; ++k) {
        const double v = range.lo + k * (range.hi - range.lo) / 5;
        const int y = int(std::lround(yPx(v)));
        p.drawLine(plot.left() - 3, y, plot.left(), y);
        p.drawText(QRect(area.left(), y - fm.height() / 2, plot.left() - area.left() - 5,
                         fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, yText(v));
    }
    const int divisions = c.XLabelCount();
    for (int j = 0; j <= divisions; ++j) {
        const int x = plot.left() + int(std::lround(double(j) * plot.width() / divisions));
        p.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
        const QString label = qs(c.XLabel(j));
        const int w = fm.horizontalAdvance(label);
        p.drawText(x - w / 2, plot.bottom() + 4 + fm.ascent(), label);
    }

    // Series, clipped to the plot.
    p.setClipRect(plot.adjusted(0, -1, 1, 1));
    for (int s = 0; s < c.SeriesCount(); ++s) {
        const ui::SeriesStyle st = c.seriesStyle(s);
        const std::vector<double>& v = c.values(s);
        QPainterPath path;
        std::vector<QPointF> points;
        bool open = false;
        for (size_t i = 0; i < v.size() && int(i) < n; ++i) {
            if (!std::isfinite(v[i])) {
                open = false;
                continue;
            }
            const QPointF pt(xPx(int(i)), yPx(v[i]));
            points.push_back(pt);
            if (open)
                path.lineTo(pt);
            else
                path.moveTo(pt);
            open = true;
        }
        const Qt::PenStyle ls = lineStyle(st.line);
        if (ls != Qt::NoPen) {
            QPen pen(toQColor(st.lineColor), 2, ls);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        // A series drawn without line and without marker still shows its points.
        const int marker = st.marker == ui::chMarkNone && ls == Qt::NoPen ? ui::chMarkDot
                                                                          : st.marker;
        if (marker != ui::chMarkNone) {
            p.setPen(QPen(toQColor(st.markColor), 1));
            p.setBrush(toQColor(st.markColor));
            for (const QPointF& pt : points)
                drawMarker(p, marker, pt);
        }
    }
    p.restore();
}

QImage ChartWidget::renderImage() const {
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    QPainter p(&img);
    render(p, img.rect());
    return img;
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p, rect());
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    ui::Chart* c = chart_;
    ui::RunGuarded([c] { c->fireDblClick(); });
}

} // namespace kqt
