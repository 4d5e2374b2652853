// Tiles the display windows inside the main window in rows, above or beside the docked
// run-control panel.
#pragma once
#include "platform/basic/basic_array.h"
#include "platform/basic/basic_numbers.h"
#include "platform/ui/ui_control.h"

class cFormLayout {
public:
    // Where the control panel docks: 1 across the bottom, 2 along the right side.
    basic::Integer ControlsPosition = 1;

    // Appends a window to row Row, column Column (both from 1).
    void add(ui::Control& Form, basic::Integer Row, basic::Integer Column);
    // The window whose inner area is tiled.
    void SetParent(ui::Container& MainForm);
    // The docked panel and its share of the parent, in percent.
    void SetControlPanel(ui::Control& ControlForm, float PercentOfHeight);
    // Places the panel and every window; any error stops it where it is, without a message.
    void InitLayout();
    void RemoveAll();

    int count() const { return count_; }
    int largestRow() const { return maxRow_; }

private:
    struct LayoutEntry {
        ui::Control* frm = nullptr;
        basic::Integer Row = 0;
        basic::Integer Column = 0;
    };
    bool cellSize(const LayoutEntry& e, float& w, float& h);

    basic::Array<LayoutEntry> entries_;
    basic::Array<basic::Integer> perRow_;
    int count_ = 0;
    basic::Integer maxRow_ = 0;
    ui::Container* parent_ = nullptr;
    bool parentSet_ = false;
    ui::Control* panel_ = nullptr;
    float share_ = 0;
};
