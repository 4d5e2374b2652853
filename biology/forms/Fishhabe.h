// The "Edit anmal habitat dependencies" window: for one species at a time, how each of the six
// habitat factors acts on each of its three life stages, as a response curve sketched with the
// mouse over a base point; below them the young's vulnerability by month of age, the breeding
// month and the switch that sets reach capacities from habitat alone. After a run the stage-1
// curves also mark where each reach lies and how well it recruits. Every change is stored at
// once.
#pragma once
#include "platform/basic/basic.h"
#include "platform/qt/qt_form.h"

#include <QFont>
#include <QSizeF>

#include <array>
#include <utility>

namespace kqt {
class CheckBox;
class ComboBox;
class CommandButton;
class Label;
class PictureBox;
class TextArea;
class TextBox;
} // namespace kqt

class Fishhabe : public kqt::Form {
    Q_OBJECT
public:
    static constexpr int NPanels = 18;

    explicit Fishhabe(QWidget* parent = nullptr);

    // The factor (1..6) and the life stage (1..3) of curve panel i (1..18).
    static int ifact(int i);
    static int istan(int i);

    // Shows species s: its curves, base arrows, maxima, reach marks, vulnerability, breeding
    // month and habitat-only switch.
    void RefreshData(int s);
    void drawarrow(int i);

    void cbSpecies_Click();
    void patternshow_MouseDown(int i, int button, int shift, double x, double y);
    void patternshow_MouseMove(int i, int button, int shift, double x, double y);
    void patternshow_MouseUp(int i, int button, int shift, double x, double y);
    void patternclear_Click(int i);
    void SetBase_MouseDown(int i, int button, int shift, double x, double y);
    void SetBase_MouseMove(int i, int button, int shift, double x, double y);
    void VulTime_MouseDown(int button, int shift, double x, double y);
    void VulTime_MouseMove(int button, int shift, double x, double y);
    void breedtime_Change();
    void SetHabFlag_Click();
    void ex_Click();

    kqt::ComboBox* cbSpecies = nullptr;
    // Panels 1..18 (element 0 unused).
    std::array<kqt::PictureBox*, NPanels + 1> Patternshow{}, SetBase{};
    std::array<kqt::CommandButton*, NPanels + 1> Patternclear{};
    std::array<kqt::Label*, NPanels + 1> baseval{}, MaxVal{};
    kqt::PictureBox* VulTime = nullptr;
    kqt::Label* vulcaption = nullptr;
    // The ages 1..12 under their months' bars (element 0 unused), "age (months)" after them.
    std::array<kqt::Label*, 13> vulage{};
    kqt::Label* vulagelabel = nullptr;
    kqt::Label* breedlabel = nullptr;
    kqt::TextBox* breedtime = nullptr;
    kqt::CheckBox* SetHabFlag = nullptr;
    kqt::TextArea* notes = nullptr;
    kqt::CommandButton* ex = nullptr;

    // The species shown.
    basic::Integer c = 1;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    // Whether species c has habitat tables to show and edit (none before a file is loaded).
    bool shown() const;
    QSizeF layout(double sx, double sy, bool place);
    static double agesWidth(const QFont& f);
    void placeAges(double left, double top, double width);
    std::pair<double, double> panelScales(QSizeF room);
    void openingSize();
    bool laidOut_ = false; // the pictures' scales are set and a species is shown
    void showVulnerability(int month);
    // Per panel, whether the left button went down on it and has not come up yet.
    std::array<bool, NPanels + 1> drawing_{};
    // The last pointer position across a curve, shared by all panels.
    double lastX_ = 0;
};
