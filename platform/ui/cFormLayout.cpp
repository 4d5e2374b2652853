#include "platform/ui/cFormLayout.h"

#include <exception>

void cFormLayout::add(ui::Control& Form, basic::Integer Row, basic::Integer Column) {
    ++count_;
    entries_.ReDimPreserve({1, count_});
    entries_(count_) = {&Form, Row, Column};
    if (Row > maxRow_) {
        maxRow_ = Row;
        perRow_.ReDimPreserve({1, maxRow_});
    }
    // A row below 1 has no count to grow: the layout then stops at that entry.
    if (perRow_.InRange({Row}))
        perRow_(Row) = basic::Integer(perRow_(Row) + 1);
}

void cFormLayout::SetParent(ui::Container& MainForm) {
    parent_ = &MainForm;
    parentSet_ = true;
}

void cFormLayout::SetControlPanel(ui::Control& ControlForm, float PercentOfHeight) {
    panel_ = &ControlForm;
    share_ = PercentOfHeight / 100.0f;
}

// The cell of one entry; the panel is placed on the way. False when the panel's position is
// neither of the two docks, which leaves the window unplaced.
bool cFormLayout::cellSize(const LayoutEntry& e, float& w, float& h) {
    const float sw = float(parent_->ScaleWidth()), sh = float(parent_->ScaleHeight());
    const float rows = float(maxRow_), inRow = float(perRow_(e.Row));
    if (panel_ && panel_->Visible()) {
        if (ControlsPosition == 1) {
            panel_->SetWidth(sw);
            panel_->SetHeight(share_ * sh);
            panel_->SetLeft(0);
            panel_->SetTop(sh - float(panel_->Height()));
            h = (sh - float(panel_->Height())) / rows;
            w = sw / inRow;
        } else if (ControlsPosition == 2) {
            panel_->Move(sw - share_ * sw, 0, share_ * sw, sh);
            h = sh / rows;
            w = (sw - float(panel_->Width())) / inRow;
        } else {
            return false;
        }
    } else {
        h = sh / rows;
        w = sw / inRow;
    }
    return true;
}

void cFormLayout::InitLayout() {
    if (!parentSet_)
        return;
    try {
        for (int i = 1; i <= count_; ++i) {
            const LayoutEntry& e = entries_(i);
            float w = 0, h = 0;
            if (!cellSize(e, w, h))
                return;
            e.frm->Move(basic::CLng((e.Column - 1) * w), basic::CLng((e.Row - 1) * h), w - 1,
                        h - 1);
        }
    } catch (const std::exception&) {
        // A layout that cannot be computed leaves the windows where they are.
    }
}

void cFormLayout::RemoveAll() {
    entries_.Erase();
    perRow_.Erase();
    count_ = 0;
    maxRow_ = 0;
}
