/*
 * Builds the production parameter editor and keeps its text boxes, the model's variables and the
 * preview pictures in step. One table ties each box to a model variable, a guard and the preview
 * to redraw; the constructor lays the boxes out from it, Form_Load fills them, and an edit goes
 * through changed, which checks the text, stores the number and redraws. Test year and month take
 * their own path through testTimeChanged into TestTime, then runFlows and the production pictures.
 * Loaded holds the previews back until the boxes are filled, and toldNoScenario_ also holds back
 * the production preview.
 */
#include "biology/forms/BaseProd.h"

#include "biology/Production.h"
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "state/Main_messages.h"
#include "state/preview_guard.h"

namespace {

using namespace Production;

using kqt::label;
using kqt::tw;

// A caption is 420 twips high and its box ends 375 below the row's top, so both fit in one step of
// 450.
constexpr double RowTwips = 450;

} // namespace

// Each entry points at the live model variable, so storing through it changes the model at once.
// The table's order also sets the order of the rows, and the box name is the key into boxes_, so
// names must be unique.
const std::vector<BaseProd::Param>& BaseProd::params() {
    using G = Guard;
    using R = Redraw;
    // Static, so the entries keep their addresses for the whole program: the handlers set in the
    // constructor hold references to them.
    static const std::vector<Param> table = {
        {"Text6", &GRa, "Gameson-Robertson model parameters:", G::None, R::Oxygen},
        {"Text7", &GRb, "", G::None, R::Oxygen},
        {"Text8", &GRc, "", G::None, R::Oxygen},
        {"Text9", &LakeOutflowO2, "Lake Tarsen outflow O2", G::None, R::Oxygen},
        {"Text10", &OxyExchange, "Oxy exhange coeff:", G::None, R::Oxygen},
        {"Text11", &BaseLightExt, "Base Light extinct.", G::NotZero, R::Production},
        {"Text12", &TurbLightExt, "Light extinction/turbidity", G::NotZero, R::Production},
        {"txFineWgt", &FineWgt, "Fine Weighting (<0=fines+sand, not average but total)", G::None,
         R::Production},
        {"Text13", &MaxAlgae, "Maximum algae biomass (g/ft2)", G::NotZero, R::Production},
        {"Text14", &MinWinterProd, "Minimum prod/area, winter", G::None, R::Production},
        {"Text23", &PhotoEff, "Photosyn. effic. (m/pmax)", G::NotZero, R::Production},
        {"Text15", &LakeDetritus, "Lake Tarsen detritus conc (g/m3)", G::NotZero, R::Production},
        {"Text34", &AvgDetritusInit, "Avg. Morvane detritus (g/m3) for initialization of benthos",
         G::NotZero, R::Nothing},
        {"Text16", &AlgalDetritusProd,
         "Detritus produced (g/m2) from algae (g/ ft2) in one month:", G::NotZero, R::Production},
        {"Text17", &DetritusSink, "Detritus sinking rate (ft/day)", G::DetritusSink, R::Production},
        {"Text30", &NatDetritus, "Nat. system detritus conc (g/m3)", G::NotZero, R::Production},
        {"txTribDetritus", &TribDetritus, "Tributary detritus conc (g/m3)", G::NotZero,
         R::Production},
        {"Text31", &TerrDetritusPerSpate,
         "Terrestrial detritus produced (g) /m2 of basin / spate (>1in):", G::NotZero,
         R::Production},
        {"Text33", &DetritusEaten, "Detritus consumed (ft/day) by benthos (g/m2):", G::NotZero,
         R::Production},
        {"Text32", &RefractDecay, "Decomp/sink rate, refract. detritus:", G::NotZero,
         R::Production},
        {"Text4", &LabileAlgal, "Labile prop. algal detritus:", G::NotZero, R::Production},
        {"Text5", &LabileTerr, "Labile prop. terrest. detritus:", G::NotZero, R::Production},
        {"Text18", &BenthosBase, "Base Biomass/area below Tarsen", G::AboveZero, R::Production},
        {"Text19", &GrowthEff, "Growth efficiency (growth/det eat", G::AboveZero, R::Production},
        {"Text20", &BaseLoss, "Base biomass loss/month at 10*", G::AboveZero, R::Production},
        {"Text21", &Q10, "Q10 for temperature mort effect", G::None, R::Production},
        {"Text1", &RmaxRatio, "Ratio of max pop growth rate r to mort.", G::AboveZero,
         R::Production},
        {"Text22", &Colonization, "Colonization rate from outside ", G::None, R::Production},
        {"Text2", &AlgaeAvail, "Relative availability of algae/diatoms", G::AboveZero,
         R::Production},
        {"Text3", &DryingLossPower, "Diurnal drying loss rate effect (power)", G::None,
         R::Production},
        {"Text35", &MinSandScour, "Min. Sand Conc. for Scouring (mg/l)", G::None, R::Production},
        {"Text36", &ScourRemain, "Prop. benthos remaining after scour", G::None, R::Production},
        {"Text24", &LakeDrift, "Tarsen Drift conc (g/m2)", G::None, R::Production},
        {"Text27", &NatDrift, "Nat. system drift, Tarsen (g/m2)", G::None, R::Production},
        {"Text25", &DriftRate, "Drift rate (g/g benthos/day)", G::None, R::Production},
        // The drift equilibrium divides by the sinking rate.
        {"Text26", &DriftSink, "Drift sinking rate (/day)", G::NotZero, R::Production},
    };
    return table;
}

BaseProd::BaseProd(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Basic Water Chemistry and Production Parameters");
    setStyle(Style{false, false, true, false, false});
    // Wider than a small screen: the window takes the room the screen has and scrolls the rest.
    sheet_ = new kqt::ScrollingPage(*this, tw(0, 0, 17160, 11160).size());
    sheet_->fitScreen();
    QWidget* page = sheet_->page();

    auto* oxygen = new kqt::Frame(page);
    oxygen->SetCaption("Oxygen Parameters");
    oxygen->setGeometry(tw(120, 60, 8400, 2700));
    auto* production = new kqt::Frame(page);
    production->SetCaption("Primary Production and Detritus Parameters");
    production->setGeometry(tw(120, 2880, 8400, 8160));
    auto* benthos = new kqt::Frame(page);
    benthos->SetCaption("Benthic Insect dynamics");
    benthos->setGeometry(tw(8640, 60, 8400, 6960));
    auto* test = new kqt::Frame(page);
    test->SetCaption("Set Test time of year for profile predictions above");
    test->setGeometry(tw(8640, 7140, 8400, 1080));

    // Rows of caption and box, in the order the Tab key walks them.
    double yOx = 300, yProd = 300, yBen = 300;
    for (const Param& p : params()) {
        const std::string name = p.box;
        // Made without a parent because its frame is chosen further down; setParent then makes
        // that frame its owner.
        auto* t = new kqt::TextBox;
        boxes_[name] = t;
        // The three model parameters share one caption and stand side by side below it, at 120,
        // 1200 and 2280 twips. The row position moves on once, after the third box, by 810 instead
        // of the usual row height: from 300 to 1110.
        if (name == "Text6" || name == "Text7" || name == "Text8") {
            const int k = name == "Text6" ? 0 : name == "Text7" ? 1 : 2;
            if (k == 0)
                label(oxygen, p.caption, tw(120, yOx, 4680, 330));
            t->setParent(oxygen);
            t->setGeometry(tw(120 + 1080.0 * k, yOx + 360, 960, 330));
            if (k == 2)
                yOx += 810;
            continue;
        }
        QWidget* frame;
        double* y;
        // Oxygen rows are known by their redraw kind, benthos rows by box name. Whatever is left
        // goes to the production frame, including Text34, which redraws nothing. A new benthos
        // parameter must be added to this list of names, or its row lands among the production
        // ones.
        if (p.redraw == Redraw::Oxygen)
            frame = oxygen, y = &yOx;
        else if (name == "Text18" || name == "Text19" || name == "Text20" || name == "Text21" ||
                 name == "Text1" || name == "Text22" || name == "Text2" || name == "Text3" ||
                 name == "Text35" || name == "Text36" || name == "Text24" || name == "Text27" ||
                 name == "Text25" || name == "Text26")
            frame = benthos, y = &yBen;
        else
            frame = production, y = &yProd;
        t->setParent(frame);
        auto* l = label(frame, p.caption, tw(120, *y, 4080, 420));
        t->setGeometry(tw(4260, *y + 45, 900, 330));
        // Leaving the loop pass here skips the row step, so the next parameter takes the hidden
        // row's place and no gap shows. The box still exists and is filled and wired like the
        // others.
        if (name == "Text14") {
            // The winter minimum is kept with the file but no step uses it.
            l->hide();
            t->hide();
            continue;
        }
        *y += RowTwips;
    }

    // Stacks a caption at `top`, then leaves room for the maximum's label at top + 270, then the
    // picture at top + 540.
    auto picture = [](QWidget* frame, const char* caption, double top, double height) {
        label(frame, caption, tw(5400, top, 2880, 255), Qt::AlignCenter);
        auto* pic = new kqt::PictureBox(frame);
        pic->setGeometry(tw(5400, top + 540, 2880, height));
        return pic;
    };
    OxProf = picture(oxygen, "Summer Oxygen Profile", 240, 1800);
    OxProf->picture().ForeColor = ui::RGB(0, 128, 0);
    AlgaeShow = picture(production, "Algae Profile", 300, 2700);
    DetShow = picture(production, "Detritus Profile", 3840, 2700);
    BenProf = picture(benthos, "Benthos Profile", 300, 2700);
    // Element 0 is a filler so that the index runs 1 to 3 as in lbYMax: algae, detritus, benthos.
    // The positions repeat those given to the pictures above and must move with them.
    const std::array<std::pair<QWidget*, double>, 4> tops{
        {{nullptr, 0}, {production, 300}, {production, 3840}, {benthos, 300}}};
    for (int i = 1; i <= 3; ++i)
        lbYMax[i] = label(tops[i].first, "", tw(5400, tops[i].second + 270, 2880, 255));

    label(test, "Year", tw(240, 360, 720, 330));
    Text29 = new kqt::TextBox(test);
    Text29->setGeometry(tw(960, 360, 720, 330));
    label(test, "Month", tw(2040, 360, 720, 330));
    Text28 = new kqt::TextBox(test);
    Text28->setGeometry(tw(2820, 360, 720, 330));

    // Handlers are attached in a second pass, once every box has its place and the preview
    // pictures exist. `p` refers to the static table's entry, not to a copy in the loop, so
    // capturing it by reference outlives the constructor.
    for (const Param& p : params()) {
        boxes_[p.box]->Change = [this, &p] { changed(p, false); };
        boxes_[p.box]->LostFocus = [this, &p] { changed(p, true); };
    }
    Text28->Change = [this] { Text28_Change(); };
    Text29->Change = [this] { Text29_Change(); };
}

BaseProd::~BaseProd() = default;

// Looks the name up with find, so an unknown name gives null and adds no empty entry, as
// operator[] would.
kqt::TextBox* BaseProd::box(const std::string& name) const {
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

void BaseProd::Form_Load() {
    // Opened during a run, the previews work on the run's state: it is put back on closing.
    runGuard_ = std::make_unique<Main::PreviewGuard>();
    // The steps' messages about their parameters show once while the editor is open (the
    // benthos check at every production preview), and their repeats are summed up when it
    // closes (inside a run, in the run's summary).
    messages_ = std::make_unique<Main::RunMessageScope>();
    toldNoScenario_ = false;
    // Cleared while the boxes are filled, so a Change raised by SetText cannot start a preview on
    // a half-filled form. It is set again just before the first flows and previews are run.
    Loaded = false;
    for (const Param& p : params())
        boxes_[p.box]->SetText(basic::GenS(*p.value));
    Text29->SetText("90");
    Text28->SetText("6");
    TestTime = ProdPreview::TestTime{};
    Loaded = true;
    TestMonthFlows();
    OxygenPreview();
}

// The run's state is put back first, while the message scope is still open.
void BaseProd::Form_Unload(int&) {
    runGuard_.reset();
    messages_.reset();
}

namespace {

// The name a message gives the box: its caption, the three oxygen-saturation parameters by
// their letters under their one caption.
std::string captionOf(const std::string& box, const std::string& caption) {
    if (box == "Text6" || box == "Text7" || box == "Text8")
        return std::string("Gameson-Robertson model parameter ") + (box == "Text6"   ? "a"
                                                                    : box == "Text7" ? "b"
                                                                                     : "c");
    return caption;
}

} // namespace

// Serves both events of a box. While typing, a valid number is stored and its preview redrawn; on
// leaving, a valid text returns early and the remaining work is to report a bad one.
void BaseProd::changed(const Param& p, bool leaving) {
    kqt::TextBox* box = boxes_[p.box];
    const std::string caption = captionOf(p.box, p.caption);
    // What the previews cannot run on (a value the model divides by, a rate that must lie
    // above 0) is passed over while typed, and told when the box is left holding it.
    inputs::Typed t = inputs::typedNumber(box->Text(), caption);
    if (t.taken()) {
        const float v = static_cast<float>(t.value);
        // The sinking rate is compared as the typed double, the others after narrowing to float. A
        // typed 1e-50 is not 0 as a double but becomes 0 as a float, so a NotZero parameter
        // refuses it.
        const bool zero = p.guard == Guard::DetritusSink ? t.value == 0 : v == 0;
        if ((p.guard == Guard::NotZero || p.guard == Guard::DetritusSink) && zero)
            t.refusal = caption + " is " + basic::Trim(box->Text()) + "; it must not be 0";
        else if (p.guard == Guard::AboveZero && !(v > 0))
            t.refusal = caption + " is " + basic::Trim(box->Text()) + "; it must lie above 0";
        // Marks a refused number as still being typed, so that typing "0.5" is not interrupted at
        // its first "0".
        t.unfinished = !t.taken();
    }
    // Then what the production parameter file's reader would refuse.
    if (t.taken())
        t = inputs::typedValue(ProductionParameterFile(), p.value, {}, box->Text(), caption);
    if (leaving && t.taken())
        return; // stored as it was typed
    // Once the box is left the text is final, so a refusal can no longer pass as unfinished.
    if (leaving)
        t.unfinished = false;
    // Gets the stored value as text, with a way to write it to the box. On false the model's
    // variable keeps its old value and no preview runs.
    if (!inputs::takeTyped(t, basic::GenS(*p.value),
                           [box](const std::string& k) { box->SetText(k); }))
        return;
    *p.value = static_cast<float>(t.value);
    // Redraw::Nothing matches neither branch: the value is stored and the pictures stay as they
    // are.
    if (p.redraw == Redraw::Oxygen)
        OxygenPreview();
    else if (p.redraw == Redraw::Production)
        ProductionPreview();
}

void BaseProd::Text28_Change() {
    testTimeChanged(Text28, "Test month", TestTime.month);
}

void BaseProd::Text29_Change() {
    testTimeChanged(Text29, "Test year", TestTime.year);
}

// Shared by the month and year boxes; `kept` is the part of TestTime that the changed box stands
// for.
void BaseProd::testTimeChanged(kqt::TextBox* box, const std::string& caption, int kept) {
    // A text that holds no number is told and the box shows the test time in use again; a
    // number outside the record is passed over, as on the way to another.
    const inputs::Typed t = inputs::typedNumber(box->Text(), caption);
    if (!inputs::takeTyped(t, std::to_string(kept),
                           [box](const std::string& k) { box->SetText(k); }))
        return;
    // Both texts are read together, since year and month make up one test time. The flows are run
    // again if the pair is taken.
    if (ProdPreview::TakeTestTime(TestTime, Text29->Text(), Text28->Text()))
        TestMonthFlows();
}

// Gives true once the flows for the test month are ready and the production pictures have been
// redrawn from them. It gives false before loading is done or when the flows could not be had, and
// then leaves the pictures alone.
bool BaseProd::runFlows() {
    if (!Loaded || !ProdPreview::TestMonthFlows(TestTime, toldNoScenario_))
        return false;
    ProductionPreview();
    return true;
}

// The same run for callers that have no use for the result.
void BaseProd::TestMonthFlows() {
    runFlows();
}

void BaseProd::ProductionPreview() {
    if (!Loaded || toldNoScenario_)
        return;
    // The pictures go in as algae, detritus, benthos and the captions come back in that order from
    // 0, hence tops[i - 1] for label i.
    const auto tops = ProdPreview::ProductionPreview(
        {&AlgaeShow->picture(), &DetShow->picture(), &BenProf->picture()}, TestTime);
    for (int i = 1; i <= 3; ++i)
        lbYMax[i]->SetCaption(tops[i - 1]);
}

void BaseProd::OxygenPreview() {
    if (!Loaded)
        return;
    // runFlows is handed over as a callback, so the oxygen preview can ask for the test month's
    // flows itself and learn from the result whether it has them. Each such call redraws the
    // production pictures as well.
    ProdPreview::OxygenPreview(OxProf->picture(), TestTime, [this] { return runFlows(); });
}
