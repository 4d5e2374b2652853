/*
 * Lets the user edit monthly flow patterns for the dam and its tributaries, together with the dam
 * outflow's sediment settings. Pattern edits go into the shared series set that H() returns, where
 * row 1 is the dam and later rows are tributaries. Each row has its own sequence type, repeat year
 * and plot top. Choosing a series, an option or a record changes that set, and PlotFlow redraws
 * from it. The sediment boxes are read on leaving: commit checks them through typedSettings and
 * hands them, with the series, to Physical::CommitHydrograph. While loading_ is set, the record
 * and trace lists can be filled without a workbook read.
 */
#include "physical/forms/DisSedIn.h"

#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Physical_hydrograph.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cmath>
#include <QScreen>

namespace {

using kqt::textBox;
using kqt::tw;

// Every handler works on this one shared object, so the edits live in Physical and not in the
// window.
Physical::HydrographSeries& H() {
    return Physical::EditorSeries;
}

} // namespace

// Builds the controls and connects their handlers; their contents come later, in Form_Load. Places
// are given in twips and converted by tw, and those of controls inside a frame are relative to
// that frame.
DisSedIn::DisSedIn(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Define Water and Sediment Discharge Monthly Patterns");
    resize(tw(0, 0, 13575, 8700).size());
    setStyle({false, true, false, false, false});

    cbTribList = new kqt::ComboBox(this);
    cbTribList->setGeometry(tw(150, 150, 3300, 360));
    frDrawFrame = new kqt::Frame(this);
    frDrawFrame->SetCaption("Monthly Sequence of Discharge (AC-FT for MVD, CFS for tributaries)");
    frDrawFrame->setGeometry(tw(150, 630, 9000, 5400));
    lbYAxis = kqt::label(frDrawFrame, "Total Monthly Release (ac-ft)", tw(150, 360, 8700, 270));
    txYMax = textBox(frDrawFrame, tw(150, 690, 1425, 360));
    SetFlow = new kqt::PictureBox(frDrawFrame);
    SetFlow->setGeometry(tw(1650, 690, 7200, 3600));
    // Qt sends move events without a pressed button only when tracking is on, and the current
    // value must follow a pointer that is merely hovering.
    SetFlow->setMouseTracking(true);
    // Slot 0 is a filler, so the index i runs from 1 to 3 here as it does in lbMonth. The
    // opSeqType buttons below use the same scheme.
    const char* months[4] = {"", "Jan.", "June", "Dec."};
    const int monthX[4] = {0, 1650, 4950, 8400};
    for (int i = 1; i <= 3; ++i)
        lbMonth[i] = kqt::label(frDrawFrame, months[i], tw(monthX[i], 4320, 600, 270));
    kqt::label(frDrawFrame, "Current Value:", tw(150, 4650, 1425, 270));
    lbCurVal = kqt::label(frDrawFrame, "", tw(1650, 4650, 2100, 270));
    lbAnnVolCap = kqt::label(frDrawFrame, "Annual volume (ac-ft)", tw(4500, 4650, 2250, 270));
    lbAnnVol = kqt::label(frDrawFrame, "", tw(6825, 4650, 2025, 270));
    kqt::label(frDrawFrame,
               "Apply constant volume/discharge across all months:", tw(150, 5010, 4950, 270));
    txConstFlow = textBox(frDrawFrame, tw(5175, 4965, 1650, 360));

    const char* types[4] = {"", "Historical or Riverware (RW)  Monthly Pattern (48-97)",
                            "User-defined monthly sequence for one year (repeated across years)",
                            "Repeat monthly sequence from year:"};
    for (int i = 1; i <= 3; ++i) {
        opSeqType[i] = new kqt::OptionButton(this);
        opSeqType[i]->setText(types[i]);
        // Option 3 lands at 6150 + 390 * 2 = 6930, the same top as the year box txRepYr. Its width
        // of 3750 ends at 3900, just before that box starts at 3975.
        opSeqType[i]->setGeometry(tw(150, 6150 + 390 * (i - 1), i == 3 ? 3750 : 6750, 360));
        // The index is captured by value, so each button reports its own number after the loop has
        // ended. That number is also the value stored in seqType.
        opSeqType[i]->Click = [this, i] { opSeqType_Click(i); };
    }
    txRepYr = textBox(this, tw(3975, 6930, 900, 360));

    kqt::label(this, "Monthly release sequence from MVD", tw(9300, 630, 4125, 270));
    cbMonRel = new kqt::ComboBox(this);
    cbMonRel->setGeometry(tw(9300, 900, 4125, 360));
    kqt::label(this, "Riverware hydrologic trace #", tw(9300, 1380, 4125, 270));
    cbRun = new kqt::ComboBox(this);
    cbRun->setGeometry(tw(9300, 1650, 1800, 360));

    frMVD = new kqt::Frame(this);
    frMVD->SetCaption("MVD Seasonal Monthly Release");
    frMVD->setGeometry(tw(9300, 2160, 4125, 1920));
    chkRelative = new kqt::CheckBox(frMVD);
    chkRelative->setGeometry(tw(150, 360, 300, 330));
    auto* relative =
        kqt::label(frMVD, "Relative pattern in monthly release volumes", tw(480, 330, 3570, 390));
    // The caption is a separate label, so its clicks have to be passed on for the text to act as
    // part of the check box.
    kqt::forwardClicks(relative, chkRelative);
    kqt::label(frMVD, "Max. annual release (million ac-ft) when relative pattern can be applied",
               tw(150, 780, 2775, 990));
    txMaxRelSeasonAdjust = textBox(frMVD, tw(3000, 990, 975, 360));

    kqt::label(this, "MVD ouflow suspended sediment concentration (mg/l)",
               tw(9300, 4260, 3000, 540));
    txMVDSSConc = textBox(this, tw(12375, 4350, 1050, 360));
    kqt::label(this, "Proportion of sand in MVD suspended sediment outflow",
               tw(9300, 4830, 4125, 510));
    kqt::label(this, "Pre-Dam", tw(9300, 5430, 870, 270));
    txPreMVDPropSand = textBox(this, tw(10200, 5385, 900, 360));
    kqt::label(this, "Post-Dam", tw(11250, 5430, 975, 270));
    txPostMVDPropSand = textBox(this, tw(12300, 5385, 900, 360));
    chkHistMVDSSConc = new kqt::CheckBox(this);
    chkHistMVDSSConc->setGeometry(tw(9300, 5910, 300, 330));
    auto* hist = kqt::label(this,
                            "Use historical Ruvo Ferry suspended sediment data for pre-dam years "
                            "(48-63, or first 16 yrs of RW run)",
                            tw(9630, 5880, 3795, 780));
    kqt::forwardClicks(hist, chkHistMVDSSConc);

    Label1 = kqt::label(this, "Press return key to enter changes in text boxes",
                        tw(7050, 7500, 4950, 270));
    cmdExit = new kqt::CommandButton(this);
    cmdExit->setText("Exit");
    cmdExit->setGeometry(tw(6000, 8040, 1575, 450));

    cbTribList->Click = [this] { cbTribList_Click(); };
    cbMonRel->Click = [this] { cbMonRel_Click(); };
    cbRun->Click = [this] { cbRun_Click(); };
    chkRelative->Click = [this] { chkRelative_Click(); };
    txConstFlow->KeyPress = [this](int& k) { txConstFlow_KeyPress(k); };
    txRepYr->KeyPress = [this](int& k) { txRepYr_KeyPress(k); };
    txYMax->KeyPress = [this](int& k) { txYMax_KeyPress(k); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    // The mouse handlers belong to the picture inside the control, so the coordinates they receive
    // are the picture's own scale: x is a place along the months and y is a flow or volume.
    ui::Picture& pic = SetFlow->picture();
    pic.MouseDown = [this](int b, int s, double x, double y) { SetFlow_MouseDown(b, s, x, y); };
    pic.MouseMove = [this](int b, int s, double x, double y) { SetFlow_MouseMove(b, s, x, y); };
    pic.MouseUp = [this](int b, int s, double x, double y) { SetFlow_MouseUp(b, s, x, y); };
}

// The position is corrected after the base class has handled the show event.
void DisSedIn::showEvent(QShowEvent* e) {
    kqt::Form::showEvent(e);
    kqt::keepOnScreen(*this);
}

void DisSedIn::Form_Load() {
    ui::SetHourglass(true);
    loading_ = true;
    // The destructor resets loading_ and the hourglass however Form_Load ends. Without it, an
    // exception would leave the record and trace lists ignoring clicks.
    struct Done {
        DisSedIn* w;
        ~Done() {
            w->loading_ = false;
            ui::SetHourglass(false);
        }
    } done{this};
    // The lists are filled first, because the series selection below needs the entries of
    // cbTribList.
    PopulateListBoxes();
    txMaxRelSeasonAdjust->SetText(basic::CStr(Sediment::MaxRelSeasonAdjust));
    chkRelative->SetValue(Sediment::RelativeSeasonal ? 1 : 0);
    chkHistMVDSSConc->SetValue(Sediment::HistMVDSSConc ? 1 : 0);
    txMVDSSConc->SetText(basic::Format(Sediment::MVDSSConc, "0.0"));
    txPreMVDPropSand->SetText(basic::Format(Sediment::PreMVDPropSand, "0.000"));
    txPostMVDPropSand->SetText(basic::Format(Sediment::PostMVDPropSand, "0.000"));
    H().current = 1;
    // If the first entry is already selected, setting the same index may bring no click, so the
    // handler is called directly. Either way the dam's controls end up showing row 1.
    if (cbTribList->ListIndex() == 0)
        cbTribList_Click();
    else
        cbTribList->SetListIndex(0);
    // With the record option chosen, the dam's row is refilled from the loaded release volumes:
    // 600 months, which is 50 years of 12. This has to come before PlotFlow for the plot to show
    // them.
    if (opSeqType[1]->Value())
        for (int j = 1; j <= 600; ++j)
            H().values(1, j) = Physical::RelVol(j);
    PlotFlow();
}

// Rebuilds the three lists from the RunList$ sheet and the tributary table. A sheet that cannot be
// read is reported, and the rest goes on with whatever entries were added and with the trace count
// reached so far, which is 0 if the third row was not read.
void DisSedIn::PopulateListBoxes() {
    cbMonRel->Clear();
    cbRun->Clear();
    cbTribList->Clear();
    int traces = 0;
    try {
        wb::Workbook book = wb::Workbook::open("riverware.xls");
        auto rs = book.openSheet("RunList$");
        // Rows count from 1 and list indexes from 0, so the rows from 4 on are the entries from
        // index 3 on. The sheet-name rule below and in cbRun_Click depends on that boundary.
        for (int row = 1; !rs->eof(); rs->MoveNext(), ++row) {
            const std::string type = rs->field("RunType").text();
            // The number of traces is taken from the third row alone.
            if (row == 3) {
                // Held to 0..200 before it becomes an int: a count beyond an int has none.
                const double n = rs->field("Nruns").numOr(0);
                traces = n > 200 ? 200 : n > 0 ? static_cast<int>(n) : 0;
            }
            std::string entry = type;
            // The first three characters of these entries are a number that is converted for the
            // label: 480 gives 480 * 43560 / 172800 = 121, shown as "(121 kcfs)". The original
            // text stays at the front because the sheet name is later cut from it.
            if (row >= 4)
                entry +=
                    " (" +
                    std::to_string(basic::CInt(basic::Val(type.substr(0, 3)) * 43560 / 172800)) +
                    " kcfs)";
            cbMonRel->AddItem(entry);
        }
    } catch (const std::exception& e) {
        ui::MsgBox("The list of release records and traces cannot be read from riverware.xls, "
                   "sheet RunList$: " +
                   ui::errorMessage(e));
    }
    for (int j = 0; j < cbMonRel->ListCount(); ++j) {
        const std::string t = cbMonRel->List(j);
        // The first three entries name their sheet directly, while later ones use "out" and their
        // first three characters, so an entry starting with 480 means sheet "out480$". cbRun_Click
        // must build names by the same rule, or the loaded record would not be found in the list.
        const std::string names = j <= 2 ? t + "$" : "out" + t.substr(0, 3) + "$";
        if (names == Main::HydSheet) {
            cbMonRel->SetListIndex(j);
            break;
        }
    }
    traces = std::clamp(traces, 0, 200);
    // Each trace is labelled with a year five after the one before: trace 1 is 1906 and trace 3 is
    // 1916. The list index is the trace number less one.
    for (int k = 0; k < traces; ++k)
        cbRun->AddItem(std::to_string(1906 + 5 * k));
    if (Physical::TraceNo == 0)
        Physical::TraceNo = 1;
    // The check against traces matters when the sheet could not be read or now holds fewer traces
    // than the number kept; the list then gets no selection here.
    if (Physical::TraceNo >= 1 && Physical::TraceNo <= traces)
        cbRun->SetListIndex(Physical::TraceNo - 1);
    cbTribList->AddItem("MV Dam");
    // Tributaries follow the dam in order, so list index k is series k + 1. cbTribList_Click
    // relies on this order.
    for (int k = 1; k <= morph::NTribs; ++k)
        cbTribList->AddItem(morph::TribName(morph::TribReach(k)));
}

void DisSedIn::cbMonRel_Click() {
    if (loading_)
        return;
    // A record is read together with a trace, so choosing a record takes the same path as choosing
    // a trace.
    cbRun_Click();
}

// A record or trace chosen is read at once; one that cannot be read leaves the record, the
// trace and the lists as they were.
void DisSedIn::cbRun_Click() {
    // Selections made while the lists are being filled or put back must not start a read, and
    // without a chosen record there is no sheet to name.
    if (loading_ || cbMonRel->ListIndex() < 0)
        return;
    const int j = cbMonRel->ListIndex();
    const std::string entry = basic::Trim(cbMonRel->List(j));
    const std::string sheet = j >= 3 ? "out" + entry.substr(0, 3) + "$" : entry + "$";
    // With no trace selected the index is -1, which max turns into 0, so trace 1 is read.
    const basic::Integer trace = static_cast<basic::Integer>(std::max(cbRun->ListIndex(), 0) + 1);
    ui::SetHourglass(true);
    bool read = false;
    try {
        read = Physical::ReadReleaseRecord("riverware.xls", sheet, trace);
    } catch (const std::exception& e) {
        ui::MsgBox("The release record cannot be read from riverware.xls, sheet " + sheet + ": " +
                   ui::errorMessage(e));
    }
    ui::SetHourglass(false);
    if (!read) {
        // The choice is put back to the record still loaded. loading_ is raised around this so
        // that the selections do not come back here and read again.
        loading_ = true;
        for (int k = 0; k < cbMonRel->ListCount(); ++k) {
            const std::string t = cbMonRel->List(k);
            if ((k <= 2 ? t + "$" : "out" + t.substr(0, 3) + "$") == Main::HydSheet)
                cbMonRel->SetListIndex(k);
        }
        if (Physical::TraceNo >= 1 && Physical::TraceNo <= cbRun->ListCount())
            cbRun->SetListIndex(Physical::TraceNo - 1);
        loading_ = false;
        return;
    }
    // The sheet and trace are stored only after a successful read, because the branch above uses
    // them to find the previous choice.
    Main::HydSheet = sheet;
    Physical::TraceNo = trace;
    // Choosing the first record ticks the historical sediment box and any other record clears it,
    // overriding what the user had set there.
    chkHistMVDSSConc->SetValue(j == 0 ? 1 : 0);
    // Release volumes belong to the dam's series, whichever series is shown.
    for (int m = 1; m <= 600; ++m)
        H().values(1, m) = Physical::RelVol(m);
    PlotFlow();
}

// Makes another series current and shows its settings. The annual volume, the release frame and
// the record list concern the dam, so they are hidden or disabled for a tributary.
void DisSedIn::cbTribList_Click() {
    const int s = std::max(cbTribList->ListIndex(), 0) + 1;
    H().current = s;
    const bool dam = s == 1;
    lbYAxis->SetCaption(dam ? "Total Monthly Release (ac-ft)" : "Average Monthly Discharge (cfs)");
    frMVD->setVisible(dam);
    lbAnnVol->setVisible(dam);
    lbAnnVolCap->setVisible(dam);
    cbMonRel->setEnabled(dam);
    // The value under the pointer belonged to the last series' scale.
    lbCurVal->SetCaption("");
    txYMax->SetText(basic::CStr(H().yMax[s]));
    txRepYr->SetText(basic::CStr(H().repYear[s]));
    // Setting the option is what leads to opSeqType_Click, which loads the values and redraws;
    // this handler makes no plot call of its own.
    opSeqType[H().seqType[s]]->SetValue(true);
}

// Changes the axis caption and nothing in the series. The tick itself is read when commit gathers
// the settings.
void DisSedIn::chkRelative_Click() {
    if (chkRelative->Value() == 1)
        lbYAxis->SetCaption("Relative Monthly Release Pattern which scales to annual volume");
    else
        lbYAxis->SetCaption(H().current == 1 ? "Total Monthly Release (ac-ft)"
                                             : "Average Monthly Discharge (cfs)");
}

void DisSedIn::opSeqType_Click(int index) {
    const int s = H().current;
    H().seqType[s] = static_cast<basic::Integer>(index);
    // The repeat year matters to option 3 alone. Option 1 shows a record, so drawing on the plot
    // and typing a constant flow are turned off for it.
    txRepYr->setEnabled(index == 3);
    SetFlow->setEnabled(index != 1);
    txConstFlow->setEnabled(index != 1);
    if (index == 1) {
        if (s == 1) {
            // The axis caption depends on the relative tick, so it is set again for the dam.
            chkRelative_Click();
        } else if (const int r = Physical::SeriesReach(s);
                   r > 0 && morph::ReadTribInflows("physical.xls", "TribFlow$")) {
            // Reached when the series has a reach and its inflows could be read. If either test
            // fails, the row keeps its values and PlotFlow draws those.
            for (int j = 1; j <= 600; ++j)
                H().values(s, j) = morph::TribFlow(r, j);
        }
    } else if (index == 2) {
        // The one-year pattern fills months 1 to 12 from the stored user sequence, so edits held
        // only in the series row are replaced when this option is clicked.
        for (int m = 1; m <= 12; ++m)
            H().values(s, m) = Sediment::UserMonSeq(s, m);
    } else {
        // The relative tick is cleared when a year is to be repeated.
        chkRelative->SetValue(0);
        GetRepYrData();
    }
    PlotFlow();
}

void DisSedIn::GetRepYrData() {
    Physical::LoadRepeatYear(H(), H().current);
}

void DisSedIn::showAnnualVolume() {
    lbAnnVol->SetCaption(basic::Format(Physical::SeriesYearVolume(H(), 1), "###,###,###,##0"));
}

void DisSedIn::PlotFlow() {
    const int s = H().current;
    Physical::PlotSeries(SetFlow->picture(), H(), s);
    // The month labels mark places on a twelve-month axis, so they are hidden when the series
    // covers any other length.
    const bool year = Physical::SeriesMonths(H(), s) == 12;
    for (int i = 1; i <= 3; ++i)
        lbMonth[i]->setVisible(year);
    if (year && s == 1)
        showAnnualVolume();
}

void DisSedIn::SetFlow_MouseDown(int, int, double x, double) {
    // Tests the type as well as relying on the disabled picture, so a press cannot begin a drawing
    // on a recorded sequence.
    if (H().seqType[H().current] != 1)
        Physical::DrawPress(H(), x);
}

void DisSedIn::SetFlow_MouseMove(int, int, double x, double y) {
    // The reading follows every move, drawing or not. The annual volume is recalculated only when
    // DrawMove returns true and the dam is the current series.
    lbCurVal->SetCaption(basic::Format(y, "###,###,##0"));
    if (Physical::DrawMove(H(), SetFlow->picture(), x, y) && H().current == 1)
        showAnnualVolume();
}

void DisSedIn::SetFlow_MouseUp(int, int, double, double) {
    Physical::DrawRelease(H());
}

void DisSedIn::txConstFlow_KeyPress(int& key) {
    if (key != 13)
        return;
    // Clearing the key marks Enter as handled.
    key = 0;
    const int s = H().current;
    // The pattern is saved with the physical parameters: a flow their reader would refuse is
    // told and not stored.
    const inputs::Typed typed =
        inputs::typedValue(Sediment::PhysicalParameterFile(), &Sediment::UserMonSeq, {s - 1, 0, 1},
                           txConstFlow->Text(), "The constant volume/discharge across all months");
    if (!typed.taken()) {
        ui::MsgBox(typed.refusal + ".\nThe pattern stays as it was.");
        // The box holds no value of its own to show again: it is left empty, as it opened.
        txConstFlow->SetText("");
        return;
    }
    const float v = static_cast<float>(typed.value);
    for (int m = 1; m <= 12; ++m) {
        // Both copies are needed. The series row is what PlotFlow draws, while opSeqType_Click
        // reloads the row from UserMonSeq, so a flow written to the row alone would be lost when
        // option 2 is clicked again.
        H().values(s, m) = v;
        Sediment::UserMonSeq(s, m) = v;
    }
    PlotFlow();
}

void DisSedIn::txRepYr_KeyPress(int& key) {
    if (key != 13)
        return;
    key = 0;
    const int s = H().current;
    const inputs::Typed v =
        inputs::typedWithin(txRepYr->Text(), "The year to repeat", inputs::within(48, 97));
    if (v.taken()) {
        H().repYear[s] = basic::CInt(v.value);
        GetRepYrData();
        PlotFlow();
    } else {
        ui::MsgBox(inputs::keptMessage(v.refusal, basic::CStr(H().repYear[s])));
    }
    // The stored year is shown again after success and refusal alike, so the box cannot differ
    // from what the series repeats.
    txRepYr->SetText(basic::CStr(H().repYear[s]));
}

void DisSedIn::txYMax_KeyPress(int& key) {
    if (key != 13)
        return;
    key = 0;
    const int s = H().current;
    const inputs::Typed v = inputs::typedWithin(txYMax->Text(), "The top of the plot",
                                                inputs::positiveUpTo(2147483647.0));
    // The value is tested again after rounding: 0.4 is positive and passes the domain, but rounds
    // to 0, which would leave the plot without height. The upper limit is the largest 32-bit whole
    // number.
    if (!v.taken() || std::nearbyint(v.value) <= 0) {
        ui::MsgBox(
            inputs::keptMessage(v.taken() ? "The top of the plot must be above 0" : v.refusal,
                                basic::CStr(H().yMax[s])));
        txYMax->SetText(basic::CStr(H().yMax[s]));
        return;
    }
    H().yMax[s] = static_cast<basic::Long>(std::nearbyint(v.value));
    PlotFlow();
}

// The sediment settings' boxes as typed, each checked as the physical parameter file's reader
// checks it; false (told, the box showing its value again) at the first refused.
bool DisSedIn::typedSettings(Physical::HydrographSettings& set) {
    // Ties one box to the variable it edits and to the field that receives the typed value. The
    // variable is only read here: it supplies the rule for the check and the value to show again
    // after a refusal.
    struct Setting {
        kqt::TextBox* box;
        const float* variable;
        const char* caption;
        const char* shown; // the box's format
        float* into;
    } const settings[] = {
        {txMaxRelSeasonAdjust, &Sediment::MaxRelSeasonAdjust,
         "Max. annual release when relative pattern can be applied", nullptr,
         &set.maxRelSeasonAdjust},
        {txMVDSSConc, &Sediment::MVDSSConc, "MVD outflow suspended sediment concentration", "0.0",
         &set.mvdSSConc},
        {txPreMVDPropSand, &Sediment::PreMVDPropSand,
         "Pre-Dam proportion of sand in MVD suspended sediment outflow", "0.000",
         &set.preMVDPropSand},
        {txPostMVDPropSand, &Sediment::PostMVDPropSand,
         "Post-Dam proportion of sand in MVD suspended sediment outflow", "0.000",
         &set.postMVDPropSand},
    };
    for (const Setting& k : settings) {
        const inputs::Typed t = inputs::typedValue(Sediment::PhysicalParameterFile(), k.variable,
                                                   {}, k.box->Text(), k.caption);
        if (!t.taken()) {
            ui::MsgBox(t.refusal + ".\nThe hydrograph and the sediment settings are unchanged.");
            // A null format stands for the plain number, as Form_Load shows the maximum annual
            // release.
            k.box->SetText(k.shown ? basic::Format(*k.variable, k.shown)
                                   : basic::CStr(*k.variable));
            return false;
        }
        *k.into = static_cast<float>(t.value);
    }
    return true;
}

// Gathers the settings and stores them with the series. A false return means that something was
// refused and the window should stay open.
bool DisSedIn::commit() {
    ui::SetHourglass(true);
    Physical::HydrographSettings set;
    set.relative = chkRelative->Value() == 1;
    set.histMVDSSConc = chkHistMVDSSConc->Value() == 1;
    bool ok = false;
    try {
        // The order matters: a refused box ends the expression, so CommitHydrograph is not given a
        // half-filled set.
        ok = typedSettings(set) && Physical::CommitHydrograph(H(), set);
    } catch (...) {
        ui::SetHourglass(false);
        throw;
    }
    ui::SetHourglass(false);
    // Form_Unload looks at this flag, so leaving by the Exit button does not store everything a
    // second time.
    committed_ = ok;
    return ok;
}

void DisSedIn::cmdExit_Click() {
    // Unload is reached only after a successful commit. A refusal leaves the window open for
    // correction.
    if (commit())
        Unload();
}

// "Exit" is the only way out; a close by the window manager acts as "Exit".
void DisSedIn::Form_Unload(int& cancel) {
    if (committed_)
        return;
    try {
        if (!commit())
            cancel = 1;
    } catch (const std::exception& e) {
        // A failure cancels the close, so the edits stay in the window and can be tried again.
        cancel = 1;
        ui::MsgBox(ui::errorMessage(e));
    }
}
