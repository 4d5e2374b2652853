#include "biology/forms/ReachPop.h"

#include "biology/Production.h"
#include "platform/basic/basic.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "state/preview_guard.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

namespace {

using namespace Production;

using kqt::tw;

// The editor's captions each stay on one line.
kqt::Label* lineLabel(QWidget* parent, const std::string& text, QRect where,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return kqt::label(parent, text, where, align, false);
}

// The population frame: the first option's place, the row height the later rows step by, and
// the left edge beyond which an option starts a new row.
constexpr double OptionLeft = 120, OptionTop = 300, OptionHeight = 285, WrapLeft = 7000;
constexpr double OptionMaxWidth = 2900;
constexpr double FrameLeft = 120, FrameTop = 60, FrameWidth = 10200;
// The frame with one row of options; the rest of the window lies below it.
constexpr double FrameHeight = OptionTop + OptionHeight + 120;
constexpr double BodyTop = FrameTop + FrameHeight + 120, BodyHeight = 6240;
// The food-type captions and boxes, one column per type.
constexpr double FoodLeft = 120, FoodStep = 1200, FoodWidth = 1100;
constexpr double FoodCaptionTop = 2460, FoodBoxTop = 2970;

// The population's parameter each box edits.
basic::Array<float>& parameterOf(const ReachPop& w, const kqt::TextBox* box) {
    if (box == w.popr)
        return PopR;
    if (box == w.pops)
        return PopS;
    if (box == w.popv)
        return PopV;
    if (box == w.popa1)
        return PopA1;
    return PopA2;
}

const char* const ParameterCaption[5] = {"maximum (intrinsic) recruitment rate/individual",
                                         "annual survival rate if no additive predation loss",
                                         "reproductive response variance measure (v)",
                                         "Slope of N vs food relationship (writeup)",
                                         "Intercept of N vs food relation (>0 if int<0)"};

std::string captionOf(const ReachPop& w, const kqt::TextBox* box) {
    const kqt::TextBox* const boxes[5] = {w.popr, w.pops, w.popv, w.popa1, w.popa2};
    for (int i = 0; i < 5; ++i)
        if (boxes[i] == box) {
            std::string c = ParameterCaption[i];
            c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
            return c;
        }
    return {};
}

} // namespace

ReachPop::ReachPop(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Parameters for reach-scale indicator populations");
    resize(tw(0, 0, FrameLeft + FrameWidth + 120, BodyTop + BodyHeight).size());
    setStyle(Style{false, false, true, false, false});

    fraSelect = new kqt::Frame(this);
    fraSelect->SetCaption("Select population to examine");
    fraSelect->setGeometry(tw(FrameLeft, FrameTop, FrameWidth, FrameHeight));

    body_ = new QWidget(this);
    body_->setGeometry(tw(0, BodyTop, FrameLeft + FrameWidth + 120, BodyHeight));

    // The five parameters, a box and its caption a row, in the order Tab walks them.
    const struct {
        kqt::TextBox** box;
        const char* caption;
    } rows[] = {{&popr, ParameterCaption[0]},
                {&pops, ParameterCaption[1]},
                {&popv, ParameterCaption[2]},
                {&popa1, ParameterCaption[3]},
                {&popa2, ParameterCaption[4]}};
    double y = 0;
    for (const auto& r : rows) {
        *r.box = new kqt::TextBox(body_);
        (*r.box)->setGeometry(tw(120, y, 1000, 330));
        kqt::TextBox* box = *r.box;
        box->Change = [this, box] { parameterChanged(box); };
        lineLabel(body_, r.caption, tw(1240, y, 4800, 330));
        y += 420;
    }
    lineLabel(body_, "proportions of food types available to this spp:",
              tw(120, FoodCaptionTop - 300, 5880, 285));

    // Two lines: the caption is longer than the picture is wide.
    lineLabel(body_, "recruit/max recruit rate (modify variance at left)", tw(6240, 0, 4080, 480),
              Qt::AlignCenter)
        ->setWordWrap(true);
    vshow = new kqt::PictureBox(body_);
    vshow->setGeometry(tw(6240, 480, 4080, 2220));
    lineLabel(body_, "available food density", tw(6240, 2730, 4080, 285), Qt::AlignCenter);

    lineLabel(body_, "50 year test food pattern", tw(120, 3420, 5880, 285));
    fmax = new kqt::TextBox(body_);
    fmax->setGeometry(tw(120, 3720, 1000, 330));
    fmax->Change = [this] { fmaxChanged(); };
    foodplot = new kqt::PictureBox(body_);
    foodplot->setGeometry(tw(1240, 3720, 4760, 2400));
    ui::Picture& food = foodplot->picture();
    food.MouseDown = [this](int b, int, double x, double y) { sketch(b, x, y); };
    food.MouseMove = [this](int b, int, double x, double y) { sketch(b, x, y); };
    food.MouseUp = [this](int b, int, double, double) {
        if (b & ui::vbLeftButton && Selected > 0)
            RunTest();
    };

    lineLabel(body_, "pop size response", tw(6240, 3420, 4080, 285), Qt::AlignCenter);
    ShowPop = new kqt::PictureBox(body_);
    ShowPop->setGeometry(tw(6240, 3720, 4080, 2400));
    Label9 = lineLabel(body_, "", tw(6270, 3735, 2400, 255));
    Label9->raise();
}

ReachPop::~ReachPop() = default;

void ReachPop::Form_Load() {
    // Opened during a run, the test's population is put back on closing.
    runGuard_ = std::make_unique<Main::PreviewGuard>();
    Selected = 0;
    FMax = 10;
    makeOptions();
    makeFoodShares();
    const bool any = NIndPops >= 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{popr, pops, popv, popa1, popa2, fmax, foodplot})
        w->setEnabled(any);
    if (!any)
        return; // a file without populations: nothing to edit
    Selected = 1;
    Option1[1]->SetValue(true);
}

void ReachPop::Form_Unload(int&) {
    runGuard_.reset();
}

void ReachPop::makeOptions() {
    for (kqt::OptionButton* b : Option1)
        delete b;
    Option1.assign(1, nullptr);
    double left = OptionLeft, top = OptionTop;
    for (int i = 1; i <= NIndPops; ++i) {
        auto* b = new kqt::OptionButton(fraSelect);
        b->setText(QString::fromStdString(IndPopName(i)));
        const double width = std::min(OptionMaxWidth, kqt::toTwips(b->sizeHint().width()) + 120);
        if (i > 1) {
            // Right after the one before, at its height; past the edge, a new row.
            left += kqt::toTwips(Option1[i - 1]->width());
            if (left > WrapLeft) {
                left = OptionLeft;
                top = OptionTop + top;
            }
        }
        b->setGeometry(tw(left, top, width, OptionHeight));
        b->Click = [this, i] { Option1_Click(i); };
        b->show();
        Option1.push_back(b);
    }
    // The frame holds every row; the window grows by as much, keeping its centre.
    const long rows = std::lround(top / OptionTop);
    const double grow = (rows - 1) * OptionTop;
    fraSelect->setGeometry(tw(FrameLeft, FrameTop, FrameWidth, FrameHeight + grow));
    body_->move(tw(0, BodyTop + grow, 0, 0).topLeft());
    const double change = BodyTop + grow + BodyHeight - kqt::toTwips(height());
    if (change != 0)
        SetBounds(ui::Rect{Left(), Top() - change / 2, Width(), Height() + change});
}

void ReachPop::makeFoodShares() {
    for (kqt::Label* l : popc)
        delete l;
    for (kqt::TextBox* t : PopF)
        delete t;
    popc.assign(1, nullptr);
    PopF.assign(1, nullptr);
    for (int k = 1; k <= NIndFoodTypes; ++k) {
        const double left = FoodLeft + (k - 1) * FoodStep;
        kqt::Label* l = lineLabel(body_, IndFoodName(k), tw(left, FoodCaptionTop, FoodWidth, 480),
                                  Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true);
        l->show();
        popc.push_back(l);
        // The shares are shown, not edited: the box has no change handler.
        auto* t = new kqt::TextBox(body_);
        t->setGeometry(tw(left, FoodBoxTop, FoodWidth - 100, 330));
        t->show();
        PopF.push_back(t);
    }
    // Tab walks the options, the five parameters, the shares, then the food maximum.
    QWidget* last = Option1.size() > 1 ? static_cast<QWidget*>(Option1.back()) : nullptr;
    auto next = [&last](QWidget* w) {
        if (last)
            setTabOrder(last, w);
        last = w;
    };
    for (QWidget* w : {popr, pops, popv, popa1, popa2})
        next(w);
    for (std::size_t k = 1; k < PopF.size(); ++k)
        next(PopF[k]);
    next(fmax);
}

void ReachPop::Option1_Click(int index) {
    if (Selected > 0 && Option1[index]->Value()) {
        Selected = index;
        ShowPopulation();
    }
}

void ReachPop::ShowPopulation() {
    const int j = Selected;
    if (j < 1)
        return;
    {
        // The boxes store what they are given back; the test runs once, below.
        filling_ = true;
        struct Done {
            bool& f;
            ~Done() { f = false; }
        } done{filling_};
        popr->SetText(basic::GenS(PopR(j)));
        pops->SetText(basic::GenS(PopS(j)));
        popv->SetText(basic::GenS(PopV(j)));
        popa1->SetText(basic::GenS(PopA1(j)));
        popa2->SetText(basic::GenS(PopA2(j)));
        for (std::size_t k = 1; k < PopF.size(); ++k)
            PopF[k]->SetText(basic::GenS(PopFoodProp(j, static_cast<int>(k))));
        // A new maximum typed into its box stays as typed.
        if (!fromFmax_)
            fmax->SetText(basic::GenS(FMax));
    }
    DrawResponseCurve();
    IndPopPreview::ResetFood(foodplot->picture(), Food, FMax);
    RunTest();
}

void ReachPop::DrawResponseCurve() {
    if (Selected > 0)
        IndPopPreview::DrawResponse(vshow->picture(), PopV(Selected));
}

void ReachPop::RunTest() {
    if (Selected < 1)
        return;
    const IndPopPreview::TestOutcome out =
        IndPopPreview::RunTest(ShowPop->picture(), Selected, Food, FMax);
    if (out.ran)
        Label9->SetCaption(basic::Str(out.top));
}

void ReachPop::parameterChanged(kqt::TextBox* box) {
    if (Selected < 1)
        return;
    // A value the production parameter file's reader refuses, or no number, is told and the box
    // shows the parameter again.
    // A survival rate of 0 is passed over (the test divides by it).
    if (box == pops && inputs::typedNumber(box->Text(), "").taken() &&
        static_cast<float>(inputs::typedNumber(box->Text(), "").value) == 0)
        return;
    basic::Array<float>& parameter = parameterOf(*this, box);
    const inputs::Typed t =
        inputs::typedValue(ProductionParameterFile(), &parameter, {Selected, 0, 1}, box->Text(),
                           captionOf(*this, box));
    if (!inputs::takeTyped(t, basic::GenS(parameter(Selected)),
                           [box](const std::string& k) { box->SetText(k); }))
        return;
    const float v = static_cast<float>(t.value);
    parameter(Selected) = v;
    if (filling_)
        return;
    RunTest();
    if (box == popv)
        DrawResponseCurve();
}

void ReachPop::fmaxChanged() {
    if (Selected < 1 || filling_)
        return;
    // A text that holds no number is told and the box shows the maximum again.
    const inputs::Typed t =
        inputs::typedNumber(fmax->Text(), "The 50 year test food pattern's maximum");
    if (!inputs::takeTyped(t, basic::GenS(FMax),
                           [this](const std::string& k) { fmax->SetText(k); }))
        return;
    const double v = t.value;
    // No room for a food pattern at 0 or below, nor beyond single precision: the maximum
    // stays.
    if (!(v > 0 && v <= FLT_MAX))
        return;
    FMax = static_cast<float>(v);
    fromFmax_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{fromFmax_};
    ShowPopulation();
}

void ReachPop::sketch(int button, double x, double y) {
    if (Selected > 0 && (button & ui::vbLeftButton))
        IndPopPreview::SketchFood(foodplot->picture(), Food, FMax, x, y);
}
