// The aquatic production editor: the 36 parameters of the oxygen, light, algae, detritus,
// benthos and drift steps, stored as they are typed, with previews of a test month along the
// river.
#pragma once
#include "biology/BaseProd_logic.h"
#include "platform/qt/qt_form.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace kqt {
class Label;
class PictureBox;
class ScrollingPage;
class TextBox;
} // namespace kqt
namespace Main {
class PreviewGuard;
class RunMessageScope;
} // namespace Main

class BaseProd : public kqt::Form {
    Q_OBJECT
public:
    explicit BaseProd(QWidget* parent = nullptr);
    ~BaseProd() override;

    // The parameter box of that name ("Text6", "txFineWgt", ...).
    kqt::TextBox* box(const std::string& name) const;
    void Text28_Change();
    void Text29_Change();
    void TestMonthFlows();
    void ProductionPreview();
    void OxygenPreview();

    kqt::TextBox* Text28 = nullptr; // month
    kqt::TextBox* Text29 = nullptr; // year
    kqt::PictureBox* OxProf = nullptr;
    kqt::PictureBox* AlgaeShow = nullptr;
    kqt::PictureBox* DetShow = nullptr;
    kqt::PictureBox* BenProf = nullptr;
    std::array<kqt::Label*, 4> lbYMax{}; // 1..3

    bool Loaded = false;
    ProdPreview::TestTime TestTime;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    enum class Guard { None, NotZero, AboveZero, DetritusSink };
    enum class Redraw { Nothing, Oxygen, Production };
    struct Param {
        const char* box;
        float* value;
        const char* caption;
        Guard guard;
        Redraw redraw;
    };
    static const std::vector<Param>& params();
    // A box's text stored into its parameter when taken; `leaving`: the box is left, and a text
    // passed over while typed is told and the box shows the parameter again.
    void changed(const Param& p, bool leaving);
    // The test year or month box as typed, `kept` the test time's value in use.
    void testTimeChanged(kqt::TextBox* box, const std::string& caption, int kept);
    bool runFlows();
    std::map<std::string, kqt::TextBox*> boxes_;
    kqt::ScrollingPage* sheet_ = nullptr;
    std::unique_ptr<Main::PreviewGuard> runGuard_;
    std::unique_ptr<Main::RunMessageScope> messages_;
    bool toldNoScenario_ = false;
};
