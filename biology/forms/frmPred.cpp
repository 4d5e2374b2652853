/*
 * Edits the links between prey and predator types, one pair at a time, and draws each link as a
 * line between the two option groups. Loading lays out a button per type in both groups, loads
 * links_ and draws its links. A click on a button sets prey_ or pred_ and refills both boxes from
 * the pair's link, if it has one. Text typed in a box goes through typedProportion to the link
 * table, and changed then draws a new link or tells what was not taken. While active_ is false the
 * handlers return at once, which lets loading, removal and showKept set controls without causing
 * edits.
 */
#include "biology/forms/frmPred.h"

#include "biology/Popsubs.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/ui_picture.h"

#include <algorithm>
#include <cmath>

namespace {

using kqt::tw;

// Positions are in twips. The gap between the frames, from 2100 to 2880, is where the links' lines
// run.
constexpr double FrameTop = 480, FrameWidth = 2100, PredLeft = 2880;
constexpr double BoxLeft = PredLeft + FrameWidth + 240, TextWidth = 3200,
                 FormWidth = BoxLeft + TextWidth + 120;

// Tall enough that every type's button is at least 360 twips high.
double frameHeight(int types) {
    // One row more than there are types is counted, as the buttons start half a row down: nine
    // types fit in 3600 twips, ten need 3960.
    return std::max(3600.0, (types + 1) * 360.0);
}

const char* const PredationCaption = "Proportion of prey mortality caused by this predator type";
const char* const DietCaption = "Proportion of predator's diet contributed by this prey type";

} // namespace

frmPred::frmPred(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Trophic Impact Linkages");
    fPrey = new kqt::Frame(this);
    fPrey->SetCaption("Prey Type");
    fPred = new kqt::Frame(this);
    fPred->SetCaption("Predator type");
    // Element 0 stays null so that a type's number is its index.
    PreyType.assign(2, nullptr);
    PredType.assign(2, nullptr);
    PreyType[1] = new kqt::OptionButton(fPrey);
    PredType[1] = new kqt::OptionButton(fPred);
    PreyType[1]->Click = [this] { PreyType_Click(1); };
    PredType[1]->Click = [this] { PredType_Click(1); };

    Label1 = new kqt::Label(this);
    Label1->SetCaption(PredationCaption);
    Label1->setWordWrap(true);
    Label1->setGeometry(tw(BoxLeft, FrameTop, TextWidth, 480));
    PredProp = new kqt::TextBox(this);
    PredProp->setGeometry(tw(BoxLeft, FrameTop + 540, 1200, 315));
    PredProp->Change = [this] { PredProp_Change(); };
    Label2 = new kqt::Label(this);
    Label2->SetCaption(DietCaption);
    Label2->setWordWrap(true);
    Label2->setGeometry(tw(BoxLeft, FrameTop + 1080, TextWidth, 480));
    FoodProp = new kqt::TextBox(this);
    FoodProp->setGeometry(tw(BoxLeft, FrameTop + 1620, 1200, 315));
    FoodProp->Change = [this] { FoodProp_Change(); };
    Command1 = new kqt::CommandButton(this);
    Command1->setText("Remove link");
    Command1->setGeometry(tw(BoxLeft, FrameTop + 2220, 1500, 400));
    Command1->Click = [this] { Command1_Click(); };

    fPrey->setGeometry(tw(0, FrameTop, FrameWidth, 3600));
    fPred->setGeometry(tw(PredLeft, FrameTop, FrameWidth, 3600));
    resize(tw(0, 0, FormWidth, FrameTop + 3600 + 240).size());
    setStyle(Style{false, false, true, false, false});
}

void frmPred::Form_Load() {
    using namespace Popsubs;
    // Held false until the end of loading, so that setting the buttons and boxes below is not
    // taken as the user's choice or typing.
    active_ = false;
    const int n = NSpecies, types = n + 3;
    const double height = frameHeight(types);
    fPred->setGeometry(tw(PredLeft, FrameTop, FrameWidth, height));
    fPrey->setGeometry(tw(0, FrameTop, FrameWidth, height));
    setFixedSize(tw(0, 0, FormWidth, FrameTop + height + 240).size());
    // n + 4 is types + 1, the row count frameHeight allows for, so nine types in 3600 twips get
    // 360 each.
    dy_ = height / (n + 4);
    y0_ = FrameTop + 50;
    preyX_ = FrameWidth;
    predX_ = PredLeft;
    // The three types after the species are named at every load, because their places move with
    // NSpecies.
    SpeciesName(n + 1) = "Aquat. insects";
    SpeciesName(n + 2) = "Terr. insects";
    SpeciesName(n + 3) = "Cladophora";
    // Each type's button is centred on the height its links' lines end at.
    PreyType.resize(types + 1, nullptr);
    PredType.resize(types + 1, nullptr);
    for (int t = 1; t <= types; ++t) {
        // Buttons already made, by the constructor or an earlier load, are kept and only placed
        // and named again. Prey and predator buttons are made in pairs, so testing one is enough.
        if (!PreyType[t]) {
            PreyType[t] = new kqt::OptionButton(fPrey);
            PredType[t] = new kqt::OptionButton(fPred);
            PreyType[t]->Click = [this, t] { PreyType_Click(t); };
            PredType[t]->Click = [this, t] { PredType_Click(t); };
        }
        // Relative to the frame. With dy_ at 360, button 1 spans 230 to 590 and its centre is 410,
        // which on the form is 480 + 410 = 890, the same as y0_ + dy_ * 1 in drawLink.
        const double top = 50 + dy_ / 2 + (t - 1) * dy_;
        PreyType[t]->setGeometry(tw(90, top, FrameWidth - 150, dy_));
        PredType[t]->setGeometry(tw(90, top, FrameWidth - 150, dy_));
        PreyType[t]->setText(QString::fromStdString(SpeciesName(t)));
        PredType[t]->setText(QString::fromStdString(SpeciesName(t)));
        PreyType[t]->show();
        PredType[t]->show();
    }

    links_.Load();
    ui::Picture& form = Canvas();
    form.Cls();
    if (NLinks >= 1) {
        prey_ = LinkPrey(1);
        pred_ = LinkPred(1);
    } else {
        // No link yet: the first prey and the first predator.
        prey_ = 1;
        pred_ = 1;
    }
    PreyType[prey_]->SetValue(true);
    PredType[pred_]->SetValue(true);
    PredProp->SetText(NLinks >= 1 ? basic::GenS(LinkPredProp(1)) : "");
    FoodProp->SetText(NLinks >= 1 ? basic::GenS(LinkFoodProp(1)) : "");
    for (int l = 1; l <= NLinks; ++l)
        drawLink(l, linkColor());
    form.Refresh();
    active_ = true;
}

// A palette colour drawn at random (grey taken as black), kept as it is so that links of one
// hue stay told apart.
ui::Color frmPred::linkColor() {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Rounding gives 0 to 15, with the two ends half as likely as the numbers between them.
    const int c = static_cast<int>(std::nearbyint(unit(random_) * 15));
    return ui::QBColor(c == 8 ? 0 : c);
}

// A link whose colour would fade into the window (white, yellow) is drawn over a dark rim so
// that every link can be seen; a removed link is wiped with its rim's width.
void frmPred::drawLink(int l, ui::Color color) {
    ui::Picture& form = Canvas();
    const double y1 = y0_ + dy_ * Popsubs::LinkPrey(l), y2 = y0_ + dy_ * Popsubs::LinkPred(l);
    const int width = form.DrawWidth;
    // The window's own colour means removal: the line is then drawn once, at the rim's width, and
    // not a second time.
    const bool wipe = color == form.BackColor;
    const ui::Color under = wipe ? color : ui::EdgeFor(color, form.BackColor);
    // -1 stands for no rim needed. A DrawWidth of 1 gives a rim 3 wide, so 1 shows on each side of
    // the line, and the form's width is put back afterwards.
    if (under != -1) {
        form.DrawWidth = width + 2;
        form.Line(preyX_, y1, predX_, y2, under);
        form.DrawWidth = width;
    }
    if (!wipe)
        form.Line(preyX_, y1, predX_, y2, color);
    form.Refresh();
}

void frmPred::showPair() {
    const int n = links_.Link(prey_, pred_);
    // A newly chosen pair may be told again that the table is full.
    refusedShown_ = false;
    if (n < 1) {
        PredProp->SetText("");
        FoodProp->SetText("");
    } else {
        PredProp->SetText(basic::GenS(Popsubs::LinkPredProp(n)));
        FoodProp->SetText(basic::GenS(Popsubs::LinkFoodProp(n)));
    }
}

void frmPred::PreyType_Click(int index) {
    if (!active_)
        return;
    prey_ = index;
    showPair();
}

void frmPred::PredType_Click(int index) {
    if (!active_)
        return;
    pred_ = index;
    showPair();
}

// The pair's proportion as its box shows it: 0 for a pair without a link.
std::string frmPred::shownProportion(bool predation) const {
    const int n = links_.Link(prey_, pred_);
    return basic::GenS(n < 1       ? 0.0f
                       : predation ? Popsubs::LinkPredProp(n)
                                   : Popsubs::LinkFoodProp(n));
}

// Puts the kept proportion back into its box without storing it again.
void frmPred::showKept(kqt::TextBox* box, const std::string& kept) {
    // The earlier state is put back rather than true, so a call made while the handlers are off
    // leaves them off.
    const bool was = active_;
    active_ = false;
    box->SetText(kept);
    active_ = was;
}

void frmPred::changed(const Popsubs::LinkTable::Change& c, bool predation) {
    // Each change of the text can come here, so without the flag a full table would be told again
    // at every key.
    if (c.refused && !refusedShown_) {
        refusedShown_ = true;
        ui::MsgBox("At most " + std::to_string(Popsubs::MaxLinks) +
                       " trophic links can be kept: no link is made between prey " +
                       Popsubs::SpeciesName(prey_) + " and predator " +
                       Popsubs::SpeciesName(pred_) + ".",
                   ui::vbOKOnly);
    }
    if (c.created)
        drawLink(c.link, linkColor());
    if (!c.overOne)
        return;
    // Read back from the links after the attempt, so both the message and the box give what is
    // really kept, not what was typed.
    const std::string kept = shownProportion(predation);
    ui::MsgBox((predation ? "Predation proportions on prey " + Popsubs::SpeciesName(prey_)
                          : "Diet proportions for " + Popsubs::SpeciesName(pred_)) +
                   " sum to " + basic::GenS(c.sum) + " with this one" +
                   "; they must sum to at most 1, as the population file takes them.\nThe "
                   "proportion stays " +
                   kept + ".",
               ui::vbOKOnly);
    showKept(predation ? PredProp : FoodProp, kept);
}

// A typed proportion: no number, or one beyond what the population file takes for a link, is
// told and the box shows the pair's proportion again.
void frmPred::typedProportion(bool predation) {
    kqt::TextBox* box = predation ? PredProp : FoodProp;
    const int n = links_.Link(prey_, pred_);
    // A new link would stand after the last (none stands after a full table).
    const inputs::At at{
        n > 0 ? n : std::min(static_cast<int>(Popsubs::NLinks) + 1, int(Popsubs::MaxLinks)), 0, 0};
    // The table's address tells typedValue which parameter of the population file the text is for.
    const void* table = predation ? static_cast<const void*>(&Popsubs::LinkPredProp)
                                  : static_cast<const void*>(&Popsubs::LinkFoodProp);
    const inputs::Typed t =
        inputs::typedValue(Popsubs::PopulationParameterFile(), table, at, box->Text(),
                           predation ? PredationCaption : DietCaption);
    // Text that is not taken ends here, before the link table is touched; the callback puts the
    // pair's proportion back in the box.
    if (!inputs::takeTyped(t, shownProportion(predation),
                           [&](const std::string& k) { showKept(box, k); }))
        return;
    const float v = static_cast<float>(t.value);
    changed(predation ? links_.SetPredation(prey_, pred_, v) : links_.SetDiet(prey_, pred_, v),
            predation);
}

void frmPred::PredProp_Change() {
    if (active_)
        typedProportion(true);
}

void frmPred::FoodProp_Change() {
    if (active_)
        typedProportion(false);
}

void frmPred::Command1_Click() {
    // The boxes are emptied with the handlers off, or the empty text would be handled as a typed
    // proportion.
    active_ = false;
    PredProp->SetText("");
    FoodProp->SetText("");
    const int n = links_.Link(prey_, pred_);
    if (n != 0) {
        // Wiped before the removal, because drawLink reads the link's prey and predator from the
        // table by its number.
        drawLink(n, Canvas().BackColor);
        links_.Remove(prey_, pred_);
    }
    active_ = true;
}

void frmPred::Form_Unload(int& cancel) {
    (void)cancel;
    // Run as the window closes, so the complements match the links as last edited; cancel is left
    // untouched.
    Popsubs::SetLinkComplements();
}
