/*
 * Stores what a chart shows and tells the bound view when to paint it again. Setters such as
 * SetXCount and AppendValue only change the stored data; Draw, Refresh and RedrawAtScale then go
 * through notify(), which counts the drawing and tells the view. A reset, a restored copy,
 * DrawingWaits and bindView tell the view too, but without adding to the count. The view is a
 * plain pointer that the chart does not own, and without one the data is simply kept.
 */
#include "platform/ui/ui_chart.h"

#include <algorithm>
#include <cmath>

namespace ui {

Chart::~Chart() {
    if (view_)
        view_->chartGone();
}

void Chart::ResetContents() {
    // Assigning through the base replaces the contents alone, so bounds, Index, handlers and view_
    // stay. The draw count goes back to 0 with the rest.
    static_cast<ChartContents&>(*this) = ChartContents{};
    if (view_)
        view_->chartChanged();
}

std::function<void()> Chart::KeepContents() const {
    // The contents are copied now, but the chart itself is held by pointer, so it must outlive the
    // returned function.
    return [this, copy = static_cast<const ChartContents&>(*this)] {
        auto* self = const_cast<Chart*>(this);
        static_cast<ChartContents&>(*self) = copy;
        if (self->view_)
            self->view_->chartChanged();
    };
}

void Chart::notify() {
    ++draws_;
    if (view_)
        view_->chartChanged();
}

void Chart::settle() {
    if (Settle) {
        const std::function<void()> layOut = Settle; // the call may set another
        layOut();
    }
}

void Chart::DrawingWaits() {
    if (view_)
        view_->chartChanged();
}

void Chart::ClearAll() {
    for (Series& s : series_)
        s.values.clear();
}

void Chart::Refresh() {
    atScale_ = false;
    notify();
}

void Chart::SetXCount(int n) { xCount_ = std::max(1, n); }

void Chart::SetXLabelCount(int n) { xLabelCount_ = std::max(1, n); }

void Chart::SetXLabel(int j, const std::string& text) {
    if (j < 0)
        return;
    // Growing fills the gap with empty texts: setting label 3 in an empty list makes four entries,
    // of which 0 to 2 are empty.
    if (size_t(j) >= labels_.size())
        labels_.resize(size_t(j) + 1);
    labels_[size_t(j)] = text;
}

std::string Chart::XLabel(int j) const {
    return j >= 0 && size_t(j) < labels_.size() ? labels_[size_t(j)] : std::string();
}

void Chart::SetXSubLabel(int j, const std::string& text) {
    if (j < 0)
        return;
    if (size_t(j) >= subLabels_.size())
        subLabels_.resize(size_t(j) + 1);
    subLabels_[size_t(j)] = text;
}

std::string Chart::XSubLabel(int j) const {
    return j >= 0 && size_t(j) < subLabels_.size() ? subLabels_[size_t(j)] : std::string();
}

bool Chart::HasXSubLabels() const {
    return std::any_of(subLabels_.begin(), subLabels_.end(),
                       [](const std::string& t) { return !t.empty(); });
}

// Shrinking drops the values and styles of the series past n; growing adds empty series in the
// default style.
void Chart::SetSeriesCount(int n) { series_.resize(size_t(std::max(0, n))); }

void Chart::SetSeriesStyle(Color lineColor, Color markColor, int line, int marker, int index) {
    if (index < 0)
        return;
    // Unlike AppendValue, styling a series beyond the count creates it, with any before it that
    // are lacking.
    if (size_t(index) >= series_.size())
        series_.resize(size_t(index) + 1);
    series_[size_t(index)].style = {lineColor, markColor, line, marker};
}

SeriesStyle Chart::seriesStyle(int index) const {
    return index >= 0 && size_t(index) < series_.size() ? series_[size_t(index)].style
                                                          : SeriesStyle{};
}

void Chart::AppendValue(int series, double value) {
    if (series >= 0 && size_t(series) < series_.size())
        series_[size_t(series)].values.push_back(value);
}

const std::vector<double>& Chart::values(int series) const {
    // A shared empty list lets an unknown series return a valid reference too. A reference to a
    // real series can dangle once the series list is resized.
    static const std::vector<double> none;
    return series >= 0 && size_t(series) < series_.size() ? series_[size_t(series)].values : none;
}

void Chart::Draw() {
    atScale_ = false;
    notify();
}

void Chart::RedrawAtScale() {
    atScale_ = true;
    notify();
}

Chart::Range Chart::yRange() const {
    // Starting from the set limits, values can only widen the range: with limits 0 and 1, values
    // of 0.3 to 0.6 still give 0 to 1.
    double lo = yMin_, hi = yMax_;
    if (auto_ && !atScale_) {
        // Values past the x positions are left out, so they do not stretch the axis.
        for (const Series& s : series_)
            for (size_t i = 0; i < s.values.size() && i < size_t(xCount_); ++i) {
                // One NaN or infinity would spoil the step computed below.
                if (!std::isfinite(s.values[i]))
                    continue;
                lo = std::min(lo, s.values[i]);
                hi = std::max(hi, s.values[i]);
            }
        if (hi > lo) {
            // Round outwards to a step of 1, 2 or 5 times a power of ten, about five steps.
            const double raw = (hi - lo) / 5;
            // p is the power of ten at or below raw. Limits 0 and 37 give raw 7.4, p 1 and m 7.4,
            // so the step is 10 and the range 0 to 40.
            const double p = std::pow(10.0, std::floor(std::log10(raw)));
            const double m = raw / p;
            const double step = (m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10) * p;
            // The 1e-9 keeps a limit that already lies on a step from moving a whole step outwards
            // through rounding error.
            lo = std::floor(lo / step + 1e-9) * step;
            hi = std::ceil(hi / step - 1e-9) * step;
        }
    }
    // Equal or reversed limits get a height of one: 5 and 5 show as 5 to 6.
    if (!(hi > lo))
        hi = lo + 1;
    return {lo, hi};
}

void Chart::SetCaption(const std::string& text) {
    caption_ = text;
    captionParts_.assign(1, CaptionPart{text, -1});
}

void Chart::SetCaptionParts(std::vector<CaptionPart> parts) {
    caption_.clear();
    for (const CaptionPart& p : parts)
        caption_ += p.text;
    captionParts_ = std::move(parts);
}

void Chart::fireDblClick() {
    if (DblClick)
        DblClick(Index);
}

void Chart::bindView(ChartView* view) {
    view_ = view;
    if (view_)
        view_->chartChanged();
}

} // namespace ui
