// The trout angling parameters: catchability and vulnerability by age of each fished species,
// the shares of the year's effort by reach and by month, the year's angler-days and the
// dynamic effort with its response curve, and the angling value the typed effort gives.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_grid_edit.h"

#include <string>
#include <vector>

namespace kqt {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Grid;
class Label;
class PictureBox;
class TextBox;
} // namespace kqt

class frmTroutFishing : public kqt::Form {
    Q_OBJECT
public:
    explicit frmTroutFishing(QWidget* parent = nullptr);

    void cbSpecies_Click();
    void txqMax_Change();
    void gdV_Click();
    void gdr_Click();
    void gdM_Click();
    void gdV_KeyPress(int& key);
    void gdr_KeyPress(int& key);
    void gdM_KeyPress(int& key);
    void txDyEffort50_Change();
    void txDyEffortSlope_Change();
    void txDyEffortMax_Change();
    void txTotalMaxEffort_Change();
    void cmdOK_Click();

    // The species gdV shows (0 when no species is fished).
    int shownSpecies() const { return shown_; }

    kqt::Frame* Frame1 = nullptr;
    kqt::ComboBox* cbSpecies = nullptr;
    kqt::TextBox* txqMax = nullptr;
    kqt::Grid* gdV = nullptr;
    kqt::TextBox* txTotalMaxEffort = nullptr;
    kqt::Label* lbEcVal = nullptr;
    kqt::ComboBox* cbAnglerValue = nullptr;
    kqt::Frame* Frame2 = nullptr;
    kqt::CheckBox* chkDynamicEffort = nullptr;
    kqt::TextBox* txDyEffortSlope = nullptr;
    kqt::TextBox* txDyEffort50 = nullptr;
    kqt::TextBox* txDyEffortMax = nullptr;
    kqt::PictureBox* pcEffort = nullptr;
    kqt::Grid* gdr = nullptr;
    kqt::Grid* gdM = nullptr;
    kqt::CommandButton* cmdOK = nullptr;

protected:
    void Form_Load() override;

private:
    void fillVulnerabilities(int species);
    void storeVulnerabilities(int species);
    void keyIntoGrid(kqt::Grid& grid, int& key);
    void refreshSum(kqt::Grid& grid);
    void drawEffortCurve();

    kqt::GridEditState keys_;
    kqt::GridKeyEdit edit_;
    std::vector<int> speciesAt_; // by combo position: the species number
    int shown_ = 0;
    bool loading_ = false;
    bool settingQ_ = false;
};
