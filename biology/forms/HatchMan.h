// "Set Hatchery Stocking Policy": each species' hatchery additions per year and its first and
// last stocking year, beside its equilibrium number of age-1 juveniles.
#pragma once
#include "platform/qt/qt_form.h"

#include <QRect>

#include <string>
#include <vector>

namespace kqt {
class Label;
class TextBox;
} // namespace kqt

class HatchMan : public kqt::Form {
    Q_OBJECT
public:
    explicit HatchMan(QWidget* parent = nullptr);

    void fert_Change(int index);
    void fert_LostFocus(int index);
    void fertyr1_Change(int index);
    void fertyr2_Change(int index);

    kqt::Label* Label1 = nullptr;
    // Rows 1..NSpecies (element 0 unused); row 1 is there before the window loads.
    std::vector<kqt::Label*> basejuv;
    std::vector<kqt::TextBox*> fert, fertyr1, fertyr2;

protected:
    void Form_Load() override;

private:
    QRect columnAt(int c, int s) const;
    void makeRow(int s);
    void placeRow(int s);
    void yearLeft(kqt::TextBox* box, const std::string& caption, int index, float kept);
};
