// The riparian vegetation editor on the sample river: its rows, boxes and pictures, the
// succession test with its restore of the reach range also when a step fails, the mouse on
// the mortality sketches and the climax table at and beyond their edges, a painted cell kept
// through the parameter file, and a run paused at its year end that the editor leaves as it
// found it.
#include "biology/forms/tests/sample_river.h"
#include "biology/forms/VegPars.h"
#include "biology/Production.h"
#include "physical/morph.h"
#include "physical/Physical.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace Production;

class VegEditor : public SampleRiver {};

ui::Color at(ui::Picture& pic, double x, double y) {
    return pic.surface().pixel(int(pic.toPxX(x)), int(pic.toPxY(y)));
}

int pixelsOf(ui::Picture& pic, ui::Color c) {
    int count = 0;
    for (int x = 0; x < pic.widthPx(); ++x)
        for (int y = 0; y < pic.heightPx(); ++y)
            count += pic.surface().pixel(x, y) == c;
    return count;
}

// A mouse event as the window system delivers it to the widget that holds the mouse: a
// drag keeps arriving at the picture when the pointer has left it.
void mouse(QWidget* w, QEvent::Type type, QPointF where, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent e(type, where, w->mapToGlobal(where), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPointF px(ui::Picture& pic, double x, double y) {
    return {pic.toPxX(x), pic.toPxY(y)};
}

void click(QWidget* w) {
    const QPointF mid(w->width() / 2.0, w->height() / 2.0);
    mouse(w, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoButton);
}

TEST_F(VegEditor, OpensFromTheMenuWithARowPerTypeAndTestsWithoutAMessage) {
    ASSERT_GE(NVegTypes, 3);
    int growing = 0;
    for (int t = 1; t <= NVegTypes; ++t)
        growing += VegGrowth(t) > 0;
    EXPECT_GE(growing, 3);
    const int first = Main::FirstReach, last = Main::LastReach, slices = Physical::NSlices;

    QAction* item = main.menuItem("mnuVegetation");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<VegPars*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        seen = true;
        const int n = NVegTypes;
        EXPECT_EQ(w->windowTitle(), "Riparian vegetation parameters");
        ASSERT_EQ(int(w->n.size()), n + 1);
        ASSERT_EQ(int(w->c.size()), n * n + 1);
        EXPECT_EQ(w->n[0]->Caption(), "Vegetation type");
        EXPECT_EQ(w->heading[2]->Caption(), "Detr. prd");
        EXPECT_EQ(w->heading[2]->toolTip().toStdString(),
                  "g C (AFDM) produced/m2/day from 1 g of vegetation (wet)");
        for (int t = 1; t <= n; ++t) {
            EXPECT_EQ(w->n[t]->Caption(), VegTypeName(t));
            EXPECT_EQ(kqt::fromQColor(w->n[t]->palette().color(QPalette::WindowText)),
                      ui::QBColor(t));
            EXPECT_EQ(w->n2[t]->Caption(), VegTypeName(t).substr(0, 8));
            EXPECT_FLOAT_EQ(float(basic::Val(w->m[t]->Text())), VegGrowth(t));
            // Each row one mortality picture below the one above.
            if (t > 1) {
                EXPECT_EQ(w->n[t]->y() - w->n[t - 1]->y(), w->f[1]->height() + 4);
            }
            // The test's cover of the type, drawn in its colour.
            EXPECT_GT(VegCover(2, 1, t), MinVegCover) << t;
            EXPECT_LE(VegCover(2, 1, t), 1) << t;
            EXPECT_GT(pixelsOf(w->VegShow->picture(), ui::QBColor(t)), 50) << t;
            // A bar per damage class in colour 3, up to the curve.
            for (int k = 1; k <= NVegMortPoints; ++k)
                if (VegMortCurve(t, k) > 0.1f) {
                    EXPECT_EQ(at(w->f[t]->picture(), k + 0.5, 0.02), ui::QBColor(3)) << t << k;
                }
            for (int s = 1; s <= 5; ++s)
                EXPECT_EQ(at(w->pcClimax->picture(), t + 0.5, s + 0.5),
                          ui::QBColor(VegSubstrateOK(t, s) ? 2 : 4))
                    << t << " " << s;
        }
        for (int i = 1; i <= n * n; ++i)
            EXPECT_FLOAT_EQ(VegCompetition(w->cTypes[i].first, w->cTypes[i].second),
                            float(basic::Val(w->c[i]->Text())));
        EXPECT_EQ(w->cTypes[2], std::make_pair(1, 2));
        // Tab walks a row from growth to its competition boxes, then the next row.
        EXPECT_EQ(w->m[1]->nextInFocusChain(), w->Bug[1]);
        EXPECT_EQ(w->d[1]->nextInFocusChain(), w->c[1]);
        EXPECT_EQ(w->c[n]->nextInFocusChain(), w->m[2]);
        w->close();
    });
    item->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Main::FirstReach, first);
    EXPECT_EQ(Main::LastReach, last);
    EXPECT_EQ(Physical::NSlices, slices);
    EXPECT_TRUE(rec.messages().empty()) << rec.lastText();
}

TEST_F(VegEditor, BoxesStoreTheirNumbersAndGrowthCompetitionAndDamageRedrawTheTest) {
    VegPars w;
    w.Load();
    struct Case {
        kqt::TextBox* box;
        const char* text;
        double stored; // NAN: the value is kept
        bool redraws;
    };
    const auto value = [](kqt::TextBox* box, const VegPars& w) -> double {
        for (int t = 1; t <= NVegTypes; ++t) {
            if (box == w.m[t])
                return VegGrowth(t);
            if (box == w.Bug[t])
                return VegBugProd(t);
            if (box == w.Det[t])
                return VegDetrProd(t);
            if (box == w.Wmin[t])
                return VegWmin(t);
            if (box == w.Wmax[t])
                return VegWmax(t);
            if (box == w.d[t])
                return VegDkill(t);
        }
        for (size_t i = 1; i < w.c.size(); ++i)
            if (box == w.c[i])
                return VegCompetition(w.cTypes[i].first, w.cTypes[i].second);
        return NAN;
    };
    const Case cases[] = {
        {w.m[1], ".5 per year", 0.5, true}, // the leading number
        {w.m[2], "1E39", NAN, true},        // beyond what the file's reader takes: told, kept
        {w.d[1], "-1", NAN, true},          // a damage that would grow the cover: told, kept
        {w.c[1], "0", NAN, true},           // no self-competition: told, kept
        {w.Bug[1], "", NAN, false},         // passed over while typed
        {w.Det[2], "3x", 3, false},
        {w.Wmin[1], "2.5", 2, false}, // rounded, halves to even
        {w.Wmax[1], "3.5", 4, false},
        {w.Wmax[2], "40000", NAN, false}, // beyond a 16-bit integer: kept
        {w.d[3], ".2", 0.2, true},
        {w.c[2], ".3", 0.3, true}, // type 1 under the cover of type 2
    };
    for (const Case& c : cases) {
        const double before = value(c.box, w);
        w.VegShow->picture().Cls();
        c.box->SetText(c.text);
        const double now = value(c.box, w);
        if (std::isnan(c.stored))
            EXPECT_EQ(now, before) << c.text;
        else
            EXPECT_FLOAT_EQ(float(now), float(c.stored)) << c.text;
        // A stored value of growth, competition or damage draws the test again.
        const bool drawn = pixelsOf(w.VegShow->picture(), ui::QBColor(1)) > 0;
        EXPECT_EQ(drawn, c.redraws && !std::isnan(c.stored)) << c.text;
    }
    ASSERT_EQ(rec.messages().size(), 4u);
    // Naming the box by its column and type, the reader's name of the value after the rule.
    EXPECT_EQ(rec.messages()[0].text, "Growth of shrub is 1E39; it must lie in 0 to 10 (VegGrowth "
                                      "of vegetation type 2 (shrub) in the production parameter "
                                      "file).\nIt stays .4.");
    EXPECT_EQ(rec.messages()[1].text.rfind("Dkill of marsh is -1; it must lie in 0 to 1000 (the "
                                           "flood damage (VegDkill) of vegetation type 1 (marsh)",
                                           0),
              0u);
    EXPECT_EQ(rec.messages()[2].text.rfind("Competition of marsh with marsh is 0; it must lie in "
                                           ".01 to 10 (VegCompetition of vegetation type 1 (marsh) "
                                           "with type 1",
                                           0),
              0u);
    EXPECT_EQ(rec.messages()[3].text.rfind("Max of shrub is 40000; it must lie in", 0), 0u);
    // A refused box shows the value kept.
    EXPECT_EQ(w.m[2]->Text(), ".4");
}

TEST_F(VegEditor, AGrowthOfZeroKeepsTheLeastCoverForAHundredYears) {
    VegPars w;
    w.Load();
    w.m[1]->SetText("0");
    EXPECT_EQ(VegCover(2, 1, 1), MinVegCover);
    // Its line lies flat along the least cover.
    ui::Picture& pic = w.VegShow->picture();
    const int y = int(std::lround(pic.toPxY(MinVegCover)));
    for (double year : {30.0, 60.0, 99.0}) {
        const int x = int(std::lround(pic.toPxX(year)));
        bool onLine = false;
        for (int dy = -1; dy <= 1; ++dy)
            onLine = onLine || pic.surface().pixel(x, y + dy) == ui::QBColor(1);
        EXPECT_TRUE(onLine) << year;
        EXPECT_NE(pic.surface().pixel(x, int(pic.toPxY(0.5))), ui::QBColor(1)) << year;
    }
    EXPECT_GT(VegCover(2, 1, 2), 0.1f);
}

TEST_F(VegEditor, TheTestPutsTheReachRangeBackWhenAStepFailsAndTellsAMissingTestReachOnce) {
    VegPars w;
    w.Load();
    const int first = Main::FirstReach, last = Main::LastReach, slices = Physical::NSlices;
    const int year = Main::CurYear;
    const auto substrate = morph::SliceSubstrate;
    morph::SliceSubstrate.Erase(); // the step cannot read the test slice's substrate
    EXPECT_ANY_THROW(w.m[1]->SetText("0.7"));
    morph::SliceSubstrate = substrate;
    EXPECT_EQ(Main::FirstReach, first);
    EXPECT_EQ(Main::LastReach, last);
    EXPECT_EQ(Physical::NSlices, slices);
    EXPECT_EQ(Main::CurYear, year);

    // A river of one reach has no test reach: told once, nothing run or drawn.
    const int reaches = Main::NReaches;
    Main::NReaches = 1;
    const float cover = VegCover(2, 1, 1);
    w.m[1]->SetText("0.6");
    w.d[1]->SetText("0.3");
    Main::NReaches = static_cast<basic::Integer>(reaches);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_NE(rec.lastText().find("reach 2"), std::string::npos);
    EXPECT_EQ(VegCover(2, 1, 1), cover);
    EXPECT_EQ(pixelsOf(w.VegShow->picture(), ui::QBColor(1)), 0);
    EXPECT_EQ(Main::FirstReach, first);
}

TEST_F(VegEditor, SketchesTakeTheLeftButtonHeldToZeroToOneAndOnlyTheirPoints) {
    VegPars w;
    w.Load();
    const int t = 2, points = NVegMortPoints;
    QWidget* box = w.f[t];
    ui::Picture& pic = w.f[t]->picture();
    const auto curve = VegMortCurve;

    mouse(box, QEvent::MouseButtonPress, px(pic, 3.5, 0.3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_NEAR(VegMortCurve(t, 3), 0.3, 0.05);
    EXPECT_EQ(at(pic, 3.5, 0.2), ui::QBColor(3));
    EXPECT_EQ(at(pic, 3.5, 0.5), pic.BackColor);
    // Dragged above the picture: the point takes 1; below it: 0.
    mouse(box, QEvent::MouseMove, px(pic, 4.5, 1.8), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(VegMortCurve(t, 4), 1.0f);
    mouse(box, QEvent::MouseMove, px(pic, points + 0.5, -0.7), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(VegMortCurve(t, points), 0.0f);
    EXPECT_EQ(at(pic, points + 0.5, 0.5), pic.BackColor);
    const auto sketched = VegMortCurve;
    // Beyond the sides, with no button or the right one: nothing changes.
    for (double x : {0.5, points + 1.5, -20.0, points + 30.0})
        mouse(box, QEvent::MouseMove, px(pic, x, 0.6), Qt::NoButton, Qt::LeftButton);
    mouse(box, QEvent::MouseButtonRelease, px(pic, 5.5, 0.6), Qt::LeftButton, Qt::NoButton);
    mouse(box, QEvent::MouseMove, px(pic, 6.5, 0.6), Qt::NoButton, Qt::NoButton);
    mouse(box, QEvent::MouseButtonPress, px(pic, 7.5, 0.6), Qt::RightButton, Qt::RightButton);
    mouse(box, QEvent::MouseButtonRelease, px(pic, 7.5, 0.6), Qt::RightButton, Qt::NoButton);
    for (int type = 0; type <= MaxVegTypes; ++type)
        for (int k = 0; k <= MaxVegMortPoints; ++k)
            EXPECT_EQ(VegMortCurve(type, k), sketched(type, k)) << type << " " << k;
    // The other types' curves are as they were.
    for (int k = 0; k <= MaxVegMortPoints; ++k)
        EXPECT_EQ(VegMortCurve(1, k), curve(1, k));
}

TEST_F(VegEditor, TheClimaxTablePaintsTheCellClickedWithTheBrushShown) {
    VegPars w;
    w.Load();
    ui::Picture& pic = w.pcClimax->picture();
    const auto flags = VegSubstrateOK;
    const auto border = [](QWidget* l) {
        return kqt::fromQColor(l->grab().toImage().pixelColor(1, 1));
    };
    EXPECT_TRUE(w.Brush);
    EXPECT_EQ(border(w.lbPresent), ui::RGB(0, 0, 0));
    EXPECT_NE(border(w.lbAbsent), ui::RGB(0, 0, 0));
    click(w.lbAbsent);
    EXPECT_FALSE(w.Brush);
    EXPECT_EQ(border(w.lbAbsent), ui::RGB(0, 0, 0));
    EXPECT_NE(border(w.lbPresent), ui::RGB(0, 0, 0));

    // Type 1 on fines (a marsh's ground) becomes absent: that cell alone turns red.
    ASSERT_TRUE(flags(1, 1));
    mouse(w.pcClimax, QEvent::MouseButtonPress, px(pic, 1.5, 1.5), Qt::LeftButton, Qt::LeftButton);
    mouse(w.pcClimax, QEvent::MouseButtonRelease, px(pic, 1.5, 1.5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(VegSubstrateOK(1, 1), basic::False);
    EXPECT_EQ(at(pic, 1.5, 1.5), ui::QBColor(4));
    // The top and right edges (class 6, type NVegTypes + 1), the right button: nothing.
    pic.mouseDownPx(ui::vbLeftButton, 0, pic.widthPx() / 2.0, 0);
    pic.mouseDownPx(ui::vbLeftButton, 0, pic.widthPx(), pic.heightPx() / 2.0);
    pic.mouseDownPx(ui::vbRightButton, 0, pic.toPxX(2.5), pic.toPxY(2.5));
    for (int t = 0; t <= 6; ++t)
        for (int s = 0; s <= 5; ++s)
            if (!(t == 1 && s == 1)) {
                EXPECT_EQ(VegSubstrateOK(t, s), flags(t, s)) << t << " " << s;
            }
    for (int t = 1; t <= NVegTypes; ++t)
        for (int s = 1; s <= 5; ++s)
            if (!(t == 1 && s == 1)) {
                EXPECT_EQ(at(pic, t + 0.5, s + 0.5), ui::QBColor(flags(t, s) ? 2 : 4));
            }

    // Saved with the parameters and loaded again, the cell stays red.
    QTemporaryDir dir;
    const std::string file = dir.filePath("painted.bhp").toStdString();
    SaveParameters(file);
    VegSubstrateOK(1, 1) = basic::True;
    ASSERT_TRUE(LoadParameters(file));
    w.Unload();
    VegPars again;
    again.Load();
    EXPECT_EQ(at(again.pcClimax->picture(), 1.5, 1.5), ui::QBColor(4));
    click(again.lbPresent);
    ui::Picture& table = again.pcClimax->picture();
    table.mouseDownPx(ui::vbLeftButton, 0, table.toPxX(1.5), table.toPxY(1.5));
    EXPECT_EQ(VegSubstrateOK(1, 1), basic::True);
    EXPECT_TRUE(rec.messages().empty()) << rec.lastText();
}

TEST_F(VegEditor, OpenedDuringAPausedRunTheRunEndsAsAnUninterruptedOne) {
    run("2");
    const auto cover = VegCover;
    const auto coverReach = VegCoverReach;
    const auto insects = TerrInsects;
    const auto detritus = TerrDetritus;
    const auto benthos = Benthos;
    rec.clear();

    ASSERT_TRUE(runPausedOnce("2", [&] {
        const int first = Main::FirstReach, slices = Physical::NSlices;
        const auto paused = VegCover;
        const float insects2 = TerrInsects(2);
        VegPars w;
        w.Load();
        const std::string growth = w.m[2]->Text();
        w.m[2]->SetText("0.9");
        // Each test gives the run its own test slice back at once.
        for (int t = 1; t <= NVegTypes; ++t)
            EXPECT_EQ(VegCover(2, 1, t), paused(2, 1, t)) << t;
        EXPECT_EQ(TerrInsects(2), insects2);
        const std::string competition = w.c[1]->Text();
        w.c[1]->SetText("0.2");
        w.c[1]->SetText(competition);
        w.m[2]->SetText(growth);
        EXPECT_EQ(Main::FirstReach, first);
        EXPECT_EQ(Physical::NSlices, slices);
        w.Unload();
    }));
    EXPECT_EQ(Main::CumMonth, 24);
    ASSERT_EQ(VegCover.size(), cover.size());
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        for (int s = 1; s <= Physical::NSlices; ++s)
            for (int t = 1; t <= NVegTypes; ++t)
                ASSERT_EQ(VegCover(r, s, t), cover(r, s, t)) << r << " " << s << " " << t;
        for (int t = 1; t <= NVegTypes; ++t)
            EXPECT_EQ(VegCoverReach(r, t), coverReach(r, t)) << r;
        EXPECT_EQ(TerrInsects(r), insects(r)) << r;
        EXPECT_EQ(TerrDetritus(r), detritus(r)) << r;
        EXPECT_EQ(Benthos(r), benthos(r)) << r;
    }
    EXPECT_TRUE(rec.messages().empty()) << rec.lastText();
}

} // namespace
