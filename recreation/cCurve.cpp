#include "recreation/cCurve.h"

#include "platform/ui/ui_color.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using basic::Bnd;

cCurve::cCurve() {
    values_.ReDim(Bnd(1, slotCount()));
    labels_.ReDim(Bnd(1, slotCount()));
    static const char* const months[] = {"J", "F", "M", "A", "M", "J",
                                         "J", "A", "S", "O", "N", "D"};
    for (int i = 1; i <= 12; ++i)
        labels_(i) = months[i - 1];
}

cCurve::~cCurve() {
    if (!pic_)
        return;
    pic_->MouseDown = nullptr;
    pic_->MouseMove = nullptr;
    pic_->MouseUp = nullptr;
    pic_->Click = nullptr;
    pic_->LostFocus = nullptr;
}

bool cCurve::AddLabel(const std::string& Label, int iIndex) {
    if (iIndex < 1 || iIndex > labels_.UBound())
        return false;
    labels_(iIndex) = Label;
    return true;
}

void cCurve::Smooth() {
    const int n = slotCount() - 1;
    if (n < 2)
        return;
    values_(1) = (values_(1) + values_(2)) / 2;
    for (int i = 2; i <= n - 1; ++i)
        values_(i) = (values_(i - 1) + values_(i) + values_(i + 1)) / 3;
    values_(n) = (values_(n - 1) + values_(n)) / 2;
}

void cCurve::Caption(const std::string& v) {
    caption_ = v;
    rescale();
}

void cCurve::YAxis(float v) {
    yAxis_ = v;
    rescale();
}

void cCurve::XAxis(float n) {
    slots_ = std::floor(n) + 1;
    if (slots_ < 1)
        slots_ = 1;
    values_.ReDim(Bnd(1, slotCount()));
    labels_.ReDimPreserve(Bnd(1, slotCount()));
    rescale();
    Draw();
}

void cCurve::Init(ui::Picture& picture) {
    pic_ = &picture;
    pic_->AutoRedraw = true;
    rescale();
    barColor_ = pic_->FillColor;
    lineColor_ = pic_->ForeColor;
    pic_->MouseDown = [this](int button, int, double x, double y) { mouseDown(button, x, y); };
    pic_->MouseMove = [this](int button, int, double x, double y) { mouseMove(button, x, y); };
    pic_->MouseUp = [this](int, int, double, double) { mouseUp(); };
    pic_->Click = [this] {
        if (Click)
            Click();
    };
    pic_->LostFocus = [this] { lostFocus(); };
}

float cCurve::GetData(int iIndex) const {
    if (iIndex < 1 || iIndex > values_.UBound())
        return 0;
    return values_(iIndex);
}

bool cCurve::AddData(float InputData, int iIndex) {
    if (iIndex < 1 || iIndex > values_.UBound())
        return false;
    values_(iIndex) = InputData;
    return true;
}

// x runs from 1 to n + 1 across the picture, y from 0 at the bottom to the axis top plus room
// for the caption above it.
void cCurve::rescale() {
    if (!pic_)
        return;
    pic_->Scale(1, yAxis_, slots_, 0);
    const double caption = pic_->TextHeight(caption_);
    pic_->Scale(1, yAxis_ + 1.05 * caption, slots_, 0);
}

void cCurve::Draw() {
    if (!pic_)
        return;
    pic_->Cls();
    std::vector<float> drawn(std::size_t(slotCount()) + 1);
    for (int i = 1; i <= slotCount(); ++i) {
        drawBar(i, useYInt_ ? static_cast<float>(std::floor(values_(i))) : values_(i), !useYInt_);
        drawn[std::size_t(i)] = std::min(useYInt_ ? std::floor(values_(i)) : values_(i), yAxis_);
    }
    drawLabels(drawn);
    drawGrid();
    // The values go last, so that no bar drawn after a value covers part of it.
    if (useValues_)
        for (int i = 1; i <= slotCount(); ++i)
            drawValue(i, drawn[std::size_t(i)]);
}

void cCurve::drawBar(int x, float y, bool fromTable) {
    if (y > yAxis_) {
        y = yAxis_;
        if (fromTable)
            values_(x) = yAxis_;
    }
    pic_->BoxFilled(x, yAxis_, x + 1, 0, pic_->BackColor);
    pic_->BoxFilled(x, y, x + 1, 0, barColor_);
    if (UseOutLine) {
        pic_->Line(x, y, x, 0, lineColor_);
        pic_->Line(x + 1, y, x + 1, 0, lineColor_);
        pic_->Line(x, y, x + 1, y, lineColor_);
    }
}

namespace {

bool hasDigit(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Black or white, whichever reads better on `back`.
ui::Color blackOrWhiteOn(ui::Color back) {
    const ui::Color black = ui::RGB(0, 0, 0), white = ui::RGB(255, 255, 255);
    return ui::ContrastRatio(black, back) >= ui::ContrastRatio(white, back) ? black : white;
}

} // namespace

// A bar's value stands centred over the bar, as wide as the bar at most: in a smaller type
// where it is wider, and only where even that is too wide without its trailing point, then
// its decimals. Where there is no room over the bar (at the top, under the caption) it stands
// just inside the bar's top, in black or white, whichever reads on the bar.
void cCurve::drawValue(int x, float y) {
    if (x + 1 > slots_)
        return; // the slot beyond the right edge
    std::vector<std::string> texts{basic::Format(y, useYInt_ ? "###" : "###.##")};
    if (!useYInt_) {
        for (const char* form : {"###.#", "###"}) {
            std::string t = basic::Format(y, form);
            if (!t.empty() && t.back() == '.')
                t.pop_back();
            texts.push_back(t);
        }
        std::string t = texts.front();
        if (!t.empty() && t.back() == '.') {
            t.pop_back();
            texts.insert(texts.begin() + 1, t);
        }
    }
    if (!hasDigit(texts.front()))
        return; // an empty bar: nothing to read
    const double scale = pic_->FontScale;
    const double room = 1 - 2 * std::abs(pic_->ScaleWidth()) / std::max(1, pic_->widthPx());
    std::string text = texts.back();
    double size = 0.7;
    bool found = false;
    for (const std::string& t : texts) {
        for (double s : {1.0, 0.9, 0.8, 0.7}) {
            pic_->FontScale = scale * s;
            if (pic_->TextWidth(t) <= room) {
                text = t;
                size = s;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    pic_->FontScale = scale * size;
    const double w = pic_->TextWidth(text), h = pic_->TextHeight(text);
    const double left = std::clamp(x + 0.5 - w / 2, 1.0, std::max(1.0, slots_ - w));
    // Over the month letters, which stand at the bottom of the bars.
    const double letters = useLabels_ ? 1.02 * pic_->TextHeight("Test") : 0;
    pic_->FontScale = scale;
    const double captionRight = 1 + pic_->TextWidth(caption_);
    const double captionBottom =
        pic_->ScaleTop() - (caption_.empty() ? 0 : pic_->TextHeight(caption_));
    pic_->FontScale = scale * size;
    const double bottom = std::max<double>(y, letters);
    const bool underCaption = left < captionRight && bottom + h > captionBottom;
    const bool above = bottom + h <= pic_->ScaleTop() && !underCaption;
    const ui::Color fore = pic_->ForeColor;
    if (!above)
        pic_->ForeColor = blackOrWhiteOn(barColor_);
    pic_->CurrentX = left;
    // Inside the bar, below the caption where the bar reaches up to it.
    pic_->CurrentY = above ? bottom + h : underCaption ? std::min<double>(y, captionBottom) : y;
    pic_->Print(text);
    pic_->ForeColor = fore;
    pic_->FontScale = scale;
}

// A month letter stands at the foot of its bar: on the bar where the bar reaches past the
// letter's middle, in black or white there when the pen's colour would not read on the bar.
void cCurve::drawLabels(const std::vector<float>& drawn) {
    if (useLabels_) {
        const double up = 1.02 * pic_->TextHeight("Test");
        const ui::Color fore = pic_->ForeColor;
        for (int i = 1; i <= slotCount(); ++i) {
            const ui::Color under = drawn[std::size_t(i)] >= up / 2 ? barColor_ : pic_->BackColor;
            pic_->ForeColor = ui::ContrastRatio(fore, under) >= 3 ? fore : blackOrWhiteOn(under);
            pic_->CurrentX = i + 0.5 - pic_->TextWidth(labels_(i)) / 2;
            pic_->CurrentY = up;
            pic_->Print(labels_(i));
        }
        pic_->ForeColor = fore;
    }
    const bool transparent = pic_->FontTransparent;
    pic_->FontTransparent = true;
    pic_->CurrentX = 1;
    pic_->CurrentY = pic_->ScaleTop();
    pic_->Print(caption_);
    pic_->FontTransparent = transparent;
}

void cCurve::drawGrid() {
    if (!gridVis_)
        return;
    const int k = static_cast<int>(std::nearbyint(pic_->Height() / 200));
    const int style = pic_->DrawStyle;
    const ui::Color fore = pic_->ForeColor;
    pic_->DrawStyle = ui::vbDot;
    pic_->ForeColor = ui::QBColor(8);
    for (int j = 1; j <= k; ++j) {
        const double y = j * static_cast<double>(yAxis_) / k;
        pic_->Line(1, y, slots_, y);
    }
    pic_->DrawStyle = style;
    pic_->ForeColor = fore;
}

void cCurve::mouseDown(int button, double x, double y) {
    if (!editable_)
        return;
    dragging_ = true;
    // A still click sends no move: the press sets the bar under it as a move there does.
    if (button & ui::vbLeftButton)
        mouseMove(button, x, y);
}

void cCurve::mouseMove(int, double x, double y) {
    const double bar = std::floor(x);
    CurSelBar = static_cast<basic::Integer>(std::clamp(bar, -32768.0, 32767.0));
    if (!dragging_ || !pic_)
        return;
    float v = static_cast<float>(useYInt_ ? std::floor(y) : y);
    if (!std::isfinite(v))
        return;
    // Outside the bars the pointer draws and stores nothing.
    if (CurSelBar < 1 || CurSelBar > slotCount())
        return;
    values_(CurSelBar) = std::clamp(v, 0.0f, yAxis_);
    // The whole curve is drawn afresh: texts printed again over themselves would thicken.
    Draw();
    // The bar is passed as the curve's own, so a handler may move the selection.
    if (CurSelBar <= slotCount() - 1 && DataHasChanged)
        DataHasChanged(CurSelBar);
}

void cCurve::mouseUp() {
    dragging_ = false;
}

void cCurve::lostFocus() {
    dragging_ = false;
    if (LostFocus)
        LostFocus();
}
