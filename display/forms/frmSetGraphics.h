// The "Set Graphics" window: which graph, legend or profile each display slot shows, which
// display windows and reach-by-depth panels are on, the map labels, the time window, the
// profile month and the observed averages; Apply rebuilds the display windows.
#pragma once
#include "platform/qt/qt_form.h"

#include <array>
#include <functional>

namespace kqt {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TabControl;
class TextBox;
} // namespace kqt

class frmSetGraphics : public kqt::Form {
    Q_OBJECT
public:
    explicit frmSetGraphics(QWidget* parent = nullptr);
    ~frmSetGraphics() override;

    void InitForm();
    void Tab_Click();
    void btApply_Click();
    void btOk_Click();
    void btExit_Click();
    void btMatch_Click();
    void chkVisForms_Click(int index);
    void chCXProfiles_Click(int index);
    void txTimeWindow_Change();
    void txtProfMonth_Change();
    void opReachBreaks_Click();
    void opCampingBeaches_Click();
    void CheckMinMax(int i);

    // Tab pages: 0 graphs, 1 maps, 2 downstream profiles, 3 reach-by-depth panels.
    kqt::TabControl* Tab = nullptr;
    // Rows 1..6 (element 0 unused); row 1 is designed, rows 2..6 come at a page's first visit.
    std::array<kqt::ComboBox*, 7> cbSelGraph{}, cbSelMaps{}, cbSelProfiles{};
    std::array<kqt::CheckBox*, 7> chkGraphVis{}, chkMapVis{}, chkProfileVis{};
    std::array<kqt::TextBox*, 7> txGrYmin{}, txGrYmax{}, txProYMin{}, txProYMax{};
    std::array<kqt::CheckBox*, 4> chCXProfiles{}; // 1..3
    std::array<kqt::CheckBox*, 4> chkVisForms{};  // 0..3
    kqt::CheckBox* chkSandBox = nullptr;
    kqt::CheckBox* chkPlotObsAvg = nullptr;
    kqt::OptionButton* opReachBreaks = nullptr;
    kqt::OptionButton* opCampingBeaches = nullptr;
    kqt::TextBox* txTimeWindow = nullptr;
    kqt::TextBox* txtProfMonth = nullptr;
    kqt::CommandButton* btMatch = nullptr;
    kqt::CommandButton* btOk = nullptr;
    kqt::CommandButton* btApply = nullptr;
    kqt::CommandButton* btExit = nullptr;

    // The main window's layout, run once more after OK.
    std::function<void()> changeLayout;

    // Page p (0..2) has its rows.
    bool pageVisited(int p) const { return visited_[p]; }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void makeRow(int page, int i);
    void fillPage(int page);
    void readBackPage(int page);
    void refillAfterSetupLoad();
    void setFromSettings();
    int graphEntries() const;
    std::array<QWidget*, 4> pages_{};
    std::array<bool, 3> visited_{};
    bool loading_ = false;
};
