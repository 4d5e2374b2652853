// The release policy editor: the release-scenario files, the flow limits a scenario stores and
// their processing into a new scenario file, the hourly release plot with the power-value loss,
// the diurnal pattern of each year, and the spike months with the spike's size.
#pragma once
#include "physical/Physical_policy.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_grid_edit.h"

#include <memory>
#include <string>
#include <vector>

namespace kqt {
class CheckBox;
class ComboBox;
class CommandButton;
class FileListBox;
class Frame;
class Grid;
class Label;
class ListBox;
class OptionButton;
class PictureBox;
class SpinButton;
class TabControl;
class TextBox;
} // namespace kqt

class frmPolicy : public kqt::Form {
    Q_OBJECT
public:
    explicit frmPolicy(QWidget* parent = nullptr);
    ~frmPolicy() override;

    // first tab
    void fileScenarios_Click();
    void chkFlexiFlowFlag_Click();
    void gdMinDailyFlow_Click();
    void gdMaxDailyFlowChange_Click();
    void gdMinDailyFlow_KeyPress(int& key);
    void gdMaxDailyFlowChange_KeyPress(int& key);
    void cmdCopy_Click();
    void cmdPast_Click();
    void cmdDelete_Click();
    void cmdProcessHydro_Click();
    void cmdAll_Click();
    void Command1_Click() {}
    void cbMon_Click();
    void cbMonRelVol_Click();
    void cbReach_Click();
    void LoadFlowParameters();
    // False when a box or cell holds no number or a flow the scenario file would not take back
    // (told, the box or cell showing its value again, nothing stored).
    bool ReadFlowParameters();
    void GetAnnLoss();
    void EditGridKey(int key);
    void ResetGridEdit();
    void GetYMax(int month, int volume);
    void DrawDiurnal(int month, int volume, int reach);
    // second tab
    void LoadGrid();
    void lstDiurnalPattern_Click();
    void gdYear_Click();
    void gdYear_RowColChange();
    void gdYear_SelChange();
    void gdYear_KeyPress(int& key);
    // third tab
    void opSpikeType_Click(int index);
    void btAddSpike_Click();
    void btClearSpike_Click();
    void spSpikeYr_SpinUP();
    void spSpikeYr_SpinDOWN();
    void spSpikeMon_SpinUP();
    void spSpikeMon_SpinDOWN();
    void txSpikeYr_Change();
    void txSpikeMon_Change();
    void txSpikeMag_Change();
    void txSpikeDur_Change();
    void SpikeVolume();
    void AddSpike(int year, int month);
    void Get_iYr_iMon(int recordMonth, int& year, int& month);
    void btOk_Click();

    bool processing() const { return processing_; }

    kqt::TabControl* SSTab1 = nullptr;
    kqt::CommandButton* btOk = nullptr;
    // first tab, "Diurnal Pattern"
    kqt::FileListBox* fileScenarios = nullptr;
    kqt::TextBox* txScenDesc = nullptr;
    kqt::ComboBox* cbMonRelVol = nullptr;
    kqt::ComboBox* cbMon = nullptr;
    kqt::ComboBox* cbReach = nullptr;
    kqt::PictureBox* picDiurnal = nullptr;
    kqt::PictureBox* pcXAxis = nullptr;
    kqt::Label* lbYMax = nullptr;
    kqt::Label* lbYMin = nullptr;
    kqt::Label* lbPowerValue = nullptr;
    kqt::Label* lbLoss = nullptr;
    kqt::Label* lbAnnLoss = nullptr;
    kqt::TextBox* txMaxDailyFlow = nullptr;
    kqt::TextBox* txDownRamp = nullptr;
    kqt::TextBox* txUpRamp = nullptr;
    kqt::CheckBox* chkFlexiFlowFlag = nullptr;
    kqt::TextBox* txFlexiFlow1[4] = {}; // 1..3
    kqt::TextBox* txFlexiFlow2[4] = {}; // 1..3
    kqt::Grid* gdMinDailyFlow = nullptr;
    kqt::Grid* gdMaxDailyFlowChange = nullptr;
    kqt::Label* lbDayChange = nullptr;
    kqt::CommandButton* cmdCopy = nullptr;
    kqt::CommandButton* cmdPast = nullptr;
    kqt::CommandButton* cmdDelete = nullptr;
    kqt::Frame* frGenerate = nullptr;
    kqt::CommandButton* cmdProcessHydro = nullptr;
    kqt::CommandButton* cmdAll = nullptr;
    kqt::TextBox* txFileName = nullptr;
    kqt::Label* lbMonRelVol = nullptr;
    kqt::Label* lbMon = nullptr;
    kqt::CommandButton* Command1 = nullptr;
    // second tab, "Set Annual Sequence of Diurnal Patterns"
    kqt::ListBox* lstDiurnalPattern = nullptr;
    kqt::Grid* gdYear = nullptr;
    kqt::Label* Label2 = nullptr;
    // third tab, "Spike Flows"
    kqt::OptionButton* opSpikeType[3] = {}; // 1..2
    kqt::TextBox* txSpikeYr = nullptr;
    kqt::SpinButton* spSpikeYr = nullptr;
    kqt::TextBox* txSpikeMon = nullptr;
    kqt::SpinButton* spSpikeMon = nullptr;
    kqt::Label* lbMonVol = nullptr;
    kqt::CommandButton* btAddSpike = nullptr;
    kqt::ListBox* lsSpikes = nullptr;
    kqt::CommandButton* btClearSpike = nullptr;
    kqt::TextBox* txSpikeMag = nullptr;
    kqt::TextBox* txSpikeDur = nullptr;
    kqt::TextBox* txSpikeStDay = nullptr;
    kqt::Label* lbSpikeVol = nullptr;
    kqt::Label* lbExcess = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    class ReachCombo;
    void buildFirstTab(QWidget* page);
    void buildSecondTab(QWidget* page);
    void buildThirdTab(QWidget* page);
    int shownMonth() const;
    int shownVolume() const;
    int shownReach() const;
    // Selects the list entry named so and loads it; false when there is none or the reader
    // refused the file.
    bool selectScenario(const std::string& name);
    bool processInto(const std::string& name);
    // Tells, once for a selection, a processing or a round of "All", which of the files the
    // next run will not read and what to do about it.
    void tellScenarioUse(const std::vector<std::string>& files);
    std::vector<int> yearCodes() const;
    // Selections made by processing are told with the processing.
    struct SelectingQuietly {
        explicit SelectingQuietly(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~SelectingQuietly() { flag_ = was_; }
        SelectingQuietly(const SelectingQuietly&) = delete;
        SelectingQuietly& operator=(const SelectingQuietly&) = delete;

    private:
        bool& flag_;
        bool was_;
    };
    void setProcessing(bool on);
    void listSpikes();
    void paintYears();
    // Stores the spike and the year codes; false (told, the box showing the spike's value again)
    // when a spike box holds what the spike cannot be.
    bool commitOnExit();
    // The spike box `which` (0 the magnitude, 1 the duration, 2 the first day) as typed, its
    // value as it shows and putting a text into it.
    inputs::Typed typedSpike(int which) const;
    static std::string spikeShown(int which);
    void showSpike(int which, const std::string& text);

    std::unique_ptr<ReachCombo> reachList_;
    kqt::GridKeyEdit edit_;
    Physical::FlowRange range_;
    bool loading_ = false;
    bool painting_ = false;
    bool processing_ = false;
    bool relisting_ = false;
    bool lastRead_ = false; // the last selection of a file loaded it
    bool processingSelects_ = false;
    int yearRow_ = 0, yearCol_ = 0; // the year grid's remembered cell
    std::vector<QWidget*> disabledWhileProcessing_;
};
