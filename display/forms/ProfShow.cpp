#include "display/forms/ProfShow.h"

#include "biology/Production.h"
#include "physical/Sediment.h"
#include "platform/qt/layout_qt.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "state/Main_state.h"
#include "state/ProfShow_panels.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
using kqt::tw;
} // namespace

ProfShow::ProfShow(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Cross-Section vs. Reach Profiles");
    setStyle(Style{true, false, false, false, false});
    resize(tw(0, 0, 9000, 6000).size());
    area_ = std::make_unique<WidgetArea>(this);
    const char* captions[4] = {"", "Algae", "Riparian", "Sediment"};
    for (int i = 1; i <= 3; ++i) {
        auto* f = new kqt::Frame(this);
        f->SetCaption(captions[i]);
        frProf[i] = f;
        DR[i] = new kqt::PictureBox(f);
        DR[i]->setGeometry(tw(700, 300, 3000, 1000));
        DR[i]->bindPicture(&ReachDepth::DR(i));
        ReachDepth::DR(i).BackColor = ui::RGB(240, 240, 240);
        // The vegetation panel's bare slices are black: its index-stage lines are white.
        if (i == 2)
            ReachDepth::DR(i).ForeColor = ui::RGB(255, 255, 255);
        auto label = [f](const char* text) {
            auto* l = new kqt::Label(f);
            l->SetCaption(text);
            l->adjustSize();
            return l;
        };
        lbDepth[i] = label(i == 1 ? " Depth" : " Depth ");
        lb0[i] = label("0 ft.");
        lb100[i] = label("100 ft.");
        lbVessa[i] = label("MVD");
        lbTolby[i] = label("Tolby");
        lbDSloc[i] = label("Downstream location");
        controls_[i] = std::make_unique<kqt::WidgetControl>(f);
    }
    cbVeg = new kqt::ComboBox(frProf[2]);
    cbVeg->setGeometry(tw(2000, 0, 2400, 300));
    cbVeg->Click = [this] { cbVeg_Click(); };
    cbMorphType = new kqt::ComboBox(frProf[3]);
    cbMorphType->setGeometry(tw(2000, 0, 2400, 300));
    cbMorphType->Click = [this] { cbMorphType_Change(); };
}

ProfShow::~ProfShow() {
    resizer_.RemoveAll();
    for (int i = 1; i <= 3; ++i)
        if (DR[i])
            DR[i]->bindPicture(nullptr);
}

void ProfShow::Form_Load() {
    cbVeg->Clear();
    if (!Main::PhysicalOnly) {
        Production::ResetVegetation();
        for (int t = 1; t <= Production::NVegTypes; ++t)
            cbVeg->AddItem(Production::VegTypeName(t));
        // The first type is chosen from the start; choosing it draws the panel.
        if (Production::NVegTypes > 0)
            cbVeg->SetListIndex(0);
    }
    ReachDepth::VegTypeIndex = cbVeg->ListIndex();
    cbMorphType->Clear();
    cbMorphType->AddItem("Eddies");
    cbMorphType->AddItem("Channel Margins");
    // The first storage type is chosen from the start, so the panel never reads a type 0.
    cbMorphType->SetListIndex(0);
    ReachDepth::MorphTypeIndex = 0;
    InitForm();
}

void ProfShow::InitForm() {
    setUpdatesEnabled(false);
    resizer_.RemoveAll();
    resizer_.aspect = 3.0f;
    resizer_.buffer = 50;
    resizer_.SetParent(*area_);
    for (int i = 1; i <= 3; ++i) {
        const bool shown = Main::CXProfile(i) == 1;
        frProf[i]->setVisible(shown);
        if (shown)
            resizer_.add(*controls_[i]);
    }
    resizer_.Resize();
    FrameLayout();
    setUpdatesEnabled(true);
}

void ProfShow::FrameLayout() {
    const int gap = 6;
    for (int i = 1; i <= 3; ++i) {
        const ui::Rect frame = kqt::toTwips(frProf[i]->geometry());
        const double left = 700, top = 300;
        // A frame squeezed below the picture's margins leaves the picture without size.
        const double w = std::max(0.0, frame.width - 1000), h = std::max(0.0, frame.height - 650);
        DR[i]->setGeometry(tw(left, top, w, h));
        const QRect pic = DR[i]->geometry();
        // Under the picture: the dam at its left end, the last reach at its right end and the
        // axis caption in the middle, shown only where it clears both ends.
        const int below = pic.bottom() + 1 + kqt::toPx(50);
        lbVessa[i]->move(pic.left(), below);
        lbTolby[i]->move(std::max(lbVessa[i]->geometry().right() + gap,
                                  pic.right() + 1 - lbTolby[i]->width()),
                         below);
        lbDSloc[i]->move(pic.center().x() - lbDSloc[i]->width() / 2, below);
        lbDSloc[i]->setVisible(lbDSloc[i]->x() >= lbVessa[i]->geometry().right() + gap &&
                               lbDSloc[i]->geometry().right() + gap <= lbTolby[i]->x());
        placeDepthCaptions(i, pic, below);
    }
    // The type lists stand in their frames' top border, centred, right of the frame's caption
    // and never past its right edge.
    for (auto [frameIndex, list] : {std::pair{2, cbVeg}, std::pair{3, cbMorphType}}) {
        kqt::Frame* f = frProf[frameIndex];
        const int captionRight = 12 + f->fontMetrics().horizontalAdvance(f->title()) + gap;
        const int room = std::max(0, f->width() - captionRight - gap);
        const int listWidth = std::min(kqt::toPx(2400.0), room);
        list->setGeometry(std::max(captionRight, f->width() / 2 - listWidth / 2), 0, listWidth,
                          list->height());
    }
}

// Left of the picture: the depth range at its top and bottom and " Depth" at mid height
// between them. The range captions stand centred on the picture's top and bottom edges, like a
// scale's figures, as far as the frame's line above and the row of captions under the picture
// let them; a picture too low for " Depth" between them at the window's font (a fifth
// of a small main window) sets the three smaller, down to seven tenths, before it gives way.
void ProfShow::placeDepthCaptions(int i, const QRect& pic, int rowBelow) {
    const int x = kqt::toPx(20);
    // Under the frame's line, the blank above a caption's letters allowed to reach it.
    const int topLimit = frProf[i]->contentsRect().top() - 2;
    const int bottomLimit = rowBelow - 1;
    const QFont base = frProf[i]->font();
    auto place = [&](const QFont& font) {
        for (kqt::Label* l : {lb100[i], lbDepth[i], lb0[i]}) {
            l->setFont(font);
            l->adjustSize();
            l->resize(l->width(), l->fontMetrics().height());
        }
        const int h = lb100[i]->height();
        lb100[i]->move(x, std::max(topLimit, pic.top() - h / 2));
        lb0[i]->move(x, std::max(lb100[i]->geometry().bottom() + 1,
                                 std::min(bottomLimit + 1 - h, pic.bottom() + 1 - h / 2)));
        const int top = lb100[i]->geometry().bottom() + 1, bottom = lb0[i]->y() - 1;
        lbDepth[i]->move(x, std::clamp(pic.center().y() - h / 2, top, std::max(top, bottom - h)));
        return lbDepth[i]->y() >= top && lbDepth[i]->geometry().bottom() < bottom;
    };
    bool fits = false;
    for (int percent = 100; !fits && percent >= 70; percent -= 5) {
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() * percent / 100);
        fits = place(font);
    }
    if (!fits)
        place(base);
    lbDepth[i]->setVisible(fits);
}

void ProfShow::Form_Resize() {
    resizer_.Resize();
    FrameLayout();
    // The panels are drawn again at their new size at once, not at the next month (a run
    // paused or ended keeps what its last month drew).
    Sediment::DrawSedimentProfile();
    if (!Main::PhysicalOnly) {
        // The algae as the last month's step left them; the month itself is not read.
        basic::Integer month = 0;
        Production::DrawAlgaeProfile(month);
        Production::DrawVegetationProfile();
    }
}

void ProfShow::cbVeg_Click() {
    ReachDepth::VegTypeIndex = cbVeg->ListIndex();
    Production::DrawVegetationProfile();
}

void ProfShow::cbMorphType_Change() {
    ReachDepth::MorphTypeIndex = std::max(0, cbMorphType->ListIndex());
    Sediment::DrawSedimentProfile();
}
