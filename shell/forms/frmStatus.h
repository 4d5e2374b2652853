// The run-control panel: starts, pauses and stops a run, shows the model clock, chooses the
// index reach of the time-series graphs and edits the four index discharges.
#pragma once
#include "platform/qt/qt_form.h"
#include "shell/Main.h"
#include "state/Main_windows.h"

#include <QFont>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Main {
// Refills the run panel's reach list and its index-discharge boxes.
void RefreshStatusPanel();
} // namespace Main

class frmStatus : public kqt::Form, public Main::StatusPanelView, public Main::ReachListView {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr);
    ~frmStatus() override;

    void InitForm();
    void btStart_Click();
    void btPause_Click();
    void cbSelReach_Click();
    void chkAnnPause_Click();
    void chkOverlay_Click();
    void txStartYr_Change();
    void txtIndSlice_Change(int index);

    // True from Start until the run's driver has returned, also while a stopped run unwinds.
    bool runActive() const { return Main::RunInProgress != basic::False; }

    // Main::StatusPanelView
    void SetCurYearText(const std::string& text) override;
    void SetMonthText(const std::string& text) override;
    std::string StartYearText() const override;
    std::string NYearsText() const override;
    Main::ReachListView& ReachList() override { return *this; }
    void SetIndSliceText(int k, const std::string& text) override;
    void PressPause() override;
    // Main::ReachListView, over cbSelReach
    void Clear() override;
    void AddItem(const std::string& line) override;
    void SetListIndex(int index) override;

    QPushButton* BtStart = nullptr;
    QPushButton* btPause = nullptr;
    QLineEdit* txStartYr = nullptr;
    QLineEdit* txNYears = nullptr;
    QLabel* lbCurYr = nullptr;
    QLabel* lbMon = nullptr;
    QComboBox* cbSelReach = nullptr;
    QCheckBox* chkAnnPause = nullptr;
    QCheckBox* chkOverlay = nullptr;
    std::array<QLineEdit*, 5> txtIndSlice{}; // 1..4

    // The width in pixels at which the reach box shows its longest line whole, in its font.
    int ReachBoxWidthToShow() const;
    // The smallest inner size at which every control shows whole: the designed width, and the
    // height of the lowest control or of the index-stage rows closed up as far as their boxes
    // still show their text, with a margin under them.
    QSize WholeSize() const;

protected:
    void Form_Load() override { InitForm(); }
    void Form_Resize() override;

private:
    int widestLine(const QFont& font) const;
    int widthToShow(const QFont& font) const;
    void fitReachList();
    void placeReachBox();
    void placeStages();
    int lowestStageBox() const;
    QFont reachFont_; // the reach box's own font, before any narrowing
    // The index stages' heading, labels and boxes, and where each was designed to stand.
    std::vector<QWidget*> stages_;
    std::vector<int> stagesDesignedX_;
    void returnToIdle();
};
