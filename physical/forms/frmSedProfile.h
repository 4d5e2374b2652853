// The sand-storage-by-slice window, shown when the graphics settings ask for it: a picture
// with its depth range boxes and the index-stage switch.
#pragma once
#include "platform/basic/basic.h"
#include "platform/qt/qt_form.h"

namespace kqt {
class CheckBox;
class Label;
class PictureBox;
class TextBox;
} // namespace kqt

class frmSedProfile : public kqt::Form {
    Q_OBJECT
public:
    explicit frmSedProfile(QWidget* parent = nullptr);

    void txMax_Change();
    void txMin_Change();
    void chkShowIndexStages_Click();

    kqt::PictureBox* pcCross = nullptr;
    kqt::TextBox* txMax = nullptr;
    kqt::TextBox* txMin = nullptr;
    kqt::CheckBox* chkShowIndexStages = nullptr;
    kqt::Label* lbHorDist = nullptr;
    kqt::Label* lbDepth = nullptr;

    bool Loading = false;
    basic::Integer DepthMax = 0, DepthMin = 0;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    bool loadedOnce_ = false;
};
