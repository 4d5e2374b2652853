#include "biology/forms/HatchMan.h"

#include "biology/Popsubs.h"
#include "biology/population_policy_edit.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/ui_picture.h"

#include <cmath>

namespace {

using kqt::tw;

constexpr double BoxHeight = 285, FormWidth = 5100;

double rowTop(int s) {
    return std::nearbyint((BoxHeight + 30) * s);
}

} // namespace

HatchMan::HatchMan(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Set Hatchery Stocking Policy");
    Label1 = new kqt::Label(this);
    Label1->SetCaption(
        "Stock                          Base Juvs.     Hatch.add/yr     st. year  end yr. .");
    Label1->setGeometry(tw(0, 0, FormWidth, BoxHeight));
    basejuv.assign(2, nullptr);
    fert.assign(2, nullptr);
    fertyr1.assign(2, nullptr);
    fertyr2.assign(2, nullptr);
    makeRow(1);
    resize(tw(0, 0, FormWidth, 3 * BoxHeight).size());
}

void HatchMan::makeRow(int s) {
    if (fert[s])
        return;
    const double y = rowTop(s);
    auto* juv = new kqt::Label(this);
    juv->SetBackColor(ui::RGB(255, 255, 192));
    juv->setGeometry(tw(1560, y, 1100, BoxHeight));
    basejuv[s] = juv;
    const auto box = [&](double left, double width) {
        auto* b = new kqt::TextBox(this);
        b->setGeometry(tw(left, y, width, BoxHeight));
        b->show();
        return b;
    };
    fert[s] = box(2760, 900);
    fertyr1[s] = box(3720, 540);
    fertyr2[s] = box(4320, 540);
    fert[s]->Change = [this, s] { fert_Change(s); };
    fertyr1[s]->Change = [this, s] { fertyr1_Change(s); };
    fertyr2[s]->Change = [this, s] { fertyr2_Change(s); };
    juv->show();
}

void HatchMan::Form_Load() {
    std::string refused;
    const std::vector<float> juveniles = Popsubs::HatcheryBaseJuveniles(refused);
    if (!refused.empty())
        ui::MsgBox(refused, ui::vbOKOnly);
    const int n = Popsubs::NSpecies;
    // As tall as the designed (species + 2) box heights, or as the rows need.
    // The heading is wider than the boxes in today's fonts: the window takes its width.
    const QSize box = tw(0, 0, FormWidth, std::max((n + 2) * BoxHeight, rowTop(n) + BoxHeight + 60)).size();
    const int width = std::max(box.width(), Label1->sizeHint().width() + 8);
    Label1->resize(width, Label1->height());
    setFixedSize(width, box.height());
    const int rows = std::max(n, 1) + 1;
    basejuv.resize(rows, nullptr);
    fert.resize(rows, nullptr);
    fertyr1.resize(rows, nullptr);
    fertyr2.resize(rows, nullptr);
    for (int s = 2; s <= n; ++s)
        makeRow(s);
    for (QWidget* w : {static_cast<QWidget*>(basejuv[1]), static_cast<QWidget*>(fert[1]),
                       static_cast<QWidget*>(fertyr1[1]), static_cast<QWidget*>(fertyr2[1])})
        w->setVisible(n >= 1);

    ui::Picture& form = Canvas();
    form.Cls();
    for (int s = 1; s <= n; ++s) {
        form.CurrentX = 0;
        form.CurrentY = rowTop(s);
        form.Print(Popsubs::SpeciesName(s));
        basejuv[s]->SetCaption(basic::Format(juveniles[s], "#.###"));
        fert[s]->SetText(basic::GenS(Popsubs::HatchAdd(s)));
        fertyr1[s]->SetText(basic::GenS(float(Popsubs::HatchYr1(s))));
        fertyr2[s]->SetText(basic::GenS(Popsubs::HatchYr2(s)));
    }
    form.Refresh();
}

void HatchMan::fert_Change(int index) {
    Popsubs::StoreSingle(Popsubs::HatchAdd(index), fert[index]->Text());
}

void HatchMan::fertyr1_Change(int index) {
    basic::Integer v = 0;
    if (Popsubs::IntegerFromText(fertyr1[index]->Text(), v))
        Popsubs::HatchYr1(index) = v;
}

void HatchMan::fertyr2_Change(int index) {
    Popsubs::StoreSingle(Popsubs::HatchYr2(index), fertyr2[index]->Text());
}
