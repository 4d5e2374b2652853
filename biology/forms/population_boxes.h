// What the population editors' boxes share: a box tinted to show a value it cannot store, and
// the whole-number parameters kept within the population file's limits (red while outside
// them, told once when the box is left, and then showing the value kept).
#pragma once
#include "biology/FparEdit_logic.h"
#include "platform/ui/ui_color.h"

class QWidget;
namespace kqt {
class TextBox;
}

namespace PopBoxes {

void Tint(QWidget* box, ui::Color c);
// Stores the box's whole number into `stored` when it lies within the parameter's limits;
// the box shows red while it does not. True when stored.
bool StoreWhole(kqt::TextBox& box, Popsubs::WholeParameter p, basic::Integer& stored);
// The box left: a value outside the limits, or no number, is told (naming the species, the
// box by its `caption` and the range) and the box shows the stored value again.
void LeaveWhole(kqt::TextBox& box, Popsubs::WholeParameter p, basic::Integer species,
                basic::Integer stored, const std::string& caption);

} // namespace PopBoxes
