// The tributary and backwater habitat window: for one reach, the tributary's accessible length,
// the full size of each warm-water habitat kind and its extent against flow, sketched with the
// mouse as 21 green bars.
#pragma once
#include "platform/basic/basic.h"
#include "platform/inputs/parameter_file.h"
#include "platform/qt/qt_form.h"
#include "state/Main_windows.h"

#include <string>

namespace inputs {
struct Domain;
}

namespace kqt {
class ComboBox;
class Label;
class PictureBox;
class TextBox;
} // namespace kqt

class TribHab : public kqt::Form, public Main::ReachListView {
    Q_OBJECT
public:
    explicit TribHab(QWidget* parent = nullptr);

    void cbSelReach_Click();
    void Lena_Change();
    void Wmax_Change(int index);
    void Hab_MouseDown(int index, int button, int shift, double x, double y);
    void Hab_MouseMove(int index, int button, int shift, double x, double y);
    // Shows the shown reach's length, sizes, curves and backwater count.
    void Redraw();

    // Main::ReachListView, over cbSelReach
    void Clear() override;
    void AddItem(const std::string& line) override;
    void SetListIndex(int index) override;

    kqt::ComboBox* cbSelReach = nullptr;
    kqt::TextBox* Lena = nullptr;
    // Rows 1..3: tributary, ponds, warm backwaters (element 0 unused).
    kqt::TextBox* Wmax[4] = {};
    kqt::PictureBox* Hab[4] = {};
    kqt::Label* Hab1[4] = {};
    kqt::Label* hab2[4] = {};
    kqt::Label* hab3[4] = {};
    kqt::Label* lbBackNum = nullptr;

    basic::Integer ShownReach = 0;

protected:
    void Form_Load() override;

private:
    void sketch(int index, double x, double y);
    void drawBar(int index, int flowClass, float extent);
    // `into` is the element of `table` at `at` (the reach, the habitat kind).
    void storeTyped(kqt::TextBox& box, const std::string& caption, const basic::Array<float>& table,
                    float& into, const inputs::At& at);
    // The boxes are being filled from the tables: their change handlers store nothing.
    bool filling_ = false;
};
