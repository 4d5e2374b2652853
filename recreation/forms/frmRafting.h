// frmRafting: "Rafting Use Parameters" — the month's campsite use against the campsites the
// sand leaves, and, with "Set Parameters", the trip types, camp sizes, preference and launch
// policy curves, launch schedule and the economic value of the year's trips.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/ui/ui_picture.h"
#include "recreation/cCurve.h"
#include "recreation/forms/CGrid.h"

namespace kqt {
class ChartWidget;
class CheckBox;
class CommandButton;
class Grid;
class Label;
class PictureBox;
} // namespace kqt

class frmRafting : public kqt::Form {
    Q_OBJECT
public:
    explicit frmRafting(QWidget* parent = nullptr);
    ~frmRafting() override;

    basic::Integer CurTripType = 1; // NTripTypes + 1: all trip types
    CGrid Grid;   // the trip grid G
    CGrid Grid1w; // the camp-size grid Grid1

private:
    // The pictures the curves draw on (the picture boxes show them); they outlive the curves.
    ui::Picture prefPicture_, polPicture_, launchPicture_;

public:
    cCurve crvLaunchSched, crvMonPref, crvLaunchPolicy;

    kqt::ChartWidget* Graph = nullptr;
    kqt::ChartWidget* grCampUse = nullptr;
    kqt::Label* Label1[2] = {};
    kqt::CheckBox* chkSetPar = nullptr;
    kqt::CommandButton* btApply = nullptr;
    kqt::Label* lbWarning = nullptr;
    kqt::Grid* G = nullptr;
    kqt::Grid* Grid1 = nullptr;
    kqt::Grid* gdEc = nullptr;
    kqt::Label* Label2[2] = {};
    kqt::Label* lbAnVal = nullptr;
    kqt::PictureBox* picPref = nullptr;
    kqt::PictureBox* picPol = nullptr;
    kqt::PictureBox* piclaunch = nullptr;

    void Form_Activate();
    void chkSetPar_Click();
    void btApply_Click();
    void Grid_Click();
    void Grid_DataChanged();
    void crvMonPref_DataHasChanged(basic::Integer& iBar);
    void crvLaunchPolicy_DataHasChanged(basic::Integer& iBar);

    void SetWarningMessage(basic::Integer nparties);
    void DrawLaunchSched(basic::Integer iType);
    // A recreation file was loaded while the window is open: grids, curves and trip type anew.
    void Refill();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;

private:
    void fillGrids();
    void fillEconomicGrid();
    void readTripRow(int i);
    void refreshTotals();
    void economicValue();
    void drawCurves(int i);
    void drawAllLaunchSched();
    // The window's outer height, title bar and border included.
    void setOuterHeight(double twips);
};
