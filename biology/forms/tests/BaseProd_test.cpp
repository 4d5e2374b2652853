// The aquatic production editor on the sample river: the previews of its test month along
// every reach, the guards of its boxes, the test-time rule, a river without a release
// scenario, and a run paused at its year end that the editor leaves as it found it.
#include "biology/forms/BaseProd.h"
#include "biology/forms/tests/sample_river.h"
#include "biology/Production.h"
#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_form_parts.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <tuple>

#include <gmock/gmock.h>

#include <gtest/gtest.h>

namespace {

bool anyGreen(const ui::Picture& pic) {
    for (int x = 0; x < pic.widthPx(); ++x)
        for (int y = 0; y < pic.heightPx(); ++y)
            if (pic.surface().pixel(x, y) == ui::RGB(0, 128, 0))
                return true;
    return false;
}

TEST_F(SampleRiver, PreviewsOfTheTestMonthAlongEveryReachWithoutAMessage) {
    BaseProd w;
    w.Load();
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        EXPECT_GT(Production::Oxygen(r), 5) << r;
        EXPECT_LT(Production::Oxygen(r), 14) << r;
    }
    for (int i = 1; i <= 3; ++i)
        EXPECT_GT(basic::Val(w.lbYMax[i]->Caption()), 0) << i;
    EXPECT_TRUE(anyGreen(w.OxProf->picture()));
    EXPECT_TRUE(anyGreen(w.AlgaeShow->picture()));
    EXPECT_TRUE(rec.messages().empty()) << rec.lastText();
}

// On a 1024 x 768 screen the window's frame fits whole, and every part of it scrolls into
// view: the benthos profile at the right, the test time at the bottom. A larger screen shows
// it at its designed size.
TEST_F(SampleRiver, FitsASmallScreenWholeAndScrollsToEveryPart) {
    BaseProd w;
    auto* sheet = w.findChild<kqt::ScrollingPage*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(w.size(), sheet->sizeFor(kqt::innerRoomOnScreen(w)));
    const QSize frame(8, 32); // a title bar and borders
    EXPECT_EQ(sheet->sizeFor(QSize(1600, 1000) - frame), sheet->designed());
    const QSize inner = sheet->sizeFor(QSize(1024, 768) - frame);
    EXPECT_LE(inner.width() + frame.width(), 1024);
    EXPECT_LE(inner.height() + frame.height(), 768);
    w.setFixedSize(inner);
    w.Load();
    w.show();
    QCoreApplication::processEvents();
    for (QWidget* part :
         {(QWidget*)w.BenProf, (QWidget*)w.Text28, (QWidget*)w.OxProf, (QWidget*)w.box("Text26")}) {
        sheet->showWhole(*part);
        QCoreApplication::processEvents();
        const QRect seen(part->mapTo(sheet->viewport(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(sheet->viewport()->rect().contains(seen)) << part->objectName().toStdString();
    }
}

TEST_F(SampleRiver, BoxesStoreUnderTheirGuards) {
    BaseProd w;
    w.Load();
    struct Case {
        const char* box;
        float* value;
        const char* text;
        bool stored;
    } cases[] = {
        {"Text11", &Production::BaseLightExt, "0", false}, // not 0
        {"Text11", &Production::BaseLightExt, "2", true},
        // Beyond what the parameter file's reader takes: told, not stored.
        {"Text11", &Production::BaseLightExt, "-2", false},
        {"Text19", &Production::GrowthEff, "5", false},
        {"Text6", &Production::GRa, "1E+39", false},
        {"Text18", &Production::BenthosBase, "-1", false}, // above 0
        {"Text18", &Production::BenthosBase, "", false},
        {"Text21", &Production::Q10, "0", true},        // no guard
        {"Text26", &Production::DriftSink, "0", false}, // the drift divides by it
        {"Text34", &Production::AvgDetritusInit, "7.5", true},
    };
    for (const Case& c : cases) {
        const float before = *c.value;
        w.box(c.box)->SetText(c.text);
        EXPECT_FLOAT_EQ(*c.value, c.stored ? float(basic::Val(c.text)) : before)
            << c.box << " " << c.text;
    }
    ASSERT_EQ(rec.messages().size(), 3u);
    // Named as the window shows them, the file's name after the rule.
    EXPECT_EQ(rec.messages()[0].text, "Base Light extinct. is -2; it must lie in 0 to 100 "
                                      "(BaseLightExt in the production parameter file).\nIt "
                                      "stays 2.");
    EXPECT_THAT(rec.messages()[1].text,
                testing::StartsWith("Growth efficiency (growth/det eat is 5; it must lie in"));
    EXPECT_THAT(
        rec.messages()[2].text,
        testing::StartsWith("Gameson-Robertson model parameter a is 1E+39; it must lie in"));
    // A sinking rate that would make the detritus balance infinite is refused as the file's
    // reader refuses it.
    const float sink = Production::DetritusSink;
    w.box("Text17")->SetText("1E-50");
    EXPECT_FLOAT_EQ(Production::DetritusSink, sink);
    EXPECT_THAT(rec.lastText(),
                testing::StartsWith("Detritus sinking rate (ft/day) is 1E-50; it must lie in"));
}

// The benthos check is told at every production preview; the other steps' checks once per
// opening, their repeats summed up when the editor closes.
TEST_F(SampleRiver, TheBenthosCheckShowsAtEveryPreviewOtherChecksOncePerOpening) {
    const auto count = [&](const char* part) {
        long n = 0;
        for (const auto& m : rec.messages())
            n += m.text.find(part) != std::string::npos;
        return n;
    };
    const char* const benthos = "benthos parameters would imply negative feeding rate";
    const char* const light = "light extinction of reach";
    for (int opening = 1; opening <= 2; ++opening) {
        rec.clear();
        // Values neither a parameter file nor a box gives (a negative labile share: no
        // feeding rate; light that grows with depth), set before the editor opens.
        Production::LabileAlgal = -0.6f;
        Production::BaseLightExt = -2;
        BaseProd w;
        w.Load();
        EXPECT_EQ(count(benthos), 2) << opening; // the opening's two previews
        w.Text28->SetText("7");                  // a new test month: flows and a production preview
        w.Text28->SetText("8");
        w.Text28->SetText("9");
        EXPECT_EQ(count(benthos), 5) << opening;
        EXPECT_EQ(count(light), 1) << opening;
        w.box("Text4")->SetText(".6");
        w.box("Text11")->SetText(".12");
        const long shown = long(rec.messages().size());
        w.Unload();
        ASSERT_EQ(long(rec.messages().size()), shown + 1);
        EXPECT_NE(rec.lastText().find("Light extinction: "), std::string::npos);
        EXPECT_EQ(rec.lastText().find("Benthos parameters"), std::string::npos);
    }
}

TEST_F(SampleRiver, TestTimeOutsideItsRangeRunsNothing) {
    BaseProd w;
    w.Load();
    const int hydMonth = Main::HydMonth;
    EXPECT_EQ(hydMonth, (90 - 48) * 12 + 6);
    for (const char* year : {"1990", "", "47"}) {
        w.Text29->SetText(year);
        EXPECT_EQ(Main::HydMonth, hydMonth) << year;
    }
    w.Text29->SetText("90");
    w.Text28->SetText("13");
    w.box("Text10")->SetText("3"); // an oxygen parameter re-runs the last valid test month
    EXPECT_EQ(Main::HydMonth, hydMonth);
    w.Text28->SetText("7");
    EXPECT_EQ(Main::HydMonth, hydMonth + 1);
    // Text that holds no number is told and the box shows the test time in use again.
    for (auto [box, text, why, kept] :
         {std::tuple{w.Text29, "abc", "Test year is \"abc\", which is no number", "90"},
          {w.Text28, "x7", "Test month is \"x7\", which is no number", "7"}}) {
        rec.clear();
        box->SetText(text);
        ASSERT_EQ(rec.messages().size(), 1u) << text;
        EXPECT_EQ(rec.messages()[0].text, std::string(why) + ".\nIt stays " + kept + ".");
        EXPECT_EQ(box->Text(), kept);
    }
    EXPECT_EQ(Main::HydMonth, hydMonth + 1);
}

TEST_F(SampleRiver, OpenedDuringAPausedRunTheRunEndsAsAnUninterruptedOne) {
    run("2");
    const auto sand = Sediment::SandStore;
    const auto benthos = Production::Benthos;
    const auto algae = Production::Algae;
    const auto flow = Physical::MonFlow;
    rec.clear();

    const std::string baseText = basic::GenS(Production::BenthosBase);
    ASSERT_TRUE(runPausedOnce("2", [&] {
        BaseProd w;
        w.Load();
        w.box("Text18")->SetText("2.5");
        w.box("Text18")->SetText(baseText);
        w.Text28->SetText("2");
        w.Unload();
    }));
    EXPECT_EQ(Main::CumMonth, 24);
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
        EXPECT_EQ(Production::Benthos(r), benthos(r)) << r;
        EXPECT_EQ(Production::Algae(r), algae(r)) << r;
        EXPECT_EQ(Physical::MonFlow(r), flow(r)) << r;
        EXPECT_EQ(Sediment::SandStore(3, r, 0), sand(3, r, 0)) << r;
    }
}

} // namespace
