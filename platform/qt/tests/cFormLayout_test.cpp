// Tiling of the display windows above the run panel, and the panes of one display window.
#include "platform/qt/layout_qt.h"
#include "platform/ui/cControlResizer.h"
#include "platform/ui/cFormLayout.h"

#include "platform/qt/qt_form.h"

#include <gtest/gtest.h>
#include <QMdiArea>

#include <vector>

namespace {

// Parent of a fixed size, so the layout arithmetic can be checked against round numbers with no
// real window behind it.
struct Area : ui::Container {
    double w, h;
    Area(double w_, double h_) : w(w_), h(h_) {}
    double ScaleWidth() const override { return w; }
    double ScaleHeight() const override { return h; }
};

struct Placed {
    double left, top, width, height;
};

// Positions have to match exactly, while sizes may differ by 0.01, since a size can come out of a
// division or an aspect ratio.
void expectAt(const ui::Control& c, Placed p, const char* what) {
    EXPECT_DOUBLE_EQ(c.Left(), p.left) << what;
    EXPECT_DOUBLE_EQ(c.Top(), p.top) << what;
    EXPECT_NEAR(c.Width(), p.width, 0.01) << what;
    EXPECT_NEAR(c.Height(), p.height, 0.01) << what;
}

} // namespace

TEST(FormLayout, TilesRowsAboveOrBesideThePanel) {
    struct Case {
        const char* name;
        int position;
        bool panelShown;
        std::vector<std::pair<int, int>> cells; // row, column of each window
        Placed panel;
        std::vector<Placed> windows;
    };
    // With the dock at 1 the panel takes 20 % of the height: 9000 * 0.2 = 1800, so it starts at
    // 7200 and two rows get 3600 each. With the dock at 2 it takes 20 % of the width, 2400 from
    // 9600 on. A window is 1 smaller than its cell both ways, hence 3599 and 11999.
    const std::vector<Case> cases = {
        {"two rows above the panel", 1, true, {{1, 1}, {2, 1}},
         {0, 7200, 12000, 1800}, {{0, 0, 11999, 3599}, {0, 3600, 11999, 3599}}},
        {"two in one row share its width", 1, true, {{1, 1}, {1, 2}},
         {0, 7200, 12000, 1800}, {{0, 0, 5999, 7199}, {6000, 0, 5999, 7199}}},
        {"panel hidden: the whole area", 1, false, {{1, 1}, {2, 1}},
         {-1, -1, 10, 10}, {{0, 0, 11999, 4499}, {0, 4500, 11999, 4499}}},
        {"panel along the right side", 2, true, {{1, 1}, {1, 2}},
         {9600, 0, 2400, 9000}, {{0, 0, 4799, 8999}, {4800, 0, 4799, 8999}}},
        {"three rows round to whole twips", 1, false, {{1, 1}, {2, 1}, {3, 1}},
         {-1, -1, 10, 10}, {{0, 0, 11999, 2999}, {0, 3000, 11999, 2999}, {0, 6000, 11999, 2999}}},
    };
    for (const Case& c : cases) {
        Area main(12000, 9000);
        ui::Control panel;
        // An odd starting place that no layout yields: a hidden panel must still have it
        // afterwards, which shows it was not moved.
        panel.Move(-1, -1, 10, 10);
        panel.SetVisible(c.panelShown);
        // Sized in full before the loop below adds its elements: InitLayout moves these same
        // controls later, so they must not be relocated by a growing vector.
        std::vector<ui::Control> windows(c.cells.size());
        cFormLayout layout;
        layout.ControlsPosition = basic::Integer(c.position);
        layout.SetParent(main);
        layout.SetControlPanel(panel, 20);
        for (size_t i = 0; i < c.cells.size(); ++i)
            layout.add(windows[i], basic::Integer(c.cells[i].first),
                       basic::Integer(c.cells[i].second));
        layout.InitLayout();
        expectAt(panel, c.panel, c.name);
        for (size_t i = 0; i < windows.size(); ++i)
            expectAt(windows[i], c.windows[i], c.name);
    }
}

TEST(FormLayout, PlacesNothingWithoutParentEntriesOrAKnownDock) {
    Area main(12000, 9000);
    ui::Control panel, win;
    panel.Move(1, 2, 3, 4);
    win.Move(5, 6, 7, 8);
    cFormLayout layout;
    layout.SetControlPanel(panel, 20);
    layout.add(win, 1, 1);
    layout.InitLayout(); // no parent yet
    expectAt(win, {5, 6, 7, 8}, "no parent");

    layout.SetParent(main);
    layout.ControlsPosition = 3;
    layout.InitLayout();
    expectAt(win, {5, 6, 7, 8}, "unknown dock");
    expectAt(panel, {1, 2, 3, 4}, "unknown dock");

    layout.ControlsPosition = 1;
    // Parent and dock are valid again by now, so the empty list alone is what keeps the panel in
    // place.
    layout.RemoveAll();
    EXPECT_EQ(layout.largestRow(), 0);
    layout.InitLayout(); // no entries: the panel is not moved either
    expectAt(panel, {1, 2, 3, 4}, "no entries");
}

TEST(FormLayout, BadRowStopsTheLayoutKeepingWindowsAlreadyPlaced) {
    Area main(12000, 9000);
    ui::Control panel, first, bad, after;
    panel.SetVisible(false);
    after.Move(5, 6, 7, 8);
    cFormLayout layout;
    layout.SetParent(main);
    layout.SetControlPanel(panel, 20);
    layout.add(first, 1, 1);
    layout.add(bad, 0, 1); // a row that does not exist
    layout.add(after, 2, 1);
    layout.InitLayout();
    // The height is 4499, half of 9000 less 1, though the row 2 window is never placed: the rows
    // are counted over all entries before the first one is moved.
    expectAt(first, {0, 0, 11999, 4499}, "placed before the fault");
    expectAt(after, {5, 6, 7, 8}, "after the fault");
}

TEST(ControlResizer, FillsColumnsWithTheLargestCellsThatFit) {
    // Two columns of two rows win: the height leaves (3050 - 3 * 50) / 2 = 1450 per cell, and
    // aspect 3 makes that 4350 wide. One column would give cells 950 high, three columns about
    // 983. Panes run down a column first, so the third opens the second column.
    Area win(9050, 3050);
    std::vector<ui::Control> panes(3);
    cControlResizer r;
    r.aspect = 3;
    r.buffer = 50;
    r.SetParent(win);
    for (auto& p : panes)
        r.add(p);
    r.Resize();
    expectAt(panes[0], {50, 50, 4350, 1450}, "first column, top");
    expectAt(panes[1], {50, 1550, 4350, 1450}, "first column, below");
    expectAt(panes[2], {4450, 50, 4350, 1450}, "second column");
}

// Filling, the aspect ratio still chooses the grid (three columns of two rows for six charts in
// a wide, low window) and the cells then take all of it but the gaps.
TEST(ControlResizer, FillingCellsTakeTheWholeRoomOfTheirGrid) {
    // At aspect 3 two rows allow cells 675 high and 2025 wide, which three, four or five columns
    // can all hold; the fewest wins. Filling then widens each cell to (12050 - 4 * 50) / 3 = 3950.
    Area win(12050, 1500);
    std::vector<ui::Control> panes(6);
    cControlResizer r;
    r.aspect = 3;
    r.buffer = 50;
    r.fill = true;
    r.SetParent(win);
    for (auto& p : panes)
        r.add(p);
    r.Resize();
    expectAt(panes[0], {50, 50, 3950, 675}, "first column, top");
    expectAt(panes[1], {50, 775, 3950, 675}, "first column, below");
    expectAt(panes[2], {4050, 50, 3950, 675}, "second column");
    expectAt(panes[5], {8050, 775, 3950, 675}, "last");

    // The two outer gaps alone need 100 of the 80 available, so no cell has a positive size and
    // the pane stays where it was just moved.
    Area tiny(80, 80);
    panes[0].Move(1, 2, 3, 4);
    r.SetParent(tiny);
    r.Resize();
    expectAt(panes[0], {1, 2, 3, 4}, "too small");
}

TEST(ControlResizer, TieKeepsFewerColumnsAndTooSmallPlacesNothing) {
    // Two panes of aspect 1 in a square: one or two columns give the same cell; one wins.
    Area square(2150, 2150);
    std::vector<ui::Control> panes(2);
    cControlResizer r;
    r.aspect = 1;
    r.buffer = 50;
    r.SetParent(square);
    for (auto& p : panes)
        r.add(p);
    r.Resize();
    expectAt(panes[0], {50, 50, 1000, 1000}, "tie, first");
    expectAt(panes[1], {50, 1100, 1000, 1000}, "tie, second below the first");

    Area tiny(80, 80);
    panes[0].Move(1, 2, 3, 4);
    r.SetParent(tiny);
    r.Resize();
    expectAt(panes[0], {1, 2, 3, 4}, "too small");

    // The parent is roomy again, so only the emptied list can explain a pane that stays put.
    r.RemoveAll();
    r.SetParent(square);
    r.Resize();
    expectAt(panes[0], {1, 2, 3, 4}, "no controls");
}

TEST(LayoutOnQt, TilesChildWindowsOfTheMainWindowArea) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    kqt::Form graphs, maps, panel;
    // Each form needs its subwindow in the area before the layout runs, as the checks below read
    // the geometry of those subwindows.
    for (kqt::Form* f : {&graphs, &maps, &panel}) {
        f->setMdiArea(&area);
        f->Show(false);
    }
    WidgetArea inner(&area);
    cFormLayout layout;
    layout.SetParent(inner);
    layout.SetControlPanel(panel, 20);
    layout.add(graphs, 1, 1);
    layout.add(maps, 1, 2);
    layout.InitLayout();
    // Measured from the viewport rather than taken as 800 by 600, because a frame around the area
    // may use some of its pixels.
    const int w = area.viewport()->width(), h = area.viewport()->height();
    EXPECT_EQ(panel.subWindow()->geometry(), QRect(0, h - h / 5, w, h / 5));
    EXPECT_EQ(graphs.subWindow()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(maps.subWindow()->geometry().left(), w / 2);
    // One pixel of slack covers the 1 taken off each window's size and the rounding to whole
    // pixels.
    EXPECT_NEAR(maps.subWindow()->geometry().height(), h - h / 5, 1);
}
