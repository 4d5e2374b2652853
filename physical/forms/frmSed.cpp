#include "physical/forms/frmSed.h"

#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "shell/Main.h"

namespace {

using basic::CStr;
using basic::Val;

QRect tw(double left, double top, double width, double height) {
    return kqt::toPx(ui::Rect{left, top, width, height});
}

kqt::Label* label(QWidget* parent, const std::string& text, QRect where,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = true) {
    auto* l = new kqt::Label(parent);
    l->SetCaption(text);
    l->setGeometry(where);
    l->setAlignment(align);
    l->setWordWrap(wrap);
    return l;
}

kqt::TextBox* box(QWidget* parent, QRect where) {
    auto* t = new kqt::TextBox(parent);
    t->setGeometry(where);
    return t;
}

float single(const kqt::TextBox* t) { return static_cast<float>(Val(t->Text())); }

constexpr int GridRowPx = 18;

} // namespace

frmSed::frmSed(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Sediment Budget Parameters");
    resize(tw(0, 0, 12000, 9000).size());
    setStyle(Style{false, false, true, false, false});

    tabPages = new kqt::TabControl(this);
    tabPages->setGeometry(tw(60, 60, 11880, 8280));
    auto* parameters = new QWidget;
    auto* storage = new QWidget;
    tabPages->addTab(parameters, "Parameters");
    tabPages->addTab(storage, "Storage Potential");
    buildParameters(parameters);
    buildStorage(storage);

    cmdOK = new kqt::CommandButton(this);
    cmdOK->setText("Close");
    cmdOK->setGeometry(tw(10560, 8460, 1260, 420));
    cmdOK->Click = [this] { cmdOK_Click(); };
}

void frmSed::buildParameters(QWidget* page) {
    const std::pair<kqt::TextBox**, const char*> rows[] = {
        {&txErodeRate, "Subsurface erosion rate (fraction mass lost/month)"},
        {&txWindErodeRate, "Aeolian/Surface runoff erosion rate (fraction mass lost/month)"},
        {&txAngleOfRepose, "Angle of repose used to compute potential CM storage (degrees)"},
        {&txAvgCMLengthInMiles, "Average length of channel margin deposit"},
    };
    double y = 120;
    for (const auto& [tx, text] : rows) {
        label(page, text, tw(120, y, 4560, 450));
        *tx = box(page, tw(4800, y + 60, 1080, 330));
        y += 510;
    }
    chkFullAdjustErode = new kqt::CheckBox(page);
    chkFullAdjustErode->setText("fullness-driven reduction in erosion rates");
    chkFullAdjustErode->setGeometry(tw(120, y, 5760, 330));
    y += 480;
    const char* columns[] = {"Sand Bar/Eddy", "Channel Margin", "Main Channel Pool"};
    for (int i = 1; i <= 3; ++i)
        label(page, columns[i - 1], tw(2640 + 1140 * (i - 1), y, 1080, 450), Qt::AlignCenter);
    y += 510;
    label(page, "Initial sand storage condition (0-1)", tw(120, y, 2460, 450));
    for (int i = 1; i <= 3; ++i)
        txIniPropSliceFull[i] = box(page, tw(2640 + 1140 * (i - 1), y + 60, 1080, 330));
    y += 510;
    label(page, "Proportion of sand inflow destined to:", tw(120, y, 2460, 450));
    for (int i = 1; i <= 3; ++i)
        txSandDest[i] = box(page, tw(2640 + 1140 * (i - 1), y + 60, 1080, 330));

    auto* bed = new kqt::Frame(page);
    bed->SetCaption("Bed Storage");
    bed->setGeometry(tw(120, 4200, 5880, 3600));
    label(bed, "Bed Thickness (ft)", tw(120, 300, 2760, 330));
    txBedThickMax = box(bed, tw(2940, 300, 1080, 330));
    label(bed, "Q at which thickness reduced by 50%", tw(120, 690, 2760, 330));
    txBedThickHalfSat = box(bed, tw(2940, 690, 1080, 330));
    label(bed, "Slope", tw(120, 1080, 2760, 330));
    txBedThickSlope = box(bed, tw(2940, 1080, 1080, 330));
    pcBedThick = new kqt::PictureBox(bed);
    pcBedThick->setGeometry(tw(480, 1560, 5220, 1620));
    label(bed, "0-", tw(120, 3060, 360, 255), Qt::AlignRight | Qt::AlignVCenter, false);
    label(bed, "1                Discharge (KCFS)             100", tw(480, 3210, 5220, 255),
          Qt::AlignLeft | Qt::AlignVCenter, false);

    auto* rel = new kqt::Frame(page);
    rel->SetCaption("Eddy/Channel Margin Storage Potential Change with Increasing Discharge");
    rel->setGeometry(tw(6180, 120, 5520, 7680));
    label(rel, "KCFS difference when storage potential is reduced by 50%",
          tw(120, 360, 3900, 450));
    txRelStoreHalfSat = box(rel, tw(4140, 420, 1200, 330));
    label(rel, "Slope", tw(120, 900, 3900, 330));
    txRelStoreSlope = box(rel, tw(4140, 900, 1200, 330));
    label(rel, "Relative change in storage potential", tw(1320, 1500, 4020, 255),
          Qt::AlignCenter);
    label(rel, "Max. potential-", tw(60, 1800, 1200, 255), Qt::AlignRight | Qt::AlignVCenter,
          false);
    pcRelStore = new kqt::PictureBox(rel);
    pcRelStore->setGeometry(tw(1320, 1800, 4020, 5100));
    label(rel, "No potential-", tw(60, 6780, 1200, 255), Qt::AlignRight | Qt::AlignVCenter,
          false);
    label(rel, "0        KCFS difference (surface-bed)        ", tw(1320, 7020, 4020, 285),
          Qt::AlignLeft | Qt::AlignVCenter, false);
    txXMax = box(rel, tw(4740, 6990, 600, 330));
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
        pcStore[i]->setGeometry(tw(x, 900, 3480, 1920));
        lbX[2 * i - 1] = label(page, "", tw(x, 2850, 720, 255), Qt::AlignLeft | Qt::AlignVCenter);
        label(page, "KCFS", tw(x + 1080, 2850, 1320, 255), Qt::AlignCenter);
        lbX[2 * i] = label(page, "", tw(x + 2760, 2850, 720, 255), Qt::AlignRight | Qt::AlignVCenter);
    }
    gdM = new kqt::Grid(page);
    gdM->setGeometry(tw(360, 3240, 7800, 4560));
    for (int r = 2; r <= 13; ++r) {
        lnR[r] = new kqt::LineControl(page);
        lnR[r]->SetBorderWidth(3);
        lnR[r]->hide();
    }
    optTableType[1] = new kqt::OptionButton(page);
    optTableType[1]->setText("Table shows morphology");
    optTableType[1]->setGeometry(tw(8400, 3240, 3300, 330));
    optTableType[2] = new kqt::OptionButton(page);
    optTableType[2]->setText("Table shows storage (metric tons)");
    optTableType[2]->setGeometry(tw(8400, 3600, 3300, 330));
    chkStd = new kqt::CheckBox(page);
    chkStd->setText("Standardize table results by reach length");
    chkStd->setGeometry(tw(8400, 4080, 3300, 330));
    label(page, "at 'x' cfs:", tw(8400, 4560, 1200, 330));
    txCFS = box(page, tw(9660, 4560, 1200, 330));
    txCFS->SetText("10000");
    cmdStore = new kqt::CommandButton(page);
    cmdStore->setText("Recompute Storage");
    cmdStore->setGeometry(tw(8400, 5160, 2460, 420));

    optTableType[1]->Click = [this] { optTableType_Click(1); };
    optTableType[2]->Click = [this] { optTableType_Click(2); };
    chkStd->Click = [this] { chkStd_Click(); };
    txCFS->Change = [this] { txCFS_Change(); };
    cmdStore->Click = [this] { cmdStore_Click(); };
}

void frmSed::Form_Load() {
    chkFullAdjustErode->SetValue(Sediment::FullAdjustErode ? 1 : 0);
    txErodeRate->SetText(CStr(Sediment::ErodeRate));
    txWindErodeRate->SetText(CStr(Sediment::WindErodeRate));
    txAngleOfRepose->SetText(CStr(Sediment::AngleOfRepose));
    txAvgCMLengthInMiles->SetText(CStr(Sediment::AvgCMLengthInMiles));
    for (int i = 1; i <= 3; ++i) {
        txSandDest[i]->SetText(CStr(Sediment::SandDest(i)));
        txIniPropSliceFull[i]->SetText(CStr(Sediment::IniPropSliceFull(i)));
    }
    txRelStoreHalfSat->SetText(CStr(Sediment::RelStoreHalfSat));
    txRelStoreSlope->SetText(CStr(Sediment::RelStoreSlope));
    optTableType[1]->SetValue(true);
    DrawStorage();
    DrawRelStore();
    txBedThickMax->SetText(CStr(Sediment::BedThickMax));
    txBedThickHalfSat->SetText(CStr(Sediment::BedThickHalfSat));
    txBedThickSlope->SetText(CStr(Sediment::BedThickSlope));
    PlotBedThickCurve();
}

void frmSed::SetPars() {
    Sediment::FullAdjustErode = basic::CBool(chkFullAdjustErode->Value() == 1);
    Sediment::ErodeRate = single(txErodeRate);
    Sediment::WindErodeRate = single(txWindErodeRate);
    Sediment::AngleOfRepose = single(txAngleOfRepose);
    Sediment::AvgCMLengthInMiles = single(txAvgCMLengthInMiles);
    for (int i = 1; i <= 3; ++i) {
        Sediment::SandDest(i) = single(txSandDest[i]);
        Sediment::IniPropSliceFull(i) = single(txIniPropSliceFull[i]);
    }
    Sediment::RelStoreHalfSat = single(txRelStoreHalfSat);
    Sediment::RelStoreSlope = single(txRelStoreSlope);
    Sediment::BedThickMax = single(txBedThickMax);
    Sediment::BedThickHalfSat = single(txBedThickHalfSat);
    Sediment::BedThickSlope = single(txBedThickSlope);
}

std::string frmSed::currentMode() const { return optTableType[1]->Value() ? "morph" : "store"; }

void frmSed::SetGrid(int standardise, const std::string& mode) {
    const bool store = mode != "morph";
    const SedEditor::Table t =
        SedEditor::GridTable(standardise != 0, store, static_cast<float>(Val(txCFS->Text())));
    const int rows = static_cast<int>(t.size()), cols = static_cast<int>(t[0].size());
    gdM->SetRows(rows);
    gdM->SetCols(cols);
    const double width = kqt::toTwips(gdM->viewport()->width());
    gdM->SetColWidth(0, width / 5);
    for (int c = 1; c < cols; ++c)
        gdM->SetColWidth(c, (width - width / 5) / (cols - 1));
    for (int r = 0; r < rows; ++r) {
        gdM->SetRowHeight(r, kqt::toTwips(GridRowPx));
        for (int c = 0; c < cols; ++c)
            gdM->SetTextMatrix(r, c, t[r][c]);
    }
    // Each reach's colour key stands at the middle of its row, left of the grid.
    const QPoint origin = gdM->viewport()->mapTo(gdM->parentWidget(), QPoint(0, 0));
    for (int reach = 2; reach <= 13; ++reach) {
        const int row = reach - Main::FirstReach + 1;
        if (reach < Main::FirstReach || reach > Main::LastReach) {
            lnR[reach]->hide();
            continue;
        }
        const int y = origin.y() + gdM->cellRect(row, 0).center().y();
        lnR[reach]->SetBorderColor(SedEditor::ReachColor(reach));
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

void frmSed::DrawRelStore() {
    SedEditor::DrawRelStore(pcRelStore->picture(), basic::CInt(Val(txXMax->Text())),
                            Sediment::RelStoreSlope, Sediment::RelStoreHalfSat);
}

void frmSed::PlotBedThickCurve() {
    SedEditor::PlotBedThickCurve(pcBedThick->picture(), single(txBedThickSlope),
                                 single(txBedThickHalfSat), single(txBedThickMax));
}

void frmSed::cmdOK_Click() {
    SetPars();
    Sediment::ComputeStorageCapacities(basic::False);
    Unload();
}

void frmSed::cmdStore_Click() {
    SetPars();
    Sediment::ComputeStorageCapacities(basic::False);
    SetGrid(chkStd->Value(), currentMode());
    DrawStorage();
}

void frmSed::optTableType_Click(int index) { SetGrid(chkStd->Value(), index == 1 ? "morph" : "store"); }

void frmSed::chkStd_Click() { SetGrid(chkStd->Value(), currentMode()); }

void frmSed::txCFS_Change() {
    if (Val(txCFS->Text()) > 0)
        SetGrid(chkStd->Value(), currentMode());
}

void frmSed::txRelStoreHalfSat_Change() {
    const float v = single(txRelStoreHalfSat);
    if (v > 0) {
        Sediment::RelStoreHalfSat = v;
        DrawRelStore();
    }
}

void frmSed::txRelStoreSlope_Change() {
    const float v = single(txRelStoreSlope);
    if (v > 0) {
        Sediment::RelStoreSlope = v;
        DrawRelStore();
    }
}

void frmSed::txXMax_Change() {
    if (Val(txXMax->Text()) > 0)
        DrawRelStore();
}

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
