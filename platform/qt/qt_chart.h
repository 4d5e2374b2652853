// The chart control on Qt: our own widget that paints a model chart with QPainter (series as
// lines and markers in their styles, axes with the x-label texts at the divisions, the Y range,
// caption and back colour) and raises its double-click.
#pragma once
#include "platform/qt/qt_binding.h"
#include "platform/ui/ui_chart.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QStaticText>
#include <QWidget>

#include <vector>

class QPainter;

namespace kqt {

// How a chart draws a series, shared with the legends' samples: the pen of its line style
// number (none: markers only), the marker it shows (a series drawn without line and without
// marker still shows its points, as dots) and a marker of that number at a point.
Qt::PenStyle chartLineStyle(int line);
int chartMarker(const ui::SeriesStyle& style);
void drawChartMarker(QPainter& p, int marker, QPointF at, double radius);

class ChartWidget : public QWidget, private ui::ChartView {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    ui::Chart& chart() { return *chart_; }
    // Shows a chart that model code keeps (nullptr: back to the widget's own).
    void bindChart(ui::Chart* c);

    // Paints the chart into a rectangle of any device; the widget and tests use it.
    void render(QPainter& p, const QRect& area) const;
    QImage renderImage() const;
    // The plot area within a widget-sized rectangle (tests find where a value must stand).
    QRect plotRect(const QRect& area) const;
    // The boxes of the x labels drawn in a rectangle of that size, after thinning (tests check
    // that they do not overlap).
    std::vector<QRect> xLabelBoxes(const QRect& area) const;
    // Whether a rectangle of that size has room for the second x-label row the chart holds.
    bool subLabelRow(const QRect& area) const;
    // The caption as drawn in a rectangle of that size: each part's text (shortened where the
    // whole caption would not fit), its colour, the dark ground its name stands on where that
    // colour would fade into the chart (invalid where none is needed) and its box.
    struct CaptionPiece {
        QString text;
        QColor color;
        QColor ground;
        QRect box;
    };
    std::vector<CaptionPiece> captionPieces(const QRect& area) const;
    // The whole caption when the chart's present size shortens it (its tool tip), else empty.
    QString captionTip() const;
    // The radius of the point markers in a rectangle of that size.
    double markerRadius(const QRect& area) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void chartChanged() override;
    void chartGone() override;
    void attach(ui::Chart* c);
    void detach();
    // The chart's texts repeat from one repaint to the next: their widths and laid-out glyphs
    // are kept for the widget's font instead of being shaped again at every repaint.
    int advance(const QString& s) const;
    void drawTextAt(QPainter& p, int x, int baseline, int ascent, const QString& s) const;
    void fontCheck() const;
    mutable QFont cachedFont_;
    mutable QHash<QString, int> widths_;
    mutable QHash<QString, QStaticText> glyphs_;
    // The caption's parts as last fitted to a width: the text each shows there.
    void fitCaption(int width) const;
    mutable std::vector<ui::Chart::CaptionPart> fittedFrom_;
    mutable std::vector<QString> fitted_;
    mutable int fittedWidth_ = -1;
    mutable bool shortened_ = false;
    WidgetBinding binding_;
    ui::Chart own_;
    ui::Chart* chart_ = nullptr;
};

} // namespace kqt
