/*
 * Shows a reach's surveyed cross sections and its substrate table, reading the sections from a
 * mile database that stays open as long as the window is loaded. Choosing a reach refills the
 * section list and the grid, and choosing a section plots it. The database must be open before the
 * reach list is filled, because handling a reach reads from it. The reach whose sections are
 * listed is remembered in shownReach_, and the plot uses it along with the section's mile.
 */
#include "physical/forms/frmXSections.h"

#include "physical/cross_sections.h"
#include "physical/forms/Main_reach_list.h"
#include "platform/basic/basic.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "state/Main_state.h"

#include <QFrame>

namespace {

using kqt::tw;

// The viewer's captions each stay on one line.
kqt::Label* caption(QWidget* parent, const char* text, QRect where,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return kqt::label(parent, text, where, align, false);
}

} // namespace

// These three pass the shared filler's calls on to the combo box; combo must be set before the
// filler runs, which the constructor sees to.
void frmXSections::ReachList::Clear() { combo->Clear(); }
void frmXSections::ReachList::AddItem(const std::string& line) { combo->AddItem(line); }
void frmXSections::ReachList::SetListIndex(int index) { combo->SetListIndex(index); }

frmXSections::frmXSections(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Physical Characteristics of Reaches");
    resize(tw(0, 0, 9360, 7560).size());
    setStyle(Style{false, true, true, false, false});

    caption(this, "Reach ", tw(120, 60, 3000, 255));
    cbReaches = new kqt::ComboBox(this);
    cbReaches->setGeometry(tw(120, 330, 4800, 330));
    caption(this, "Cross Section to View", tw(5160, 60, 2400, 255));
    cbXSection = new kqt::ComboBox(this);
    cbXSection->setGeometry(tw(5160, 330, 1800, 330));

    caption(this, "Stage-Discharge (stage=surface elevation-thalweg elevation)",
            tw(1080, 780, 7000, 255));
    picGraph1 = new kqt::PictureBox(this);
    picGraph1->setGeometry(tw(1080, 1080, 7920, 3360));
    lbMaxWidth = caption(this, "", tw(60, 1080, 960, 255), Qt::AlignRight | Qt::AlignVCenter);
    lbMinWidth = caption(this, "", tw(60, 4185, 960, 255), Qt::AlignRight | Qt::AlignVCenter);
    caption(this, "Stage (ft)", tw(60, 2640, 960, 255), Qt::AlignRight | Qt::AlignVCenter);
    caption(this, "5000 cfs", tw(1080, 4470, 1200, 255));
    caption(this, "Discharge cfs", tw(3840, 4470, 2400, 255), Qt::AlignCenter);
    caption(this, "60000 cfs", tw(7800, 4470, 1200, 255), Qt::AlignRight | Qt::AlignVCenter);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(tw(120, 4860, 9120, 30));

    gd = new kqt::Grid(this);
    gd->setGeometry(tw(120, 5040, 9120, 2340));

    reachList_.combo = cbReaches;
    // The labels at the top and bottom of the stage axis follow these two text targets, so the
    // plotting code can set the axis limits without knowing the labels.
    lbMaxWidth->bindText(maxText_);
    lbMinWidth->bindText(minText_);
    cbReaches->Click = [this] { cbReaches_Click(); };
    cbXSection->Click = [this] { cbXSection_Click(); };
}

void frmXSections::Form_Load() { InitForm(); }

void frmXSections::InitForm() {
    MileDb = CrossSections::OpenMileData();
    if (!MileDb) {
        // Told by the opener; the window does not open without its database.
        Unload();
        return;
    }
    Main::FillReachCombo(reachList_);
}

void frmXSections::Form_Unload(int&) {
    // There is no database to close when InitForm failed to open one and unloaded the window.
    if (MileDb)
        MileDb->Close();
    MileDb.reset();
}

void frmXSections::cbReaches_Click() {
    // The list position counts from 0, so the first entry is Main::FirstReach; this holds only
    // while the list is filled in reach order without gaps.
    const int reach = cbReaches->ListIndex() + Main::FirstReach;
    load_cbXSection(reach);
    LoadSubstrateGrid(reach);
}

void frmXSections::load_cbXSection(int reach) {
    // Set before the list is refilled, since selecting the first section below leads to a plot
    // that reads it.
    shownReach_ = reach;
    cbXSection->Clear();
    for (const std::string& line : CrossSections::SectionList(*MileDb, reach))
        cbXSection->AddItem(line);
    if (cbXSection->ListCount() > 0) {
        // Selecting the first section runs cbXSection_Click, which draws it, so no separate plot
        // call is needed here.
        cbXSection->SetListIndex(0);
    } else {
        // A reach the survey missed shows an empty picture.
        picGraph1->picture().Cls();
        maxText_.SetText("");
        minText_.SetText("");
        picGraph1->picture().Refresh();
    }
}

void frmXSections::cbXSection_Click() {
    // With no section selected there is no mile to plot.
    if (cbXSection->ListIndex() < 0)
        return;
    // The list's text doubles as the data: the mile is the number the line begins with, so a line
    // from SectionList must start with it.
    PlotWidthDischarge(basic::Val(cbXSection->Text()));
}

void frmXSections::PlotWidthDischarge(double mile) {
    // Drawn against the reach whose list holds the section: its mile shifted back to the
    // reach file may fall on a neighbour in single precision.
    CrossSections::PlotWidthDischarge(*MileDb, picGraph1->picture(), mile, shownReach_, maxText_,
                                      minText_);
}

void frmXSections::LoadSubstrateGrid(int reach) {
    // Each row must hold at least six cells, as the loop below reads six from every row; the table
    // brings its own heads, if it has them, as ordinary rows.
    const auto table = CrossSections::SubstrateTable(reach);
    gd->SetRows(static_cast<int>(table.size()));
    gd->SetCols(6);
    // The grid may not have been laid out yet: its inner width is its frame less the border.
    const double w = kqt::toTwips(gd->width() - 2 * gd->frameWidth() - 2);
    // The six columns share the inner width equally, so together they fill the grid: an inner
    // width of 9000 twips gives 1500 each.
    for (int c = 0; c < 6; ++c)
        gd->SetColWidth(c, w / 6);
    for (int r = 0; r < static_cast<int>(table.size()); ++r)
        for (int c = 0; c < 6; ++c)
            gd->SetTextMatrix(r, c, table[r][c]);
}
