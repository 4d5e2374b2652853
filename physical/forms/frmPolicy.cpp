/*
 * Edits the dam's release scenarios: flow limits by month and hour, a diurnal pattern code for
 * each of 100 years, and spike flows. Choosing a scenario file reads it into Physical's shared
 * values, from which the controls are filled. Processing goes the other way: ReadFlowParameters
 * checks and stores the boxes, ProcessHydro makes the file, and the file is then selected and read
 * back. Year codes and spike dimensions wait in the controls until commitOnExit, whereas spike
 * months change in Physical at once. Several flags hold handlers back while the code itself loads,
 * relists, paints or processes.
 */
#include "physical/forms/frmPolicy.h"

#include "physical/forms/Main_reach_list.h"
#include "physical/Physical.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_month.h"
#include "physical/Physical_scenario.h"
#include "physical/Processor_process.h"
#include "platform/basic/basic.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"
#include "state/Main_windows.h"
#include "state/state.h"

#include <algorithm>
#include <cmath>
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTabBar>

namespace {

using kqt::button;
using kqt::textBox;
using kqt::tw;

// What the editor keeps while the program runs, from one opening of the window to the next;
// a fresh start has none of it.
struct KeptState {
    // Handed to edit_ in the constructor, so the grid editing state carries over from one opening
    // to the next.
    kqt::GridEditState keys;
    // The copied cells. Kept outside the window, so a block copied in one opening can be pasted in
    // the next.
    kqt::GridBlock block;
    int selectedPattern = 0; // 0 until a pattern is chosen in the list
};
KeptState Kept;
state::Value<KeptState> KeptEntry{Kept, "frmPolicy", "KeptState", state::Plain};
KeptState& kept() {
    return Kept;
}

const ui::Color Yellow = ui::RGB(255, 255, 0);

// A negative colour, the default, leaves the label's usual text colour. Otherwise the three
// channels go into a style sheet, so RGB(255, 0, 0) becomes "rgb(255,0,0)".
kqt::Label* caption(QWidget* parent, const char* text, QRect where, ui::Color colour = -1) {
    auto* l = kqt::label(parent, text, where);
    if (colour >= 0)
        l->setStyleSheet(QString("color: rgb(%1,%2,%3)")
                             .arg(ui::RedOf(colour))
                             .arg(ui::GreenOf(colour))
                             .arg(ui::BlueOf(colour)));
    return l;
}

// Makes a sunken label for a value the program writes and the user cannot edit.
kqt::Label* valueLabel(QWidget* parent, QRect where, bool yellow = false) {
    auto* l = new kqt::Label(parent);
    l->setGeometry(where);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    if (yellow) {
        // A label does not paint its own background unless this is on, so the palette colour alone
        // would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, kqt::toQColor(Yellow));
        l->setPalette(p);
    }
    return l;
}

// Up and Down in a spin button's text box step it as its arrows do.
class SpinKeys : public QObject {
public:
    // The parent given is the text box being watched, which ties the filter's life to that box.
    // The two steps are stored by value and stay usable after the building code has returned.
    SpinKeys(QObject* parent, std::function<void()> up, std::function<void()> down)
        : QObject(parent), up_(std::move(up)), down_(std::move(down)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                ui::RunGuarded(k == Qt::Key_Up ? up_ : down_);
                // Returning true ends the event here, so the text box does not also act on the
                // arrow key. Other keys take the normal path.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> up_, down_;
};

// What the scenario file's reader takes back of a flow, a ramp or a flow change, held to a flow
// no river's discharge exceeds.
constexpr inputs::Domain Flow = inputs::within(0, 1e7); // cfs
// A release volume or flow change by volume, kept as a 32-bit whole number.
constexpr inputs::Domain WholeLong = inputs::within(-2147483648.0, 2147483647.0);

} // namespace

// The reach list of the plot as Main fills it.
class frmPolicy::ReachCombo : public Main::ReachListView {
public:
    // Main::FillReachCombo works on a ReachListView; this passes its calls to the window's combo
    // box, which it does not own.
    explicit ReachCombo(kqt::ComboBox* c) : c_(c) {}
    void Clear() override { c_->Clear(); }
    void AddItem(const std::string& line) override { c_->AddItem(line); }
    void SetListIndex(int index) override { c_->SetListIndex(index); }

private:
    kqt::ComboBox* c_;
};

// Builds the three pages and connects the handlers. Lists, grids and values are filled later by
// Form_Load.
frmPolicy::frmPolicy(QWidget* parent) : kqt::Form(parent), edit_(kept().keys) {
    SetCaption("Set MVD Release Hydrograph");
    resize(tw(0, 0, 15150, 10740).size());
    setStyle({false, true, false, false, false}); // fixed at the size just set
    SSTab1 = new kqt::TabControl(this);
    SSTab1->setGeometry(tw(75, 75, 15000, 9990));
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    auto* page3 = new QWidget;
    SSTab1->addTab(page1, "Diurnal Pattern");
    SSTab1->addTab(page2, "Set Annual Sequence of Diurnal Patterns");
    SSTab1->addTab(page3, "Spike Flows");
    buildFirstTab(page1);
    buildSecondTab(page2);
    buildThirdTab(page3);
    btOk = button(this, "Exit", tw(6825, 10185, 1500, 450));
    btOk->Click = [this] { btOk_Click(); };
}

// The two progress targets belong to Processor and outlive this window, while the functions bound
// to them in Form_Load capture it. They must be released here, or the next progress text would be
// sent to a destroyed label.
frmPolicy::~frmPolicy() {
    Processor::lbMonRelVol.bind(nullptr);
    Processor::lbMon.bind(nullptr);
}

void frmPolicy::buildFirstTab(QWidget* p) {
    caption(p, "Release Scenarios", tw(150, 120, 2550, 270));
    fileScenarios = new kqt::FileListBox(p);
    fileScenarios->setGeometry(tw(150, 390, 2550, 2550));
    fileScenarios->Click = [this] { fileScenarios_Click(); };
    txScenDesc = textBox(p, tw(2925, 390, 6300, 360));

    caption(p, "Monthly Release Volume (ac-ft)", tw(2925, 870, 3000, 270));
    cbMonRelVol = new kqt::ComboBox(p);
    cbMonRelVol->setGeometry(tw(2925, 1140, 1800, 360));
    cbMonRelVol->Click = [this] { cbMonRelVol_Click(); };
    cbMon = new kqt::ComboBox(p);
    cbMon->setGeometry(tw(4875, 1140, 1050, 360));
    cbMon->Click = [this] { cbMon_Click(); };
    cbReach = new kqt::ComboBox(p);
    cbReach->setGeometry(tw(6075, 1140, 3150, 360));
    cbReach->Click = [this] { cbReach_Click(); };
    // Wraps the combo box just created, so the box has to exist before this line.
    reachList_ = std::make_unique<ReachCombo>(cbReach);

    caption(p, "Power Value", tw(2925, 1710, 1500, 300));
    lbPowerValue = valueLabel(p, tw(4500, 1680, 1950, 330));
    caption(p, "Monthly Loss", tw(2925, 2100, 1500, 300));
    lbLoss = valueLabel(p, tw(4500, 2070, 1950, 330));
    caption(p, "Annual Loss", tw(2925, 2490, 1500, 300));
    lbAnnLoss = valueLabel(p, tw(4500, 2460, 1950, 330));

    caption(p, "Q (cfs)", tw(9450, 1425, 750, 270));
    lbYMax = caption(p, "YMax", tw(9375, 120, 825, 270));
    lbYMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbYMin = caption(p, "YMin", tw(9375, 2550, 825, 270));
    lbYMin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    picDiurnal = new kqt::PictureBox(p);
    picDiurnal->setGeometry(tw(10275, 120, 4500, 2700));
    pcXAxis = new kqt::PictureBox(p);
    pcXAxis->setGeometry(tw(10275, 2820, 4500, 450));
    caption(p, "On-peak (mon.-sat.)", tw(10275, 3270, 2100, 270), ui::RGB(255, 0, 0));
    caption(p, "Off-peak (sun.)", tw(12675, 3270, 2100, 270), ui::RGB(0, 0, 255));

    caption(p, "Maximum daily flow (cfs)", tw(150, 3540, 2550, 300));
    txMaxDailyFlow = textBox(p, tw(2775, 3510, 1200, 360));
    caption(p, "Downramp rate (cfs/hr)", tw(150, 3960, 2550, 300));
    txDownRamp = textBox(p, tw(2775, 3930, 1200, 360));
    caption(p, "Upramp rate (cfs/hr)", tw(150, 4380, 2550, 300));
    txUpRamp = textBox(p, tw(2775, 4350, 1200, 360));
    chkFlexiFlowFlag = new kqt::CheckBox(p);
    chkFlexiFlowFlag->setText("Release-Vol. driven max. daily flow change");
    chkFlexiFlowFlag->setGeometry(tw(150, 4830, 4425, 330));
    chkFlexiFlowFlag->Click = [this] { chkFlexiFlowFlag_Click(); };
    caption(p, "Release Vol", tw(150, 5280, 1350, 300));
    caption(p, "Max. daily. Q change", tw(150, 5670, 1350, 480));
    // Each column pairs a release volume above with a daily change below. The columns are 1020
    // twips apart, which puts the third at 1500 + 2 * 1020 = 3540.
    for (int r = 1; r <= 3; ++r) {
        txFlexiFlow1[r] = textBox(p, tw(1500 + (r - 1) * 1020, 5250, 960, 360));
        txFlexiFlow2[r] = textBox(p, tw(1500 + (r - 1) * 1020, 5700, 960, 360));
    }

    frGenerate = new kqt::Frame(p);
    frGenerate->SetCaption("Generate Flow File");
    frGenerate->setGeometry(tw(150, 6300, 4425, 2100));
    cmdProcessHydro = button(frGenerate, "Process", tw(150, 360, 1200, 420));
    cmdProcessHydro->Click = [this] { cmdProcessHydro_Click(); };
    cmdAll = button(frGenerate, "All", tw(1470, 360, 750, 420));
    cmdAll->Click = [this] { cmdAll_Click(); };
    txFileName = textBox(frGenerate, tw(2340, 390, 1920, 360));
    txFileName->SetText("filename.sts");
    caption(frGenerate, "Monthly Release", tw(150, 990, 1650, 300));
    lbMonRelVol = valueLabel(frGenerate, tw(1875, 960, 1650, 330), true);
    caption(frGenerate, "Month", tw(150, 1470, 1650, 300));
    lbMon = valueLabel(frGenerate, tw(1875, 1440, 1650, 330), true);

    cmdCopy = button(p, "Copy", tw(150, 8610, 1320, 420));
    cmdCopy->Click = [this] { cmdCopy_Click(); };
    cmdPast = button(p, "Paste", tw(1620, 8610, 1320, 420));
    cmdPast->Click = [this] { cmdPast_Click(); };
    cmdDelete = button(p, "Delete", tw(3090, 8610, 1320, 420));
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    Command1 = button(p, "", tw(0, 0, 15, 15));
    Command1->setVisible(false);
    Command1->Click = [this] { Command1_Click(); };

    caption(p, "Minimum daily flow (cfs)", tw(4800, 3540, 4500, 300));
    gdMinDailyFlow = new kqt::Grid(p);
    gdMinDailyFlow->setGeometry(tw(4800, 3840, 9975, 4500));
    // A heading row and 24 hours, by a label column and 12 months.
    gdMinDailyFlow->SetRows(25);
    gdMinDailyFlow->SetCols(13);
    lbDayChange = caption(p, "Maximum daily flow change (cfs)", tw(4800, 8430, 4500, 300));
    gdMaxDailyFlowChange = new kqt::Grid(p);
    gdMaxDailyFlowChange->setGeometry(tw(4800, 8730, 9975, 690));
    gdMaxDailyFlowChange->SetRows(2);
    gdMaxDailyFlowChange->SetCols(13);
    for (kqt::Grid* g : {gdMinDailyFlow, gdMaxDailyFlowChange}) {
        // Widths are in twips: 600 for the labels and 735 for each month make 600 + 12 * 735 =
        // 9420, which leaves 555 of the grid's 9975.
        g->SetColWidth(0, 40 * 15);
        for (int c = 1; c <= 12; ++c)
            g->SetColWidth(c, 49 * 15);
    }
    gdMaxDailyFlowChange->SetColWidth(0, 40 * 15);
    // Both grids share one editor. The click and key handlers below tell it which grid is active
    // before anything else is done.
    edit_.attach(*gdMinDailyFlow, 0);
    edit_.attach(*gdMaxDailyFlowChange, 1);
    gdMinDailyFlow->Click = [this] { gdMinDailyFlow_Click(); };
    gdMaxDailyFlowChange->Click = [this] { gdMaxDailyFlowChange_Click(); };
    gdMinDailyFlow->KeyPress = [this](int& k) { gdMinDailyFlow_KeyPress(k); };
    gdMaxDailyFlowChange->KeyPress = [this](int& k) { gdMaxDailyFlowChange_KeyPress(k); };
}

void frmPolicy::buildSecondTab(QWidget* p) {
    Label2 = caption(p,
                     "Click on diurnal pattern in list box. Then drag mouse along cells in grid "
                     "(years) to apply diurnal pattern to the selected years.",
                     tw(150, 150, 13500, 540));
    lstDiurnalPattern = new kqt::ListBox(p);
    lstDiurnalPattern->setGeometry(tw(150, 840, 3300, 3300));
    lstDiurnalPattern->Click = [this] { lstDiurnalPattern_Click(); };
    gdYear = new kqt::Grid(p);
    gdYear->setGeometry(tw(3750, 840, 3900, 8550));
    // Painting hangs on the click, while a change of cell merely records the position. The grid's
    // rows and columns are set in LoadGrid.
    gdYear->Click = [this] { gdYear_Click(); };
    gdYear->RowColChange = [this] { gdYear_RowColChange(); };
    gdYear->SelChange = [this] { gdYear_SelChange(); };
    gdYear->KeyPress = [this](int& k) { gdYear_KeyPress(k); };
}

void frmPolicy::buildThirdTab(QWidget* p) {
    auto* frType = new kqt::Frame(p);
    frType->SetCaption("Spike Flow Implementation");
    frType->setGeometry(tw(150, 150, 7200, 2250));
    opSpikeType[2] = new kqt::OptionButton(frType);
    opSpikeType[2]->setText(
        "Riverware-defined spike implementation for currently loaded Riverware hydrologic "
        "trace (set spike magnitude and duration in adjacent frame to conserve required "
        "volume)");
    opSpikeType[1] = new kqt::OptionButton(frType);
    opSpikeType[1]->setText("User-defined spike implementation (set parameters in adjacent frame)");
    for (int i = 1; i <= 2; ++i) {
        opSpikeType[i]->Click = [this, i] { opSpikeType_Click(i); };
        // The long captions wrap in a label beside the button.
        auto* l = caption(frType, opSpikeType[i]->text().toStdString().c_str(),
                          i == 2 ? tw(480, 360, 6600, 930) : tw(480, 1440, 6600, 600));
        kqt::forwardClicks(l, opSpikeType[i]);
        opSpikeType[i]->setToolTip(opSpikeType[i]->text());
        opSpikeType[i]->setAccessibleName(opSpikeType[i]->text());
        // Cleared last, since the caption, the tooltip and the accessible name above are all taken
        // from this text.
        opSpikeType[i]->setText("");
        opSpikeType[i]->setGeometry(i == 2 ? tw(150, 660, 300, 300) : tw(150, 1590, 300, 300));
    }

    caption(p, "Spike Year", tw(150, 2700, 1650, 330));
    txSpikeYr = textBox(p, tw(1875, 2670, 900, 360));
    spSpikeYr = new kqt::SpinButton(p);
    spSpikeYr->setGeometry(tw(2790, 2640, 300, 420));
    caption(p, "Spike Month", tw(150, 3210, 1650, 330));
    txSpikeMon = textBox(p, tw(1875, 3180, 900, 360));
    spSpikeMon = new kqt::SpinButton(p);
    spSpikeMon->setGeometry(tw(2790, 3150, 300, 420));
    caption(p, "Monthly Volume (ac-ft)", tw(150, 3720, 2250, 330));
    lbMonVol = valueLabel(p, tw(2475, 3690, 1650, 330));
    // Typing and spinning both end in these Change handlers, because the spin steps work by
    // setting the box's text.
    txSpikeYr->Change = [this] { txSpikeYr_Change(); };
    txSpikeMon->Change = [this] { txSpikeMon_Change(); };
    spSpikeYr->SpinUp = [this] { spSpikeYr_SpinUP(); };
    spSpikeYr->SpinDown = [this] { spSpikeYr_SpinDOWN(); };
    spSpikeMon->SpinUp = [this] { spSpikeMon_SpinUP(); };
    spSpikeMon->SpinDown = [this] { spSpikeMon_SpinDOWN(); };
    // The arrow keys call the same two functions as the spin button, so both are held to the same
    // limits.
    txSpikeYr->installEventFilter(new SpinKeys(
        txSpikeYr, [this] { spSpikeYr_SpinUP(); }, [this] { spSpikeYr_SpinDOWN(); }));
    txSpikeMon->installEventFilter(new SpinKeys(
        txSpikeMon, [this] { spSpikeMon_SpinUP(); }, [this] { spSpikeMon_SpinDOWN(); }));

    btAddSpike = button(p, "Add to list of Spikes", tw(150, 4260, 2700, 420));
    btAddSpike->Click = [this] { btAddSpike_Click(); };
    lsSpikes = new kqt::ListBox(p);
    lsSpikes->setGeometry(tw(150, 4800, 3900, 3900));
    // Several spikes can be selected together; btClearSpike_Click goes through the whole list for
    // that reason.
    lsSpikes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btClearSpike = button(p, "Clear Selected Spike(s)", tw(150, 8820, 2700, 420));
    btClearSpike->Click = [this] { btClearSpike_Click(); };

    auto* frPar = new kqt::Frame(p);
    frPar->SetCaption("Spike Flow Parameters");
    frPar->setGeometry(tw(7650, 150, 7125, 3600));
    caption(frPar, "Spike Magnitude (cfs)", tw(150, 420, 4950, 330));
    txSpikeMag = textBox(frPar, tw(5250, 390, 1650, 360));
    caption(frPar, "Spike Duration (days)", tw(150, 900, 4950, 330));
    txSpikeDur = textBox(frPar, tw(5250, 870, 1650, 360));
    caption(frPar, "First Spike Day in Month", tw(150, 1380, 4950, 330));
    txSpikeStDay = textBox(frPar, tw(5250, 1350, 1650, 360));
    caption(frPar, "Required Total Volume for Spike (ac-ft)", tw(150, 1920, 4950, 330));
    // This label is more than a display: commitOnExit reads the spike volume back from its
    // caption.
    lbSpikeVol = valueLabel(frPar, tw(5250, 1890, 1650, 330));
    caption(frPar, "Spike Volume in Excess of 31,500 cfs Powerplant Capacity (ac-ft)",
            tw(150, 2400, 4950, 600));
    lbExcess = valueLabel(frPar, tw(5250, 2460, 1650, 330));
    txSpikeMag->Change = [this] { txSpikeMag_Change(); };
    txSpikeDur->Change = [this] { txSpikeDur_Change(); };
}

// Centred over a main window smaller than itself, the window would start off the screen.
void frmPolicy::showEvent(QShowEvent* e) {
    kqt::Form::showEvent(e);
    kqt::keepOnScreen(*this);
}

// ---- opening ------------------------------------------------------------------------------

void frmPolicy::Form_Load() {
    ui::SetHourglass(true);
    loading_ = true;
    // Resets the flag and the hourglass on every way out of Form_Load, including an exception. A
    // flag left set would keep the pattern list, the year grid and the spike options from
    // responding.
    struct Done {
        frmPolicy* w;
        ~Done() {
            w->loading_ = false;
            ui::SetHourglass(false);
        }
    } done{this};
    // The progress of an earlier processing is not this window's.
    Processor::lbMonRelVol.SetText("");
    Processor::lbMon.SetText("");
    // The old texts were cleared before this binding. From here on, progress written by the
    // processor goes to this window's labels until the destructor releases them.
    Processor::lbMonRelVol.bind([this](const std::string& t) { lbMonRelVol->SetCaption(t); });
    Processor::lbMon.bind([this](const std::string& t) { lbMon->SetCaption(t); });

    fileScenarios->SetPattern("*.sts");
    // The pattern is set first so that the list has files to search. The month and volume lists
    // are still empty at this point, so the first drawing falls back on month 1 and volume 1.
    selectScenario(Main::ScenFile);

    for (kqt::Grid* g : {gdMinDailyFlow, gdMaxDailyFlowChange})
        for (int m = 1; m <= 12; ++m)
            g->SetTextMatrix(0, m, Main::MonthName(m));
    gdMinDailyFlow->SetTextMatrix(0, 0, "HR");
    for (int h = 1; h <= 24; ++h)
        gdMinDailyFlow->SetTextMatrix(h, 0, std::to_string(h));

    txSpikeYr->SetText(basic::Str(48));
    txSpikeMon->SetText("1");
    txSpikeMag->SetText(basic::CStr(Physical::SpikeMag));
    txSpikeDur->SetText(basic::CStr(Physical::SpikeDur));
    txSpikeStDay->SetText(basic::CStr(Physical::SpikeStDay));
    listSpikes();

    cbMonRelVol->Clear();
    for (int v = 1; v <= 6; ++v)
        cbMonRelVol->AddItem(basic::Format(Physical::MonRelVol(v), "###,###,###"));
    // Indexes count from 0, so this selects the second volume, and index 7 below selects August.
    cbMonRelVol->SetListIndex(1);
    cbMon->Clear();
    for (int m = 1; m <= 12; ++m)
        cbMon->AddItem(Main::MonthName(m));
    cbMon->SetListIndex(7);
    // Fills the reach list and selects its first reach.
    Main::FillReachCombo(*reachList_);

    lstDiurnalPattern->Clear();
    // The order of the entries carries the code: pattern n sits at index n - 1, which
    // lstDiurnalPattern_Click turns back into n.
    for (int n = 1; n <= Physical::NDiurnalScenarios; ++n)
        lstDiurnalPattern->AddItem(Physical::DiurnalScenario(n) + " - " + std::to_string(n));
    yearRow_ = yearCol_ = 0;
    LoadGrid();

    // loading_ is still set, so opSpikeType_Click returns at once. Otherwise showing the current
    // choice would run the switch itself and, for user spikes, empty the list filled above.
    opSpikeType[Physical::RWSpikeFlag ? 2 : 1]->SetValue(true);
}

// Selects a scenario by name and reports whether its file was read. A name missing from the list
// gives false and leaves the selection alone.
bool frmPolicy::selectScenario(const std::string& name) {
    for (int i = 0; i < fileScenarios->ListCount(); ++i)
        if (fileScenarios->List(i) == name) {
            // Selecting the entry that is already current may bring no click, so the handler is
            // called directly to make sure that the file is read again.
            if (fileScenarios->ListIndex() == i)
                fileScenarios_Click();
            else
                fileScenarios->SetListIndex(i);
            // fileScenarios_Click sets this during the selection; it is how the result gets back
            // through an event handler.
            return lastRead_;
        }
    return false;
}

// ---- first tab ----------------------------------------------------------------------------

int frmPolicy::shownMonth() const {
    // No selection is index -1, which max turns into 0, so month 1 is used. The next two methods
    // fall back on the first volume and the first reach in the same way.
    return std::max(cbMon->ListIndex(), 0) + 1;
}
int frmPolicy::shownVolume() const {
    return std::max(cbMonRelVol->ListIndex(), 0) + 1;
}
int frmPolicy::shownReach() const {
    // The list starts at FirstReach and not at reach 1, so the index is an offset from it.
    return std::max(cbReach->ListIndex(), 0) + Main::FirstReach;
}

void frmPolicy::fileScenarios_Click() {
    // Relisting changes the selection without a choice by the user, and a file must not be loaded
    // while processing is using the same shared values.
    if (relisting_ || processing_)
        return;
    const std::string name = fileScenarios->FileName();
    if (name.empty())
        return;
    ui::SetHourglass(true);
    bool read = false;
    // Set to false before the read, so a failure or an exception leaves selectScenario with the
    // right answer.
    lastRead_ = false;
    try {
        read = Physical::ReadScenarioFile(name);
    } catch (const std::exception& e) {
        ui::SetHourglass(false);
        ui::MsgBox("The release-scenario file " + name +
                   " could not be read: " + ui::errorMessage(e));
    }
    if (!read) {
        // The scenario loaded before stays, and so does its entry's selection.
        ui::SetHourglass(false);
        // The flag keeps this corrective selection from reading the old file again. An index of
        // -1, for a scenario no longer listed, leaves nothing selected.
        relisting_ = true;
        int keep = -1;
        for (int i = 0; i < fileScenarios->ListCount(); ++i)
            if (fileScenarios->List(i) == Main::ScenFile)
                keep = i;
        fileScenarios->SetListIndex(keep);
        relisting_ = false;
        return;
    }
    // Changed only after a successful read, since the failure branch above uses it to find the
    // earlier entry.
    Main::ScenFile = name;
    lastRead_ = true;
    LoadFlowParameters();
    // The range has to be worked out first, because DrawDiurnal scales the plot by range_.
    GetYMax(shownMonth(), shownVolume());
    DrawDiurnal(shownMonth(), shownVolume(), shownReach());
    GetAnnLoss();
    ui::SetHourglass(false);
    // The notice is for a scenario the user chose. Opening the window shows none, and the
    // processing commands give theirs after the quiet selection.
    if (!loading_ && !processingSelects_)
        tellScenarioUse({name});
}

// The patterns of the years as the year sequence tab holds them, which Exit stores.
std::vector<int> frmPolicy::yearCodes() const {
    std::vector<int> codes;
    for (int r = 1; r < gdYear->Rows(); ++r) {
        // A cell holding no number is told at Exit; until then its year keeps its code.
        const inputs::Typed t = inputs::typedNumber(gdYear->TextMatrix(r, 1), "");
        // Row r belongs to the year 1947 + r and to DiurnalCode(47 + r), so row 1 is 1948 and code
        // 48. A typed fraction is rounded to a whole code.
        codes.push_back(t.taken() ? int(std::nearbyint(t.value)) : Physical::DiurnalCode(47 + r));
    }
    return codes;
}

void frmPolicy::tellScenarioUse(const std::vector<std::string>& files) {
    // An empty notice means there is nothing to tell, and no box is shown.
    if (const std::string notice = Physical::ScenarioUseNotice(files, yearCodes()); !notice.empty())
        ui::MsgBox(notice, ui::vbInformation);
}

// Copies the loaded scenario from Physical into the controls. ReadFlowParameters is the way back
// and must cover the same fields.
void frmPolicy::LoadFlowParameters() {
    using namespace Physical;
    txScenDesc->SetText(ScenDesc);
    txScenDesc->setCursorPosition(0); // the description is read from its start
    txMaxDailyFlow->SetText(basic::CStr(MaxDailyFlow));
    txDownRamp->SetText(basic::CStr(DownRamp));
    txUpRamp->SetText(basic::CStr(UpRamp));
    chkFlexiFlowFlag->SetValue(FlexiFlowFlag ? 1 : 0);
    // Called directly so that the daily-change grid matches the flag even when SetValue did not
    // change the box.
    chkFlexiFlowFlag_Click();
    for (int r = 1; r <= 3; ++r) {
        txFlexiFlow1[r]->SetText(basic::CStr(FlexiFlow(1, r)));
        txFlexiFlow2[r]->SetText(basic::CStr(FlexiFlow(2, r)));
    }
    for (int m = 1; m <= 12; ++m)
        gdMaxDailyFlowChange->SetTextMatrix(1, m, basic::CStr(MaxDailyFlowChange(m)));
    // The grid has hours down and months across, while the array takes the month first. The
    // indexes are therefore swapped here and again in ReadFlowParameters.
    for (int h = 1; h <= 24; ++h)
        for (int m = 1; m <= 12; ++m)
            gdMinDailyFlow->SetTextMatrix(h, m, basic::CStr(MinDailyFlow(m, h)));
}

bool frmPolicy::ReadFlowParameters() {
    using namespace Physical;
    // The boxes and cells as typed, in the window's order; the first that holds no number, or
    // a flow the scenario file's reader would refuse, is told and shows its value again, and
    // nothing is stored.
    bool refused = false;
    // Reads one text, and on refusal tells the user and puts the stored value back through
    // showKept. After the first refusal it returns 0 without looking at the text, so the user gets
    // one message. Those zeros go no further, because the refused test below returns before
    // anything is stored.
    const auto typed = [&](const std::string& text, const std::string& caption,
                           const inputs::Domain& domain, const std::string& kept,
                           const std::function<void(const std::string&)>& showKept) {
        if (refused)
            return 0.0;
        const inputs::Typed t = inputs::typedWithin(text, caption, domain);
        if (t.taken())
            return t.value;
        refused = true;
        ui::MsgBox(inputs::keptMessage(t.refusal, kept) + "\nThe scenario is not processed.");
        showKept(kept);
        return 0.0;
    };
    const auto box = [&](kqt::TextBox* b, const std::string& caption, const inputs::Domain& domain,
                         const std::string& kept) {
        return typed(b->Text(), caption, domain, kept,
                     [b](const std::string& k) { b->SetText(k); });
    };
    // Row, column and grid are captured by value, so the right cell gets its stored value back.
    const auto cell = [&](kqt::Grid* g, int row, int col, const std::string& caption, float kept) {
        return static_cast<float>(
            typed(g->TextMatrix(row, col), caption, Flow, basic::CStr(kept),
                  [=](const std::string& k) { g->SetTextMatrix(row, col, k); }));
    };
    const float maxFlow = static_cast<float>(
        box(txMaxDailyFlow, "Maximum daily flow (cfs)", Flow, basic::CStr(MaxDailyFlow)));
    const float down =
        static_cast<float>(box(txDownRamp, "Downramp rate (cfs/hr)", Flow, basic::CStr(DownRamp)));
    const float up =
        static_cast<float>(box(txUpRamp, "Upramp rate (cfs/hr)", Flow, basic::CStr(UpRamp)));
    // The typed values go into copies of the arrays. A refusal in the last cell therefore leaves
    // the loaded scenario as it was, with no mixture of old and new limits.
    basic::Array<basic::Long> flexi = FlexiFlow;
    for (int r = 1; r <= 3; ++r) {
        const std::string n = " " + std::to_string(r);
        flexi(1, r) = basic::CLng(
            box(txFlexiFlow1[r], "Release Vol" + n, WholeLong, basic::CStr(FlexiFlow(1, r))));
        flexi(2, r) = basic::CLng(box(txFlexiFlow2[r], "Max. daily. Q change" + n, WholeLong,
                                      basic::CStr(FlexiFlow(2, r))));
    }
    // Both grids are checked even while the daily-change grid is hidden, so an unreadable cell
    // there also stops the processing.
    basic::Array<float> change = MaxDailyFlowChange, least = MinDailyFlow;
    for (int m = 1; m <= 12; ++m)
        change(m) =
            cell(gdMaxDailyFlowChange, 1, m,
                 "Maximum daily flow change (cfs) of " + Main::MonthName(m), MaxDailyFlowChange(m));
    for (int h = 1; h <= 24; ++h)
        for (int m = 1; m <= 12; ++m)
            least(m, h) = cell(gdMinDailyFlow, h, m,
                               "Minimum daily flow (cfs) of " + Main::MonthName(m) + ", hour " +
                                   std::to_string(h),
                               MinDailyFlow(m, h));
    if (refused)
        return false;
    // Everything has been accepted by now, so the whole scenario is stored together.
    ScenDesc = txScenDesc->Text();
    MaxDailyFlow = maxFlow;
    DownRamp = down;
    UpRamp = up;
    FlexiFlowFlag = chkFlexiFlowFlag->Value() == 1 ? basic::True : basic::False;
    FlexiFlow = std::move(flexi);
    MaxDailyFlowChange = std::move(change);
    MinDailyFlow = std::move(least);
    return true;
}

void frmPolicy::chkFlexiFlowFlag_Click() {
    // With the box ticked, the daily change follows the release-volume pairs, so the monthly grid
    // and its caption are hidden. Their values are kept.
    const bool shown = chkFlexiFlowFlag->Value() == 0;
    gdMaxDailyFlowChange->setVisible(shown);
    lbDayChange->setVisible(shown);
}

void frmPolicy::GetAnnLoss() {
    // The annual figure takes neither month nor volume, so it is refreshed when a scenario is
    // loaded and not when the lists change.
    lbAnnLoss->SetCaption(basic::Format(Physical::AnnualPowerLoss(), "$###,###,##0"));
}

void frmPolicy::GetYMax(int month, int volume) {
    // range_ is kept for later drawings. It depends on month and volume but not on reach, which is
    // why cbReach_Click can redraw without working it out again.
    range_ = Physical::DiurnalYRange(month, volume);
    lbYMax->SetCaption(basic::Format(range_.top, "###,###,##0"));
    lbYMin->SetCaption(basic::Format(range_.bottom, "###,###,##0"));
}

void frmPolicy::DrawDiurnal(int month, int volume, int reach) {
    Physical::DrawDiurnalPattern(picDiurnal->picture(), range_, month, volume, reach);
    Physical::DrawHourAxis(pcXAxis->picture());
    // The power value and the loss belong to the month and volume shown, so they are renewed with
    // the plot.
    lbPowerValue->SetCaption(
        basic::Format(Physical::MonthPowerValue(month, volume), "$###,###,##0"));
    lbLoss->SetCaption(basic::Format(Physical::MonthPowerLoss(month, volume), "$###,###,##0"));
}

void frmPolicy::cbMon_Click() {
    // A new month or volume can move the limits of the plot, so the range is renewed before
    // drawing.
    GetYMax(shownMonth(), shownVolume());
    DrawDiurnal(shownMonth(), shownVolume(), shownReach());
}
void frmPolicy::cbMonRelVol_Click() {
    cbMon_Click();
}
void frmPolicy::cbReach_Click() {
    DrawDiurnal(shownMonth(), shownVolume(), shownReach());
}

void frmPolicy::gdMinDailyFlow_Click() {
    // The grid must be made active before the reset, because the shared editor acts on whichever
    // grid was named last. The Copy, Paste and Delete buttons use the same choice.
    edit_.setActive(*gdMinDailyFlow);
    ResetGridEdit();
}
void frmPolicy::gdMaxDailyFlowChange_Click() {
    edit_.setActive(*gdMaxDailyFlowChange);
    ResetGridEdit();
}
void frmPolicy::gdMinDailyFlow_KeyPress(int& key) {
    edit_.setActive(*gdMinDailyFlow);
    EditGridKey(key);
}
void frmPolicy::gdMaxDailyFlowChange_KeyPress(int& key) {
    edit_.setActive(*gdMaxDailyFlowChange);
    EditGridKey(key);
}
void frmPolicy::EditGridKey(int key) {
    edit_.EditGridKey(key);
}
void frmPolicy::ResetGridEdit() {
    edit_.ResetGridEdit();
}

// Before a grid of this opening is clicked or typed into there is no block to act on.
void frmPolicy::cmdCopy_Click() {
    if (kqt::Grid* g = edit_.activeGrid())
        kqt::CopyBlock(*g, kept().block, 12, 24);
}
void frmPolicy::cmdPast_Click() {
    // The block is shared by both grids and kept between openings, so the target need not be the
    // grid it was copied from.
    if (kqt::Grid* g = edit_.activeGrid())
        kqt::PasteBlock(*g, kept().block);
}
void frmPolicy::cmdDelete_Click() {
    if (kqt::Grid* g = edit_.activeGrid())
        kqt::DeleteBlock(*g);
}

// ---- processing ---------------------------------------------------------------------------

void frmPolicy::setProcessing(bool on) {
    // Raised before any control is disabled and lowered before any is enabled again. Handlers that
    // could disturb a run test this flag themselves.
    processing_ = on;
    if (on) {
        // Everything the analyst could press at the processor's yields, except the progress
        // labels, which show the volume and month being processed.
        disabledWhileProcessing_.clear();
        const QList<QWidget*> all = findChildren<QWidget*>();
        for (QWidget* w : all) {
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QAbstractItemView*>(w) ||
                                 qobject_cast<QComboBox*>(w) || qobject_cast<kqt::Grid*>(w) ||
                                 qobject_cast<QTabBar*>(w);
            if (control && w->isEnabled()) {
                // Only controls that were enabled are disabled and remembered. Those already
                // disabled are not in the list, so the end of processing does not switch them on
                // by mistake.
                w->setEnabled(false);
                disabledWhileProcessing_.push_back(w);
            }
        }
    } else {
        for (QWidget* w : disabledWhileProcessing_)
            w->setEnabled(true);
        disabledWhileProcessing_.clear();
    }
}

// Stores the limits, makes the file under the given name and loads it again. It returns true only
// when the new file was also read back; the use notice is left to the caller.
bool frmPolicy::processInto(const std::string& name) {
    if (!ReadFlowParameters())
        return false;
    setProcessing(true);
    bool made = false;
    try {
        made = Processor::ProcessHydro(name);
    } catch (...) {
        // The controls are enabled again before the error goes on, or the window would stay locked
        // and refuse to close.
        setProcessing(false);
        throw;
    }
    // Processing has to be switched off before the selection below, because fileScenarios_Click
    // returns at once while processing_ is set and the new file would not be read.
    setProcessing(false);
    if (!made)
        return false; // the reason was shown; the scenario file and the list are as they were
    // A new file may have to appear in the list. The flag keeps selection changes during the
    // refresh from loading a scenario.
    relisting_ = true;
    fileScenarios->Refresh();
    relisting_ = false;
    // Marks the selection as the program's own while this object lives, so the use notice is not
    // shown from inside it.
    const SelectingQuietly quiet(processingSelects_);
    return selectScenario(name);
}

void frmPolicy::cmdProcessHydro_Click() {
    if (processing_)
        return;
    const std::string name = txFileName->Text();
    // The notice is given here because the selection inside processInto was a quiet one.
    if (processInto(name))
        tellScenarioUse({name});
}

void frmPolicy::cmdAll_Click() {
    if (processing_)
        return;
    // The names are copied first, because processInto refreshes the file list during the loop.
    std::vector<std::string> names, made;
    for (int i = 0; i < fileScenarios->ListCount(); ++i)
        names.push_back(fileScenarios->List(i));
    for (const std::string& name : names) {
        // Each file is rebuilt from its own stored flow limits, under its own name; the first
        // that cannot be loaded or processed ends the round.
        {
            const SelectingQuietly quiet(processingSelects_);
            // Loading the file fills the controls with its own limits, which processInto then
            // reads. Without this step every file would be rebuilt from the limits of the one
            // shown before.
            if (!selectScenario(name))
                break;
        }
        txFileName->SetText(name);
        if (!processInto(name))
            break;
        // A file joins the notice only after it has been rebuilt and read back, so a round that
        // stops early still tells about those finished.
        made.push_back(name);
    }
    // The files rebuilt that the next run would not read, told once for the round.
    tellScenarioUse(made);
}

// ---- second tab: the year sequence ---------------------------------------------------------

void frmPolicy::LoadGrid() {
    // One heading row and 100 year rows; yearCodes and commitOnExit count on the same layout.
    gdYear->SetRows(101);
    gdYear->SetCols(2);
    gdYear->SetFixedRows(1);
    gdYear->SetFixedCols(1);
    gdYear->SetTextMatrix(0, 0, "Year");
    gdYear->SetTextMatrix(0, 1, "Diurnal Code");
    gdYear->SetColWidth(0, 700);
    // The rest of the grid's width, less its scroll bar.
    gdYear->SetColWidth(1, std::max(300.0, kqt::toTwips(gdYear->width()) - 700 - 340));
    // Row 1 shows 1948 and holds DiurnalCode(48), and row 100 shows 2047 and holds
    // DiurnalCode(147).
    for (int r = 1; r <= 100; ++r) {
        gdYear->SetTextMatrix(r, 0, basic::Str(1947 + r));
        gdYear->SetTextMatrix(r, 1, basic::Str(Physical::DiurnalCode(47 + r)));
    }
}

void frmPolicy::lstDiurnalPattern_Click() {
    if (loading_ || lstDiurnalPattern->ListIndex() < 0)
        return;
    // Stored from 1 up, so 0 remains free to mean that no pattern has been chosen. The choice
    // outlasts the window.
    kept().selectedPattern = lstDiurnalPattern->ListIndex() + 1;
}

void frmPolicy::gdYear_RowColChange() {
    // Changes of cell caused by loading or painting are not moves by the user and must not alter
    // the recorded position.
    if (loading_ || painting_)
        return;
    yearRow_ = gdYear->Row();
    yearCol_ = gdYear->Col();
}

// The pattern goes into column 1 of every year row the click or drag spanned, once, when the
// button is released, and never before a pattern has been chosen.
void frmPolicy::paintYears() {
    const int pattern = kept().selectedPattern;
    if (loading_ || pattern <= 0)
        return;
    painting_ = true;
    // A drag may run upwards, so the ends are put in order and held to the year rows. From row 12
    // up to row 5 this paints rows 5 to 12, the years 1952 to 1959, and the heading row cannot be
    // overwritten.
    const int first = std::max(1, std::min(gdYear->Row(), gdYear->RowSel()));
    const int last = std::min(100, std::max(gdYear->Row(), gdYear->RowSel()));
    // Only the grid changes here; the codes themselves are stored at Exit.
    for (int r = first; r <= last; ++r)
        gdYear->SetTextMatrix(r, 1, std::to_string(pattern));
    painting_ = false;
}

void frmPolicy::gdYear_Click() {
    paintYears();
}
// A changing selection paints nothing by itself; the pattern is laid down when the click arrives.
void frmPolicy::gdYear_SelChange() {}
void frmPolicy::gdYear_KeyPress(int& key) {
    // The space bar does for the selected rows what a click does.
    if (key == ' ')
        paintYears();
}

// ---- third tab: spikes ----------------------------------------------------------------------

void frmPolicy::listSpikes() {
    // Rebuilds the list from the spike months held in Physical, so it can be called after any
    // change to them.
    lsSpikes->Clear();
    for (int m : Physical::SpikeRecordMonths()) {
        int year = 0, month = 0;
        Get_iYr_iMon(m, year, month);
        lsSpikes->AddItem("Year: " + std::to_string(year) + " Month: " + std::to_string(month));
    }
}

void frmPolicy::Get_iYr_iMon(int recordMonth, int& year, int& month) {
    Physical::YearMonthOfRecordMonth(recordMonth, year, month);
}

void frmPolicy::opSpikeType_Click(int index) {
    // While the window opens, the option only shows the current setting and must not switch it.
    if (loading_)
        return;
    if (index == 1) {
        // Changing to user-defined spikes goes together with an empty list, ready for the user's
        // own entries.
        Physical::UseUserSpikes();
        lsSpikes->Clear();
        return;
    }
    if (!Physical::UseRiverwareSpikes()) {
        // When the Riverware spikes cannot be used, the choice goes back to user-defined, and the
        // list and boxes are not filled from them.
        opSpikeType[1]->SetValue(true);
        return;
    }
    listSpikes();
    lbSpikeVol->SetCaption(basic::CStr(Physical::SpikeVol));
    txSpikeMag->SetText(basic::Format(Physical::SpikeMag, "0"));
}

void frmPolicy::AddSpike(int year, int month) {
    // The year and month become one running month of the record; 0 means that they fall outside
    // it.
    const int m = Physical::SpikeRecordMonth(year, month);
    if (m == 0) {
        ui::MsgBox("A spike must fall in a month of the record: a year from 48 to 97 and a month "
                   "from 1 to 12. Year " +
                   std::to_string(year) + ", month " + std::to_string(month) + " is not added.");
        return;
    }
    // Takes effect at once and does not wait for Exit, unlike the magnitude, duration and first
    // day.
    Physical::SpikeMonth(m) = basic::True;
    lsSpikes->AddItem(Physical::SpikeListEntry(m));
}

void frmPolicy::btAddSpike_Click() {
    const inputs::Typed year = inputs::typedNumber(txSpikeYr->Text(), "Spike Year");
    const inputs::Typed month = inputs::typedNumber(txSpikeMon->Text(), "Spike Month");
    // One message is enough: it names the year if that was refused, and otherwise the month.
    if (!year.taken() || !month.taken()) {
        ui::MsgBox((year.taken() ? month : year).refusal + "; no spike is added.");
        return;
    }
    // A number beyond a 16-bit whole number is no month of the record either.
    const double y = std::nearbyint(year.value), m = std::nearbyint(month.value);
    // The range is tested while the values are still doubles, since converting a number too large
    // for an int is undefined. A year of 40000 takes the first branch.
    if (y < -32768 || y > 32767 || m < -32768 || m > 32767)
        AddSpike(0, 0);
    else
        AddSpike(static_cast<int>(y), static_cast<int>(m));
}

void frmPolicy::btClearSpike_Click() {
    for (int i = 0; i < lsSpikes->ListCount(); ++i) {
        if (!lsSpikes->Selected(i))
            continue;
        int year = 0, month = 0;
        // The year and month are recovered from the entry's text, so the wording built in
        // listSpikes has to stay readable to SpikeOfListEntry.
        Physical::SpikeOfListEntry(lsSpikes->List(i), year, month);
        if (const int m = Physical::SpikeRecordMonth(year, month); m > 0)
            Physical::SpikeMonth(m) = basic::False;
    }
    // The list is rebuilt after the loop, because removing entries inside it would shift the
    // indexes still to be visited.
    listSpikes();
}

void frmPolicy::spSpikeYr_SpinUP() {
    const double v = std::min(basic::Val(txSpikeYr->Text()) + 1, Main::StartYear + 50.0);
    txSpikeYr->SetText(basic::Str(v));
}
void frmPolicy::spSpikeYr_SpinDOWN() {
    const double v = std::max(basic::Val(txSpikeYr->Text()) - 1, double(Main::StartYear));
    txSpikeYr->SetText(basic::Str(v));
}
void frmPolicy::spSpikeMon_SpinUP() {
    // Stops at 12 and does not run on into the next year; the step down stops at 1 in the same
    // way.
    txSpikeMon->SetText(basic::Str(std::min(basic::Val(txSpikeMon->Text()) + 1, 12.0)));
}
void frmPolicy::spSpikeMon_SpinDOWN() {
    txSpikeMon->SetText(basic::Str(std::max(basic::Val(txSpikeMon->Text()) - 1, 1.0)));
}

void frmPolicy::txSpikeYr_Change() {
    // While either box holds no number the month shown stays, and so does the month of the
    // record the hydrology is set at.
    const inputs::Typed year = inputs::typedNumber(txSpikeYr->Text(), "");
    const inputs::Typed month = inputs::typedNumber(txSpikeMon->Text(), "");
    if (!year.taken() || !month.taken())
        return;
    // Months are numbered through the record from year 48: year 48, month 1 gives 1, and year 97,
    // month 12 gives 49 * 12 + 12 = 600.
    const double h = std::nearbyint((year.value - 48) * 12 + month.value);
    if (h < -32768 || h > 32767)
        return;
    // This reaches beyond the window: the shared month of the hydrology moves with the two boxes,
    // not just the label. The range test above keeps the value within 16 bits.
    Main::HydMonth = static_cast<basic::Integer>(h);
    if (h >= 0 && h <= 600)
        lbMonVol->SetCaption(basic::Format(Physical::RelVol(static_cast<int>(h)), "###,###,##0"));
}
void frmPolicy::txSpikeMon_Change() {
    // Both boxes enter the same calculation, so either change runs it.
    txSpikeYr_Change();
}

namespace {

// Used for the duration and for the first day, both counted in whole-month limits of 1 to 31.
constexpr inputs::Domain SpikeDays = inputs::within(1, 31);

} // namespace

// Reads one spike box: 0 is the magnitude, 1 the duration and any other number the first day. It
// neither shows a message nor stores anything, so it can be called repeatedly.
inputs::Typed frmPolicy::typedSpike(int which) const {
    switch (which) {
    case 0:
        return inputs::typedWithin(txSpikeMag->Text(), "Spike Magnitude (cfs)", Flow);
    case 1:
        return inputs::typedWithin(txSpikeDur->Text(), "Spike Duration (days)", SpikeDays);
    default:
        return inputs::typedWithin(txSpikeStDay->Text(), "First Spike Day in Month", SpikeDays);
    }
}

std::string frmPolicy::spikeShown(int which) {
    // Gives the stored value and not the typed text, since it is what a refused box goes back to.
    return which == 0 ? basic::GenS(Physical::SpikeMag)
                      : basic::CStr(which == 1 ? Physical::SpikeDur : Physical::SpikeStDay);
}

void frmPolicy::showSpike(int which, const std::string& text) {
    (which == 0 ? txSpikeMag : which == 1 ? txSpikeDur : txSpikeStDay)->SetText(text);
}

void frmPolicy::SpikeVolume() {
    // The volumes follow the boxes while both hold a spike; a refused text is told and the box
    // shows the spike's value again.
    for (int which = 0; which <= 1; ++which)
        if (!inputs::takeTyped(typedSpike(which), spikeShown(which),
                               [&](const std::string& k) { showSpike(which, k); }))
            return;
    // The first day has no part in the volumes, which is why its box has no Change handler. The
    // results go to the labels alone; the spike itself is stored at Exit.
    const Physical::SpikeVolumes s = Physical::SpikeVolumeOf(
        static_cast<float>(typedSpike(0).value), static_cast<float>(typedSpike(1).value));
    // Written without thousands separators, because commitOnExit turns this caption back into a
    // number.
    lbSpikeVol->SetCaption(basic::Format(s.required, "0"));
    lbExcess->SetCaption(basic::Format(s.excess, "0"));
}
void frmPolicy::txSpikeMag_Change() {
    SpikeVolume();
}
void frmPolicy::txSpikeDur_Change() {
    SpikeVolume();
}

// ---- Exit -----------------------------------------------------------------------------------

bool frmPolicy::commitOnExit() {
    using namespace Physical;
    // All three boxes and the year codes are checked before the first value is stored. Any refusal
    // returns false with Physical unchanged, and the window stays open.
    inputs::Typed spike[3];
    for (int which = 0; which <= 2; ++which) {
        spike[which] = typedSpike(which);
        if (!spike[which].taken()) {
            ui::MsgBox(inputs::keptMessage(spike[which].refusal, spikeShown(which)));
            showSpike(which, spikeShown(which));
            return false;
        }
    }
    const float vol = static_cast<float>(basic::Val(lbSpikeVol->Caption()));
    // The year codes are kept in the experimental release sequence: a cell its reader would
    // not take is told and shows the year's code again.
    basic::Array<basic::Integer> codes = DiurnalCode;
    for (int r = 1; r <= 100; ++r) {
        // Checked against the rule for this very element: row 1 stands for code 48 and is named by
        // its year, 1948, in a refusal.
        const inputs::Typed t = inputs::typedValue(ExpSequenceFile(), &DiurnalCode, {47 + r, 0, 1},
                                                   gdYear->TextMatrix(r, 1),
                                                   "Diurnal Code of " + std::to_string(1947 + r));
        if (!t.taken()) {
            ui::MsgBox(inputs::keptMessage(t.refusal, basic::Str(DiurnalCode(47 + r))));
            gdYear->SetTextMatrix(r, 1, basic::Str(DiurnalCode(47 + r)));
            return false;
        }
        // Accepted codes gather in a copy, so a bad cell in row 100 does not leave the 99 years
        // before it already changed.
        codes(47 + r) = basic::CInt(t.value);
    }
    // Nothing is refused after this point, so the spike and the year codes are stored together.
    SpikeMag = static_cast<float>(spike[0].value);
    SpikeDur = basic::CInt(spike[1].value);
    SpikeStDay = basic::CInt(spike[2].value);
    SpikeVol = vol;
    DiurnalCode = std::move(codes);
    return true;
}

void frmPolicy::btOk_Click() {
    // Nothing is stored here: unloading runs Form_Unload, so the button and the window's own close
    // share one path.
    Unload();
}

// "Exit" and a close by the window manager store the spike and the year codes; while a
// processing runs the window stays.
void frmPolicy::Form_Unload(int& cancel) {
    if (processing_) {
        // Closing now would destroy the labels and controls that the running processor still
        // reports to.
        cancel = 1;
        return;
    }
    try {
        if (!commitOnExit())
            cancel = 1;
    } catch (const std::exception& e) {
        // An error while storing keeps the window open, so the typed values are not lost.
        cancel = 1;
        ui::MsgBox(ui::errorMessage(e));
    }
}
