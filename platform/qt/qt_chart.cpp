#include "platform/qt/qt_chart.h"

#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kqt {

Qt::PenStyle chartLineStyle(int line) {
    switch (line) {
    case ui::chLineDash: return Qt::DashLine;
    case ui::chLineDot: return Qt::DotLine;
    case ui::chLineDashDot: return Qt::DashDotLine;
    case ui::chLineNone: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

int chartMarker(const ui::SeriesStyle& st) {
    return st.marker == ui::chMarkNone && chartLineStyle(st.line) == Qt::NoPen ? ui::chMarkDot
                                                                               : st.marker;
}

void drawChartMarker(QPainter& p, int marker, QPointF at, double r) {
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

namespace {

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

// Widths allotted to texts of the given widths within `room`: each its own when all fit,
// else the narrow ones keep theirs and the others share what is left equally (a graph's
// series names stay whole while its long title gives way).
std::vector<int> allot(const std::vector<int>& widths, int room) {
    std::vector<int> given = widths;
    if (std::accumulate(widths.begin(), widths.end(), 0) <= room)
        return given;
    std::vector<std::size_t> order(widths.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
    int left = std::max(0, room);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int others = int(order.size() - k);
        const int share = left / others;
        if (widths[order[k]] <= share) {
            left -= widths[order[k]];
            continue;
        }
        for (std::size_t m = k; m < order.size(); ++m)
            given[order[m]] = share;
        break;
    }
    return given;
}

// Series' names that begin with the same words (" zone 1", " zone 2", ...) keep them only in
// the first: " zone 1 2 3". False when they share no word.
bool dropCommonWords(const std::vector<ui::Chart::CaptionPart>& parts,
                     std::vector<QString>& texts) {
    std::vector<std::size_t> names;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].series >= 0)
            names.push_back(i);
    if (names.size() < 2)
        return false;
    QString common = texts[names.front()];
    for (std::size_t i : names) {
        qsizetype n = 0;
        while (n < common.size() && n < texts[i].size() && common[n] == texts[i][n])
            ++n;
        common.truncate(n);
    }
    // Whole words only, each name keeping something of its own.
    common.truncate(common.lastIndexOf(QLatin1Char(' ')) + 1);
    if (common.trimmed().isEmpty())
        return false;
    for (std::size_t i : names)
        if (texts[i].size() <= common.size())
            return false;
    for (std::size_t k = 1; k < names.size(); ++k)
        texts[names[k]] = QLatin1Char(' ') + texts[names[k]].mid(common.size());
    return true;
}

// The left edge of an x label centred at x, kept within the chart's width.
int labelLeft(int x, int width, const QRect& area) {
    return std::max(area.left(), std::min(x - width / 2, area.right() + 1 - width));
}

// Point markers 6 pixels across on a low plot, up to 10 on a tall one.
double radiusFor(const QRect& plot) {
    return std::clamp(plot.height() / 24.0, 3.0, 5.0);
}

QRect titleBoxOf(const QRect& area, const QFontMetrics& fm) {
    return QRect(area.left() + 2, area.top() + 2, std::max(1, area.width() - 4), fm.height());
}

} // namespace

void ChartWidget::fitCaption(int width) const {
    fontCheck();
    const std::vector<ui::Chart::CaptionPart>& parts = chart_->CaptionParts();
    const bool same = width == fittedWidth_ && parts.size() == fittedFrom_.size() &&
                      std::equal(parts.begin(), parts.end(), fittedFrom_.begin(),
                                 [](const auto& a, const auto& b) {
                                     return a.series == b.series && a.text == b.text;
                                 });
    if (same)
        return;
    fittedFrom_ = parts;
    fittedWidth_ = width;
    std::vector<QString> texts;
    std::vector<int> widths;
    for (const auto& part : parts) {
        texts.push_back(qs(part.text));
        widths.push_back(advance(texts.back()));
    }
    shortened_ = false;
    if (std::accumulate(widths.begin(), widths.end(), 0) > width && dropCommonWords(parts, texts)) {
        shortened_ = true;
        for (std::size_t i = 0; i < texts.size(); ++i)
            widths[i] = advance(texts[i]);
    }
    const std::vector<int> given = allot(widths, width);
    const QFontMetrics fm(font());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (given[i] >= widths[i])
            continue;
        shortened_ = true;
        if (parts[i].series < 0) {
            texts[i] = fm.elidedText(texts[i], Qt::ElideRight, given[i]);
            continue;
        }
        // A series' name keeps its beginning and its end ("zone 1" becomes "z…1"), which
        // tell the series apart, behind its leading blanks.
        qsizetype lead = 0;
        while (lead < texts[i].size() && texts[i][lead].isSpace())
            ++lead;
        const QString blanks = texts[i].left(lead);
        texts[i] =
            blanks + fm.elidedText(texts[i].mid(lead), Qt::ElideMiddle, given[i] - advance(blanks));
    }
    fitted_ = std::move(texts);
}

std::vector<ChartWidget::CaptionPiece> ChartWidget::captionPieces(const QRect& area) const {
    std::vector<CaptionPiece> pieces;
    const ui::Chart& c = *chart_;
    const QFontMetrics fm(font());
    const QRect box = titleBoxOf(area, fm);
    fitCaption(box.width());
    int total = 0;
    for (const QString& t : fitted_)
        total += advance(t);
    int x = box.left() + (box.width() - total) / 2;
    const std::vector<ui::Chart::CaptionPart>& parts = c.CaptionParts();
    for (std::size_t i = 0; i < fitted_.size() && i < parts.size(); ++i) {
        const int w = advance(fitted_[i]);
        // A series' name in its series' own colour, so that series of one hue stay told apart,
        // on a dark ground where that colour would fade into the chart.
        const bool series = parts[i].series >= 0;
        const ui::Color colour = series ? c.seriesStyle(parts[i].series).lineColor : c.AxisColor();
        const ui::Color ground = series ? ui::EdgeFor(colour, c.BackColor()) : -1;
        pieces.push_back({fitted_[i], toQColor(colour), ground == -1 ? QColor() : toQColor(ground),
                          QRect(x, box.top(), w, fm.height())});
        x += w;
    }
    return pieces;
}

QString ChartWidget::captionTip() const {
    fitCaption(titleBoxOf(rect(), QFontMetrics(font())).width());
    return shortened_ ? qs(chart_->Caption()) : QString();
}

double ChartWidget::markerRadius(const QRect& area) const {
    return radiusFor(plotRect(area));
}

bool ChartWidget::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const QString tip = captionTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(e);
}

void ChartWidget::fontCheck() const {
    if (font() != cachedFont_ || widths_.size() > 1024 || glyphs_.size() > 1024) {
        cachedFont_ = font();
        widths_.clear();
        glyphs_.clear();
        fittedWidth_ = -1;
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
            boxes.emplace_back(labelLeft(x, w, area), plot.bottom() + 4 + row * fm.height(), w,
                               fm.height());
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
    // A caption wider than the chart is shortened to fit, its series' names kept whole as long
    // as the title can give way; each name is drawn in its series' colour.
    const QRect titleBox = titleBoxOf(area, fm);
    for (const CaptionPiece& piece : captionPieces(area)) {
        // A name that would fade (yellow or bright green on white) stands on a dark ground just
        // its own width; an outline round glyphs this small would fill them in.
        if (piece.ground.isValid()) {
            const QString name = piece.text.trimmed();
            const int lead = piece.text.indexOf(name.isEmpty() ? piece.text : name);
            const int x = piece.box.left() + advance(piece.text.left(std::max(0, lead)));
            p.fillRect(QRect(x - 1, piece.box.top(), advance(name) + 2, piece.box.height()),
                       piece.ground);
        }
        p.setPen(QPen(piece.color, 0));
        drawTextAt(p, piece.box.left(), piece.box.top() + fm.ascent(), fm.ascent(), piece.text);
    }
    p.setPen(QPen(axis, 0));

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
            drawTextAt(p, labelLeft(x, w, area), plot.bottom() + 4 + fm.ascent(), fm.ascent(),
                       label);
        }
        // The earlier run's years, one line lower and greyed so the rows are told apart.
        if (subLabelRow(area)) {
            p.setPen(QPen(QColor(110, 110, 110), 0));
            for (int j = 0; j <= divisions; j += step) {
                const QString label = qs(c.XSubLabel(j));
                const int x =
                    plot.left() + int(std::lround(double(j) * plot.width() / divisions));
                const int w = advance(label);
                drawTextAt(p, labelLeft(x, w, area), plot.bottom() + 4 + fm.height() + fm.ascent(),
                           fm.ascent(), label);
            }
            p.setPen(QPen(axis, 0));
        }
    }

    // Series, clipped to the plot, stroked with cosmetic pens. Markers grow with the plot so
    // that an overlaid run's points can be told from the line of this run at any size; where
    // points stand closer than two markers' width they are drawn at every few points, along
    // a thin line, so they do not cover the plot.
    p.setClipRect(plot.adjusted(0, -1, 1, 1));
    const double spacing = n > 1 ? double(plot.width()) / (n - 1) : plot.width();
    const double markSize = radiusFor(plot);
    const bool dense = spacing < 4 * markSize;
    const int markEvery =
        dense ? std::max(1, int(std::ceil(4 * markSize / std::max(spacing, 0.01)))) : 1;
    QPolygonF run;
    std::vector<QPointF> points;
    for (int s = 0; s < c.SeriesCount(); ++s) {
        const ui::SeriesStyle st = c.seriesStyle(s);
        const std::vector<double>& v = c.values(s);
        const Qt::PenStyle ls = chartLineStyle(st.line);
        const int marker = chartMarker(st);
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
                drawChartMarker(p, marker, pt, markSize);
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
