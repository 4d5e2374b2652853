// "Trophic Impact Linkages": the trophic links between prey and predator types, each a line
// between the two option groups, with the share of the prey's mortality the predator causes
// and the share of the predator's diet the prey supplies.
#pragma once
#include "biology/population_policy_edit.h"
#include "platform/qt/qt_form.h"
#include "platform/ui/ui_color.h"

#include <random>
#include <vector>

namespace kqt {
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TextBox;
} // namespace kqt

class frmPred : public kqt::Form {
    Q_OBJECT
public:
    explicit frmPred(QWidget* parent = nullptr);

    void PreyType_Click(int index);
    void PredType_Click(int index);
    void PredProp_Change();
    void FoodProp_Change();
    void Command1_Click();

    kqt::Frame* fPrey = nullptr;
    kqt::Frame* fPred = nullptr;
    // Types 1..NSpecies + 3 (element 0 unused); type 1 is there before the window loads.
    std::vector<kqt::OptionButton*> PreyType, PredType;
    kqt::TextBox* PredProp = nullptr;
    kqt::TextBox* FoodProp = nullptr;
    kqt::Label* Label1 = nullptr;
    kqt::Label* Label2 = nullptr;
    kqt::CommandButton* Command1 = nullptr;

    int prey() const { return prey_; }
    int predator() const { return pred_; }
    const Popsubs::LinkTable& links() const { return links_; }

protected:
    void Form_Load() override;
    // The food web and the production steps read the complements of the link sums.
    void Form_Unload(int& cancel) override;

private:
    ui::Color linkColor();
    void drawLink(int link, ui::Color color);
    void showPair();
    void changed(const Popsubs::LinkTable::Change& c, bool predation);
    Popsubs::LinkTable links_;
    int prey_ = 1, pred_ = 1;
    std::string shownProportion(bool predation) const;
    void showKept(kqt::TextBox* box, const std::string& kept);
    void typedProportion(bool predation);
    bool active_ = false;
    bool refusedShown_ = false; // the full-table message, once per pair chosen
    double y0_ = 0, dy_ = 0, preyX_ = 0, predX_ = 0;
    std::mt19937 random_{std::random_device{}()};
};
