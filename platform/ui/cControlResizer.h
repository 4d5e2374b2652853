// Places the panes of one display window (its graphs, maps or profile frames) in a grid of
// equal cells with a fixed aspect ratio and gap.
#pragma once
#include "platform/ui/ui_control.h"

#include <vector>

class cControlResizer {
public:
    float aspect = 1;  // cell width / cell height
    float buffer = 50; // gap between cells and to the window's edges, twips
    // The cells then take all the room of their column and row: the aspect ratio only chooses
    // how many columns and rows the grid has (charts use the window's whole height).
    bool fill = false;

    void add(ui::Control& control);
    void SetParent(ui::Container& form);
    // Places every control, column by column, in the largest cells that fit.
    void Resize();
    void RemoveAll();

    int count() const { return int(controls_.size()); }

private:
    std::vector<ui::Control*> controls_;
    ui::Container* parent_ = nullptr;
};
