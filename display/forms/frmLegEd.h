// The "Legend Editor": for the legend chosen in its list, the scale type, the categories with
// their breakpoints and colours, or the limits of the continuous ramp; limits taken from the
// stored results; "Apply / Save" writes the legend file and redraws the maps, "Cancel" puts
// back the legends as they were when the editor opened.
#pragma once
#include "display/Legend.h"
#include "platform/qt/qt_form.h"

#include <array>
#include <string>

class QAction;
class QMenuBar;
namespace kqt {
class ComboBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class TextBox;
} // namespace kqt

class frmLegEd : public kqt::Form {
    Q_OBJECT
public:
    explicit frmLegEd(QWidget* parent = nullptr);

    void MapList_Click();
    void optScale_Click(int index);
    void txtMaxMapCat_KeyPress(int& keyAscii);
    void CapColor_Click(int index);
    void capCol_Click(int index);
    void txLower_GotFocus();
    void txUpper_GotFocus();
    void txTo_GotFocus(int index);
    void txtContMin_Change();
    void txtContMax_Change();
    void btApply_Click();
    void btOk_Click();
    void btCancel_Click();
    void mnuDataMinMax_Click();
    void mnuLegPreUpLw_Click();

    void UpDateLeg(int k);
    void UpdateScale(bool readLimits);
    void GetEdits();
    void FillPalette();
    void CopyLineInfo(bool save);

    kqt::ComboBox* MapList = nullptr;
    std::array<kqt::OptionButton*, 2> optScale{};
    kqt::Frame* frCat = nullptr;
    kqt::Frame* frColor = nullptr;
    kqt::Frame* frCont = nullptr;
    kqt::TextBox* txtMaxMapCat = nullptr;
    kqt::TextBox* txLower = nullptr;
    kqt::TextBox* txUpper = nullptr;
    // Category rows 1..10 (element 0 unused).
    std::array<kqt::Label*, 11> Label4{};
    std::array<kqt::TextBox*, 11> txTo{};
    std::array<kqt::Label*, 11> capCol{};
    std::array<kqt::Label*, 17> capColor{}; // palette boxes 1..16
    kqt::TextBox* txtContMax = nullptr;
    kqt::TextBox* txtContMin = nullptr;
    kqt::PictureBox* picContScale = nullptr;
    kqt::CommandButton* btOk = nullptr;
    kqt::CommandButton* btCancel = nullptr;
    kqt::CommandButton* btApply = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuLegPreUpLw = nullptr;
    QAction* mnuDataMinMax = nullptr;

protected:
    void Form_Load() override;

private:
    int lastLegend() const;
    Legend::LegendRec* selected();
    void showLimits(const Legend::LegendRec& L);
    void showBreak(int i, const std::string& text);
    float boxValue(kqt::TextBox* box, const std::string& caption, const std::string& shown,
                   float stored) const;
    void drawRamp();

    basic::Array<Legend::LegendRec> copy_;
    bool pending_ = false;
    bool showing_ = false; // UpDateLeg is choosing the scale option
    bool applied_ = false; // the legend file has been written since the editor opened
    // What the program last wrote into the limit and breakpoint boxes: a box still showing it
    // keeps the stored value, which its rounded text would otherwise replace.
    std::string shownLower_, shownUpper_;
    std::array<std::string, 11> shownTo_;
};
