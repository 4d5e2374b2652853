// The dump window: the analyst marks the result variables and reaches to write, and OK writes
// the stored results of the current run slot to a comma-separated file.
#pragma once
#include "platform/qt/qt_form.h"

namespace kqt {
class Grid;
class Label;
class CommandButton;
} // namespace kqt

class frmDump : public kqt::Form {
    Q_OBJECT
public:
    explicit frmDump(QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();
    void g_Click();
    void g_RowColChange();
    void g_SelChange();
    void gR_Click();
    void gR_RowColChange();
    void gR_SelChange();

    kqt::Grid* g = nullptr;  // the variables, one per map legend
    kqt::Grid* gR = nullptr; // the simulated reaches
    kqt::Label* Label1 = nullptr;
    kqt::CommandButton* cmdOK = nullptr;
    kqt::CommandButton* cmdCancel = nullptr;

protected:
    void Form_Load() override;

private:
    void fitColumns();
    void rowColChange(kqt::Grid& grid);
    void toggleSelection(kqt::Grid& grid);
    bool loading_ = false;
    bool toggling_ = false;
    int row_ = 1, col_ = 1; // the remembered cell, shared by both grids
};
