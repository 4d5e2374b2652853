// The main window: the frame that holds the display windows and the run-control panel, and
// the menus from which the editors are opened and the parameter files loaded and saved.
#pragma once
#include "platform/qt/qt_form.h"
#include "state/Main_windows.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class cFormLayout;
class WidgetArea;
class frmGraphs;
class frmMaps;
class frmProfiles;
class ProfShow;
class frmSed;
class frmSedProfile;
class frmSetGraphics;
class frmSplash;
class frmStatus;
class frmRafting;

class frmMain : public kqt::Form, public Main::MenuView {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    void IntitForm();
    void ChangeLayout();
    void MDIForm_Resize();

    // File menu
    void mnuGraphSet_Click();
    void mnuSaveGraphSet_Click();
    void mnuLoadPhysPar_Click();
    void mnuSavePhysPar_Click();
    void mnuLoadProdPar_Click();
    void mnuSaveProdPar_Click();
    void MnuPopParLoad_Click();
    void MnuSavePopPars_Click();
    void mnuLoadTribHabData_Click();
    void mnuSaveTribHabData_Click();
    void mnuTribHab_Click();
    void mnuTrout_Click();
    void mnuLoadRec_Click();
    void mnuSaveRec_Click();
    void mnuLoadMVDExp_Click();
    void mnuSaveMVDExp_Click();
    void mnuDump_Click();
    void mnuMVDRelease_Click();
    void mnuHydSedInput_Click();
    void setexptemp_Click();
    void mnuExit_Click();
    // Parameters and View menus
    void mnuSed_Click();
    void mnubaseprod_Click();
    void mnuVegetation_Click();
    void mnuReachPop_Click();
    void mnuCross_Click();
    void mnuSelGraphics_Click();
    void mnuLegEd_Click();
    // Parameters menu, animal populations
    void mnupopdyn_Click();
    void mnupophab_Click();
    void trophlink_Click();
    // Policies menu, animal populations
    void MnuPopharv_Click();
    void mnupophatch_Click();
    // Parameters menu, recreation: the rafting window, modeless
    void mnuRaft_Click();
    // Options menu (popped up over a map)
    void mnuMapsRedraw_Click();
    void mnuMapsLegEd_Click();

    // Main::MenuView
    void SetMenuVisible(const std::string& name, bool visible) override;

    // A menu item or submenu by its control name (nullptr when there is none).
    QAction* menuItem(const std::string& name) const;
    QMenu* mnuMapOptions = nullptr;
    QMdiArea* mdiArea() const { return mdi_; }
    // The "Set Graphics" window once the View menu has opened it.
    frmSetGraphics* setGraphicsWindow() const { return setGraphics_.get(); }
    // The rafting window while it is open (closing it destroys it).
    frmRafting* raftingWindow() const;
    frmStatus& status() { return *status_; }
    frmSplash& splash() { return *splash_; }
    // The display windows 1 graphs, 2 maps, 3 downstream profiles, 4 reach-by-depth
    // profiles, as their windows arrive; ChangeLayout tiles those the graphics setup selects.
    void SetDisplayWindow(int slot, kqt::Form* window);
    // What the program returns: 0 after Exit or closing the start window, 1 when start-up
    // could not be completed.
    int exitCode() const { return exitCode_; }
    bool startupCompleted() const { return startupCompleted_; }

protected:
    void Form_Load() override; // MDIForm_Load: runs the whole start-up
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ui::Rect openingBounds(const ui::Rect& designed) const;
    // A window opened over the screen's area gets its frame from the window manager only once
    // shown: it is then made to fit, frame and all, in the available area.
    void fitFrameToScreen();
    void buildMenus();
    QAction* item(QMenu* menu, const char* name, const char* caption, bool enabled,
                  std::function<void()> handler = {});
    QMenu* submenu(QMenu* menu, const char* name, const char* caption);
    void separator(QMenu* menu, const char* name);
    void fileItem(bool save, const char* title, const char* ext, std::string& current,
                  const std::function<bool(const std::string&)>& call);
    void loadFile(const char* title, const char* ext, std::string& current,
                  const std::function<void(const std::string&)>& loader);
    // For a loader that says whether it took the file: a refused file leaves the name as it was.
    void loadCheckedFile(const char* title, const char* ext, std::string& current,
                         const std::function<bool(const std::string&)>& loader);
    void saveFile(const char* title, const char* ext, std::string& current,
                  const std::function<void(const std::string&)>& saver);
    void endProgram();
    void placePanel();
    // The main window is never made smaller than the size at which the run-control panel,
    // a fifth of the window area high, shows every control whole.
    void keepPanelWhole();

    QMenuBar* bar_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    std::map<std::string, QAction*> items_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmStatus> status_;
    std::unique_ptr<frmGraphs> graphs_;
    std::unique_ptr<frmMaps> maps_;
    std::unique_ptr<frmProfiles> profiles_;
    std::unique_ptr<ProfShow> profShow_;
    std::unique_ptr<frmSedProfile> sedProfile_;
    std::unique_ptr<frmSed> sed_;
    std::unique_ptr<frmSetGraphics> setGraphics_;
    QPointer<frmRafting> rafting_;
    std::array<kqt::Form*, 5> displays_{};
    std::unique_ptr<WidgetArea> area_;
    std::unique_ptr<cFormLayout> layout_;
    int exitCode_ = 0;
    bool startupCompleted_ = false;
    bool panelPlaced_ = false;
    bool fillsScreen_ = false;
};
