// The riparian vegetation editor: a row of boxes per vegetation type (growth, insect and
// detritus supply, tolerated water levels, flood damage), a sketched mortality curve each,
// the competition between the types, the table of substrate classes each type grows on, and
// a hundred-year succession test of one slice from bare ground. Every change is stored at once.
#pragma once
#include "platform/qt/qt_form.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kqt {
class Frame;
class Label;
class PictureBox;
class TextBox;
} // namespace kqt
namespace Main {
class PreviewGuard;
}

class VegPars : public kqt::Form {
    Q_OBJECT
public:
    explicit VegPars(QWidget* parent = nullptr);
    ~VegPars() override;

    void m_Change(int index);
    void Bug_Change(int index);
    void Det_Change(int index);
    void Wmin_Change(int index);
    void Wmax_Change(int index);
    void d_Change(int index);
    void c_Change(int index);
    void f_MouseDown(int index, int button, double x, double y);
    void f_MouseMove(int index, int button, double x, double y);
    void lbPresent_Click();
    void lbAbsent_Click();
    void pcClimax_MouseDown(int button, double x, double y);
    // Grows the test slice for a hundred years and draws the covers.
    void RunTest();

    // The rows of each type, 1..NVegTypes (element 0 is the heading row: `n`(0) and the
    // column headings in `heading`).
    std::vector<kqt::Label*> n;
    std::vector<kqt::TextBox*> m, Bug, Det, Wmin, Wmax, d;
    std::vector<kqt::PictureBox*> f;
    // Competition boxes 1..NVegTypes squared, with the (row type, column type) each edits,
    // under the column labels `n2`(1..NVegTypes).
    std::vector<kqt::TextBox*> c;
    std::vector<std::pair<int, int>> cTypes;
    std::vector<kqt::Label*> n2;
    // "Growth", "Bug prd", "Detr. prd", "Min", "Max", "Dkill".
    std::array<kqt::Label*, 6> heading{};

    kqt::Frame* substrateFrame = nullptr;
    kqt::PictureBox* pcClimax = nullptr;
    kqt::PictureBox* pcY = nullptr;
    kqt::PictureBox* pcX = nullptr;
    kqt::Label* lbPresent = nullptr;
    kqt::Label* lbAbsent = nullptr;
    kqt::Frame* testFrame = nullptr;
    kqt::PictureBox* VegShow = nullptr;

    // The climax table's brush: True "Present", False "Absent".
    bool Brush = true;
    bool Loaded = false;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void clearRows();
    void makeRow(int t);
    void showBrush();
    void layOut();
    std::unique_ptr<Main::PreviewGuard> runGuard_;
    kqt::Label* mortCaption_ = nullptr;
    kqt::Label* compCaption_ = nullptr;
    std::vector<QWidget*> testCaptions_;
    bool toldNoTestSlice_ = false;
};
