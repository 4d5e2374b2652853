// The cross-section viewer: a reach's surveyed cross sections, each section's stages drawn
// against the reach's own stage-discharge curve, and the reach's substrate by discharge level.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/ui/ui_control.h"
#include "platform/workbook/workbook.h"
#include "state/Main_windows.h"

#include <optional>

namespace kqt {
class ComboBox;
class Grid;
class Label;
class PictureBox;
} // namespace kqt

class frmXSections : public kqt::Form {
    Q_OBJECT
public:
    explicit frmXSections(QWidget* parent = nullptr);

    void InitForm();
    void cbReaches_Click();
    void cbXSection_Click();
    void load_cbXSection(int reach);
    void PlotWidthDischarge(double mile);
    void LoadSubstrateGrid(int reach);

    kqt::ComboBox* cbReaches = nullptr;
    kqt::ComboBox* cbXSection = nullptr;
    kqt::PictureBox* picGraph1 = nullptr;
    kqt::Label* lbMaxWidth = nullptr;
    kqt::Label* lbMinWidth = nullptr;
    kqt::Grid* gd = nullptr;

    std::optional<wb::Database> MileDb;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // The reach list as the shared reach-list filler sees it.
    struct ReachList : Main::ReachListView {
        kqt::ComboBox* combo = nullptr;
        void Clear() override;
        void AddItem(const std::string& line) override;
        void SetListIndex(int index) override;
    } reachList_;
    ui::TextTarget maxText_, minText_;
    int shownReach_ = 0; // the reach whose sections the list holds
};
