// The dam outflow temperature editor: the base, experimental and equilibrium temperature of
// each month, the years that release the experimental temperatures, the reaches' heat exchange
// rate, and the write-back of the base and equilibrium temperatures to the physical workbook.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_grid_edit.h"

#include <string>

namespace kqt {
class CheckBox;
class CommandButton;
class Grid;
class Label;
class TextBox;
} // namespace kqt

class frmTemp : public kqt::Form {
    Q_OBJECT
public:
    explicit frmTemp(QWidget* parent = nullptr);

    void gdT_Click();
    void gdT_KeyPress(int& key);
    void gdYear_RowColChange();
    void gdYear_SelChange();
    void gdYear_Click();
    void gdYear_KeyPress(int& key);
    void cmdOK_Click();
    void EditGridKey(int key);
    void ResetGridEdit();
    // False when the workbook could not take the temperatures (the reason has been shown).
    bool SaveTempData(const std::string& workbook, const std::string& sheet);

    kqt::Grid* gdT = nullptr;
    kqt::Grid* gdYear = nullptr;
    kqt::TextBox* txHeatEx = nullptr;
    kqt::CheckBox* chkSave = nullptr;
    kqt::CommandButton* cmdOK = nullptr;

protected:
    void Form_Load() override;

private:
    void toggleYears();
    kqt::GridKeyEdit edit_;
    bool loading_ = false;
    bool toggling_ = false;
    int yearRow_ = 1, yearCol_ = 1;
};
