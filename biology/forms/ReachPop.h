// The reach population editor: the parameters of one indicator population at a time, stored
// as they are typed, with its recruitment response to food and a 50-year test on a food
// pattern the analyst sketches.
#pragma once
#include "biology/ReachPop_logic.h"
#include "platform/qt/qt_form.h"

#include <memory>
#include <vector>

namespace kqt {
class Frame;
class Label;
class OptionButton;
class PictureBox;
class TextBox;
} // namespace kqt
namespace Main {
class PreviewGuard;
} // namespace Main

class ReachPop : public kqt::Form {
    Q_OBJECT
public:
    explicit ReachPop(QWidget* parent = nullptr);
    ~ReachPop() override;

    void Option1_Click(int index);
    void ShowPopulation();
    void DrawResponseCurve();
    void RunTest();

    kqt::Frame* fraSelect = nullptr;
    std::vector<kqt::OptionButton*> Option1; // 1..NIndPops, made at load
    kqt::TextBox* popr = nullptr;
    kqt::TextBox* pops = nullptr;
    kqt::TextBox* popv = nullptr;
    kqt::TextBox* popa1 = nullptr;
    kqt::TextBox* popa2 = nullptr;
    std::vector<kqt::Label*> popc;     // 1..NIndFoodTypes, made at load
    std::vector<kqt::TextBox*> PopF;   // 1..NIndFoodTypes, made at load
    kqt::PictureBox* vshow = nullptr;  // the recruitment response
    kqt::TextBox* fmax = nullptr;
    kqt::PictureBox* foodplot = nullptr;
    kqt::PictureBox* ShowPop = nullptr;
    kqt::Label* Label9 = nullptr; // the test's top value

    int Selected = 0;  // the population shown, 0 while loading or with none in the file
    float FMax = 10;   // the test's maximum food
    IndPopPreview::FoodPattern Food{};

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void makeOptions();
    void makeFoodShares();
    void parameterChanged(kqt::TextBox* box);
    void fmaxChanged();
    void sketch(int button, double x, double y);
    QWidget* body_ = nullptr; // everything under the population frame
    std::unique_ptr<Main::PreviewGuard> runGuard_;
    bool filling_ = false; // the boxes are being given the shown population's values
    bool fromFmax_ = false;
};
