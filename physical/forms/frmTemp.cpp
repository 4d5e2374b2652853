/*
 * Lets the user edit monthly dam outflow temperatures, the heat exchange rate and the years that
 * use the experimental temperatures. Loading copies the shared arrays of Production and Physical
 * into two grids and a box, and edits stay in those controls until OK. OK checks the heat rate and
 * all 36 temperatures before it stores anything, so a refusal leaves the shared values as they
 * were. The year marks need no check and are stored with the rest, after which the temperatures
 * can also be written to the workbook.
 */
#include "physical/forms/frmTemp.h"

#include "biology/Production.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_tempsheet.h"
#include "physical/Sediment_parfile.h"
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"
#include "state/state.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using kqt::tw;

// The key editing of the temperature grid, kept from one opening to the next and gone on a
// fresh start.
kqt::GridEditState KeptKeys;
state::Value<kqt::GridEditState> KeptKeysEntry{KeptKeys, "frmTemp", "KeptKeys", state::Plain};

// The year grid's cell text is the only record of a marked year until OK: loading writes this
// text, toggling swaps it with an empty cell, and OK compares against it.
const char* Mark = "X";

} // namespace

frmTemp::frmTemp(QWidget* parent) : kqt::Form(parent), edit_(KeptKeys) {
    SetCaption("Base and Experimental temperature for Morvane outflows");
    resize(tw(0, 0, 10800, 7050).size());
    setStyle({false, false, true, false, false});
    auto* l1 = new kqt::Label(this);
    l1->SetCaption("Base, Equilibrium, and Experimental Temperatures (degrees Celcius)");
    l1->setWordWrap(true);
    l1->setGeometry(tw(150, 120, 6000, 540));
    gdT = new kqt::Grid(this);
    gdT->setGeometry(tw(150, 690, 6000, 3990));
    gdT->SetRows(13);
    gdT->SetCols(4);
    auto* l2 = new kqt::Label(this);
    l2->SetCaption("Set experimental temperature years (X=Experimental Year) - click on table to "
                   "toggle on/off");
    l2->setWordWrap(true);
    l2->setGeometry(tw(6450, 30, 4200, 750));
    gdYear = new kqt::Grid(this);
    gdYear->setGeometry(tw(6450, 810, 4200, 6030));
    auto* l3 = new kqt::Label(this);
    l3->SetCaption("Heat exchange rate");
    l3->setGeometry(tw(150, 4890, 2250, 330));
    txHeatEx = new kqt::TextBox(this);
    txHeatEx->setGeometry(tw(2475, 4860, 1350, 360));
    chkSave = new kqt::CheckBox(this);
    chkSave->setText("Save Base and Equilibrium temperatures back to physical.xls?");
    chkSave->setGeometry(tw(150, 5430, 6150, 360));
    cmdOK = new kqt::CommandButton(this);
    cmdOK->setText("OK/Exit");
    cmdOK->setGeometry(tw(2250, 6150, 1650, 450));

    // Key editing serves the temperature grid only; the year grid has its own handlers, which
    // toggle marks and take no typed text.
    edit_.attach(*gdT, 0);
    gdT->Click = [this] { gdT_Click(); };
    gdT->KeyPress = [this](int& k) { gdT_KeyPress(k); };
    gdYear->Click = [this] { gdYear_Click(); };
    gdYear->RowColChange = [this] { gdYear_RowColChange(); };
    gdYear->SelChange = [this] { gdYear_SelChange(); };
    gdYear->KeyPress = [this](int& k) { gdYear_KeyPress(k); };
    cmdOK->Click = [this] { cmdOK_Click(); };
}

void frmTemp::Form_Load() {
    loading_ = true;
    txHeatEx->SetText(basic::CStr(Production::HeatEx));
    // A quarter of the grid's width, rounded to the nearest whole twip by adding a half before the
    // floor: 1500.4 gives 1500 and 1500.5 gives 1501.
    const double quarter = std::floor(kqt::toTwips(gdT->width()) / 4 + 0.5);
    gdT->SetFixedRows(1);
    gdT->SetFixedCols(1);
    const char* heads[4] = {"Month", "Normal", "Experimental", "Equilibrium"};
    for (int c = 0; c < 4; ++c) {
        // The scroll bar's share comes off the last column, so all four show.
        gdT->SetColWidth(c, c < 3 ? quarter : quarter - 330);
        gdT->SetTextMatrix(0, c, heads[c]);
    }
    // Row m is month m, as row 0 holds the heads. The column order 1 normal, 2 experimental, 3
    // equilibrium must match the columns array in cmdOK_Click.
    for (int m = 1; m <= 12; ++m) {
        gdT->SetTextMatrix(m, 0, Main::MonthName(m));
        gdT->SetTextMatrix(m, 1, basic::CStr(Production::BaseTemp(m)));
        gdT->SetTextMatrix(m, 2, basic::CStr(Physical::ExpTemp(m)));
        gdT->SetTextMatrix(m, 3, basic::CStr(Production::EquilTemp(m)));
    }
    // One row of heads and 100 years.
    gdYear->SetRows(101);
    gdYear->SetCols(2);
    gdYear->SetFixedRows(1);
    gdYear->SetFixedCols(1);
    gdYear->SetTextMatrix(0, 0, "Year");
    gdYear->SetTextMatrix(0, 1, "Exp. Yr.");
    gdYear->SetColWidth(0, 700);
    gdYear->SetColWidth(1, std::max(300.0, kqt::toTwips(gdYear->width()) - 700 - 340));
    // Row r stands for the year 1947 + r and for index 47 + r of ExpTempYear: row 1 is 1948 at
    // index 48, row 100 is 2047 at index 147. cmdOK_Click stores with the same offset, so the two
    // must change together.
    for (int r = 1; r <= 100; ++r) {
        gdYear->SetTextMatrix(r, 0, basic::Str(1947 + r));
        gdYear->SetTextMatrix(r, 1, Physical::ExpTempYear(47 + r) ? Mark : "");
    }
    loading_ = false;
}

void frmTemp::gdT_Click() {
    // The editor is pointed at this grid before its state is reset, so that the reset and the keys
    // that follow concern this grid.
    edit_.setActive(*gdT);
    ResetGridEdit();
}
void frmTemp::gdT_KeyPress(int& key) {
    edit_.setActive(*gdT);
    EditGridKey(key);
}
void frmTemp::EditGridKey(int key) {
    edit_.EditGridKey(key);
}
void frmTemp::ResetGridEdit() {
    edit_.ResetGridEdit();
}

void frmTemp::gdYear_RowColChange() {
    // Cell changes made by loading or by toggling are not the user's moves and leave the
    // remembered cell alone.
    if (loading_ || toggling_)
        return;
    yearRow_ = gdYear->Row();
    yearCol_ = gdYear->Col();
}

// Each year row the click or drag spanned (either way) toggles once, when the button is
// released; the same drag again toggles them back.
void frmTemp::toggleYears() {
    if (loading_)
        return;
    toggling_ = true;
    // Row and RowSel come in either order, depending on the drag's direction, so they are sorted:
    // a drag from row 5 up to row 3 toggles 3, 4 and 5. The limits 1 and 100 keep the heads in row
    // 0 out of it.
    const int first = std::max(1, std::min(gdYear->Row(), gdYear->RowSel()));
    const int last = std::min(100, std::max(gdYear->Row(), gdYear->RowSel()));
    for (int r = first; r <= last; ++r)
        gdYear->SetTextMatrix(r, 1, gdYear->TextMatrix(r, 1) == Mark ? "" : Mark);
    toggling_ = false;
}

void frmTemp::gdYear_SelChange() {}
void frmTemp::gdYear_Click() {
    toggleYears();
}
void frmTemp::gdYear_KeyPress(int& key) {
    // The space bar toggles the selected rows just as a click does; other keys do nothing here.
    if (key == ' ')
        toggleYears();
}

bool frmTemp::SaveTempData(const std::string& workbook, const std::string& sheet) {
    return Physical::SaveDamTemperatures(workbook, sheet);
}

// The water a dam releases: the window takes no outflow temperature beyond it, though the
// files that keep the temperatures take anything up to boiling.
constexpr inputs::Domain OutflowTemperature = inputs::within(0, 40); // deg C

void frmTemp::cmdOK_Click() {
    // The heat exchange and the temperatures are checked as the files that keep them (the
    // physical parameter file, the experimental release sequence) take them back and as a dam's
    // outflow can be: a refused value is told, shown again as it was, and nothing is stored.
    const inputs::Typed heat =
        inputs::typedValue(Sediment::PhysicalParameterFile(), &Production::HeatEx, {},
                           txHeatEx->Text(), "Heat exchange rate");
    if (!heat.taken()) {
        ui::MsgBox(heat.refusal + ".\nThe temperatures are unchanged.");
        txHeatEx->SetText(basic::CStr(Production::HeatEx));
        return;
    }
    // Indexed by grid column less one, in step with heads below and with the columns filled in
    // Form_Load.
    basic::Array<float>* const columns[] = {&Production::BaseTemp, &Physical::ExpTemp,
                                            &Production::EquilTemp};
    const char* const heads[] = {"The normal", "The experimental", "The equilibrium"};
    // Holds the checked temperatures until the last one has passed. Storing each as it is read
    // would leave the earlier months changed when a later one is refused.
    float typed[12][3];
    for (int m = 1; m <= 12; ++m)
        for (int c = 1; c <= 3; ++c) {
            const std::string what =
                std::string(heads[c - 1]) + " temperature of " + Main::MonthName(m);
            inputs::Typed t = inputs::typedWithin(gdT->TextMatrix(m, c), what, OutflowTemperature);
            // An experimental temperature must pass twice: first the outflow range of 0 to 40,
            // then the rule of the release sequence file that keeps it. The other two columns have
            // the range check only.
            if (t.taken() && c == 2)
                t = inputs::typedValue(Physical::ExpSequenceFile(), &Physical::ExpTemp, {m, 0, 1},
                                       gdT->TextMatrix(m, c), what);
            if (!t.taken()) {
                ui::MsgBox(t.refusal + ".\nThe temperatures are unchanged.");
                // Only the refused cell goes back to its stored value; the other edits stay in the
                // grid, so the user can correct one entry and press OK again.
                gdT->SetTextMatrix(m, c, basic::CStr((*columns[c - 1])(m)));
                return;
            }
            typed[m - 1][c - 1] = static_cast<float>(t.value);
        }
    // From here on nothing can be refused, so the heat rate, the temperatures and the years are
    // stored together.
    Production::HeatEx = static_cast<float>(heat.value);
    for (int m = 1; m <= 12; ++m)
        for (int c = 1; c <= 3; ++c)
            (*columns[c - 1])(m) = typed[m - 1][c - 1];
    for (int r = 1; r <= 100; ++r)
        Physical::ExpTempYear(47 + r) =
            gdYear->TextMatrix(r, 1) == Mark ? basic::True : basic::False;
    // The write to the workbook comes after the arrays are stored, so they already hold the
    // accepted values by then.
    if (chkSave->Value() == 1)
        SaveTempData("physical.xls", "MVDEqTemp$");
    Unload();
}
