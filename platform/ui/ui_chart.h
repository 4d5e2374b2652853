// The chart control of the graph, profile and rafting windows: series of values over a fixed
// number of x positions, x-label texts at divisions, a fixed or automatic Y range and a caption.
// This object holds the chart's data; the Qt chart widget paints it, and unbound it simply
// keeps the data, so the graphs and profiles are fed and tested headless.
#pragma once
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_control.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

// Line style numbers (a series' first style number).
enum ChartLine : int {
    chLineSolid = 1, // 0 draws solid too
    chLineDash = 2,
    chLineDot = 3,
    chLineDashDot = 4,
    chLineNone = 5, // markers only
};
// Marker style numbers (the second style number); higher numbers repeat the shapes.
enum ChartMarker : int {
    chMarkNone = 0,
    chMarkDot = 1,
    chMarkSquare = 2,
    chMarkDiamond = 3,
    chMarkTriangle = 4,
    chMarkCross = 5,
    chMarkPlus = 6,
};

struct SeriesStyle {
    Color lineColor = 0;
    Color markColor = 0;
    int line = chLineSolid;
    int marker = chMarkNone;
};

class Chart;

// A piece of a chart's caption: its text and the series whose colour it is drawn in (-1: the
// axis colour).
struct ChartCaptionPart {
    std::string text;
    int series = -1;
};

// What a chart shows, apart from the widget that shows it and the handlers its window or
// module sets: a new chart's contents, to which a reset of the program puts it back.
struct ChartContents {
    struct Series {
        SeriesStyle style;
        std::vector<double> values;
    };
    std::vector<Series> series_;
    std::vector<std::string> labels_;
    std::vector<std::string> subLabels_;
    int xCount_ = 2;
    int xLabelCount_ = 1;
    double yMin_ = 0, yMax_ = 1;
    bool auto_ = true;
    bool atScale_ = false;
    int draws_ = 0;
    Color axisColor_ = RGB(0, 0, 0);
    Color backColor_ = RGB(255, 255, 255);
    std::string caption_;
    std::vector<ChartCaptionPart> captionParts_;
};

// A widget that shows a chart; told when the chart wants to be drawn again.
class ChartView {
public:
    virtual ~ChartView() = default;
    virtual void chartChanged() = 0;
    virtual void chartGone() {}
};

class Chart : public Control, private ChartContents {
public:
    ~Chart() override;

    // Back to a new chart's contents (no series, labels or caption, the first axes), told to
    // the widget that shows it; the widget and the handlers stay.
    void ResetContents();
    // A copy of the contents now; calling the result puts them back.
    std::function<void()> KeepContents() const;

    void ClearAll(); // every point of every series; the layout settings stay
    void Refresh();

    void SetXCount(int n); // x positions across the plot
    int XCount() const { return xCount_; }
    void SetXLabelCount(int n); // divisions of the x axis; labels 0..n stand at their marks
    int XLabelCount() const { return xLabelCount_; }
    void SetXLabel(int j, const std::string& text);
    std::string XLabel(int j) const;
    // A second row of x labels under the first (the years of an overlaid earlier run); the
    // row is drawn only while one of its texts is set.
    void SetXSubLabel(int j, const std::string& text);
    std::string XSubLabel(int j) const;
    void ClearXSubLabels() { subLabels_.clear(); }
    bool HasXSubLabels() const;

    void SetYMin(double v) { yMin_ = v; }
    void SetYMax(double v) { yMax_ = v; }
    void SetAutoScale(bool on) { auto_ = on; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    bool AutoScale() const { return auto_; }

    void SetSeriesCount(int n);
    int SeriesCount() const { return int(series_.size()); }
    // Style of series `index` (0-based): its line and marker colours and style numbers.
    void SetSeriesStyle(Color lineColor, Color markColor, int line, int marker, int index);
    SeriesStyle seriesStyle(int index) const;

    // Appends to series n (0-based); a series beyond the count is ignored.
    void AppendValue(int series, double value);
    const std::vector<double>& values(int series) const;

    void Draw();
    // Draws at the Y range as set, whatever the automatic scaling.
    void RedrawAtScale();

    void SetAxisColor(Color c) { axisColor_ = c; }
    Color AxisColor() const { return axisColor_; }
    void SetBackColor(Color c) { backColor_ = c; }
    Color BackColor() const { return backColor_; }
    void SetCaption(const std::string& text);
    const std::string& Caption() const { return caption_; }
    // The caption in parts, the caption being their texts one after the other: a graph's
    // title, then the names of its series, each drawn in its series' colour. SetCaption makes
    // the whole caption one part.
    using CaptionPart = ChartCaptionPart;
    void SetCaptionParts(std::vector<CaptionPart> parts);
    const std::vector<CaptionPart>& CaptionParts() const { return captionParts_; }

    // The Y range the chart shows: the set range, or with automatic scaling a rounded range
    // that holds the set minimum and maximum and every value.
    struct Range {
        double lo, hi;
    };
    Range yRange() const;
    bool drawnAtScale() const { return atScale_; }
    int draws() const { return draws_; }

    // Double-click, raised with the control's Index.
    std::function<void(int index)> DblClick;
    void fireDblClick();

    void bindView(ChartView* view);
    // A widget shows the chart.
    bool Shown() const { return view_ != nullptr; }

    // A drawing the model keeps waiting until the chart is looked at (a run fills a profile
    // every month; the screen shows a few of them a second): the view calls settle() before it
    // reads the chart, and Settle lays the waiting drawing out.
    std::function<void()> Settle;
    void settle();
    // Tells the view that a drawing waits, so that it is shown at the next repaint.
    void DrawingWaits();

private:
    void notify();
    ChartView* view_ = nullptr;
};

} // namespace ui
