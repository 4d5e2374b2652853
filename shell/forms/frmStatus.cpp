#include "shell/forms/frmStatus.h"

#include "display/graphics_setup.h"
#include "display/Graphs.h"
#include "display/Profiles.h"
#include "physical/forms/Main_reach_list.h"
#include "physical/Physical.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <initializer_list>

#include <cctype>
#include <cmath>

namespace {

using kqt::tw;

// Room left under the panel's lowest controls, clear of its bottom edge (pixels).
constexpr int BottomMargin = 3;

QLabel* caption(QWidget* parent, const char* text, QRect where, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(where);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QPushButton* boldButton(QWidget* parent, const char* text, QRect where) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(where);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

void colour(QWidget* w, const char* back, const char* fore) {
    w->setStyleSheet(QString("background-color: %1; color: %2;").arg(back, fore));
}

} // namespace

frmStatus::frmStatus(QWidget* parent) : kqt::Form(parent) {
    setWindowTitle("Controls and Model Progress");
    resize(tw(0, 0, 11172, 1872 - 300).size());

    BtStart = boldButton(this, "Start", tw(120, 60, 1100, 420));
    BtStart->setDefault(true);
    btPause = boldButton(this, "Pause", tw(120, 600, 1100, 420));
    btPause->setEnabled(false);

    caption(this, "Start Calender Year", tw(1350, 0, 1500, 420));
    txStartYr = new QLineEdit(this);
    txStartYr->setGeometry(tw(1350, 420, 1100, 300));
    caption(this, "Number of Years to Simulate", tw(2950, 0, 1550, 420));
    txNYears = new QLineEdit(this);
    txNYears->setGeometry(tw(2950, 420, 1100, 300));

    caption(this, "Current Simulation Year/Month", tw(4600, 0, 1850, 420));
    lbCurYr = new QLabel(this);
    lbCurYr->setGeometry(tw(4600, 420, 850, 300));
    lbMon = new QLabel(this);
    lbMon->setGeometry(tw(5550, 420, 850, 300));
    for (QLabel* l : {lbCurYr, lbMon}) {
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setStyleSheet("background-color: #ffff00; border: 1px solid black;");
        // A new month's text changes the label's preferred size; fixed in its place, it does
        // not make its window lay itself out again every month of a run.
        l->setFixedSize(l->size());
    }

    chkAnnPause = new QCheckBox("Pause at end of year", this);
    chkAnnPause->setGeometry(tw(1350, 800, 2300, 300));
    chkOverlay = new QCheckBox("OverLay Results", this);
    chkOverlay->setGeometry(tw(3700, 800, 2300, 300));

    caption(this, "Index Reach for Time Series Graphs", tw(6550, 0, 2500, 420));
    cbSelReach = new QComboBox(this);
    cbSelReach->setGeometry(tw(6550, 420, 2500, 300));
    // The list opens as wide as its longest line, so every reach line shows whole.
    cbSelReach->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    QLabel* stagesHeading = caption(this, "Index Stages (kcfs)", tw(9150, 0, 2000, 235), true);
    stagesHeading->setWordWrap(false);
    stages_.push_back(stagesHeading);
    // Box 4 at the top down to box 1 at the bottom.
    const char* backs[] = {"", "#ff0000", "#0000ff", "#00ff00", "#ff00ff"};
    const char* fores[] = {"", "#ffffff", "#ffffff", "#000000", "#ffffff"};
    for (int k = 4; k >= 1; --k) {
        const int top = 240 + (4 - k) * 245;
        stages_.push_back(
            caption(this, ("cfs-" + std::to_string(k) + " <=").c_str(), tw(9150, top, 800, 230)));
        auto* box = new QLineEdit(this);
        box->setGeometry(tw(9950, top, 950, 230));
        stages_.push_back(box);
        colour(box, backs[k], fores[k]);
        txtIndSlice[k] = box;
        connect(box, &QLineEdit::textChanged, this,
                kqt::guarded([this, k] { txtIndSlice_Change(k); }));
    }

    for (QWidget* w : stages_)
        stagesDesignedX_.push_back(w->x());
    reachFont_ = cbSelReach->font();

    connect(BtStart, &QPushButton::clicked, this, kqt::guarded([this] { btStart_Click(); }));
    connect(btPause, &QPushButton::clicked, this, kqt::guarded([this] { btPause_Click(); }));
    connect(cbSelReach, &QComboBox::activated, this, kqt::guarded([this] { cbSelReach_Click(); }));
    // On every change of state, whether by the mouse, the keyboard or assistive technology.
    connect(chkAnnPause, &QCheckBox::toggled, this, kqt::guarded([this] { chkAnnPause_Click(); }));
    connect(chkOverlay, &QCheckBox::toggled, this, kqt::guarded([this] { chkOverlay_Click(); }));
    connect(txStartYr, &QLineEdit::textChanged, this, kqt::guarded([this] { txStartYr_Change(); }));
    // Enter in a run-limit box presses the default button, Start, as a keyboard user expects;
    // during a run it does nothing (Stop is pressed on purpose, not by finishing a line).
    for (QLineEdit* box : {txStartYr, txNYears})
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (!runActive() && BtStart->isEnabled())
                BtStart->click();
        });
    Main::BindStatusPanel(this);
}

frmStatus::~frmStatus() {
    Main::BindStatusPanel(nullptr);
}

void Main::RefreshStatusPanel() {
    StatusPanelView& panel = StatusPanel();
    FillReachCombo(panel.ReachList());
    for (int i = 1; i <= 4; ++i)
        panel.SetIndSliceText(i, basic::CStr(Physical::IndSliceKCFS(i)));
}

void frmStatus::InitForm() {
    txStartYr->setText(kqt::qs(basic::Str(Main::StartYear)));
    lbCurYr->setText(kqt::qs(basic::Str(Main::CurYear)));
    txNYears->setText(kqt::qs(basic::Str(Main::NYears)));
    Main::RefreshStatusPanel();
}

void frmStatus::btStart_Click() {
    if (BtStart->text() != "Start") {
        // Stop: the running driver ends at the start of its next month. A paused run is let
        // out of its wait so that it ends too, and no second run can start until it has.
        BtStart->setText("Start");
        Main::StopRun = basic::True;
        Main::Paused = basic::False;
        btPause->setText("Pause");
        btPause->setEnabled(false);
        if (runActive())
            BtStart->setEnabled(false);
        return;
    }
    if (runActive())
        return;
    if (const std::string refused = Main::CheckRunStart(); !refused.empty()) {
        ui::MsgBox(refused, ui::vbExclamation);
        return;
    }
    BtStart->setText("Stop");
    btPause->setText("Pause");
    btPause->setEnabled(true);
    Main::StopRun = basic::False;
    Main::Paused = basic::False;
    // "OverLay Results" cleared during the last run writes the first slot from this run on.
    if (Main::OverlayOn == basic::False)
        Main::RunSlot = 0;
    Main::RunInProgress = basic::True;
    ui::RunGuarded([] {
        Main::PrepareRun();
        if (Main::OverlayOn != basic::False) {
            Main::Step("Main.NextResultSet", [] { Main::NextResultSet(); });
            Main::Step("Graphs.FormatGraphs", [] { Graphs::FormatGraphs(); });
            // The axis gets the earlier run's years beside this run's.
            Main::Step("Graphs.SetTimeAxis", [] { Graphs::SetTimeAxis(); });
        }
        Main::Step("Profiles.FormatProfiles", [] { Profiles::FormatProfiles(); });
        Main::RunSimulation();
    });
    Main::RunInProgress = basic::False;
    // The last month drawn shows at once, whether the run ended or was stopped.
    kqt::showDrawingNow();
    returnToIdle();
}

void frmStatus::returnToIdle() {
    ui::SetHourglass(false);
    BtStart->setText("Start");
    BtStart->setEnabled(true);
    Main::StopRun = basic::True;
    Main::Paused = basic::False;
    btPause->setEnabled(false);
    btPause->setText("Continue");
}

void frmStatus::btPause_Click() {
    if (btPause->text() == "Pause") {
        btPause->setText("Continue");
        Main::Paused = basic::True;
        kqt::showDrawingNow(); // the month paused at shows while the run waits
    } else {
        btPause->setText("Pause");
        Main::Paused = basic::False;
    }
    Main::WaitWhilePaused();
}

void frmStatus::PressPause() {
    ui::RunGuarded([this] { btPause_Click(); });
}

void frmStatus::cbSelReach_Click() {
    Main::IndexReach = static_cast<basic::Integer>(cbSelReach->currentIndex() + Main::FirstReach);
    Main::Step("Graphs.ReplayGraphs", [] { Graphs::ReplayGraphs(); });
}

void frmStatus::chkAnnPause_Click() {
    Main::PauseAtYearEnd = basic::CBool(chkAnnPause->isChecked());
}

void frmStatus::chkOverlay_Click() {
    Main::OverlayOn = basic::CBool(chkOverlay->isChecked());
    // A run keeps the slot it began with; a clear during a run takes effect at the next Start.
    if (Main::OverlayOn == basic::False && !runActive())
        Main::RunSlot = 0;
}

void frmStatus::txStartYr_Change() {
    // A run keeps the start year it began with; the box is read again at the next Start.
    if (runActive())
        return;
    // A year that holds no number, or does not fit, is left for Start to refuse: the start
    // year in use stays.
    const inputs::Typed t = inputs::typedNumber(txStartYr->text().toStdString(), "");
    const double v = std::nearbyint(t.value);
    if (t.taken() && v >= -32768.0 && v <= 32767.0)
        Main::StartYear = static_cast<basic::Integer>(v);
}

void frmStatus::txtIndSlice_Change(int index) {
    // A discharge the graphics setup file would not take back, or no number, is told, and the
    // box shows the one in use again; 0 is passed over, as on the way to another number.
    QLineEdit* box = txtIndSlice[index];
    if (double zero = 1;
        basic::NumberItem(basic::Trim(box->text().toStdString()), zero) && zero == 0)
        return;
    const inputs::Typed t = inputs::typedValue(Graphs::GraphicsSetupFile(), &Physical::IndSliceKCFS,
                                               {index, 0, 1}, box->text().toStdString(),
                                               "Index stage " + std::to_string(index) + " (kcfs)");
    if (!inputs::takeTyped(t, basic::CStr(Physical::IndSliceKCFS(index)),
                           [box](const std::string& k) { box->setText(kqt::qs(k)); }))
        return;
    Physical::IndSliceKCFS(index) = static_cast<float>(t.value);
    Main::Step("Physical.SetReferenceSlices", [] { Physical::SetReferenceSlices(); });
}

void frmStatus::SetCurYearText(const std::string& text) {
    lbCurYr->setText(kqt::qs(text));
}
void frmStatus::SetMonthText(const std::string& text) {
    lbMon->setText(kqt::qs(text));
}
std::string frmStatus::StartYearText() const {
    return txStartYr->text().toStdString();
}
std::string frmStatus::NYearsText() const {
    return txNYears->text().toStdString();
}

void frmStatus::SetIndSliceText(int k, const std::string& text) {
    txtIndSlice[k]->setText(kqt::qs(text));
}

void frmStatus::Clear() {
    const QSignalBlocker quiet(cbSelReach);
    cbSelReach->clear();
}

void frmStatus::AddItem(const std::string& line) {
    const QSignalBlocker quiet(cbSelReach);
    cbSelReach->addItem(kqt::qs(line));
}

int frmStatus::widestLine(const QFont& font) const {
    const QFontMetrics fm(font);
    int widest = 0;
    for (int i = 0; i < cbSelReach->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(cbSelReach->itemText(i)));
    return widest;
}

void frmStatus::fitReachList() {
    cbSelReach->view()->setMinimumWidth(widestLine(reachFont_) + 40);
    placeReachBox();
}

int frmStatus::widthToShow(const QFont& font) const {
    const QFontMetrics fm(font);
    const int widest = widestLine(font);
    QStyleOptionComboBox opt;
    opt.initFrom(cbSelReach);
    opt.editable = false;
    return cbSelReach->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest, fm.height()), cbSelReach)
        .width();
}

int frmStatus::ReachBoxWidthToShow() const {
    return widthToShow(cbSelReach->font());
}

// The reach box is as wide as its longest line needs, where the panel has room for it beside
// the index stages: their block moves right by what the box takes beyond its designed width.
// Where the room is short of it, the box's text is set narrower, down to three quarters of its
// width; the opened list keeps the window's font.
void frmStatus::placeReachBox() {
    const int designed = tw(6550, 420, 2500, 300).width();
    const int left = cbSelReach->x();
    const int stagesWidth = tw(9150, 0, 11172 - 9150, 0).width();
    const int gap = tw(0, 0, 100, 0).width();
    const int room = std::max(designed, width() - stagesWidth - gap - left);
    QFont font = reachFont_;
    int need = widthToShow(font);
    for (int stretch = 100; need > room && stretch > 75;) {
        stretch -= 5;
        font.setStretch(stretch);
        need = widthToShow(font);
    }
    cbSelReach->setFont(font);
    cbSelReach->view()->setFont(reachFont_);
    const int boxWidth = std::clamp(need, designed, room);
    cbSelReach->resize(boxWidth, cbSelReach->height());
    const int shift = boxWidth - designed;
    for (std::size_t i = 0; i < stages_.size(); ++i)
        stages_[i]->move(stagesDesignedX_[i] + shift, stages_[i]->y());
}

// The four index-stage rows under their heading, as designed where the panel is tall enough;
// in a shorter panel (a fifth of a small main window) the rows close up so that box 1, the
// lowest, still shows whole, clear of the panel's bottom edge.
void frmStatus::placeStages() {
    const int headingBottom = tw(0, 240, 0, 0).y();
    const double designedPitch = tw(0, 0, 0, 245 * 4).height() / 4.0;
    const int designedBox = tw(0, 0, 0, 230).height();
    const int room = height() - BottomMargin - headingBottom;
    const double pitch = std::min(designedPitch, room / 4.0);
    const int box = std::max(1, std::min(designedBox, int(pitch) - 1));
    for (int row = 0; row < 4; ++row) {
        const int top = headingBottom + int(std::lround(row * pitch));
        for (QWidget* w : {stages_[size_t(1 + 2 * row)], stages_[size_t(2 + 2 * row)]})
            w->setGeometry(w->x(), top, w->width(), box);
    }
}

// A stage box still shows its text this low.
int frmStatus::lowestStageBox() const {
    return fontMetrics().height() - 2;
}

QSize frmStatus::WholeSize() const {
    int bottom = 0;
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{BtStart, btPause, txStartYr, txNYears, lbCurYr,
                                               lbMon, chkAnnPause, chkOverlay, cbSelReach})
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    const int stages = tw(0, 240, 0, 0).y() + 4 * (lowestStageBox() + 1);
    return QSize(tw(0, 0, 11172, 0).width(), std::max(bottom, stages) + BottomMargin);
}

void frmStatus::Form_Resize() {
    placeReachBox();
    placeStages();
}

void frmStatus::SetListIndex(int index) {
    fitReachList();
    {
        const QSignalBlocker quiet(cbSelReach);
        cbSelReach->setCurrentIndex(index);
    }
    cbSelReach_Click();
}
