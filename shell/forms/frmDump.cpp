/*
 * Lets the user mark variables and reaches in two grids and then has Main write them to a file.
 * Form_Load fills the grids from the selections kept in Main, and clicks change only the marks in
 * the grids. The marks go back to Main when OK is pressed, so a Cancel straight after marking
 * drops them. Both grids share the same toggling code, the same remembered cell and the two flags
 * that keep grid events out while the code itself is changing a grid.
 */
#include "shell/forms/frmDump.h"

#include "display/Legend.h"
#include "platform/basic/basic.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "shell/Main.h"

#include <algorithm>

namespace {

using kqt::tw;

const char* Mark = "X";

} // namespace

frmDump::frmDump(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Save Results to ASCII File");
    resize(tw(0, 0, 7668, 6228).size());
    Label1 = new kqt::Label(this);
    Label1->SetCaption(
        "Select variables/reaches to save to file. Click on tables to toggle on/off.");
    Label1->setWordWrap(true);
    Label1->setGeometry(tw(120, 60, 7300, 420));
    g = new kqt::Grid(this);
    g->setGeometry(tw(120, 540, 4200, 4900));
    gR = new kqt::Grid(this);
    gR->setGeometry(tw(4440, 540, 3000, 4900));
    cmdOK = new kqt::CommandButton(this);
    cmdOK->setText("OK");
    cmdOK->setGeometry(tw(2400, 5560, 1200, 380));
    cmdCancel = new kqt::CommandButton(this);
    cmdCancel->setText("Cancel");
    cmdCancel->setGeometry(tw(3960, 5560, 1200, 380));

    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    g->Click = [this] { g_Click(); };
    g->RowColChange = [this] { g_RowColChange(); };
    g->SelChange = [this] { g_SelChange(); };
    gR->Click = [this] { gR_Click(); };
    gR->RowColChange = [this] { gR_RowColChange(); };
    gR->SelChange = [this] { gR_SelChange(); };
}

void frmDump::Form_Load() {
    // Filling the grids can raise the same events as the user does; until the flag is cleared,
    // rowColChange and toggleSelection ignore them.
    loading_ = true;
    const int legends = Legend::LegendCount();
    auto heading = [](kqt::Grid& grid, int rows, const char* first) {
        grid.SetRows(rows);
        grid.SetCols(2);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetTextMatrix(0, 0, first);
        grid.SetTextMatrix(0, 1, "X=Save");
    };
    heading(*g, legends + 1, "Variable");
    for (int j = 0; j < legends; ++j) {
        g->SetTextMatrix(j + 1, 0, Legend::Legends(j).Name);
        g->SetTextMatrix(j + 1, 1, Main::DumpVarSel(j) ? Mark : "");
    }
    // Both ends count: reaches 3 to 7 make 5 rows, with reach 3 in row 1 and reach 7 in row 5. Row
    // 0 holds the headings.
    const int reaches = Main::LastReach - Main::FirstReach + 1;
    heading(*gR, reaches + 1, "Reach");
    for (int n = 1; n <= reaches; ++n) {
        const int r = Main::FirstReach + n - 1;
        gR->SetTextMatrix(n, 0,
                          std::string(" ").append(std::to_string(n)) + " - " + Main::ReachName(r));
        gR->SetTextMatrix(n, 1, Main::DumpReachSel(r) ? Mark : "");
    }
    fitColumns();
    loading_ = false;
}

// Each name column as wide as its longest name (at least as designed), the mark column as its
// heading; the grids and the window grow to hold them beside each other.
void frmDump::fitColumns() {
    const double pad = 300, scrollBar = 400;
    const double mark = Util::TextWidth(*this, "X=Save") + pad;
    double left = 120;
    // With both names at the least width of 2750 and a mark column of 900, each grid is 2750 + 900
    // + 400 = 4050 wide. The second then starts at 120 + 4050 + 120 = 4290, and left ends at 8460,
    // which becomes the window's width.
    for (kqt::Grid* grid : {g, gR}) {
        double name = 2750;
        for (int r = 0; r < grid->Rows(); ++r)
            name = std::max(name, double(Util::TextWidth(*this, grid->TextMatrix(r, 0))) + pad);
        grid->SetColWidth(0, name);
        grid->SetColWidth(1, mark);
        const ui::Rect at = kqt::toTwips(grid->geometry());
        grid->setGeometry(tw(left, at.top, name + mark + scrollBar, at.height));
        left += name + mark + scrollBar + 120;
    }
    const double width = std::max(left, 7668.0);
    resize(tw(0, 0, width, kqt::toTwips(height())).size());
    Label1->setGeometry(tw(120, 60, width - 240, 420));
    // The two buttons of 1200 with a gap of 360 span 2760, so they start 1380 left of the middle.
    cmdOK->move(tw(width / 2 - 1380, 5560, 0, 0).topLeft());
    cmdCancel->move(tw(width / 2 + 180, 5560, 0, 0).topLeft());
}

void frmDump::rowColChange(kqt::Grid& grid) {
    // Toggling must not move the remembered row, because toggleSelection puts the grid back on it
    // afterwards.
    if (loading_ || toggling_)
        return;
    row_ = grid.Row();
    col_ = grid.Col();
}

// A click toggles the row it was made on; a drag, once the button is released, each row it
// went over, once.
void frmDump::toggleSelection(kqt::Grid& grid) {
    if (loading_)
        return;
    toggling_ = true;
    // A drag may run upwards: Row 5 with RowSel 3 toggles rows 3, 4 and 5. The loop starts at row
    // 1 at the earliest, so the heading is never marked.
    const int first = std::min(grid.Row(), grid.RowSel());
    const int last = std::max(grid.Row(), grid.RowSel());
    for (int r = std::max(first, 1); r <= last && r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 1, grid.TextMatrix(r, 1) == Mark ? "" : Mark);
    toggling_ = false;
    // The remembered row may come from the other, longer grid, so it is limited to this one. The
    // inner max keeps the upper bound at 1 when there is only a heading row, since std::clamp
    // needs its bounds in order.
    grid.SetRow(std::clamp(row_, 1, std::max(1, grid.Rows() - 1)));
}

void frmDump::g_Click() {
    toggleSelection(*g);
}
void frmDump::gR_Click() {
    toggleSelection(*gR);
}
void frmDump::g_RowColChange() {
    rowColChange(*g);
}
void frmDump::gR_RowColChange() {
    rowColChange(*gR);
}
// The marks change when the click or drag ends (g_Click), so that a drag does not toggle the
// rows it passes over again at every step.
void frmDump::g_SelChange() {}
void frmDump::gR_SelChange() {}

void frmDump::cmdOK_Click() {
    bool anyVar = false, anyReach = false;
    for (int j = 0; j < Legend::LegendCount(); ++j) {
        Main::DumpVarSel(j) = g->TextMatrix(j + 1, 1) == Mark ? basic::True : basic::False;
        anyVar = anyVar || Main::DumpVarSel(j);
    }
    for (int n = 1; n < gR->Rows(); ++n) {
        const int r = Main::FirstReach + n - 1;
        Main::DumpReachSel(r) = gR->TextMatrix(n, 1) == Mark ? basic::True : basic::False;
        anyReach = anyReach || Main::DumpReachSel(r);
    }
    // A dump needs at least one of each; otherwise the window stays open for another try.
    if (!anyVar || !anyReach) {
        ui::MsgBox("No variables or reaches selected. Select variables/reaches and click on OK "
                   "or click on Cancel button to Exit.",
                   ui::vbOKOnly);
        return;
    }
    // From here on the selections are read from Main, not from the grids, so the window can go
    // before the file dialog opens.
    Unload();
    const std::string name = Util::SaveFileDialog("Save Results to File", "out", Main::DumpFile);
    if (!name.empty()) {
        Main::DumpResults(name);
        // The name is kept only once DumpResults has returned; if it throws, the former name
        // stays.
        Main::DumpFile = name;
    }
    basic::ChDir(basic::AppDir());
}

void frmDump::cmdCancel_Click() {
    Unload();
}
