/*
 * Lets the user edit the sediment budget parameters on three tabs and see their effect in curves,
 * a reach table and a beach plot. Values start in the Sediment variables, are shown in text boxes
 * through parameterBoxes_, and come back through SetPars, which checks them against the physical
 * parameter file before storing. Storage capacities are recomputed after that, since they must
 * follow the stored values. The table and pictures are worked out by SedEditor; this form keeps
 * the chosen reach and size, the table's flow and the axis top between events. The pages must be
 * built before the boxes are listed, and the boxes filled before the curves that read them are
 * drawn.
 */
#include "physical/forms/frmSed.h"

#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "physical/Sediment_parfile.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "recreation/Rec.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cctype>

namespace {

using basic::CStr;
using basic::Val;

using kqt::tw;

using kqt::label;

// Reads a box leniently, for drawing while the user is still typing: a text with no leading number
// gives 0 instead of a message, so callers that need a positive value test for it. SetPars does
// not use this; it goes through the checked inputs functions.
float single(const kqt::TextBox* t) {
    return static_cast<float>(Val(t->Text()));
}

// In pixels, while the grids take their row heights in twips, so each use passes through
// kqt::toTwips.
constexpr int GridRowPx = 18;

} // namespace

frmSed::frmSed(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Sediment Budget Parameters");
    resize(tw(0, 0, 12000, 9660).size());
    setStyle(Style{false, false, true, false, false});

    tabPages = new kqt::TabControl(this);
    tabPages->setGeometry(tw(60, 60, 11880, 8940));
    auto* parameters = new QWidget;
    auto* storage = new QWidget;
    auto* beaches = new QWidget;
    tabPages->addTab(parameters, "Parameters");
    tabPages->addTab(storage, "Storage Potential");
    tabPages->addTab(beaches, "Camping Beaches");
    buildParameters(parameters);
    buildStorage(storage);
    buildBeaches(beaches);
    // Must follow the three build calls: the list copies the box pointers, which are still unset
    // until the pages have been built.
    listParameterBoxes();

    cmdOK = new kqt::CommandButton(this);
    cmdOK->setText("Close");
    cmdOK->setGeometry(tw(10560, 9120, 1260, 420));
    cmdOK->Click = [this] { cmdOK_Click(); };
}

// Ties each box to the address of its variable, its place in that variable (1 for a single value),
// the caption used in messages and a function giving the text to show. SetPars finds a box by
// address and place, so a new parameter needs an entry here to be filled on load and stored on
// close.
void frmSed::listParameterBoxes() {
    // The returned function holds a reference to the variable, not a copy, so shown() gives the
    // value at the time of the call. That is what lets a refused box go back to the value now in
    // use. The variable passed in must outlive the form.
    const auto single = [](const float& v) { return [&v] { return CStr(v); }; };
    const auto whole = [](const basic::Long& v) { return [&v] { return CStr(v); }; };
    parameterBoxes_ = {
        {txErodeRate, &Sediment::ErodeRate, 1, "Subsurface erosion rate",
         single(Sediment::ErodeRate)},
        {txWindErodeRate, &Sediment::WindErodeRate, 1, "Aeolian/Surface runoff erosion rate",
         single(Sediment::WindErodeRate)},
        {txAngleOfRepose, &Sediment::AngleOfRepose, 1, "Angle of repose",
         single(Sediment::AngleOfRepose)},
        {txAvgCMLengthInMiles, &Sediment::AvgCMLengthInMiles, 1,
         "Average length of channel margin deposit", single(Sediment::AvgCMLengthInMiles)},
    };
    const char* const kinds[] = {"sand bar/eddy", "channel margin", "main channel pool"};
    // The arrays count from 1 and kinds from 0, so place 2 is "channel margin" in both. The loop
    // index is captured by value because shown() runs long after the loop has ended.
    for (int i = 1; i <= 3; ++i) {
        const std::string kind = kinds[i - 1];
        parameterBoxes_.push_back({txSandDest[i], &Sediment::SandDest, i,
                                   "Proportion of sand inflow destined to " + kind,
                                   [i] { return CStr(Sediment::SandDest(i)); }});
        parameterBoxes_.push_back({txIniPropSliceFull[i], &Sediment::IniPropSliceFull, i,
                                   "Initial sand storage condition of " + kind,
                                   [i] { return CStr(Sediment::IniPropSliceFull(i)); }});
    }
    // These entries are kept apart so that the per-deposit boxes come before them in the list,
    // which is also the order in which Form_Load fills the boxes. The order has no bearing on
    // SetPars, which looks each box up.
    const ParameterBox rest[] = {
        {txRelStoreHalfSat, &Sediment::RelStoreHalfSat, 1,
         "KCFS difference when storage potential is reduced by 50%",
         single(Sediment::RelStoreHalfSat)},
        {txRelStoreSlope, &Sediment::RelStoreSlope, 1, "Storage potential slope",
         single(Sediment::RelStoreSlope)},
        {txBaseBeachRelFull, &Sediment::BaseBeachRelFull, 1, "Base relative eddy fullness",
         [] { return basic::Format(Sediment::BaseBeachRelFull, "0.0"); }},
        {txCFSLowBeachLimit, &Sediment::CFSLowBeachLimit, 1, "Minimum stage for beaches (cfs)",
         whole(Sediment::CFSLowBeachLimit)},
        {txCFSHighBeachLimit, &Sediment::CFSHighBeachLimit, 1, "Maximum stage for beaches (cfs)",
         whole(Sediment::CFSHighBeachLimit)},
        {txBedThickMax, &Sediment::BedThickMax, 1, "Bed thickness (ft)",
         single(Sediment::BedThickMax)},
        {txBedThickHalfSat, &Sediment::BedThickHalfSat, 1,
         "Q at which bed thickness is reduced by 50%", single(Sediment::BedThickHalfSat)},
        {txBedThickSlope, &Sediment::BedThickSlope, 1, "Bed thickness slope",
         single(Sediment::BedThickSlope)},
    };
    parameterBoxes_.insert(parameterBoxes_.end(), std::begin(rest), std::end(rest));
}

void frmSed::buildParameters(QWidget* page) {
    const std::pair<kqt::TextBox**, const char*> rows[] = {
        {&txErodeRate, "Subsurface erosion rate (fraction mass lost/month)"},
        {&txWindErodeRate, "Aeolian/Surface runoff erosion rate (fraction mass lost/month)"},
        {&txAngleOfRepose, "Angle of repose used to compute potential CM storage (degrees)"},
        {&txAvgCMLengthInMiles, "Average length of channel margin deposit"},
    };
    // y runs down the page in twips. Four rows of 510 from 120 put the check box at 2160, the
    // column titles at 2520 and the two rows of three boxes at 3210 and 3720. The last row's label
    // ends at 4170, just above the Bed Storage frame fixed at 4200, so another row means moving
    // that frame too.
    double y = 120;
    for (const auto& [tx, text] : rows) {
        label(page, text, tw(120, y, 4560, 450));
        *tx = kqt::textBox(page, tw(4800, y + 60, 1080, 330));
        y += 510;
    }
    chkFullAdjustErode = new kqt::CheckBox(page);
    chkFullAdjustErode->setText("fullness-driven reduction in erosion rates");
    chkFullAdjustErode->setGeometry(tw(120, y, 5760, 330));
    y += 480;
    const char* columns[] = {"Sand Bar/Eddy", "Channel Margin", "Main Channel Pool"};
    for (int i = 1; i <= 3; ++i)
        label(page, columns[i - 1], tw(2640 + 1140 * (i - 1), y - 120, 1080, 630),
              Qt::AlignHCenter | Qt::AlignBottom);
    y += 570;
    label(page, "Initial sand storage condition (0-1)", tw(120, y, 2460, 450));
    for (int i = 1; i <= 3; ++i)
        txIniPropSliceFull[i] = kqt::textBox(page, tw(2640 + 1140 * (i - 1), y + 60, 1080, 330));
    y += 510;
    label(page, "Proportion of sand inflow destined to:", tw(120, y, 2460, 450));
    for (int i = 1; i <= 3; ++i)
        txSandDest[i] = kqt::textBox(page, tw(2640 + 1140 * (i - 1), y + 60, 1080, 330));

    auto* bed = new kqt::Frame(page);
    bed->SetCaption("Bed Storage");
    bed->setGeometry(tw(120, 4200, 5880, 3600));
    label(bed, "Bed Thickness (ft)", tw(120, 300, 3600, 330));
    txBedThickMax = kqt::textBox(bed, tw(3780, 300, 1080, 330));
    label(bed, "Q at which thickness reduced by 50%", tw(120, 690, 3600, 330));
    txBedThickHalfSat = kqt::textBox(bed, tw(3780, 690, 1080, 330));
    label(bed, "Slope", tw(120, 1080, 3600, 330));
    txBedThickSlope = kqt::textBox(bed, tw(3780, 1080, 1080, 330));
    pcBedThick = new kqt::PictureBox(bed);
    pcBedThick->setGeometry(tw(480, 1560, 5220, 1620));
    label(bed, "0-", tw(120, 3060, 360, 255), Qt::AlignRight | Qt::AlignVCenter, false);
    // Under the picture: "1" at its left end, "100" at its right end.
    kqt::axisLabel(bed, "1                Discharge (KCFS)             100",
                   tw(480, 3210, 5220, 255));

    // The frame's caption is longer than a frame title can show: it stands over two lines
    // at the top of the frame instead.
    auto* rel = new kqt::Frame(page);
    rel->setGeometry(tw(6180, 120, 5520, 7680));
    label(rel, "Eddy/Channel Margin Storage Potential Change with Increasing Discharge",
          tw(120, 0, 5280, 450));
    label(rel, "KCFS difference when storage potential is reduced by 50%", tw(120, 480, 3900, 450));
    txRelStoreHalfSat = kqt::textBox(rel, tw(4140, 540, 1200, 330));
    label(rel, "Slope", tw(120, 990, 3900, 330));
    txRelStoreSlope = kqt::textBox(rel, tw(4140, 990, 1200, 330));
    label(rel, "Relative change in storage potential", tw(1560, 1500, 3780, 255), Qt::AlignCenter);
    label(rel, "Max. potential-", tw(0, 1800, 1560, 255), Qt::AlignRight | Qt::AlignVCenter, false);
    pcRelStore = new kqt::PictureBox(rel);
    pcRelStore->setGeometry(tw(1560, 1800, 3780, 5100));
    label(rel, "No potential-", tw(0, 6780, 1560, 255), Qt::AlignRight | Qt::AlignVCenter, false);
    auto* axis = label(rel, "0        KCFS difference (surface-bed)        ",
                       tw(1560, 7020, 3360, 285), Qt::AlignLeft | Qt::AlignVCenter, false);
    QFont small = axis->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    axis->setFont(small);
    // This box stands at the right end of the axis caption and serves as the axis's top number,
    // which the user can change.
    txXMax = kqt::textBox(rel, tw(4860, 6990, 540, 330));
    // Set before the Change handlers are connected below, so this text does not reach
    // relStoreTop_. The first drawing uses the member's own starting value, and the two have to
    // agree for the axis to be labelled rightly.
    txXMax->SetText("100");

    txRelStoreHalfSat->Change = [this] { txRelStoreHalfSat_Change(); };
    txRelStoreSlope->Change = [this] { txRelStoreSlope_Change(); };
    txXMax->Change = [this] { txXMax_Change(); };
    txBedThickMax->Change = [this] { txBedThickMax_Change(); };
    txBedThickHalfSat->Change = [this] { txBedThickHalfSat_Change(); };
    txBedThickSlope->Change = [this] { txBedThickSlope_Change(); };
}

void frmSed::buildStorage(QWidget* page) {
    label(page, "Storage Potential (metric tons)", tw(360, 60, 5000, 255));
    const char* titles[] = {"Sand Bar/Eddy", "Channel Margin", "Main Channel "};
    for (int i = 1; i <= 3; ++i) {
        const double x = 360 + 3840.0 * (i - 1);
        label(page, titles[i - 1], tw(x, 360, 3480, 255), Qt::AlignCenter);
        lbMax[i] = label(page, "", tw(x, 630, 3480, 255), Qt::AlignLeft | Qt::AlignVCenter, false);
        pcStore[i] = new kqt::PictureBox(page);
        pcStore[i]->setGeometry(tw(x, 900, 3480, 1800));
        // Each picture owns two end labels, the odd index at the left and the even one at the
        // right: picture 2 has lbX[3] and lbX[4]. DrawStorage relies on this when it captions them
        // by odd and even.
        lbX[2 * i - 1] = label(page, "", tw(x, 2730, 720, 255), Qt::AlignLeft | Qt::AlignVCenter);
        label(page, "KCFS", tw(x + 1080, 2730, 1320, 255), Qt::AlignCenter);
        lbX[2 * i] =
            label(page, "", tw(x + 2760, 2730, 720, 255), Qt::AlignRight | Qt::AlignVCenter);
    }
    gdM = new kqt::Grid(page);
    gdM->setGeometry(tw(360, 3120, 11040, 3960));
    // One colour key per reach, indexed by the reach number itself, so 0 and 1 are not used. They
    // are children of the page because they stand outside the grid, and stay hidden until SetGrid
    // knows the rows they belong to.
    for (int r = 2; r <= 13; ++r) {
        lnR[r] = new kqt::LineControl(page);
        lnR[r]->SetBorderWidth(3);
        lnR[r]->hide();
    }
    optTableType[1] = new kqt::OptionButton(page);
    optTableType[1]->setText("Table shows morphology");
    optTableType[1]->setGeometry(tw(360, 7200, 3000, 330));
    optTableType[2] = new kqt::OptionButton(page);
    optTableType[2]->setText("Table shows storage (metric tons)");
    optTableType[2]->setGeometry(tw(3480, 7200, 3600, 330));
    chkStd = new kqt::CheckBox(page);
    chkStd->setText("Standardize table results by reach length");
    chkStd->setGeometry(tw(7200, 7200, 4200, 330));
    label(page, "at 'x' cfs:", tw(360, 7680, 1080, 330));
    txCFS = kqt::textBox(page, tw(1500, 7680, 1200, 330));
    // Like the axis top, this is set before txCFS gets its handler, so it does not pass into
    // gridCfs_, which is what SetGrid uses.
    txCFS->SetText("10000");
    cmdStore = new kqt::CommandButton(page);
    cmdStore->setText("Recompute Storage");
    cmdStore->setGeometry(tw(3480, 7635, 2460, 420));

    optTableType[1]->Click = [this] { optTableType_Click(1); };
    optTableType[2]->Click = [this] { optTableType_Click(2); };
    chkStd->Click = [this] { chkStd_Click(); };
    txCFS->Change = [this] { txCFS_Change(); };
    cmdStore->Click = [this] { cmdStore_Click(); };
}

void frmSed::buildBeaches(QWidget* page) {
    gdC = new kqt::Grid(page);
    gdC->setGeometry(tw(240, 240, 5400, 4080));
    label(page,
          "Number of campsites by reach based on inventory in physical.xls. Click on cell to "
          "select a reach-beach size class combination in adjacent graphic.",
          tw(240, 4380, 5400, 660));
    label(page, "Stage (cfs) range for beaches", tw(240, 5160, 5400, 285));
    label(page, "Minimum", tw(240, 5520, 900, 330));
    txCFSLowBeachLimit = kqt::textBox(page, tw(1200, 5520, 1200, 330));
    label(page, "Maximum", tw(2640, 5520, 900, 330));
    txCFSHighBeachLimit = kqt::textBox(page, tw(3600, 5520, 1200, 330));
    label(page,
          "Base relative eddy fullness (0-1) within beach stage range for 1991 campsite "
          "inventory shown in table",
          tw(240, 6060, 4200, 660));
    txBaseBeachRelFull = kqt::textBox(page, tw(4560, 6210, 1080, 330));

    label(page, "# Beaches", tw(5880, 240, 1200, 285));
    txBeachMax = kqt::textBox(page, tw(5880, 540, 900, 330));
    pcB = new kqt::PictureBox(page);
    pcB->setGeometry(tw(6960, 540, 4560, 4080));
    label(page, "0", tw(6960, 4650, 600, 255), Qt::AlignLeft | Qt::AlignVCenter, false);
    lbMaxEddyRatio =
        label(page, "5", tw(10920, 4650, 600, 255), Qt::AlignRight | Qt::AlignVCenter, false);
    label(page,
          "Ratio of relative eddy fullness (in beach stage range) to base value specified above",
          tw(6960, 4920, 4560, 480), Qt::AlignCenter);
    auto* note = label(page,
                       "# of beaches at a ratio (x-axis)  of 1 should equal the # of beaches in "
                       "the campsite inventory (make sure curve goes through intersection of x- "
                       "and y-axis tick).",
                       tw(5880, 5640, 5640, 900));
    note->setStyleSheet("color: rgb(255, 0, 0);");

    // Both events lead to the same method, so moving through the cells with the keyboard chooses a
    // beach curve just as a click does.
    gdC->Click = [this] { gdC_Click(); };
    gdC->RowColChange = [this] { gdC_Click(); };
    txBaseBeachRelFull->Change = [this] { txBaseBeachRelFull_Change(); };
    txBeachMax->Change = [this] { txBeachMax_Change(); };
    ui::Picture& beach = pcB->picture();
    beach.MouseDown = [this](int b, int s, double x, double y) { pcB_MouseDown(b, s, x, y); };
    beach.MouseMove = [this](int b, int s, double x, double y) { pcB_MouseMove(b, s, x, y); };
    beach.MouseUp = [this](int b, int s, double x, double y) { pcB_MouseUp(b, s, x, y); };
}

// The boxes are filled first because PlotBedThickCurve and the beach picture read the texts of
// their boxes, not the Sediment variables. The camp grid must be filled before a row is chosen in
// it, and the closing gdC_Click then sets the selected reach and size from that cell.
void frmSed::Form_Load() {
    chkFullAdjustErode->SetValue(Sediment::FullAdjustErode ? 1 : 0);
    for (const ParameterBox& b : parameterBoxes_)
        b.box->SetText(b.shown());
    optTableType[1]->SetValue(true);
    DrawStorage();
    DrawRelStore();
    PlotBedThickCurve();
    fillCampGrid();
    // The beach picture opens on the third reach's large beaches.
    gdC->SetRow(std::min(3, gdC->Rows() - 1));
    gdC->SetCol(1);
    gdC_Click();
}

void frmSed::fillCampGrid() {
    // One row for each reach plus the heading and the "Sum" row: reaches 1 to 5 give 5 - 1 + 3 = 7
    // rows, with the heading at 0, the reaches at 1 to 5 and the sum at 6.
    const int rows = Main::LastReach - Main::FirstReach + 3;
    gdC->SetRows(rows);
    gdC->SetCols(4);
    const double width = kqt::toTwips(gdC->width() - 2 * gdC->frameWidth() - 2);
    // The reach names take a third of the inner width and the three size columns share the rest,
    // two ninths each.
    gdC->SetColWidth(0, width / 3);
    for (int c = 1; c <= 3; ++c)
        gdC->SetColWidth(c, (width - width / 3) / 3);
    const char* head[] = {"Reach", "Large", "Medium", "Small"};
    for (int c = 0; c < 4; ++c)
        gdC->SetTextMatrix(0, c, head[c]);
    std::array<basic::Integer, 4> sum{0, 0, 0, 0};
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        const int row = r - Main::FirstReach + 1;
        gdC->SetRowHeight(row, kqt::toTwips(GridRowPx));
        gdC->SetTextMatrix(row, 0, Main::ReachName(r));
        for (int size = 1; size <= 3; ++size) {
            const float n = SedEditor::CampCount(size, r);
            gdC->SetTextMatrix(row, size, CStr(n));
            // Each count is rounded to a whole number before it is added, while its cell shows it
            // unrounded. Counts of 2.4 and 2.4 would therefore sum to 4. Element 0 of sum stays
            // unused so that the index matches the grid column.
            sum[size] = basic::I16(sum[size] + basic::CInt(n));
        }
    }
    gdC->SetRowHeight(0, kqt::toTwips(GridRowPx));
    gdC->SetRowHeight(rows - 1, kqt::toTwips(GridRowPx));
    gdC->SetTextMatrix(rows - 1, 0, "Sum");
    for (int size = 1; size <= 3; ++size)
        gdC->SetTextMatrix(rows - 1, size, basic::Format(sum[size], "0"));
}

// Works in two passes: the first gathers every accepted value in taken, the second stores them, so
// a refusal found late cannot leave half of them stored. Returns false after a refusal, and the
// callers then neither recompute nor close. A base fullness that is not above 0 is told but still
// lets the method return true.
bool frmSed::SetPars() {
    // Every box is checked against what the physical parameter file's reader takes before
    // anything is stored: a refused one is told, shows again what it held, and the parameters
    // stay as they were. The boxes are walked in the file's own order, and each value is
    // stored through the file's description of it.
    const inputs::ParameterFile& file = Sediment::PhysicalParameterFile();
    // Holds pointers into the file's description and into parameterBoxes_, so neither may be
    // changed while the list is in use. The place is copied because it is needed again when the
    // value is stored.
    struct Taken {
        const inputs::Value* value;
        inputs::At at;
        const ParameterBox* box;
        double typed;
    };
    std::vector<Taken> taken;
    std::string why;
    const ParameterBox* refused = nullptr;
    inputs::forEachValue(file, [&](const inputs::Value& v, const inputs::At& at) {
        // After the first refusal the remaining values are passed over, so the message and the box
        // to restore are those of the first refused value in file order.
        if (refused)
            return;
        const auto box = std::find_if(
            parameterBoxes_.begin(), parameterBoxes_.end(), [&](const ParameterBox& b) {
                // The address alone does not identify a box: the three SandDest boxes share one
                // variable and differ in their place. Values of the file that have no box on this
                // form are skipped and keep what they hold.
                return b.variable == v.target->variable() && b.place == at.place;
            });
        if (box == parameterBoxes_.end())
            return;
        const inputs::Typed t =
            inputs::typedValue(file, box->variable, at, box->box->Text(), box->caption);
        if (!t.taken()) {
            why = t.refusal;
            refused = &*box;
            return;
        }
        taken.push_back({&v, at, &*box, t.value});
    });
    // The shares are judged together only when each box has passed by itself. They are narrowed to
    // float first so that the rule sees the numbers exactly as they will be stored.
    if (why.empty()) {
        std::vector<double> shares;
        for (const Taken& t : taken)
            if (t.box->variable == &Sediment::SandDest)
                shares.push_back(static_cast<float>(t.typed));
        // The shares of where the sand goes, together.
        why = inputs::editRuleRefusal(file, &Sediment::SandDest, shares);
    }
    if (!why.empty()) {
        // The cast matters: toupper is undefined for a negative char, which a non-ASCII first
        // letter can be.
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        ui::MsgBox(why + ".\nThe sediment parameters are unchanged.");
        // When the shares are refused together no single box is to blame and refused is still
        // null, so the three boxes keep what was typed for the user to adjust.
        if (refused)
            refused->box->SetText(refused->shown());
        return false;
    }
    // Storing begins here, past the last point where the method can return false. The check box
    // has no value to refuse, but it too must wait, or a refusal would leave it changed.
    Sediment::FullAdjustErode = basic::CBool(chkFullAdjustErode->Value() == 1);
    for (const Taken& t : taken) {
        // The campsites' ratio divides by the base fullness, which the box shows to one
        // decimal: one that is not above 0 is told and the fullness in use kept, while the
        // other values are stored.
        if (t.box->variable == &Sediment::BaseBeachRelFull && !(t.typed > 0)) {
            ui::MsgBox(inputs::keptMessage(t.box->caption + " is " +
                                               basic::Trim(t.box->box->Text()) +
                                               "; it must lie above 0, for the campsites' ratio "
                                               "divides by it",
                                           CStr(Sediment::BaseBeachRelFull)));
            t.box->box->SetText(t.box->shown());
            continue;
        }
        // Whole-number variables get the typed value rounded, by default with halves going to the
        // even neighbour: 5000.5 becomes 5000. The others are narrowed to float. The list keeps
        // the addresses as const, and the cast is valid because the variables themselves are not
        // const.
        const bool whole =
            t.value->kind == inputs::Kind::Long || t.value->kind == inputs::Kind::Integer;
        t.value->target->set(const_cast<void*>(t.box->variable), t.at,
                             whole ? std::nearbyint(t.typed) : static_cast<float>(t.typed));
    }
    return true;
}

std::string frmSed::currentMode() const {
    return optTableType[1]->Value() ? "morph" : "store";
}

// Any mode other than "morph" gives the storage table. The flow comes from gridCfs_, the last
// number accepted from txCFS, and not from the box itself. The table must hold at least its
// heading row, since the column count is read from it.
void frmSed::SetGrid(int standardise, const std::string& mode) {
    const bool store = mode != "morph";
    const SedEditor::Table t =
        SedEditor::GridTable(standardise != 0, store, static_cast<float>(gridCfs_));
    const int rows = static_cast<int>(t.size()), cols = static_cast<int>(t[0].size());
    gdM->SetRows(rows);
    gdM->SetCols(cols);
    // The grid may not have been laid out yet: its inner width is its frame less the border.
    const double width = kqt::toTwips(gdM->width() - 2 * gdM->frameWidth() - 2);
    // The first column gets a fifth of the width and the others share the remaining four fifths
    // evenly. With six columns, that is 16% each.
    gdM->SetColWidth(0, width / 5);
    for (int c = 1; c < cols; ++c)
        gdM->SetColWidth(c, (width - width / 5) / (cols - 1));
    for (int r = 0; r < rows; ++r) {
        gdM->SetRowHeight(r, kqt::toTwips(GridRowPx));
        for (int c = 0; c < cols; ++c)
            gdM->SetTextMatrix(r, c, t[r][c]);
    }
    // Each reach's colour key stands at the middle of its row, left of the grid.
    const QPoint origin = gdM->geometry().topLeft() + QPoint(gdM->frameWidth(), gdM->frameWidth());
    // The keys are drawn on the page, those that would fade there with a rim.
    QWidget* page = lnR[2]->parentWidget();
    const ui::Color keyBack = kqt::fromQColor(page->palette().color(page->backgroundRole()));
    // Goes over every key line, not just the reaches in use, so that a line outside FirstReach to
    // LastReach is hidden. Row 0 is the heading, so with FirstReach 1, reach 2 stands in row 2.
    for (int reach = 2; reach <= 13; ++reach) {
        const int row = reach - Main::FirstReach + 1;
        if (reach < Main::FirstReach || reach > Main::LastReach) {
            lnR[reach]->hide();
            continue;
        }
        // The cell's rectangle is counted from inside the grid's border, so origin adds the grid's
        // position and border to get page pixels. The line then runs from 18 to 4 pixels left of
        // that inner edge. The rows must have their heights by now, as the middle depends on them.
        const int y = origin.y() + gdM->cellRect(row, 0).center().y();
        lnR[reach]->SetBorderColor(SedEditor::ReachColor(reach));
        lnR[reach]->SetOutlineColor(SedEditor::ReachEdgeOn(reach, keyBack));
        lnR[reach]->SetPoints(kqt::toTwips(origin.x() - 18), kqt::toTwips(y),
                              kqt::toTwips(origin.x() - 4), kqt::toTwips(y));
        lnR[reach]->show();
    }
}

void frmSed::DrawStorage() {
    for (int i = 1; i <= 6; ++i)
        lbX[i]->SetCaption(i % 2 == 1 ? "5" : "45");
    const auto labels = SedEditor::DrawStorage(
        {&pcStore[1]->picture(), &pcStore[2]->picture(), &pcStore[3]->picture()});
    for (int i = 1; i <= 3; ++i)
        lbMax[i]->SetCaption(labels[i - 1]);
}

// Draws from the stored slope and half-saturation, so the Change handlers of those boxes have to
// store a value before calling this. The axis top is rounded to a whole number.
void frmSed::DrawRelStore() {
    SedEditor::DrawRelStore(pcRelStore->picture(), basic::CInt(relStoreTop_),
                            Sediment::RelStoreSlope, Sediment::RelStoreHalfSat);
}

// Unlike DrawRelStore, this reads the boxes, so the curve shows values that are typed but not yet
// stored. They reach Sediment when SetPars runs.
void frmSed::PlotBedThickCurve() {
    SedEditor::PlotBedThickCurve(pcBedThick->picture(), single(txBedThickSlope),
                                 single(txBedThickHalfSat), single(txBedThickMax));
}

// A refused value leaves the form open with the message told. The capacities are computed from the
// parameters, so this has to come after SetPars has stored them.
void frmSed::cmdOK_Click() {
    if (!SetPars())
        return;
    Sediment::ComputeStorageCapacities(basic::False);
    Unload();
}

// Does the same storing and recomputing as the Close button but keeps the form open, and so has to
// refresh the table and the three storage pictures, which would otherwise show the old capacities.
void frmSed::cmdStore_Click() {
    if (!SetPars())
        return;
    Sediment::ComputeStorageCapacities(basic::False);
    SetGrid(chkStd->Value(), currentMode());
    DrawStorage();
}

// The mode is taken from the index of the clicked button rather than from currentMode, so it does
// not depend on whether the buttons' values have already switched when Click runs.
void frmSed::optTableType_Click(int index) {
    SetGrid(chkStd->Value(), index == 1 ? "morph" : "store");
}

void frmSed::chkStd_Click() {
    SetGrid(chkStd->Value(), currentMode());
}

// Takes a typed number into a view setting that is not a file parameter. On a refusal the box gets
// the text of the value in use and into is left alone. The sign is not checked: each caller tests
// for a value above 0 itself.
bool frmSed::typedShowing(kqt::TextBox* box, const std::string& caption, double& into) {
    const inputs::Typed t = inputs::typedNumber(box->Text(), caption);
    if (!inputs::takeTyped(t, CStr(into), [box](const std::string& k) { box->SetText(k); }))
        return false;
    into = t.value;
    return true;
}

void frmSed::txCFS_Change() {
    // The order of the two tests matters: typedShowing updates gridCfs_, and the second test must
    // see the new value.
    if (typedShowing(txCFS, "The table's flow ('x' cfs)", gridCfs_) && gridCfs_ > 0)
        SetGrid(chkStd->Value(), currentMode());
}

// An accepted value is stored at once, without waiting for SetPars, because DrawRelStore draws
// from the stored one. A later refusal in SetPars does not take it back. An empty box reads as 0
// and is passed over quietly, so the curve stays while the user retypes.
void frmSed::txRelStoreHalfSat_Change() {
    const float v = single(txRelStoreHalfSat);
    // The curve follows what is typed, as far as the physical parameter file takes it.
    if (v > 0 &&
        inputs::editRefusal(Sediment::PhysicalParameterFile(), &Sediment::RelStoreHalfSat, {}, v)
            .empty()) {
        Sediment::RelStoreHalfSat = v;
        DrawRelStore();
    }
}

void frmSed::txRelStoreSlope_Change() {
    const float v = single(txRelStoreSlope);
    // The curve follows what is typed, as far as the physical parameter file takes it.
    if (v > 0 &&
        inputs::editRefusal(Sediment::PhysicalParameterFile(), &Sediment::RelStoreSlope, {}, v)
            .empty()) {
        Sediment::RelStoreSlope = v;
        DrawRelStore();
    }
}

void frmSed::txXMax_Change() {
    if (typedShowing(txXMax, "The top of the KCFS difference axis", relStoreTop_) &&
        relStoreTop_ > 0)
        DrawRelStore();
}

// While the box reads as 0, as when it is emptied for a new number, the last curve stays on show.
// Nothing is stored here.
void frmSed::txBedThickMax_Change() {
    if (Val(txBedThickMax->Text()) > 0)
        PlotBedThickCurve();
}
void frmSed::txBedThickHalfSat_Change() {
    if (Val(txBedThickHalfSat->Text()) > 0)
        PlotBedThickCurve();
}
void frmSed::txBedThickSlope_Change() {
    if (Val(txBedThickSlope->Text()) > 0)
        PlotBedThickCurve();
}

float frmSed::campCount() const {
    // CampCount takes the size first and then the reach, while BeachMax, IsBeachCell and the
    // drawing functions take the reach first. Swapping them would still compile.
    return SedEditor::CampCount(SelSize, SelReach);
}

// Shows the beach number stored for the chosen cell and draws its curve. The base fullness is read
// from its box, so the picture follows typing before SetPars has stored it.
void frmSed::ShowBeachData() {
    if (!SedEditor::IsBeachCell(SelReach, SelSize))
        return;
    txBeachMax->SetText(CStr(Sediment::BeachMax(SelReach, SelSize)));
    SedEditor::ShowBeachData(pcB->picture(), SelReach, SelSize, Val(txBaseBeachRelFull->Text()),
                             campCount());
}

void frmSed::DrawTicks() {
    SedEditor::DrawTicks(pcB->picture(), SelReach, SelSize, Val(txBaseBeachRelFull->Text()),
                         campCount());
}

void frmSed::gdC_Click() {
    // Row 1 is FirstReach and the column is the size itself, 1 large to 3 small. The heading gives
    // FirstReach - 1 and the "Sum" row LastReach + 1, which the check below turns away before the
    // selection is changed.
    const int reach = gdC->Row() + Main::FirstReach - 1, size = gdC->Col();
    // Pulls the end of the selection back to the current cell, so a dragged range shrinks to the
    // one cell whose curve is shown.
    gdC->SetRowSel(gdC->Row());
    gdC->SetColSel(gdC->Col());
    // The heading, the reach names and the "Sum" row have no beach curve: the picture stays
    // on the cell chosen before.
    if (!SedEditor::IsBeachCell(reach, size))
        return;
    SelReach = static_cast<basic::Integer>(reach);
    SelSize = static_cast<basic::Integer>(size);
    ShowBeachData();
}

void frmSed::txBaseBeachRelFull_Change() {
    // The axis ends at the largest ratio possible: fullness runs to 1, so a base of 0.5 ends it at
    // 1 / 0.5 = 2.0 and a base of 0.2 at 5.0. The test for a value above 0 also keeps the division
    // from running on an emptied box.
    const double x = Val(txBaseBeachRelFull->Text());
    if (x > 0) {
        lbMaxEddyRatio->SetCaption(basic::Format(1 / x, "0.0"));
        ShowBeachData();
    }
}

void frmSed::txBeachMax_Change() {
    // A text that holds no number is told and the box shows the beaches in use again.
    if (!SedEditor::IsBeachCell(SelReach, SelSize))
        return;
    const inputs::Typed t = inputs::typedNumber(txBeachMax->Text(), "# Beaches");
    if (!inputs::takeTyped(t, CStr(Sediment::BeachMax(SelReach, SelSize)),
                           [this](const std::string& k) { txBeachMax->SetText(k); }))
        return;
    // Redraws only when SetBeachMax returns true. ShowBeachData writes this same box, so calling
    // it unconditionally would risk the two methods calling each other again and again.
    if (SedEditor::SetBeachMax(SelReach, SelSize, t.value))
        ShowBeachData();
}

void frmSed::pcB_MouseDown(int button, int, double x, double) {
    // A stroke starts with the left button and on a cell that has a curve. The move and up
    // handlers pass their events on without such a test, so Sketch itself has to know whether a
    // stroke is open.
    if (button == ui::vbLeftButton && SedEditor::IsBeachCell(SelReach, SelSize))
        Sketch.down(x);
}

void frmSed::pcB_MouseMove(int, int, double x, double y) {
    Sketch.move(pcB->picture(), SelReach, SelSize, x, y, Val(txBaseBeachRelFull->Text()),
                campCount());
}

void frmSed::pcB_MouseUp(int, int, double, double) {
    Sketch.up();
}
