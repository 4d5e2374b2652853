// cCurve: a bar curve drawn on a picture box — twelve monthly bars by default, each bar's value
// printed above it, and, when editable, the bar under the pointer dragged to the pointer's
// height. The rafting window draws its preference, launch policy and launch schedule with it.
#pragma once
#include "platform/basic/basic.h"
#include "platform/ui/ui_picture.h"

#include <functional>
#include <string>
#include <vector>

class cCurve {
public:
    cCurve();
    cCurve(const cCurve&) = delete;
    cCurve& operator=(const cCurve&) = delete;
    ~cCurve();

    basic::Integer CurSelBar = 0; // the bar under the mouse pointer
    bool UseOutLine = true;

    // Sets label iIndex; false when there is no such label.
    bool AddLabel(const std::string& Label, int iIndex);
    // Three-point smoothing of the bar values, in place and forward.
    void Smooth();

    bool GridVis() const { return gridVis_; }
    void GridVis(bool v) { gridVis_ = v; }
    bool UseValues() const { return useValues_; }
    void UseValues(bool v) { useValues_ = v; }
    bool UseLabels() const { return useLabels_; }
    void UseLabels(bool v) { useLabels_ = v; }
    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& v); // rescales
    bool Editable() const { return editable_; }
    void Editable(bool v) { editable_ = v; }
    bool UseYInt() const { return useYInt_; }
    void UseYInt(bool v) { useYInt_ = v; }
    ui::Color LineColor() const { return lineColor_; }
    void LineColor(ui::Color v) { lineColor_ = v; }
    ui::Color BarColor() const { return barColor_; }
    void BarColor(ui::Color v) { barColor_ = v; }
    float YAxis() const { return yAxis_; }
    void YAxis(float v); // rescales
    float XAxis() const { return slots_ - 1; }
    void XAxis(float n); // clears the values, keeps the labels, rescales and draws
    float Width = 0, Height = 0, left = 0, top = 0; // stored only

    // Binds the curve to its picture box and handles its mouse events from now on.
    void Init(ui::Picture& picture);
    // Value of bar iIndex, 0 outside the bars.
    float GetData(int iIndex) const;
    void Draw();
    // Stores the value of bar iIndex (1..n + 1) without drawing; false outside them.
    bool AddData(float InputData, int iIndex);

    std::function<void()> Click;
    std::function<void(basic::Integer& bar)> DataHasChanged;
    std::function<void()> LostFocus;

    // The picture's events (bound by Init; tests may call them).
    void mouseDown(int button, double x, double y);
    void mouseMove(int button, double x, double y);
    void mouseUp();
    void lostFocus();

private:
    int slotCount() const { return static_cast<int>(slots_); } // n + 1
    void rescale();
    void drawBar(int x, float y, bool fromTable);
    void drawLabels(const std::vector<float>& drawn);
    void drawGrid();
    void drawValue(int x, float y);
    ui::Picture* pic_ = nullptr;
    basic::Array<float> values_;
    basic::Array<std::string> labels_;
    float slots_ = 13;
    bool dragging_ = false;
    bool gridVis_ = false, useValues_ = true, useLabels_ = true, editable_ = true, useYInt_ = false;
    std::string caption_;
    ui::Color lineColor_ = 0, barColor_ = 0;
    float yAxis_ = 1;
};
