/*
 * Tints edit boxes and guards whole-number parameters in two stages: StoreWhole judges the text
 * and colours the box without a message, and LeaveWhole tells the user about text still refused
 * and restores the stored value.
 */
#include "biology/forms/population_boxes.h"

#include "platform/qt/qt_controls.h"
#include "platform/ui/ui_host.h"

#include <QPalette>

namespace PopBoxes {

void Tint(QWidget* w, ui::Color c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, QColor(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c)));
    w->setPalette(pal);
}

bool StoreWhole(kqt::TextBox& box, Popsubs::WholeParameter p, basic::Integer& stored) {
    // Parsed into a local, so refused text leaves the stored value as it was.
    basic::Integer v = 0;
    const bool ok = Popsubs::WholeFromText(p, box.Text(), v);
    Tint(&box, ok ? ui::RGB(255, 255, 255) : ui::RGB(255, 0, 0));
    if (ok)
        stored = v;
    return ok;
}

void LeaveWhole(kqt::TextBox& box, Popsubs::WholeParameter p, basic::Integer species,
                basic::Integer stored, const std::string& caption) {
    basic::Integer v = 0;
    if (Popsubs::WholeFromText(p, box.Text(), v))
        return;
    ui::MsgBox(Popsubs::WholeLimitMessage(p, species, box.Text(), caption, stored), ui::vbOKOnly);
    box.SetText(basic::GenS(float(stored)));
}

} // namespace PopBoxes
