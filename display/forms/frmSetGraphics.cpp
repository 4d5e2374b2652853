/*
 * Edits which graph, map or profile each of six slots shows, with Y ranges, and the general
 * display settings kept in Main. The page rows hold their choices until btApply_Click reads them
 * back, while the visible forms, cross-section panels, time window, index month and map labels are
 * written as soon as they change. The rows of a page are filled when it is first turned to, and
 * visited_ records this, so that only filled pages are read back. A setup file loaded meanwhile
 * refills the window through a callback bound in Form_Load.
 */
#include "display/forms/frmSetGraphics.h"

#include "display/frmSetGraphics_logic.h"
#include "display/graphics_setup.h"
#include "display/Graphs.h"
#include "display/Legend.h"
#include "display/VectorMap.h"
#include "physical/Sediment_profile.h"
#include "platform/basic/basic_files.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"

#include <cctype>

#include <QKeySequence>
#include <QShortcut>

namespace {

using kqt::tw;

// Rows of a page: the first list's top, its height and the gap below it, in twips.
constexpr double RowTop = 360, RowHeight = 330, RowGap = 200;
// The columns follow one another across the tab's 7560 twips: the list from 120 to 4220, the check
// box from 4320 to 5320, the minimum from 5400 to 6360 and the maximum from 6480 to 7440.
constexpr double ListWidth = 4100, VisLeft = 4320, MinLeft = 5400, MaxLeft = 6480, BoxWidth = 960;

// A limit of 0 is shown as an empty box.
std::string yText(float v) {
    return v != 0 ? basic::CStr(v) : std::string();
}

} // namespace

frmSetGraphics::frmSetGraphics(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Set Graphics");
    // The fixed frame keeps the size the window has when the style is set.
    resize(tw(0, 0, 7800, 8400).size());
    setStyle(Style{false, true, true, false, false});

    Tab = new kqt::TabControl(this);
    Tab->setGeometry(tw(120, 120, 7560, 3900));
    // btMatch_Click compares the current tab's text with "Graphs" and "DS Profiles", so a change
    // to either caption has to be made there too. The order also matters: pages are addressed by
    // number, 0 graphs, 1 maps, 2 profiles.
    const char* captions[4] = {"Graphs", "Maps", "DS Profiles", "Cross-Section Profiles"};
    for (int p = 0; p < 4; ++p) {
        pages_[p] = new QWidget;
        Tab->addTab(pages_[p], captions[p]);
    }
    // Maps have no Y range, so page 1 gets no headings.
    for (int p : {0, 2}) {
        auto* h1 = new kqt::Label(pages_[p]);
        h1->SetCaption("Y Axis Min");
        h1->setGeometry(tw(MinLeft, 60, BoxWidth + 100, 280));
        auto* h2 = new kqt::Label(pages_[p]);
        h2->SetCaption("Y Axis Max");
        h2->setGeometry(tw(MaxLeft, 60, BoxWidth + 100, 280));
    }
    // One row for each of the three list pages; fillPage adds rows 2 to 6. The fourth page has
    // fixed check boxes and no rows.
    for (int p = 0; p < 3; ++p)
        makeRow(p, 1);
    auto* cxLabel = new kqt::Label(pages_[3]);
    cxLabel->SetCaption("Select Cross-Section Profiles for Viewing");
    cxLabel->setGeometry(tw(240, 240, 6000, 300));
    // Element 0 is a filler, so that the panels count from 1 as Main::CXProfile does.
    const char* panels[4] = {"", "Algae", "Riparian ", "Sediment"};
    for (int i = 1; i <= 3; ++i) {
        chCXProfiles[i] = new kqt::CheckBox(pages_[3]);
        chCXProfiles[i]->setText(panels[i]);
        chCXProfiles[i]->setGeometry(tw(480, 300 + 420 * i, 3000, 330));
        chCXProfiles[i]->Click = [this, i] { chCXProfiles_Click(i); };
    }

    auto* visible = new kqt::Frame(this);
    visible->SetCaption("Visible Forms");
    visible->setGeometry(tw(120, 4140, 2500, 1700));
    const char* forms[4] = {"Graphs", "Maps", "DS Profiles", "Reach- cross sections"};
    for (int i = 0; i < 4; ++i) {
        chkVisForms[i] = new kqt::CheckBox(visible);
        chkVisForms[i]->setText(forms[i]);
        chkVisForms[i]->setGeometry(tw(120, 300 + 330 * i, 2300, 330));
        chkVisForms[i]->Click = [this, i] { chkVisForms_Click(i); };
    }
    chkSandBox = new kqt::CheckBox(visible);
    chkSandBox->setText("Sand box section");
    chkSandBox->setGeometry(tw(120, 1320, 2300, 330));
    // Though hidden, the box still carries its setting: InitForm loads it and btApply_Click writes
    // it back.
    chkSandBox->hide();

    auto* labels = new kqt::Frame(this);
    labels->SetCaption("Map Labels");
    labels->setGeometry(tw(2740, 4140, 2500, 1100));
    opReachBreaks = new kqt::OptionButton(labels);
    opReachBreaks->setText("Reach Breaks");
    opReachBreaks->setGeometry(tw(120, 300, 2260, 330));
    // Set before the Click handler is attached, so building the window does not load a label file.
    opReachBreaks->setChecked(true);
    opReachBreaks->Click = [this] { opReachBreaks_Click(); };
    opCampingBeaches = new kqt::OptionButton(labels);
    opCampingBeaches->setText("Camping Beaches");
    opCampingBeaches->setGeometry(tw(120, 660, 2260, 330));
    opCampingBeaches->Click = [this] { opCampingBeaches_Click(); };

    auto button = [this](const char* text, double top) {
        auto* b = new kqt::CommandButton(this);
        b->setText(text);
        b->setGeometry(tw(5520, top, 2160, 420));
        return b;
    };
    btOk = button("OK", 4220);
    btApply = button("Apply", 4760);
    btExit = button("Exit", 5300);
    btOk->Click = [this] { btOk_Click(); };
    btApply->Click = [this] { btApply_Click(); };
    btExit->Click = [this] { btExit_Click(); };

    auto* settings = new kqt::Frame(this);
    settings->SetCaption("Settings");
    settings->setGeometry(tw(120, 5940, 7560, 2340));
    auto* twLabel = new kqt::Label(settings);
    twLabel->SetCaption("Number of Years to Display in Time Series Graphs");
    twLabel->setGeometry(tw(120, 330, 5000, 330));
    txTimeWindow = new kqt::TextBox(settings);
    txTimeWindow->setGeometry(tw(5200, 330, BoxWidth, 330));
    txTimeWindow->Change = [this] { txTimeWindow_Change(); };
    txtProfMonth = new kqt::TextBox(settings);
    txtProfMonth->setGeometry(tw(120, 780, BoxWidth, 330));
    txtProfMonth->Change = [this] { txtProfMonth_Change(); };
    auto* pmLabel = new kqt::Label(settings);
    pmLabel->SetCaption("Maps and Profiles will be updated on this index month and at end of "
                        "year (set to 0 to update graphs every month)");
    pmLabel->setWordWrap(true);
    pmLabel->setGeometry(tw(1200, 720, 6240, 480));
    chkPlotObsAvg = new kqt::CheckBox(settings);
    chkPlotObsAvg->setText("Plot long-term average rather than monthly/annual values");
    chkPlotObsAvg->setGeometry(tw(120, 1300, 7300, 360));
    btMatch = new kqt::CommandButton(settings);
    btMatch->setText("Sync Graphs and DS Profiles");
    btMatch->setGeometry(tw(120, 1740, 3600, 420));
    btMatch->Click = [this] { btMatch_Click(); };

    // Attached after the pages have been added, so adding them cannot call InitForm on a
    // half-built window.
    Tab->Click = [this] { Tab_Click(); };
    // Ctrl+Tab turns the pages from anywhere in the window, not only from inside the pages.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // The remainder wraps the last page round to the first: from page 3 of 4, (3 + 1) % 4 is 0.
    connect(next, &QShortcut::activated, this,
            [this] { Tab->SetTab((Tab->Tab() + 1) % Tab->count()); });
    // Qt reports Tab pressed with Shift as Key_Backtab, so the backward shortcut names that key.
    auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    // The count is added before 1 is taken off to keep the number from going negative: from page 0
    // of 4, (0 + 4 - 1) % 4 is 3.
    connect(back, &QShortcut::activated, this,
            [this] { Tab->SetTab((Tab->Tab() + Tab->count() - 1) % Tab->count()); });
}

// Covers a window destroyed without being unloaded, since the bound callback holds a pointer to
// it.
frmSetGraphics::~frmSetGraphics() {
    Graphs::BindSelectionWindow(nullptr);
}

void frmSetGraphics::Form_Load() {
    // A setup file loaded while the window is open refills what it shows.
    Graphs::BindSelectionWindow([this] { refillAfterSetupLoad(); });
    InitForm();
}

// Clearing visited_ makes the next opening fill the pages from the settings again, so choices that
// were never applied do not come back.
void frmSetGraphics::Form_Unload(int&) {
    Graphs::BindSelectionWindow(nullptr);
    visited_ = {};
}

// Number of graphs offered in the lists. With 12 physical graphs out of 30 it is 12 in a
// physical-only run and 30 otherwise. Filling and reading back both use it, because the empty
// entry sits just after the last graph.
int frmSetGraphics::graphEntries() const {
    return Main::PhysicalOnly ? std::min<int>(Main::NPhysGraphs, Main::NGraphs)
                              : int(Main::NGraphs);
}

// Row i of a page: its list, "Visible" box and (graphs, profiles) Y range boxes, at the
// previous row's top + its height + 200 twips, in tab order after the row above.
void frmSetGraphics::makeRow(int page, int i) {
    // A row is made once; later fills reuse its controls.
    if ((page == 0 ? cbSelGraph : page == 1 ? cbSelMaps : cbSelProfiles)[i])
        return;
    QWidget* parent = pages_[page];
    // Row 3, for example, starts at 360 + 2 * (330 + 200) = 1420.
    const double top = RowTop + (i - 1) * (RowHeight + RowGap);
    auto* list = new kqt::ComboBox(parent);
    list->setGeometry(tw(120, top, ListWidth, RowHeight));
    auto* vis = new kqt::CheckBox(parent);
    vis->setText("Visible");
    vis->setGeometry(tw(VisLeft, top, 1000, RowHeight));
    kqt::TextBox *lo = nullptr, *hi = nullptr;
    if (page != 1) {
        lo = new kqt::TextBox(parent);
        lo->setGeometry(tw(MinLeft, top, BoxWidth, RowHeight));
        hi = new kqt::TextBox(parent);
        hi->setGeometry(tw(MaxLeft, top, BoxWidth, RowHeight));
    }
    QWidget* previous = nullptr;
    // The last control of the row above: its check box on the maps page, its maximum box on the
    // others. That row must exist already, so rows are made in rising order.
    if (i > 1)
        previous = page == 1 ? static_cast<QWidget*>(chkMapVis[i - 1])
                             : (page == 0 ? txGrYmax[i - 1] : txProYMax[i - 1]);
    switch (page) {
    case 0:
        cbSelGraph[i] = list, chkGraphVis[i] = vis, txGrYmin[i] = lo, txGrYmax[i] = hi;
        break;
    case 1:
        cbSelMaps[i] = list, chkMapVis[i] = vis;
        break;
    default:
        cbSelProfiles[i] = list, chkProfileVis[i] = vis, txProYMin[i] = lo, txProYMax[i] = hi;
        break;
    }
    if (previous)
        QWidget::setTabOrder(previous, list);
    QWidget::setTabOrder(list, vis);
    if (lo) {
        QWidget::setTabOrder(vis, lo);
        QWidget::setTabOrder(lo, hi);
    }
    // Qt leaves a child hidden when it is added to a parent already on screen, so each control is
    // shown explicitly.
    list->show();
    vis->show();
    if (lo)
        lo->show(), hi->show();
}

// Loads the controls outside the three list pages. While loading_ is set, the two label options
// ignore their clicks; otherwise choosing one here would replace the label file setting and load
// the labels again.
void frmSetGraphics::setFromSettings() {
    loading_ = true;
    for (int i = 1; i <= 4; ++i)
        chkVisForms[i - 1]->SetValue(Main::VisForms(i) != 0 ? 1 : 0);
    for (int i = 1; i <= 3; ++i)
        chCXProfiles[i]->SetValue(Main::CXProfile(i) != 0 ? 1 : 0);
    txTimeWindow->SetText(basic::CStr(Main::TimeWindow));
    txtProfMonth->SetText(basic::CStr(Main::ProfileMonth));
    if (Graphs::LabelsAreReachBreaks(Main::ReachLabelFile))
        opReachBreaks->SetValue(true);
    else
        opCampingBeaches->SetValue(true);
    loading_ = false;
}

// Creates rows 2..6 of a page and fills all six from the settings as they are now.
void frmSetGraphics::fillPage(int page) {
    for (int i = 2; i <= 6; ++i)
        makeRow(page, i);
    const int graphs = graphEntries();
    for (int i = 1; i <= 6; ++i) {
        if (page == 1) {
            const int legends = Legend::LegendCount();
            kqt::ComboBox* list = cbSelMaps[i];
            list->Clear();
            for (int k = 1; k <= legends; ++k)
                list->AddItem(Legend::Legends(k - 1).Name);
            list->AddItem("");
            chkMapVis[i]->SetValue(Main::MapSel(i) != 0 ? 1 : 0);
            const int sel = Main::MapSel(i);
            // With 5 legends a selection of 3 picks entry 2, while 0 or 7 picks entry 5, the empty
            // one added last.
            list->SetListIndex(sel >= 1 && sel <= legends ? sel - 1 : legends);
            continue;
        }
        const bool graphsPage = page == 0;
        kqt::ComboBox* list = graphsPage ? cbSelGraph[i] : cbSelProfiles[i];
        // Main::YMin and Main::YMax hold the graphs' limits in row 1 and the profiles' in row 2.
        const int row = graphsPage ? 1 : 2;
        const int slot = graphsPage ? Main::TSGraph(i) : Main::ProfileSel(i);
        (graphsPage ? txGrYmin : txProYMin)[i]->SetText(yText(Main::YMin(row, i)));
        (graphsPage ? txGrYmax : txProYMax)[i]->SetText(yText(Main::YMax(row, i)));
        (graphsPage ? chkGraphVis : chkProfileVis)[i]->SetValue(slot != 0 ? 1 : 0);
        list->Clear();
        for (int g = 1; g <= graphs; ++g)
            list->AddItem(Graphs::FullCaption(basic::Integer(g)));
        list->AddItem("");
        // A graph beyond the list (a physical-only run does not offer the biological
        // graphs) shows the empty entry, as a hidden slot does on the graphs page.
        const bool listed = slot >= 1 && slot <= graphs;
        if (listed)
            list->SetListIndex(slot - 1);
        else if (graphsPage)
            list->SetListIndex(graphs);
    }
    // Set once all six rows exist and are filled, which readBackPage relies on.
    visited_[page] = true;
}

// Runs on loading and at every turn of a page. A list page is filled only the first time, so rows
// changed but not yet applied survive a turn to another page and back.
void frmSetGraphics::InitForm() {
    setFromSettings();
    const int page = Tab->Tab();
    if (page >= 0 && page <= 2 && !visited_[page])
        fillPage(page);
    chkSandBox->SetValue(Sediment::ShowSandBox ? 1 : 0);
    chkPlotObsAvg->SetValue(Main::PlotObsAvg ? 1 : 0);
}

// Unlike InitForm, this fills the visited pages again, and rows not yet applied give way to the
// loaded setup. Pages not yet visited are left, since their first showing reads the new settings
// anyway.
void frmSetGraphics::refillAfterSetupLoad() {
    setFromSettings();
    for (int page = 0; page <= 2; ++page)
        if (visited_[page])
            fillPage(page);
    chkSandBox->SetValue(Sediment::ShowSandBox ? 1 : 0);
    chkPlotObsAvg->SetValue(Main::PlotObsAvg ? 1 : 0);
}

void frmSetGraphics::Tab_Click() {
    InitForm();
}

// Moves a page's rows into Main. An unvisited page is skipped because its rows 2 to 6 may not
// exist and its first row was never filled; reading it would replace settings the user has not
// seen.
void frmSetGraphics::readBackPage(int page) {
    if (!visited_[page])
        return;
    const int graphs = graphEntries();
    for (int i = 1; i <= 6; ++i) {
        if (page == 1) {
            Main::MapSel(i) = Graphs::SlotFromRow(chkMapVis[i]->Value() == 1,
                                                  cbSelMaps[i]->ListIndex(), Legend::LegendCount());
            continue;
        }
        const bool graphsPage = page == 0;
        const int row = graphsPage ? 1 : 2;
        const basic::Integer slot =
            Graphs::SlotFromRow((graphsPage ? chkGraphVis : chkProfileVis)[i]->Value() == 1,
                                (graphsPage ? cbSelGraph : cbSelProfiles)[i]->ListIndex(), graphs);
        (graphsPage ? Main::TSGraph : Main::ProfileSel)(i) = slot;
        // A limit the setup file would not take back keeps the one in use, and is told; so do
        // both when the minimum does not lie below a maximum, where no axis can be drawn.
        kqt::TextBox* const boxes[2] = {(graphsPage ? txGrYmin : txProYMin)[i],
                                        (graphsPage ? txGrYmax : txProYMax)[i]};
        // Pointers to the two arrays let the loops below treat the minimum as 0 and the maximum as
        // 1.
        basic::Array<float>* const limits[2] = {&Main::YMin, &Main::YMax};
        const std::string of =
            std::string(graphsPage ? " of graph " : " of profile ") + std::to_string(i);
        // Both boxes are judged before either limit is stored, so that a pair that does not fit
        // together can be turned down whole.
        const inputs::Typed typed[2] = {
            Graphs::TypedYLimit(boxes[0]->Text(), Main::YMin, i, "Y minimum" + of),
            Graphs::TypedYLimit(boxes[1]->Text(), Main::YMax, i, "Y maximum" + of)};
        // Gives the limit now in use as text, for the messages and for putting a box back.
        const auto kept = [&](int k) { return basic::CStr((*limits[k])(row, i)); };
        // A maximum of 0 scales the axis to the values.
        if (typed[0].taken() && typed[1].taken() && float(typed[1].value) != 0 &&
            !(float(typed[0].value) < float(typed[1].value))) {
            // Reached for 7 and 3 and also for 5 and 5, as the minimum must be strictly lower. A
            // pair of 5 and 0 passes, because a maximum of 0 is exempt.
            ui::MsgBox("Y minimum" + of + " is " + basic::Trim(boxes[0]->Text()) +
                       "; it must lie below the Y maximum, " + basic::Trim(boxes[1]->Text()) +
                       " (or the maximum be 0, for an axis scaled to the values).\nThey stay " +
                       kept(0) + " and " + kept(1) + ".");
            for (int k = 0; k < 2; ++k)
                boxes[k]->SetText(kept(k));
            // Skips the storing loop, so both limits stay as they were; the slot's graph has
            // already been taken above.
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            if (typed[k].taken()) {
                (*limits[k])(row, i) = float(typed[k].value);
            } else {
                ui::MsgBox(inputs::keptMessage(typed[k].refusal, kept(k)));
                boxes[k]->SetText(kept(k));
            }
        }
    }
}

void frmSetGraphics::btApply_Click() {
    for (int page = 0; page <= 2; ++page)
        readBackPage(page);
    Sediment::ShowSandBox = chkSandBox->Value() == 1 ? basic::True : basic::False;
    // Takes no arguments and so works from the shared settings, which is why the pages are read
    // back first.
    Graphs::ApplyGraphicsSelection();
    Main::PlotObsAvg = chkPlotObsAvg->Value() == 1 ? basic::True : basic::False;
}

// Applying has to come before unloading, because Form_Unload clears visited_ and readBackPage
// would then skip every page. The layout callback is optional and runs last, with the new settings
// in place.
void frmSetGraphics::btOk_Click() {
    btApply_Click();
    Unload();
    if (changeLayout)
        changeLayout();
}

// Leaves without reading the pages back. Settings written directly by their own handlers, such as
// the visible forms and the time window, keep their changes.
void frmSetGraphics::btExit_Click() {
    Unload();
}

// Copies all six rows from whichever of the graphs and profiles pages is in front to the other
// one; from any other tab no row is copied. Only the controls change, and Main follows when the
// choices are applied.
void frmSetGraphics::btMatch_Click() {
    const int current = Tab->Tab();
    // The copy needs the rows of both pages, and one of them may not have been opened yet.
    for (int page : {2, 0, 1})
        if (!visited_[page])
            fillPage(page);
    const std::string caption = Tab->tabText(current).toStdString();
    const bool fromGraphs = caption == "Graphs";
    if (!fromGraphs && caption != "DS Profiles")
        return;
    for (int i = 1; i <= 6; ++i) {
        // Comes before the copying, so that a corrected maximum is the one carried across.
        CheckMinMax(i);
        kqt::ComboBox* fromList = fromGraphs ? cbSelGraph[i] : cbSelProfiles[i];
        kqt::ComboBox* toList = fromGraphs ? cbSelProfiles[i] : cbSelGraph[i];
        // The position alone is enough, since fillPage builds both lists from the same captions in
        // the same order.
        toList->SetListIndex(fromList->ListIndex());
        (fromGraphs ? txProYMin : txGrYmin)[i]->SetText(
            (fromGraphs ? txGrYmin : txProYMin)[i]->Text());
        (fromGraphs ? txProYMax : txGrYmax)[i]->SetText(
            (fromGraphs ? txGrYmax : txProYMax)[i]->Text());
        (fromGraphs ? chkProfileVis : chkGraphVis)[i]->SetValue(
            (fromGraphs ? chkGraphVis : chkProfileVis)[i]->Value());
    }
}

// Checks row i on both pages. The shared check may rewrite the maximum it is handed, so it works
// on a copy, and the box is touched only when the check returns true.
void frmSetGraphics::CheckMinMax(int i) {
    for (auto [lo, hi] :
         {std::pair{txProYMin[i], txProYMax[i]}, std::pair{txGrYmin[i], txGrYmax[i]}}) {
        // Boxes of a row not yet made are null.
        if (!lo || !hi)
            continue;
        std::string max = hi->Text();
        if (Graphs::CheckMinMax(lo->Text(), max))
            hi->SetText(max);
    }
}

// The boxes count from 0 and Main::VisForms from 1, so box 2, "DS Profiles", sets entry 3.
void frmSetGraphics::chkVisForms_Click(int index) {
    Main::VisForms(index + 1) = basic::Integer(chkVisForms[index]->Value());
}

void frmSetGraphics::chCXProfiles_Click(int index) {
    Main::CXProfile(index) = basic::Integer(chCXProfiles[index]->Value());
}

// Called as the text changes. The text is judged first, with the value in use at hand to be put
// back, and reaches the setting only if takeTyped accepts it.
void frmSetGraphics::txTimeWindow_Change() {
    if (inputs::takeTyped(Graphs::TypedTimeWindow(txTimeWindow->Text()),
                          basic::CStr(Main::TimeWindow),
                          [this](const std::string& k) { txTimeWindow->SetText(k); }))
        Graphs::TimeWindowFromText(txTimeWindow->Text(), Main::TimeWindow);
}

void frmSetGraphics::txtProfMonth_Change() {
    if (inputs::takeTyped(Graphs::TypedProfileMonth(txtProfMonth->Text()),
                          basic::CStr(Main::ProfileMonth),
                          [this](const std::string& k) { txtProfMonth->SetText(k); }))
        Graphs::ProfileMonthFromText(txtProfMonth->Text(), Main::ProfileMonth);
}

void frmSetGraphics::opReachBreaks_Click() {
    if (loading_)
        return;
    // The path is kept as well as loaded, because setFromSettings decides from it which label
    // option to select.
    Main::ReachLabelFile = basic::AppDir() + "Reachlabels.csv";
    VectorMap::LoadMapLabels(Main::ReachLabelFile);
}

void frmSetGraphics::opCampingBeaches_Click() {
    if (loading_)
        return;
    // setFromSettings selects this option for any label file that is not recognised as reach
    // breaks.
    Main::ReachLabelFile = basic::AppDir() + "CampingBeaches.csv";
    VectorMap::LoadMapLabels(Main::ReachLabelFile);
}
