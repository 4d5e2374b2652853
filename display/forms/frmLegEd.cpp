/*
 * Lets the user edit the map legends: limits, breakpoints, colours, number of categories and scale
 * type. The edits go straight into the shared legend store, so a copy taken on loading is what
 * Cancel puts back. Choosing a list entry first reads the text boxes into the legend that was
 * current, then makes the new one current and shows it. The text last put in a box is remembered,
 * and a box still holding that text leaves the stored number alone. Apply saves the legends and
 * redraws the maps, and Ok does the same before closing.
 */
#include "display/forms/frmLegEd.h"

#include "display/frmLegEd_logic.h"
#include "display/VectorMap.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <algorithm>
#include <QMenu>
#include <QMenuBar>

namespace {

using kqt::tw;

constexpr double Bar = 330; // the menu bar above the controls
// The categorical and continuous frames share this one rectangle, so one must be hidden whenever
// the other is shown; optScale_Click does the switching.
constexpr double FrameTop = Bar + 750, FrameWidth = 4900, FrameHeight = 4560;

std::string decimal(float v) {
    return basic::CStr(v);
}

} // namespace

// Each control gets the form or one of its frames as its Qt parent, which owns and deletes it, so
// the raw pointers need no delete here.
frmLegEd::frmLegEd(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Legend Editor");
    resize(tw(0, 0, 7764, 5880).size());
    setStyle(Style{false, true, true, false, false});

    menuBar = new QMenuBar(this);
    menuBar->setGeometry(tw(0, 0, 7764, Bar));
    QMenu* data = menuBar->addMenu("Data");
    data->setObjectName("mnuData");
    mnuLegPreUpLw = data->addAction("Rescale Current Map");
    mnuLegPreUpLw->setObjectName("mnuLegPreUpLw");
    mnuDataMinMax = data->addAction("Find Min Max For Current Map");
    mnuDataMinMax->setObjectName("mnuDataMinMax");
    connect(mnuLegPreUpLw, &QAction::triggered, this,
            kqt::guarded([this] { mnuLegPreUpLw_Click(); }));
    connect(mnuDataMinMax, &QAction::triggered, this,
            kqt::guarded([this] { mnuDataMinMax_Click(); }));

    MapList = new kqt::ComboBox(this);
    MapList->setGeometry(tw(120, Bar + 120, 4800, 330));
    MapList->Click = [this] { MapList_Click(); };
    const char* scales[2] = {"Categorical Map Scale", "Continuous Map Scale"};
    for (int i = 0; i < 2; ++i) {
        optScale[i] = new kqt::OptionButton(this);
        optScale[i]->setText(scales[i]);
        optScale[i]->setGeometry(tw(5160, Bar + 60 + 330 * i, 2500, 330));
    }
    // Chosen at design, before any handler is there to act on it.
    optScale[0]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        optScale[i]->Click = [this, i] { optScale_Click(i); };

    frCat = new kqt::Frame(this);
    frCat->SetCaption("Categorical Map Scale");
    frCat->setGeometry(tw(120, FrameTop, FrameWidth, FrameHeight));
    auto label = [](QWidget* parent, const char* text, double l, double t, double w) {
        auto* lb = new kqt::Label(parent);
        lb->SetCaption(text);
        lb->setGeometry(tw(l, t, w, 300));
        return lb;
    };
    label(frCat, "Breakpoints", 400, 240, 1300);
    label(frCat, "Colour", 1800, 240, 900);
    // Row i starts 390 below the row before it: row 1 at 540, row 10 at 540 + 9 * 390 = 4050,
    // ending at 4380 inside the frame's height of 4560. More rows would need a taller frame.
    for (int i = 1; i <= Legend::MaxEditCategories; ++i) {
        const double top = 540 + (i - 1) * 390;
        Label4[i] = label(frCat, "<=", 120, top, 260);
        txTo[i] = new kqt::TextBox(frCat);
        txTo[i]->setGeometry(tw(400, top, 1300, 330));
        txTo[i]->GotFocus = [this, i] { txTo_GotFocus(i); };
        capCol[i] = new kqt::Label(frCat);
        capCol[i]->setGeometry(tw(1800, top, 800, 330));
        capCol[i]->setFrameShape(QFrame::Box);
        capCol[i]->Click = [this, i] { capCol_Click(i); };
        if (i > 1)
            QWidget::setTabOrder(txTo[i - 1], txTo[i]);
    }
    label(frCat, "Number of Categories", 2760, 240, 2100);
    txtMaxMapCat = new kqt::TextBox(frCat);
    txtMaxMapCat->setGeometry(tw(2760, 540, 900, 330));
    txtMaxMapCat->KeyPress = [this](int& key) { txtMaxMapCat_KeyPress(key); };
    label(frCat, "Upper Range", 2760, 1080, 2000);
    txUpper = new kqt::TextBox(frCat);
    txUpper->setGeometry(tw(2760, 1380, 1500, 330));
    txUpper->GotFocus = [this] { txUpper_GotFocus(); };
    label(frCat, "Lower Range", 2760, 1920, 2000);
    txLower = new kqt::TextBox(frCat);
    txLower->setGeometry(tw(2760, 2220, 1500, 330));
    txLower->GotFocus = [this] { txLower_GotFocus(); };

    frColor = new kqt::Frame(this);
    frColor->SetCaption("Color Palette");
    frColor->setGeometry(tw(5160, FrameTop, 2480, 2100));
    for (int j = 1; j <= 16; ++j) {
        // Swatches fill a grid of four columns row by row: j = 6 gives r = 1 and c = 1, so it
        // stands at left 690, top 780.
        const int r = (j - 1) / 4, c = (j - 1) % 4;
        capColor[j] = new kqt::Label(frColor);
        capColor[j]->setGeometry(tw(120 + c * 570, 360 + r * 420, 480, 360));
        capColor[j]->setFrameShape(QFrame::Box);
        capColor[j]->Click = [this, j] { CapColor_Click(j); };
    }
    // The last swatch is coloured here because FillPalette stops at the fifteenth; together they
    // show QBColor 0 to 15.
    capColor[16]->SetBackColor(ui::QBColor(15));

    frCont = new kqt::Frame(this);
    frCont->SetCaption("Continuous Map Scale");
    frCont->setGeometry(tw(120, FrameTop, FrameWidth, FrameHeight));
    label(frCont, "Maximum Limit", 240, 360, 1500);
    txtContMax = new kqt::TextBox(frCont);
    txtContMax->setGeometry(tw(1800, 360, 1500, 330));
    txtContMax->Change = [this] { txtContMax_Change(); };
    picContScale = new kqt::PictureBox(frCont);
    picContScale->setGeometry(tw(1800, 840, 900, 3000));
    label(frCont, "Minimum Limit", 240, 3960, 1500);
    txtContMin = new kqt::TextBox(frCont);
    txtContMin->setGeometry(tw(1800, 3960, 1500, 330));
    txtContMin->Change = [this] { txtContMin_Change(); };
    // Matches the categorical option chosen above, as no click handler has run yet to hide this
    // frame.
    frCont->hide();

    auto button = [this](const char* text, double top) {
        auto* b = new kqt::CommandButton(this);
        b->setText(text);
        b->setGeometry(tw(5160, top, 2480, 420));
        return b;
    };
    btOk = button("Ok", FrameTop + 2400);
    btCancel = button("Cancel", FrameTop + 2940);
    btApply = button("Apply / Save", FrameTop + 3480);
    btOk->Click = [this] { btOk_Click(); };
    btCancel->Click = [this] { btCancel_Click(); };
    btApply->Click = [this] { btApply_Click(); };
}

// Gives -1 when there are no legends, so callers test LegendCount before using it as an index or a
// bound.
int frmLegEd::lastLegend() const {
    return Legend::LegendCount() - 1;
}

// The legend of the list's entry, at most the last legend; none when there are no legends.
Legend::LegendRec* frmLegEd::selected() {
    // This test must come before the clamp, whose upper bound would be -1, below its lower bound.
    // With legends present, a list with no entry chosen (a negative index) gives the first legend.
    if (Legend::LegendCount() == 0)
        return nullptr;
    const int k = std::clamp(MapList->ListIndex(), 0, lastLegend());
    return &Legend::Legends(k);
}

// The order matters: pending_ is cleared so that choosing the first entry does not read boxes left
// from before, and the copy is taken before that choice, since showing a legend may write its
// scale type.
void frmLegEd::Form_Load() {
    pending_ = false;
    txtMaxMapCat->SetText(basic::CStr(Legend::EditorCategoryCount));
    CopyLineInfo(true);
    MapList->Clear();
    // Entries are added in store order, so a list index is also the index of its legend, which
    // MapList_Click and selected() rely on.
    for (int k = 1; k <= Legend::LegendCount(); ++k)
        MapList->AddItem(Legend::Legends(k - 1).Name);
    if (MapList->ListCount() > 0)
        MapList->SetListIndex(0);
    FillPalette();
}

// Saving copies the whole legend array, not just the current entry, so Cancel undoes edits made to
// several legends. Restoring does nothing if no copy was ever taken.
void frmLegEd::CopyLineInfo(bool save) {
    if (save)
        copy_ = Legend::Legends;
    else if (copy_.IsDimensioned())
        Legend::Legends = copy_;
}

void frmLegEd::FillPalette() {
    for (int j = 1; j <= 15; ++j)
        capColor[j]->SetBackColor(ui::QBColor(j - 1));
}

void frmLegEd::MapList_Click() {
    // Must run before CurLegend moves: GetEdits writes to the legend CurLegend names, so the other
    // order would store the old legend's texts in the new one.
    GetEdits();
    if (Legend::LegendCount() == 0)
        return;
    Legend::CurLegend = basic::Integer(std::min(MapList->ListIndex(), lastLegend()));
    UpDateLeg(Legend::CurLegend);
}

// Turns a box's text into the number to store. Text equal to what was last shown returns the
// stored value itself, because the shown text may be rounded: 0.12345 shown as 0.123 and left
// alone stays 0.12345. Refused text is reported, the box goes back to the shown text and the
// stored value is kept.
float frmLegEd::boxValue(kqt::TextBox* box, const std::string& caption, const std::string& shown,
                         float stored) const {
    const std::string text = box->Text();
    if (text == shown)
        return stored;
    // A text that is no number, or none single precision holds, keeps the legend's value.
    const inputs::Typed t = inputs::typedWithin(text, caption, inputs::AnySingle);
    if (!t.taken()) {
        ui::MsgBox(inputs::keptMessage(t.refusal, shown));
        box->SetText(shown);
        return stored;
    }
    return float(t.value);
}

// Reads the limits and breakpoints only after one of their boxes has had the focus, which sets
// pending_. Colours, scale type and the continuous limits are not read here, as their own handlers
// store them at once.
void frmLegEd::GetEdits() {
    if (!pending_ || Legend::LegendCount() == 0)
        return;
    Legend::LegendRec& L = Legend::Legends(std::min<int>(Legend::CurLegend, lastLegend()));
    L.Lower = boxValue(txLower, "Lower Range", shownLower_, L.Lower);
    L.Upper = boxValue(txUpper, "Upper Range", shownUpper_, L.Upper);
    for (int i = 1; i <= std::min<int>(L.NCat, Legend::MaxEditCategories); ++i)
        L.Breaks(i) =
            boxValue(txTo[i], "Breakpoint " + std::to_string(i), shownTo_[i], L.Breaks(i));
    pending_ = false;
}

// The texts are remembered exactly as they are put in the boxes, since boxValue compares against
// them to tell an edited box from an untouched one.
void frmLegEd::showLimits(const Legend::LegendRec& L) {
    shownUpper_ = decimal(L.Upper);
    shownLower_ = decimal(L.Lower);
    txUpper->SetText(shownUpper_);
    txLower->SetText(shownLower_);
}

void frmLegEd::showBreak(int i, const std::string& text) {
    shownTo_[i] = text;
    txTo[i]->SetText(text);
}

// A categorical legend is laid out here row by row, while for a continuous one choosing the option
// leaves the work to optScale_Click. An index outside the store is brought to the nearest legend.
void frmLegEd::UpDateLeg(int k) {
    if (Legend::LegendCount() == 0)
        return;
    k = std::clamp(k, 0, lastLegend());
    Legend::LegendRec& L = Legend::Legends(k);
    if (L.ScaleType == 1) {
        showing_ = true;
        try {
            optScale[0]->SetValue(true);
        } catch (...) {
            // The flag must be cleared on an exception too; left set, it would stop later clicks
            // on the categorical option from showing the legend's rows.
            showing_ = false;
            throw;
        }
        showing_ = false;
        // A legend of more categories than the editor has rows shows its first ten.
        const int shown = std::min<int>(L.NCat, Legend::MaxEditCategories);
        for (int i = 1; i <= shown; ++i) {
            Label4[i]->show(), txTo[i]->show(), capCol[i]->show();
            capCol[i]->SetBackColor(ui::Color(L.Colors(i)));
            showBreak(i, decimal(L.Breaks(i)));
        }
        showLimits(L);
        txtMaxMapCat->SetText(basic::CStr(L.NCat));
        for (int i = shown + 1; i <= Legend::MaxEditCategories; ++i)
            Label4[i]->hide(), txTo[i]->hide(), capCol[i]->hide();
    } else {
        optScale[1]->SetValue(true);
    }
    ui::DoEvents();
}

// The scale type is written to the current legend on the click itself, not on Apply. The colour
// palette is shown only with the categorical frame, as the continuous scale draws its own ramp.
void frmLegEd::optScale_Click(int index) {
    if (Legend::LegendCount() == 0)
        return;
    Legend::LegendRec& L = Legend::Legends(std::min<int>(Legend::CurLegend, lastLegend()));
    if (index == 0) {
        frCont->hide();
        frCat->show();
        frColor->show();
        L.ScaleType = 1;
        // Showing a categorical legend chooses this option itself: it must not show again.
        if (!showing_)
            UpDateLeg(Legend::CurLegend);
        return;
    }
    L.ScaleType = 0;
    frCont->show();
    frCat->hide();
    frColor->hide();
    // The ramp has to be built before drawRamp, which reads its colours from RampPalette.
    Legend::BuildColorRamp(Legend::RampPalette);
    drawRamp();
    if (Legend::LegendRec* shownLegend = selected()) {
        // Both limits are copied before either box is filled, so what is shown does not depend on
        // the boxes' Change handlers, which write into the legend.
        const float lower = shownLegend->Lower, upper = shownLegend->Upper;
        txtContMin->SetText(decimal(lower));
        txtContMax->SetText(decimal(upper));
    }
}

// The ramp from colour 1 at the "Minimum Limit" end to colour 25 at the top, each colour a
// band of its own.
void frmLegEd::drawRamp() {
    ui::Picture& pic = picContScale->picture();
    pic.Cls();
    // The vertical scale runs from 26 at the top down to 1 at the bottom, so band i fills i to i +
    // 1: colour 1 covers 1 to 2 at the bottom and colour 25 covers 25 to 26 at the top.
    pic.Scale(0, 26, 1, 1);
    for (int i = 1; i <= 25; ++i)
        pic.BoxFilled(0, i, 1, i + 1, ui::Color(Legend::RampPalette(i)));
    pic.Refresh();
}

namespace {

// A continuous legend's limit typed into its box: stored when it is a number single precision
// holds, else told with the box showing the limit again.
void typedLimit(kqt::TextBox& box, const std::string& caption, float& limit) {
    const inputs::Typed t = inputs::typedWithin(box.Text(), caption, inputs::AnySingle);
    if (inputs::takeTyped(t, decimal(limit), [&box](const std::string& k) { box.SetText(k); }))
        limit = float(t.value);
}

} // namespace

// Stores the limit as it is typed, so these two boxes need neither pending_ nor GetEdits.
void frmLegEd::txtContMin_Change() {
    if (Legend::LegendCount() > 0)
        typedLimit(*txtContMin, "Minimum Limit",
                   Legend::Legends(std::min<int>(Legend::CurLegend, lastLegend())).Lower);
}

void frmLegEd::txtContMax_Change() {
    if (Legend::LegendCount() > 0)
        typedLimit(*txtContMax, "Maximum Limit",
                   Legend::Legends(std::min<int>(Legend::CurLegend, lastLegend())).Upper);
}

// Only Enter (13) acts on the count; other keys pass through to the box. Setting the key to 0 uses
// it up.
void frmLegEd::txtMaxMapCat_KeyPress(int& keyAscii) {
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    const basic::Integer now = Legend::CategoryCount(Legend::EditorCategoryCount);
    const inputs::Typed t = inputs::typedNumber(txtMaxMapCat->Text(), "Number of Categories");
    if (!t.taken()) {
        ui::MsgBox(inputs::keptMessage(t.refusal, basic::CStr(now)));
        txtMaxMapCat->SetText(basic::CStr(now));
        return;
    }
    // A legend holds 2 to 10 categories: a count beyond them is told and the nearest used.
    const basic::Integer n = Legend::CategoryCount(t.value);
    // Compares the rounded entry with the count in use, so a fraction alone brings no message. An
    // entry of 12 becomes 10: the two differ, the user is told and the box shows 10.
    if (std::nearbyint(t.value) != n) {
        ui::MsgBox("Number of Categories is " + basic::Trim(txtMaxMapCat->Text()) +
                   "; a legend holds 2 to " + std::to_string(Legend::MaxEditCategories) +
                   " categories, so " + std::to_string(n) + " are used.");
        txtMaxMapCat->SetText(basic::CStr(n));
    }
    Legend::EditorCategoryCount = n;
    UpdateScale(true);
}

// Gives the current legend the category count in the box and shows its rows again. With readLimits
// the typed range is taken first, so SetCategoryCount is handed a legend that already holds it;
// without it the stored range is shown instead. A continuous legend's limits are not read from
// these boxes.
void frmLegEd::UpdateScale(bool readLimits) {
    if (Legend::LegendCount() == 0)
        return;
    const basic::Integer n = Legend::CategoryCount(basic::Val(txtMaxMapCat->Text()));
    Legend::LegendRec& L = Legend::Legends(std::min<int>(Legend::CurLegend, lastLegend()));
    if (L.ScaleType == 0) {
        shownUpper_.clear(), shownLower_.clear();
        txUpper->SetText(""), txLower->SetText("");
    } else if (readLimits) {
        L.Upper = boxValue(txUpper, "Upper Range", shownUpper_, L.Upper);
        L.Lower = boxValue(txLower, "Lower Range", shownLower_, L.Lower);
    } else {
        showLimits(L);
    }
    Legend::SetCategoryCount(L, n);
    for (int i = 1; i <= n; ++i) {
        Label4[i]->show(), txTo[i]->show(), capCol[i]->show();
        capCol[i]->SetBackColor(ui::Color(L.Colors(i)));
        // This format keeps at most three decimals, so a break of 0.33333 shows as 0.333.
        // showBreak remembers that rounded text, which lets boxValue keep the full number.
        showBreak(i, L.ScaleType == 1 ? basic::Format(L.Breaks(i), "######0.0##")
                                      : decimal(L.Breaks(i)));
    }
    for (int i = n + 1; i <= Legend::MaxEditCategories; ++i)
        Label4[i]->hide(), txTo[i]->hide(), capCol[i]->hide();
}

// Only picks the colour up; a click on a category's own swatch then puts it into the legend.
void frmLegEd::CapColor_Click(int index) {
    Legend::EditorPickedColor = basic::Long(capColor[index]->BackColor());
}

void frmLegEd::capCol_Click(int index) {
    capCol[index]->SetBackColor(ui::Color(Legend::EditorPickedColor));
    if (Legend::LegendRec* L = selected())
        if (index <= L->NCat)
            L->Colors(index) = Legend::EditorPickedColor;
}

// Focus alone marks the boxes for reading, with no check for a change, because boxValue passes
// over untouched texts.
void frmLegEd::txLower_GotFocus() {
    pending_ = true;
}
void frmLegEd::txUpper_GotFocus() {
    pending_ = true;
}
void frmLegEd::txTo_GotFocus(int) {
    pending_ = true;
}

void frmLegEd::mnuDataMinMax_Click() {
    if (Legend::LegendCount() == 0)
        return;
    // k counts from 1, as GraphOfLegend and LegSet are called here, while the store counts from 0:
    // the first list entry gives k = 1 and Legends(0).
    const basic::Integer k = basic::Integer(std::clamp(MapList->ListIndex(), 0, lastLegend()) + 1);
    Legend::LegendRec& L = Legend::Legends(k - 1);
    const basic::Integer g = Legend::GraphOfLegend(k);
    // GetMinMax works on copies, so the legend's limits change only when it reports success.
    float lower = L.Lower, upper = L.Upper;
    if (!Legend::GetMinMax(g, Main::LegSet(k), lower, upper)) {
        ui::MsgBox("No results of the current run are stored for " + L.Name +
                       " yet.\r\nIts limits are kept.",
                   ui::vbOKOnly);
        return;
    }
    L.Lower = lower;
    L.Upper = upper;
    UpDateLeg(k - 1);
}

void frmLegEd::mnuLegPreUpLw_Click() {
    ui::MsgBox("Not Implemented Yet");
}

// Breakpoints are read here whether or not a box had the focus, and GetEdits then adds the range
// limits. A refused breakpoint is reported once, because boxValue has already put the shown text
// back when GetEdits reads the box again.
void frmLegEd::btApply_Click() {
    if (Legend::LegendCount() == 0)
        return;
    Legend::LegendRec& L = Legend::Legends(std::min<int>(Legend::CurLegend, lastLegend()));
    if (optScale[0]->Value()) {
        L.ScaleType = 1;
        // Rows beyond the tenth are kept as they are.
        for (int i = 1; i <= std::min<int>(L.NCat, Legend::MaxEditCategories); ++i)
            L.Breaks(i) =
                boxValue(txTo[i], "Breakpoint " + std::to_string(i), shownTo_[i], L.Breaks(i));
    } else {
        L.ScaleType = 0;
    }
    GetEdits();
    // Set on success and not cleared by a later failed save, so Cancel still knows that an earlier
    // Apply wrote something to undo.
    if (Legend::SaveEditedLegends())
        applied_ = true;
    VectorMap::RedrawMaps();
}

void frmLegEd::btOk_Click() {
    btApply_Click();
    Unload();
}

void frmLegEd::btCancel_Click() {
    // The copy goes back before anything is saved, so the save below writes the legends as they
    // were on loading. Without a successful Apply there is nothing to write back, and the maps are
    // not redrawn.
    CopyLineInfo(false);
    // What Apply wrote would otherwise outlive the legends it is undone for.
    if (applied_) {
        Legend::SaveEditedLegends();
        VectorMap::RedrawMaps();
    }
    Unload();
}
