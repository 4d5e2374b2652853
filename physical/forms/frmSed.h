// The sediment budget editor: the sand budget's erosion, deposit and capacity parameters, the
// reaches' storage potential with their morphology and capacity table, and the camping-beach
// curves of every reach and beach size.
#pragma once
#include "physical/frmSed_logic.h"
#include "platform/basic/basic.h"
#include "platform/qt/qt_form.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kqt {
class CheckBox;
class CommandButton;
class Grid;
class Label;
class LineControl;
class OptionButton;
class PictureBox;
class TabControl;
class TextBox;
} // namespace kqt

class frmSed : public kqt::Form {
    Q_OBJECT
public:
    explicit frmSed(QWidget* parent = nullptr);

    // False when a value was refused (and told); nothing is then stored.
    bool SetPars();
    void SetGrid(int standardise, const std::string& mode);
    void DrawStorage();
    void DrawRelStore();
    void PlotBedThickCurve();
    void ShowBeachData();
    void DrawTicks();

    void cmdOK_Click();
    void cmdStore_Click();
    void optTableType_Click(int index);
    void chkStd_Click();
    void txCFS_Change();
    void txRelStoreHalfSat_Change();
    void txRelStoreSlope_Change();
    void txXMax_Change();
    void txBedThickMax_Change();
    void txBedThickHalfSat_Change();
    void txBedThickSlope_Change();
    void txBaseBeachRelFull_Change();
    void txBeachMax_Change();
    void gdC_Click();
    void pcB_MouseDown(int button, int shift, double x, double y);
    void pcB_MouseMove(int button, int shift, double x, double y);
    void pcB_MouseUp(int button, int shift, double x, double y);

    kqt::TabControl* tabPages = nullptr;
    kqt::CommandButton* cmdOK = nullptr;

    // "Parameters"
    kqt::TextBox* txErodeRate = nullptr;
    kqt::TextBox* txWindErodeRate = nullptr;
    kqt::TextBox* txAngleOfRepose = nullptr;
    kqt::TextBox* txAvgCMLengthInMiles = nullptr;
    kqt::CheckBox* chkFullAdjustErode = nullptr;
    std::array<kqt::TextBox*, 4> txIniPropSliceFull{}; // 1..3
    std::array<kqt::TextBox*, 4> txSandDest{};         // 1..3
    kqt::TextBox* txBedThickMax = nullptr;
    kqt::TextBox* txBedThickHalfSat = nullptr;
    kqt::TextBox* txBedThickSlope = nullptr;
    kqt::PictureBox* pcBedThick = nullptr;
    kqt::TextBox* txRelStoreHalfSat = nullptr;
    kqt::TextBox* txRelStoreSlope = nullptr;
    kqt::TextBox* txXMax = nullptr;
    kqt::PictureBox* pcRelStore = nullptr;

    // "Storage Potential"
    std::array<kqt::PictureBox*, 4> pcStore{}; // 1..3
    std::array<kqt::Label*, 4> lbMax{};        // 1..3
    std::array<kqt::Label*, 7> lbX{};          // 1..6
    kqt::Grid* gdM = nullptr;
    std::array<kqt::OptionButton*, 3> optTableType{}; // 1..2
    kqt::CheckBox* chkStd = nullptr;
    kqt::TextBox* txCFS = nullptr;
    kqt::CommandButton* cmdStore = nullptr;
    std::array<kqt::LineControl*, 14> lnR{}; // 2..13

    // "Camping Beaches"
    kqt::Grid* gdC = nullptr;
    kqt::TextBox* txCFSLowBeachLimit = nullptr;
    kqt::TextBox* txCFSHighBeachLimit = nullptr;
    kqt::TextBox* txBaseBeachRelFull = nullptr;
    kqt::PictureBox* pcB = nullptr;
    kqt::Label* lbMaxEddyRatio = nullptr;
    kqt::TextBox* txBeachMax = nullptr;

    // The campsite cell whose beach curve the picture shows, and the sketch on it.
    basic::Integer SelReach = 0, SelSize = 0;
    SedEditor::BeachSketch Sketch;

protected:
    void Form_Load() override;

private:
    // A box that holds one value of the physical parameter file: its place on the value's line,
    // the caption a message names it by, and the value as the box shows it.
    struct ParameterBox {
        kqt::TextBox* box;
        const void* variable;
        int place;
        std::string caption;
        std::function<std::string()> shown;
    };
    std::vector<ParameterBox> parameterBoxes_;
    // The flow the storage table is shown at and the top of the storage potential curve's
    // axis, as last typed: a text that holds no number is told and the box shows them again.
    double gridCfs_ = 10000, relStoreTop_ = 100;
    bool typedShowing(kqt::TextBox* box, const std::string& caption, double& into);
    void listParameterBoxes();
    void buildParameters(QWidget* page);
    void buildStorage(QWidget* page);
    void buildBeaches(QWidget* page);
    void fillCampGrid();
    float campCount() const;
    std::string currentMode() const;
};
