// "Edit harvest mortality rates over time": each species' harvest rate over the simulation
// years 1..100, sketched with the mouse as red bars, and its minimum age taken. The rows
// scroll when they do not fit on the screen.
#pragma once
#include "platform/qt/qt_form.h"

#include <vector>

class QScrollArea;
namespace kqt {
class CommandButton;
class Label;
class PictureBox;
class TextBox;
} // namespace kqt

class fishing : public kqt::Form {
    Q_OBJECT
public:
    explicit fishing(QWidget* parent = nullptr);

    void fishshape_MouseDown(int index, int button, int shift, double x, double y);
    void fishshape_MouseMove(int index, int button, int shift, double x, double y);
    void fishshape_MouseUp(int index, int button, int shift, double x, double y);
    void agef_Change(int index);
    void Command1_Click();

    // Rows 1..NSpecies (element 0 unused); row 1 is there before the window loads.
    std::vector<kqt::PictureBox*> FishShape;
    std::vector<kqt::TextBox*> agef;
    kqt::Label* Label1 = nullptr;
    kqt::CommandButton* Command1 = nullptr;
    // What the form shows: the rows, the names and the year axis drawn on it; it scrolls in
    // `scroll` when taller than the screen.
    kqt::PictureBox* sheet = nullptr;
    QScrollArea* scroll = nullptr;

protected:
    void Form_Load() override;

private:
    void makeRow(int s);
    void drawRates(int s);
    // The minimum age as typed, stored when a whole number of 16 bits; another is told, naming
    // the species, and the box shows the age kept. A text still growing into a number ("",
    // "-") is passed over until the box is left (`leaving`).
    void ageTyped(int index, bool leaving);
    std::vector<bool> drawing_; // by row
    double lastX_ = 0;          // the last pointer position, shared by the rows
};
