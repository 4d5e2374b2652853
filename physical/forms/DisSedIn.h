// The monthly hydrograph and tributary input editor: the dam's monthly release from the record,
// a Riverware trace or a drawn one-year pattern (optionally relative to each year's volume), the
// two sediment-supplying tributaries' inflow, and the dam outflow's suspended sediment.
#pragma once
#include "platform/qt/qt_form.h"

#include <string>

namespace kqt {
// Forward declarations are enough for the pointers below and keep the control headers out of every
// file that includes this one.
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class TextBox;
} // namespace kqt
namespace Physical {
struct HydrographSettings;
}

// The control pointers are null until the constructor sets them, and each control belongs to the
// window or to one of its frames through its Qt parent.
class DisSedIn : public kqt::Form {
    Q_OBJECT
public:
    explicit DisSedIn(QWidget* parent = nullptr);

    void cbTribList_Click();
    void cbMonRel_Click();
    void cbRun_Click();
    void chkRelative_Click();
    // The index runs from 1 to 3: the record, the one-year user pattern, or a repeated year.
    void opSeqType_Click(int index);
    void SetFlow_MouseDown(int button, int shift, double x, double y);
    void SetFlow_MouseMove(int button, int shift, double x, double y);
    void SetFlow_MouseUp(int button, int shift, double x, double y);
    void txConstFlow_KeyPress(int& key);
    void txRepYr_KeyPress(int& key);
    void txYMax_KeyPress(int& key);
    void cmdExit_Click();
    void PopulateListBoxes();
    void PlotFlow();
    void GetRepYrData();

    kqt::ComboBox* cbTribList = nullptr;
    kqt::Frame* frDrawFrame = nullptr;
    kqt::PictureBox* SetFlow = nullptr;
    kqt::Label* lbYAxis = nullptr;
    kqt::TextBox* txYMax = nullptr;
    // Slot 0 stays null; the labels for January, June and December use 1 to 3.
    kqt::Label* lbMonth[4] = {};
    kqt::Label* lbCurVal = nullptr;
    kqt::Label* lbAnnVol = nullptr;
    kqt::Label* lbAnnVolCap = nullptr;
    kqt::TextBox* txConstFlow = nullptr;
    // Slot 0 stays null, so a button's index equals the sequence type it stands for.
    kqt::OptionButton* opSeqType[4] = {};
    kqt::TextBox* txRepYr = nullptr;
    kqt::ComboBox* cbMonRel = nullptr;
    kqt::ComboBox* cbRun = nullptr;
    kqt::Frame* frMVD = nullptr;
    kqt::CheckBox* chkRelative = nullptr;
    kqt::TextBox* txMaxRelSeasonAdjust = nullptr;
    kqt::TextBox* txMVDSSConc = nullptr;
    kqt::TextBox* txPreMVDPropSand = nullptr;
    kqt::TextBox* txPostMVDPropSand = nullptr;
    kqt::CheckBox* chkHistMVDSSConc = nullptr;
    kqt::CommandButton* cmdExit = nullptr;
    kqt::Label* Label1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    bool commit();
    // Fills the set from the boxes and leaves the stored settings alone, so the caller can drop
    // the set after a refusal.
    bool typedSettings(Physical::HydrographSettings& set);
    void showAnnualVolume();
    // True during Form_Load and while a failed choice is being put back; the record and trace
    // handlers return at once.
    bool loading_ = false;
    // Holds the result of the last commit, so that closing after Exit does not repeat it.
    bool committed_ = false;
};
