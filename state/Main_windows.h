// The windows of the run as Main sees them: the run-control panel, the main window's menus
// and the start window. The forms bind themselves when they load; with nothing bound, Main
// writes into headless stand-ins, so start-up and whole runs work without windows.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace Main {

// A reach list (combo box) of a window.
class ReachListView {
public:
    virtual ~ReachListView() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::string& line) = 0;
    // Selecting a line runs the list's click handler, as a click would.
    virtual void SetListIndex(int index) = 0;
};

// The run-control panel `frmStatus`.
class StatusPanelView {
public:
    virtual ~StatusPanelView() = default;
    virtual void SetCurYearText(const std::string& text) = 0; // lbCurYr
    virtual void SetMonthText(const std::string& text) = 0;   // lbMon
    virtual std::string StartYearText() const = 0;            // txStartYr
    virtual std::string NYearsText() const = 0;               // txNYears
    virtual ReachListView& ReachList() = 0;                   // cbSelReach
    // txtIndSlice(k), k = 1..4; setting a changed text runs the box's change handler.
    virtual void SetIndSliceText(int k, const std::string& text) = 0;
    // Presses Pause as a click would; returns when its handler returns.
    virtual void PressPause() = 0;
};

// The menu items of the main window, by control name.
class MenuView {
public:
    virtual ~MenuView() = default;
    virtual void SetMenuVisible(const std::string& name, bool visible) = 0;
};

// The start window `frmSplash`.
class StartWindowView {
public:
    virtual ~StartWindowView() = default;
    virtual void ShowModeless() = 0;
    // The window has gone without a choice (closed through the window manager).
    virtual bool ClosedWithoutChoice() const = 0;
    virtual void Unload() = 0;
};

// ---- headless stand-ins, also what tests read -------------------------------------------
class HeadlessReachList : public ReachListView {
public:
    void Clear() override;
    void AddItem(const std::string& line) override;
    void SetListIndex(int index) override;
    std::vector<std::string> lines;
    int listIndex = -1;
};

class HeadlessStatusPanel : public StatusPanelView {
public:
    void SetCurYearText(const std::string& text) override { curYear = text; }
    void SetMonthText(const std::string& text) override { month = text; }
    std::string StartYearText() const override { return startYear; }
    std::string NYearsText() const override { return nYears; }
    ReachListView& ReachList() override { return reaches; }
    void SetIndSliceText(int k, const std::string& text) override;
    void PressPause() override { ++pausePresses; }
    std::string curYear, month, startYear = " 48", nYears = " 50";
    std::string indSlice[5];
    HeadlessReachList reaches;
    int pausePresses = 0;
};

class HeadlessMenus : public MenuView {
public:
    void SetMenuVisible(const std::string& name, bool visible) override { hidden[name] = !visible; }
    std::map<std::string, bool> hidden;
};

// ---- binding -------------------------------------------------------------------------------
// nullptr puts the headless stand-in back.
void BindStatusPanel(StatusPanelView* panel);
void BindMenus(MenuView* menus);
void BindStartWindow(StartWindowView* window);
StatusPanelView& StatusPanel();
MenuView& Menus();
StartWindowView* StartWindow();
HeadlessStatusPanel& HeadlessPanel();
HeadlessMenus& HeadlessMenuBar();

} // namespace Main
