/*
 * Builds the main window with its menus and window area, runs the start-up and keeps the display
 * windows tiled. The constructor creates the windows and puts the displays into slots 1 to 4;
 * Form_Load runs Main::Initialize, and on success IntitForm shows them and ChangeLayout tiles
 * those chosen in Main::VisForms. Menu handlers open editors or go through fileItem, which joins a
 * file dialog to a loader or saver. Later size changes reach the layout through eventFilter and
 * showEvent. Exit and closing the window both end in endProgram.
 */
#include "shell/forms/frmMain.h"

#include "biology/forms/BaseProd.h"
#include "biology/forms/Fishhabe.h"
#include "biology/forms/fishing.h"
#include "biology/forms/FparEdit.h"
#include "biology/forms/frmPred.h"
#include "biology/forms/HatchMan.h"
#include "biology/forms/ReachPop.h"
#include "biology/forms/TribHab.h"
#include "biology/forms/VegPars.h"
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/forms/frmGraphs.h"
#include "display/forms/frmLegEd.h"
#include "display/forms/frmMaps.h"
#include "display/forms/frmProfiles.h"
#include "display/forms/frmSetGraphics.h"
#include "display/forms/ProfShow.h"
#include "display/graphics_setup.h"
#include "display/Graphs.h"
#include "display/VectorMap.h"
#include "physical/forms/DisSedIn.h"
#include "physical/forms/frmPolicy.h"
#include "physical/forms/frmSed.h"
#include "physical/forms/frmSedProfile.h"
#include "physical/forms/frmTemp.h"
#include "physical/forms/frmXSections.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "physical/Sediment_profile.h"
#include "platform/qt/layout_qt.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/cFormLayout.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "recreation/forms/frmRafting.h"
#include "recreation/forms/frmTroutFishing.h"
#include "recreation/Rec.h"
#include "shell/forms/frmDump.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

frmMain::frmMain(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Kestrava Ecosystem Model - Nov.17/98");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    bar_ = new QMenuBar(this);
    box->setMenuBar(bar_);
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    box->addWidget(mdi_);
    // The filter sits on the viewport because eventFilter compares the watched object with it. It
    // is active before status_ exists, which is why eventFilter tests status_ first.
    mdi_->viewport()->installEventFilter(this);
    area_ = std::make_unique<WidgetArea>(mdi_);
    buildMenus();
    resize(kqt::toPx(ui::Rect{108, 648, 11820, 8220}).size());
    move(kqt::toPx(ui::Rect{108, 648, 11820, 8220}).topLeft());

    splash_ = std::make_unique<frmSplash>();
    status_ = std::make_unique<frmStatus>();
    status_->setMdiArea(mdi_);
    status_->subWindow()->installEventFilter(this);
    // The panel has no control box: it stays docked until the program ends.
    status_->subWindow()->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint);
    graphs_ = std::make_unique<frmGraphs>();
    graphs_->setMdiArea(mdi_);
    SetDisplayWindow(1, graphs_.get());
    maps_ = std::make_unique<frmMaps>();
    maps_->setMdiArea(mdi_);
    // Asks for the menu at the time of the press instead of storing the pointer in the maps
    // window.
    maps_->optionsMenu = [this] { return mnuMapOptions; };
    SetDisplayWindow(2, maps_.get());
    profiles_ = std::make_unique<frmProfiles>();
    profiles_->setMdiArea(mdi_);
    SetDisplayWindow(3, profiles_.get());
    profShow_ = std::make_unique<ProfShow>();
    profShow_->setMdiArea(mdi_);
    SetDisplayWindow(4, profShow_.get());
    // A graphics setup loaded from the File menu rebuilds the display windows.
    Graphs::BindSetupWindows(Graphs::SetupWindows{
        [this] { graphs_->ChangeGraphs(); }, [this] { maps_->ChangeMaps(); },
        [this] { profiles_->ChangeProfiles(); }, [this] { ChangeLayout(); },
        [this] {
            // Created at the first request and kept from then on, since the setup may never ask
            // for this window.
            if (!sedProfile_)
                sedProfile_ = std::make_unique<frmSedProfile>();
            Util::ShowFormOnTop(*sedProfile_);
        },
        [this] {
            // Unloads the window but keeps the object, so the next request shows the same one
            // again.
            if (sedProfile_)
                sedProfile_->Unload();
        },
        [this] { profShow_->InitForm(); }});
    Main::BindMenus(this);
    ui::SetMainWindow(this);
}

// Undoes the constructor's registrations while the members still exist. The setup callbacks
// capture this, and Main and ui hold pointers to this window, so they must be cleared before it
// goes. The filter comes off the panel first, so that events sent while the panel is destroyed do
// not reach eventFilter.
frmMain::~frmMain() {
    if (status_ && status_->subWindow())
        status_->subWindow()->removeEventFilter(this);
    Graphs::BindSetupWindows({});
    Main::BindMenus(nullptr);
    Main::BindStartWindow(nullptr);
    // Another window may have registered as the main one since; its registration is left alone.
    if (ui::MainWindow() == this)
        ui::SetMainWindow(nullptr);
}

// Adds a menu entry and files its action under the name, which menuItem and SetMenuVisible use as
// the key. Names must be unique across the menus: a second entry with the same name would take the
// first one's place in items_.
QAction* frmMain::item(QMenu* menu, const char* name, const char* caption, bool enabled,
                       std::function<void()> handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setEnabled(enabled);
    // An entry without a handler, such as mnuFNewRBrks, is added with nothing connected to it.
    if (handler)
        connect(a, &QAction::triggered, this, kqt::guarded(std::move(handler)));
    items_[name] = a;
    return a;
}

QMenu* frmMain::submenu(QMenu* menu, const char* name, const char* caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    // The map holds the action that stands for the submenu in its parent, so hiding that action
    // hides the whole submenu.
    items_[name] = sub->menuAction();
    return sub;
}

void frmMain::separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    items_[name] = a;
}

// Items whose window or file procedure is still to come stay disabled until it is wired in.
void frmMain::buildMenus() {
    constexpr bool live = true;
    QMenu* file = bar_->addMenu("File");
    // The menus of the bar itself get an object name only and no entry in items_, so
    // menuItem("mnuFile") gives null.
    file->setObjectName("mnuFile");
    item(file, "mnuFNewRBrks", "Load New Reach Breaks File", false);
    separator(file, "mnublank0");
    item(file, "mnuGraphSet", "Load Graphics Setup File", live, [this] { mnuGraphSet_Click(); });
    item(file, "mnuSaveGraphSet", "Save Graphics Setup File", live,
         [this] { mnuSaveGraphSet_Click(); });
    separator(file, "mnublank1");
    item(file, "mnuLoadPhysPar", "Load Physical Submodel Parameters", live,
         [this] { mnuLoadPhysPar_Click(); });
    item(file, "mnuSavePhysPar", "Save Physical Submodel Parameters", live,
         [this] { mnuSavePhysPar_Click(); });
    separator(file, "mnublank2");
    item(file, "mnuLoadProdPar", "Load Chemistry/Production Submodel Parameters", live,
         [this] { mnuLoadProdPar_Click(); });
    item(file, "mnuSaveProdPar", "Save Chemistry/Production Submodel Parameters", live,
         [this] { mnuSaveProdPar_Click(); });
    separator(file, "mnublank99");
    item(file, "MnuPopParLoad", "Load Population Submodel Parameters", live,
         [this] { MnuPopParLoad_Click(); });
    item(file, "MnuSavePopPars", "Save Population Parameters", live,
         [this] { MnuSavePopPars_Click(); });
    separator(file, "mnublank4");
    item(file, "mnuLoadTribHabData", "Load Tributary Habitat Data", live,
         [this] { mnuLoadTribHabData_Click(); });
    item(file, "mnuSaveTribHabData", "Save Tributary Habitat Data", live,
         [this] { mnuSaveTribHabData_Click(); });
    separator(file, "mnublank6");
    item(file, "mnuLoadRec", "Load Recreation Submodel Parameters", live,
         [this] { mnuLoadRec_Click(); });
    item(file, "mnuSaveRec", "Save Recreation Submodel Parameters", live,
         [this] { mnuSaveRec_Click(); });
    separator(file, "mnublank5");
    item(file, "mnuLoadMVDExp", "Load MVD Experimental Release Sequence", live,
         [this] { mnuLoadMVDExp_Click(); });
    item(file, "mnuSaveMVDExp", "Save MVD Experimental Release Sequence", live,
         [this] { mnuSaveMVDExp_Click(); });
    separator(file, "mnublank65");
    item(file, "mnuDump", "Dump Results", live, [this] { mnuDump_Click(); });
    item(file, "mnuExit", "Exit", live, [this] { mnuExit_Click(); });

    QMenu* policy = bar_->addMenu("Policies");
    policy->setObjectName("mnuPolicy");
    item(policy, "mnuMVDRelease", "Set MVD Release Hydrograph (Diurnal/Spike)", live,
         [this] { mnuMVDRelease_Click(); });
    item(policy, "mnuHydSedInput", "Set MVD Monthly Hydrograph/Tributary Flow", live,
         [this] { mnuHydSedInput_Click(); });
    item(policy, "setexptemp", "Set MVD outflow temperature", live,
         [this] { setexptemp_Click(); });
    item(policy, "MnuPopharv", "Animal harvest rates", live, [this] { MnuPopharv_Click(); });
    item(policy, "mnupophatch", "Hatchery production", live, [this] { mnupophatch_Click(); });

    QMenu* par = bar_->addMenu("Parameters");
    par->setObjectName("mnuPar");
    item(par, "mnuSed", "Sediment Budget", live, [this] { mnuSed_Click(); });
    item(par, "mnubaseprod", "Aquatic Production", live, [this] { mnubaseprod_Click(); });
    item(par, "mnuVegetation", "Riparian Vegetation", live, [this] { mnuVegetation_Click(); });
    item(par, "mnuReachPop", "Reach Populations", live, [this] { mnuReachPop_Click(); });
    QMenu* animal = submenu(par, "mnuAnimal", "Animal Populations");
    item(animal, "mnupopdyn", "Population dynamics parameters", live,
         [this] { mnupopdyn_Click(); });
    item(animal, "mnupophab", "Habitat linkage relationships", live,
         [this] { mnupophab_Click(); });
    item(animal, "mnuTribHab", "Tributary/Backwater Habitat", live, [this] { mnuTribHab_Click(); });
    item(animal, "trophlink", "Trophic linkages", live, [this] { trophlink_Click(); });
    QMenu* rec = submenu(par, "mnuRecreation", "Recreation");
    item(rec, "mnuTrout", "Trout Angling", live, [this] { mnuTrout_Click(); });
    item(rec, "mnuRaft", "Rafting", live, [this] { mnuRaft_Click(); });
    QMenu* cultural = submenu(par, "mnuCultural", "Cultural");
    // submenu takes no enabled flag, so this empty menu is disabled through its action.
    cultural->menuAction()->setEnabled(false);

    QMenu* view = bar_->addMenu("View");
    view->setObjectName("mnuGraphic");
    item(view, "mnuSelGraphics", "Select Graphics", live, [this] { mnuSelGraphics_Click(); });
    item(view, "mnuLegEd", "Legend Editor", live, [this] { mnuLegEd_Click(); });
    separator(view, "mnublank3");
    item(view, "mnuCross", "View Cross Sections and Substrate", live,
         [this] { mnuCross_Click(); });

    // Never in the bar: popped up by a right-button press on a map.
    mnuMapOptions = new QMenu("Options", this);
    mnuMapOptions->setObjectName("mnuMapOptions");
    item(mnuMapOptions, "mnuMapsRedraw", "RedrawMaps", live, [this] { mnuMapsRedraw_Click(); });
    item(mnuMapOptions, "mnuMapsLegEd", "Show Legend Editor", live,
         [this] { mnuMapsLegEd_Click(); });
}

// Looks up items, submenus and separators alike; an unknown name gives null, which the caller must
// test.
QAction* frmMain::menuItem(const std::string& name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

// An unknown name is passed over silently.
void frmMain::SetMenuVisible(const std::string& name, bool visible) {
    if (QAction* a = menuItem(name))
        a->setVisible(visible);
}

// A File menu item: the hourglass, the dialog, and the loader or saver with the chosen name,
// which then becomes the file's name; a cancelled dialog loads or saves nothing.
void frmMain::fileItem(bool save, const char* title, const char* ext, std::string& current,
                       const std::function<bool(const std::string&)>& call) {
    // The hourglass is taken off on each way out; on an exception that happens before the error
    // goes on to the caller.
    ui::SetHourglass(true);
    try {
        const std::string name = save ? Util::SaveFileDialog(title, ext, current)
                                      : Util::OpenFileDialog(title, ext, current);
        // The loader or saver works with the local copy while current still holds the old name. A
        // false answer or an exception therefore leaves current as it was.
        if (!name.empty() && call(name))
            current = name;
    } catch (...) {
        ui::SetHourglass(false);
        throw;
    }
    ui::SetHourglass(false);
}

// For loaders that return nothing: the wrapper answers true, so the new name is taken whenever the
// loader returns without throwing.
void frmMain::loadFile(const char* title, const char* ext, std::string& current,
                       const std::function<void(const std::string&)>& loader) {
    fileItem(false, title, ext, current, [&](const std::string& name) {
        loader(name);
        return true;
    });
}

// Here the loader's own answer decides whether the name is taken, so a refused file leaves current
// alone.
void frmMain::loadCheckedFile(const char* title, const char* ext, std::string& current,
                              const std::function<bool(const std::string&)>& loader) {
    fileItem(false, title, ext, current, loader);
}

void frmMain::saveFile(const char* title, const char* ext, std::string& current,
                       const std::function<void(const std::string&)>& saver) {
    fileItem(true, title, ext, current, [&](const std::string& name) {
        saver(name);
        return true;
    });
}

void frmMain::mnuGraphSet_Click() {
    loadFile("Load Graphics Setup File", "grs", Main::GraphSetFile, Graphs::LoadGraphicsSetup);
}
void frmMain::mnuSaveGraphSet_Click() {
    saveFile("Save Graphics Setup to File", "grs", Main::GraphSetFile, Graphs::SaveGraphicsSetup);
}
void frmMain::mnuLoadPhysPar_Click() {
    loadFile("Load Physical Submodel Parameter File", "phy", Main::PhysParFile,
             Sediment::LoadPhysicalParameters);
}
void frmMain::mnuSavePhysPar_Click() {
    saveFile("Save Physical Submodel Parameters to File", "phy", Main::PhysParFile,
             Sediment::SavePhysicalParameters);
}
void frmMain::mnuLoadProdPar_Click() {
    // A file that is refused leaves the current file's name in place.
    std::string chosen = Main::ProdParFile;
    bool applied = false;
    // loadFile takes over the name whatever LoadParameters answers, so it works on a copy. If
    // "a.bhp" is current and "b.bhp" is refused, chosen ends as "b.bhp" while Main::ProdParFile
    // stays "a.bhp".
    loadFile("Load Chemistry/Production Submodel Parameter File", "bhp", chosen,
             [&](const std::string& name) { applied = Production::LoadParameters(name); });
    if (applied)
        Main::ProdParFile = chosen;
}
void frmMain::mnuSaveProdPar_Click() {
    saveFile("Save Production Submodel Parameters", "bhp", Main::ProdParFile,
             Production::SaveParameters);
}
void frmMain::MnuPopParLoad_Click() {
    loadCheckedFile("Load Population Submodel Parameter File", "fis", Main::PopParFile,
                    Popsubs::LoadParameters);
}
void frmMain::MnuSavePopPars_Click() {
    saveFile("Save Population Submodel Parameters", "fis", Main::PopParFile,
             Popsubs::SaveParameters);
}
void frmMain::mnuLoadTribHabData_Click() {
    loadCheckedFile("Load Tributary Habitat Data", "trb", Main::TribHabFile,
                    morph::LoadTribHabitat);
}
void frmMain::mnuSaveTribHabData_Click() {
    saveFile("Save Tributary Habitat Information", "trb", Main::TribHabFile,
             morph::SaveTribHabitat);
}
void frmMain::mnuTribHab_Click() {
    // This overload of ShowForm is modal, which lets the form live on the stack: it is built anew
    // for each opening and destroyed when the handler returns. The other editors declared as
    // locals in these handlers work the same way.
    TribHab form;
    Util::ShowForm(form, *this);
}
void frmMain::mnuTrout_Click() {
    frmTroutFishing form;
    Util::ShowForm(form, *this);
}
void frmMain::mnuLoadRec_Click() {
    bool loaded = false;
    std::string chosen = Main::RecParFile;
    // The loader's answer is caught in loaded, because loadFile itself drops it and would accept
    // the name of a refused file.
    loadFile("Load Recreation Submodel Parameter File", "rec", chosen,
             [&loaded](const std::string& name) { loaded = Rec::LoadParameterFile(name); });
    // A cancelled dialog or a refused file (reported by the loader) changes nothing.
    if (!loaded)
        return;
    Main::RecParFile = chosen;
    // The rafting set-up and the campsites of the month last stepped follow the new file, and
    // so does an open rafting window (else its Apply would write the old trips over the new).
    Rec::InitRafting();
    if (rafting_)
        rafting_->Refill();
    Rec::MonthStep(Rec::RecMonth);
}
void frmMain::mnuSaveRec_Click() {
    saveFile("Save Recreation Submodel Parameters to File", "rec", Main::RecParFile,
             Rec::SaveParameters);
}
void frmMain::mnuLoadMVDExp_Click() {
    loadFile("Load MVD Experimental Release Sequence File", "exp", Main::ExpFile,
             Physical::ReadExpSequence);
}
void frmMain::mnuSaveMVDExp_Click() {
    saveFile("Save MVD Experimental Release Sequence to File", "exp", Main::ExpFile,
             Physical::WriteExpSequence);
}
void frmMain::mnuExit_Click() {
    endProgram();
}
void frmMain::mnuHydSedInput_Click() {
    DisSedIn editor;
    Util::ShowForm(editor, *this);
}
void frmMain::setexptemp_Click() {
    frmTemp editor;
    Util::ShowForm(editor, *this);
}
void frmMain::mnuMVDRelease_Click() {
    frmPolicy policy;
    Util::ShowForm(policy, *this);
}
void frmMain::mnuDump_Click() {
    frmDump dump;
    Util::ShowForm(dump, *this);
}
void frmMain::mnuSed_Click() {
    // One editor for the whole session, so its selections last from one opening to the next.
    if (!sed_)
        sed_ = std::make_unique<frmSed>();
    Util::ShowForm(*sed_, *this);
}
void frmMain::mnubaseprod_Click() {
    BaseProd production;
    Util::ShowForm(production, *this);
}
void frmMain::mnuVegetation_Click() {
    VegPars vegetation;
    Util::ShowForm(vegetation, *this);
}
void frmMain::mnuReachPop_Click() {
    ReachPop populations;
    Util::ShowForm(populations, *this);
}
void frmMain::mnuCross_Click() {
    frmXSections sections;
    Util::ShowForm(sections, *this);
}
void frmMain::mnupopdyn_Click() {
    FparEdit editor;
    Util::ShowForm(editor, *this);
}
void frmMain::mnupophab_Click() {
    Fishhabe editor;
    Util::ShowForm(editor, *this);
}
void frmMain::trophlink_Click() {
    frmPred links;
    Util::ShowForm(links, *this);
}
void frmMain::MnuPopharv_Click() {
    fishing harvest;
    Util::ShowForm(harvest, *this);
}
void frmMain::mnupophatch_Click() {
    HatchMan hatchery;
    Util::ShowForm(hatchery, *this);
}
// One rafting window, left open beside the others while a run goes on; closing it destroys
// it, and the month step then no longer draws its charts.
void frmMain::mnuRaft_Click() {
    if (!rafting_) {
        rafting_ = new frmRafting(this);
        // deleteLater leaves the deletion to the event loop, so the window is not destroyed inside
        // its own unload signal.
        connect(rafting_, &kqt::Form::formUnloaded, rafting_, &QObject::deleteLater);
    }
    // The extra argument picks the modeless overload, which leaves the window open after this
    // handler ends. That is why it is made with new and not as a local.
    Util::ShowForm(*rafting_, *this, 1);
}
// Null until mnuRaft_Click has made a window. The caller gets no ownership: the window is a child
// of this one.
frmRafting* frmMain::raftingWindow() const {
    return rafting_;
}
void frmMain::mnuMapsRedraw_Click() {
    VectorMap::RedrawMaps();
}
// One "Set Graphics" window, left open beside the displays above every window.
void frmMain::mnuSelGraphics_Click() {
    if (!setGraphics_) {
        setGraphics_ = std::make_unique<frmSetGraphics>();
        // Lets the graphics window have the displays tiled again without knowing the main window.
        setGraphics_->changeLayout = [this] { ChangeLayout(); };
    }
    Util::ShowFormOnTop(*setGraphics_);
}
void frmMain::mnuLegEd_Click() {
    frmLegEd editor;
    Util::ShowForm(editor, *this);
}
// The editor opens on the legend of the map last pressed (legend 1 before any).
void frmMain::mnuMapsLegEd_Click() {
    frmLegEd editor;
    // Loaded ahead of being shown, so that MapList has its entries before one is selected.
    editor.Load();
    const int entries = editor.MapList->ListCount();
    // Selmap counts from 1 and the list from 0: with 4 entries, Selmap 3 gives index 2, 0 gives 0
    // and 9 gives 3. An empty list has nothing to select, and the limits would cross.
    if (entries > 0)
        editor.MapList->SetListIndex(std::min(std::max(VectorMap::Selmap - 1, 0), entries - 1));
    Util::ShowForm(editor, *this);
}

// Slots count from 1, and a number outside 1 to 4 is ignored. Ownership does not pass: the
// constructor's windows stay with their unique_ptr members. A slot may hold null, which the loops
// over displays_ test for.
void frmMain::SetDisplayWindow(int slot, kqt::Form* window) {
    if (slot >= 1 && slot <= 4)
        displays_[slot] = window;
}

void frmMain::Form_Load() {
    // Start-up runs with the main window off screen; only the start window is seen.
    const ui::Rect designed = Bounds();
    // Only the position changes; the designed size is kept for later, when the window is brought
    // back or closed.
    SetBounds(ui::Rect{100000, 100000, designed.width, designed.height});
    // The start window is bound just for the length of Initialize and released on success and
    // failure alike.
    Main::BindStartWindow(splash_.get());
    const bool started = Main::Initialize();
    Main::BindStartWindow(nullptr);
    if (!started) {
        // The reason has been shown (or the start window was closed): the program ends.
        exitCode_ = splash_->ClosedWithoutChoice() ? 0 : 1;
        SetBounds(designed);
        Unload();
        return;
    }
    // Must be set before the window can be closed by the user: Form_Unload ends the program only
    // when it is set, and main() enters the event loop only then.
    startupCompleted_ = true;
    IntitForm();
    const ui::Rect opening = openingBounds(designed);
    fillsScreen_ = opening.width != designed.width || opening.height != designed.height;
    // Comes back in two steps. The first sets size and top while left is still the far-off value,
    // so the resizing and tiling happen out of sight; the second only moves the window in.
    ui::Rect back = Bounds();
    back.width = opening.width;
    back.height = opening.height;
    back.top = opening.top;
    SetBounds(back);
    back.left = opening.left;
    SetBounds(back);
}

// The designed size, unless the screen is more than twice as wide or as high as that: then
// the screen's whole available area, so that the tiled display windows are legible on it.
ui::Rect frmMain::openingBounds(const ui::Rect& designed) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return designed;
    const QRect avail = screen->availableGeometry();
    const QRect px = kqt::toPx(designed);
    // Being twice as large is not enough: for a design of 800 by 600 pixels, a 1600 by 1200 area
    // keeps the designed size, while one 1601 wide is filled. One direction is sufficient.
    if (avail.width() <= 2 * px.width() && avail.height() <= 2 * px.height())
        return designed;
    return kqt::toTwips(avail);
}

void frmMain::IntitForm() {
    // Every registered window is shown once, the maps first, whatever VisForms says; ChangeLayout
    // then hides them all and brings back the chosen ones.
    for (int slot : {2, 1, 3, 4})
        if (displays_[slot])
            displays_[slot]->Show(false);
    status_->Show(false);
    placePanel();
    ChangeLayout();
}

// The panel's first place, before any display window is tiled: docked across the bottom of
// the window area, a fifth of its height. Placed once the area has its size.
void frmMain::placePanel() {
    const double w = area_->ScaleWidth(), h = area_->ScaleHeight();
    // Returning here leaves panelPlaced_ false, so showEvent or the next resize tries again. Once
    // placed, the panel is not put back by this method. With an area 5000 high it goes to 4000 and
    // is 1000 high.
    if (panelPlaced_ || !status_->isLoaded() || !isVisible() || w <= 0 || h <= 0)
        return;
    status_->SetBounds(ui::Rect{0, h - h / 5, w, h / 5});
    panelPlaced_ = true;
}

// Sets the main window's minimum size so that a fifth of the window area still holds the whole
// panel. It needs real sizes, so it does nothing while the panel or this window is hidden, and an
// earlier minimum then stays.
void frmMain::keepPanelWhole() {
    QMdiSubWindow* sub = status_->subWindow();
    if (!sub || !sub->isVisible() || !isVisible())
        return;
    // The panel's title bar and borders, and the menu bar and frames around the window area.
    const QSize chrome = sub->size() - status_->size();
    const QSize around = size() - mdi_->viewport()->size();
    const QSize whole = status_->WholeSize();
    // The panel takes a fifth of the area's height, in twips: a pixel more for the rounding.
    const QSize least(whole.width() + chrome.width() + around.width(),
                      5 * (whole.height() + chrome.height() + 1) + around.height());
    if (least.isValid() && least != minimumSize())
        setMinimumSize(least);
}

// Builds the layout afresh from Main::VisForms. The old entries are removed and all displays
// hidden first, so a window no longer chosen disappears; InitLayout comes last, when every chosen
// window has been added.
void frmMain::ChangeLayout() {
    if (!layout_)
        layout_ = std::make_unique<cFormLayout>();
    layout_->RemoveAll();
    for (int slot = 1; slot <= 4; ++slot)
        if (displays_[slot])
            displays_[slot]->Hide();
    layout_->SetParent(*area_);
    layout_->SetControlPanel(*status_, 20);
    layout_->ControlsPosition = 1;
    basic::Integer row = 1;
    for (int slot = 1; slot <= 4; ++slot) {
        // row advances only for windows that are shown, so the tiles have no gaps: with slots 1, 3
        // and 4 chosen, they get rows 1, 2 and 3.
        if (Main::VisForms(slot) != 0 && displays_[slot]) {
            layout_->add(*displays_[slot], row, 1);
            displays_[slot]->Show(false);
            ++row;
        }
    }
    layout_->InitLayout();
}

// Fits the windows already in the layout to the present area without choosing them again.
// Whichever of this and ChangeLayout runs first creates layout_.
void frmMain::MDIForm_Resize() {
    if (!layout_)
        layout_ = std::make_unique<cFormLayout>();
    layout_->InitLayout();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const bool areaResized = watched == mdi_->viewport() && event->type() == QEvent::Resize;
    // The panel shown or hidden: the display windows take or give back its place.
    const bool panelShown = status_ && watched == status_->subWindow() &&
                            (event->type() == QEvent::Show || event->type() == QEvent::Hide);
    // Events that arrive before the window is loaded are ignored; the start-up does its own
    // placing in IntitForm.
    if ((areaResized || panelShown) && isLoaded()) {
        const kqt::LayoutPass pass;
        ui::RunGuarded([this] {
            placePanel();
            MDIForm_Resize();
        });
        // A plain resize does not change what the panel needs, so the minimum size is worked out
        // again only when the panel appears or goes.
        if (panelShown)
            keepPanelWhole();
    }
    // The filter only watches: the event goes on to the base class and is not swallowed here.
    return kqt::Form::eventFilter(watched, event);
}

void frmMain::fitFrameToScreen() {
    // Applies only to a window opened to fill the screen, and leaves one that has since been
    // maximized or made full screen as it is.
    if (!fillsScreen_ || !isWindow() || isMaximized() || isFullScreen() || !screen())
        return;
    const QRect avail = screen()->availableGeometry();
    const QRect outer = frameGeometry(), inner = geometry();
    if (outer == inner || avail.contains(outer))
        return; // no frame known yet, or it fits already
    // The correction is made once; after it, the remaining timers find the flag cleared and the
    // user's own sizing is respected.
    fillsScreen_ = false;
    // The frame's overhang is taken off the inner size. For an area of 1920 by 1040 and a frame of
    // 1936 by 1079 around an inner 1920 by 1040, the result is 1904 by 1001.
    resize(std::max(1, inner.width() - std::max(0, outer.width() - avail.width())),
           std::max(1, inner.height() - std::max(0, outer.height() - avail.height())));
    move(avail.topLeft());
}

void frmMain::showEvent(QShowEvent* event) {
    kqt::Form::showEvent(event);
    if (fillsScreen_)
        for (int ms : {100, 400, 1200})
            QTimer::singleShot(ms, this, [this] { fitFrameToScreen(); });
    // The window area has its real size only now: the panel and the display windows are
    // placed again in it.
    if (isLoaded()) {
        const kqt::LayoutPass pass;
        ui::RunGuarded([this] {
            placePanel();
            MDIForm_Resize();
        });
        keepPanelWhole();
    }
}

// After a failed start-up the program is ended by main() returning the exit code, so nothing is
// done here. Otherwise closing the window has the same effect as Exit.
void frmMain::Form_Unload(int&) {
    if (startupCompleted_)
        endProgram();
}

// Ends the program at once, with no question and nothing saved. A run going on is let out of
// its pause and ends at its next month check while the event loops close.
void frmMain::endProgram() {
    // The stop request is set before the pause is lifted, so a run leaving its pause already finds
    // it.
    Main::StopRun = basic::True;
    Main::Paused = basic::False;
    // Only tells the event loop to leave; control returns to the caller, so code after a call of
    // endProgram still runs.
    QCoreApplication::exit(exitCode_);
}
