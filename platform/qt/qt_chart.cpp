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

void drawMarker(QPainter& p, int marker, QPointF at, double r) {
    switch ((marker - 1) % 6 + 1) {
    case ui::chMarkDot: p.drawEllipse(at, r * 2 / 3, r * 2 / 3); break;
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
    // The chart fills its whole area: what lies under it is never painted for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
        requestRepaint(this);
}

void ChartWidget::chartGone() {}

namespace {

// The Y axis's five steps and which of them carry a label: every one when the labels fit the
// plot's height, else only the bottom and the top, else only the bottom.
int yLabelStep(int plotHeight, int textHeight) {
    if (5 * (textHeight + 2) <= plotHeight)
        return 1;
    return textHeight + 2 <= plotHeight ? 5 : 6;
}

// Every k-th x label, k the first of 1, 2, 5, 10, 20, 50, ... that keeps neighbouring labels
// apart (a gap of half a character between their boxes).
template <class Advance>
int xLabelStep(const ui::Chart& c, const QFontMetrics& fm, double divisionPx, Advance advance) {
    int widest = 0;
    for (int j = 0; j <= c.XLabelCount(); ++j)
        widest = std::max({widest, advance(qs(c.XLabel(j))), advance(qs(c.XSubLabel(j)))});
    if (widest == 0 || divisionPx <= 0)
        return 1;
    const double need = widest + fm.averageCharWidth() / 2.0 + 1;
    for (int k = 1;; k *= 10)
        for (int m : {1, 2, 5})
            if (double(k * m) * divisionPx >= need || k * m > c.XLabelCount())
                return k * m;
}

} // namespace

void ChartWidget::fontCheck() const {
    if (font() != cachedFont_ || widths_.size() > 1024 || glyphs_.size() > 1024) {
        cachedFont_ = font();
        widths_.clear();
        glyphs_.clear();
        elidedWidth_ = -1;
    }
}

int ChartWidget::advance(const QString& s) const {
    fontCheck();
    auto it = widths_.constFind(s);
    if (it == widths_.constEnd())
        it = widths_.insert(s, QFontMetrics(font()).horizontalAdvance(s));
    return *it;
}

void ChartWidget::drawTextAt(QPainter& p, int x, int baseline, int ascent, const QString& s) const {
    if (s.isEmpty())
        return;
    fontCheck();
    auto it = glyphs_.find(s);
    if (it == glyphs_.end()) {
        QStaticText t(s);
        t.setTextFormat(Qt::PlainText);
        t.setPerformanceHint(QStaticText::AggressiveCaching);
        it = glyphs_.insert(s, t);
    }
    p.drawStaticText(QPointF(x, baseline - ascent), *it);
}

// A second label row (an overlaid earlier run's years) takes one more line, where the plot
// keeps at least two lines of height beside it.
bool ChartWidget::subLabelRow(const QRect& area) const {
    const int fh = QFontMetrics(font()).height();
    return chart_ && chart_->HasXSubLabels() && area.height() - (fh + 6) - (2 * fh + 6) >= 2 * fh;
}

QRect ChartWidget::plotRect(const QRect& area) const {
    const QFontMetrics fm(font());
    const int top = fm.height() + 6;
    // Room for the widest Y label the axis will carry.
    int widest = advance(QStringLiteral("0.0"));
    if (chart_) {
        const ui::Chart::Range range = chart_->yRange();
        for (int k = 0; k <= 5; ++k)
            widest = std::max(widest, advance(yText(range.lo + k * (range.hi - range.lo) / 5)));
    }
    const int left = widest + 8;
    const int rows = subLabelRow(area) ? 2 : 1;
    const int bottom = rows * fm.height() + 6;
    return QRect(area.left() + left, area.top() + top, std::max(1, area.width() - left - 10),
                 std::max(1, area.height() - top - bottom));
}

std::vector<QRect> ChartWidget::xLabelBoxes(const QRect& area) const {
    std::vector<QRect> boxes;
    const ui::Chart& c = *chart_;
    const QFontMetrics fm(font());
    const QRect plot = plotRect(area);
    const int divisions = c.XLabelCount();
    if (divisions <= 0)
        return boxes;
    const int step = xLabelStep(c, fm, double(plot.width()) / divisions,
                                [this](const QString& s) { return advance(s); });
    for (int row = 0; row < (subLabelRow(area) ? 2 : 1); ++row)
        for (int j = 0; j <= divisions; j += step) {
            const QString label = qs(row == 0 ? c.XLabel(j) : c.XSubLabel(j));
            if (label.isEmpty())
                continue;
            const int x = plot.left() + int(std::lround(double(j) * plot.width() / divisions));
            const int w = advance(label);
            boxes.emplace_back(x - w / 2, plot.bottom() + 4 + row * fm.height(), w, fm.height());
        }
    return boxes;
}

void ChartWidget::render(QPainter& p, const QRect& area) const {
    chart_->settle();
    const ui::Chart& c = *chart_;
    p.save();
    p.setFont(font());
    p.fillRect(area, toQColor(c.BackColor()));
    const QFontMetrics fm(font());
    const QColor axis = toQColor(c.AxisColor());
    p.setPen(QPen(axis, 0));
    // A caption wider than the chart keeps its beginning and ends in an ellipsis.
    const QRect titleBox(area.left() + 2, area.top() + 2, std::max(1, area.width() - 4),
                         fm.height());
    {
        const QString caption = qs(c.Caption());
        fontCheck();
        if (caption != elidedFrom_ || titleBox.width() != elidedWidth_) {
            elidedFrom_ = caption;
            elidedWidth_ = titleBox.width();
            elided_ = advance(caption) <= titleBox.width()
                          ? caption
                          : fm.elidedText(caption, Qt::ElideRight, titleBox.width());
        }
        const QString& shown = elided_;
        drawTextAt(p, titleBox.left() + (titleBox.width() - advance(shown)) / 2,
                   titleBox.top() + fm.ascent(), fm.ascent(), shown);
    }

    const QRect plot = plotRect(area);
    const ui::Chart::Range range = c.yRange();
    auto yPx = [&](double v) {
        return plot.bottom() - (v - range.lo) / (range.hi - range.lo) * plot.height();
    };
    const int n = c.XCount();
    auto xPx = [&](int i) {
        return n > 1 ? plot.left() + double(i) * plot.width() / (n - 1) : plot.center().x();
    };

    // Axes, with five steps up the Y axis and the x labels at their divisions; labels that
    // would overlap are thinned.
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    const int yStep = yLabelStep(plot.height(), fm.height());
    for (int k = 0; k <= 5; ++k) {
        const double v = range.lo + k * (range.hi - range.lo) / 5;
        const int y = int(std::lround(yPx(v)));
        p.drawLine(plot.left() - 3, y, plot.left(), y);
        // The top label stays under the caption rather than running into it.
        if (k % yStep == 0) {
            // Right-aligned against the axis, in the line's height around its tick.
            const QString label = yText(v);
            const int top = std::max(y - fm.height() / 2, titleBox.bottom() + 1);
            drawTextAt(p, plot.left() - 5 - advance(label), top + fm.ascent(), fm.ascent(),
                       label);
        }
    }
    const int divisions = c.XLabelCount();
    for (int j = 0; j <= divisions && divisions > 0; ++j) {
        const int x = plot.left() + int(std::lround(double(j) * plot.width() / divisions));
        p.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
    }
    if (divisions > 0) {
        const int step = xLabelStep(c, fm, double(plot.width()) / divisions,
                                    [this](const QString& s) { return advance(s); });
        for (int j = 0; j <= divisions; j += step) {
            const QString label = qs(c.XLabel(j));
            const int x = plot.left() + int(std::lround(double(j) * plot.width() / divisions));
            const int w = advance(label);
            drawTextAt(p, x - w / 2, plot.bottom() + 4 + fm.ascent(), fm.ascent(), label);
        }
        // The earlier run's years, one line lower and greyed so the rows are told apart.
        if (subLabelRow(area)) {
            p.setPen(QPen(QColor(110, 110, 110), 0));
            for (int j = 0; j <= divisions; j += step) {
                const QString label = qs(c.XSubLabel(j));
                const int x =
                    plot.left() + int(std::lround(double(j) * plot.width() / divisions));
                const int w = advance(label);
                drawTextAt(p, x - w / 2, plot.bottom() + 4 + fm.height() + fm.ascent(),
                           fm.ascent(), label);
            }
            p.setPen(QPen(axis, 0));
        }
    }

    // Series, clipped to the plot, stroked with cosmetic pens. Markers closer together than
    // their own size would cover the plot (and an overlaid run under them): they are drawn
    // small, at every few points, along a thin line.
    p.setClipRect(plot.adjusted(0, -1, 1, 1));
    const double spacing = n > 1 ? double(plot.width()) / (n - 1) : plot.width();
    const bool dense = spacing < 9;
    const int markEvery = dense ? std::max(1, int(std::ceil(8 / std::max(spacing, 0.01)))) : 1;
    const double markSize = dense ? 1.5 : 3;
    QPolygonF run;
    std::vector<QPointF> points;
    for (int s = 0; s < c.SeriesCount(); ++s) {
        const ui::SeriesStyle st = c.seriesStyle(s);
        const std::vector<double>& v = c.values(s);
        const Qt::PenStyle ls = lineStyle(st.line);
        // A series drawn without line and without marker still shows its points.
        const int marker =
            st.marker == ui::chMarkNone && ls == Qt::NoPen ? ui::chMarkDot : st.marker;
        const bool markersOnly = ls == Qt::NoPen;
        const bool line = !markersOnly || dense;
        if (line)
            p.setPen(QPen(toQColor(markersOnly ? st.markColor : st.lineColor), 0,
                          markersOnly ? Qt::SolidLine : ls));
        p.setBrush(Qt::NoBrush);
        points.clear();
        run.clear();
        auto flush = [&] {
            if (line && run.size() > 1)
                p.drawPolyline(run);
            run.clear();
        };
        const std::size_t count = std::min(v.size(), std::size_t(std::max(0, n)));
        for (std::size_t i = 0; i < count; ++i) {
            if (!std::isfinite(v[i])) {
                flush();
                continue;
            }
            const QPointF pt(xPx(int(i)), yPx(v[i]));
            run.append(pt);
            if (int(i) % markEvery == 0)
                points.push_back(pt);
        }
        flush();
        if (marker != ui::chMarkNone) {
            p.setPen(QPen(toQColor(st.markColor), 0));
            p.setBrush(toQColor(st.markColor));
            for (const QPointF& pt : points)
                drawMarker(p, marker, pt, markSize);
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
