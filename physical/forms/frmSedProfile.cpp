/*
 * Builds a window showing sediment storage by slice and decides when its picture is redrawn; the
 * drawing itself is left to Sediment. Loading fills the two depth boxes with redrawing held back,
 * then draws once. After that an edit of either box redraws only if the typed range is usable, and
 * the switch redraws the index stages. Unloading clears Sediment::ShowSandBox.
 */
#include "physical/forms/frmSedProfile.h"

#include "physical/Physical.h"
#include "physical/Sediment_profile.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"

namespace {
using kqt::tw;
} // namespace

frmSedProfile::frmSedProfile(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Relative Sediment Storage by Slice");
    // Sized before its border is fixed: the border keeps the size the window has then.
    resize(tw(0, 0, 7200, 5400).size());
    setStyle(Style{false, true, true, false, false});
    pcCross = new kqt::PictureBox(this);
    pcCross->setGeometry(tw(900, 240, 6000, 4200));
    txMax = new kqt::TextBox(this);
    txMax->setGeometry(tw(120, 240, 700, 300));
    txMin = new kqt::TextBox(this);
    txMin->setGeometry(tw(120, 4140, 700, 300));
    chkShowIndexStages = new kqt::CheckBox(this);
    chkShowIndexStages->setText("Show index stages");
    chkShowIndexStages->setGeometry(tw(900, 4860, 2400, 300));
    chkShowIndexStages->SetValue(1);
    lbHorDist = new kqt::Label(this);
    lbHorDist->setGeometry(tw(900, 4500, 6000, 300));
    lbHorDist->SetCaption(" 0                                       Cross-channel distance");
    // The axis title takes the room between the depth boxes, its four lines centred there.
    lbDepth = new kqt::Label(this);
    lbDepth->setGeometry(tw(30, 600, 870, 3480));
    lbDepth->setWordWrap(true);
    lbDepth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbDepth->SetCaption(" Depth (feet above thalwag)");
    // The handlers are connected last, so setting up the controls above calls none of them.
    txMax->Change = [this] { txMax_Change(); };
    txMin->Change = [this] { txMin_Change(); };
    chkShowIndexStages->Click = [this] { chkShowIndexStages_Click(); };
}

void frmSedProfile::Form_Load() {
    // Holds back both change handlers until the two boxes agree; otherwise a new maximum could be
    // drawn against an old minimum.
    Loading = true;
    if (!loadedOnce_) {
        DepthMax = 100;
        DepthMin = 2;
        loadedOnce_ = true;
    }
    txMax->SetText(basic::Str(DepthMax));
    txMin->SetText(basic::Str(DepthMin));
    Loading = false;
    Sediment::DrawSliceStorage();
}

void frmSedProfile::txMax_Change() {
    const double mx = basic::Val(txMax->Text()), mn = basic::Val(txMin->Text());
    // The top must lie above the bottom and within the slices' total thickness. With a minimum of
    // 2, typing 100 draws nothing at the first digit, as 1 is not above 2.
    if (mn < mx && mx <= Physical::NSlices * Physical::SliceThick && !Loading)
        Sediment::DrawSliceStorage();
}

void frmSedProfile::txMin_Change() {
    const double mx = basic::Val(txMax->Text()), mn = basic::Val(txMin->Text());
    if (mn >= 2 && mx > mn && !Loading)
        Sediment::DrawSliceStorage();
}

void frmSedProfile::chkShowIndexStages_Click() { Sediment::DrawIndexStages(); }

void frmSedProfile::Form_Unload(int&) { Sediment::ShowSandBox = basic::False; }
