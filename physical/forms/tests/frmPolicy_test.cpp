// The release policy editor on a small river: opening on the scenario in use, the flow limits
// from the file to the boxes and back, the plot's range and pixels, the losses against the
// no-action baseline, block copy and paste across openings, processing with a stand-in
// dispatch program (progress, refusals, "All"), the year sequence and the spike months.
#include "physical/forms/frmPolicy.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Physical_month.h"
#include "physical/Physical_policy.h"
#include "physical/tests/processor_fixture.h"
#include "physical/tests/scenario_fixture.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/tests/grid_mouse.h"

#include <functional>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <sstream>
#include <tuple>

using testing::HasSubstr;

namespace {

// The tables of a scenario whose hourly flows and power values follow `level`.
void fillTables(float level, float powerStep) {
    using namespace Physical;
    DimScenarioTables();
    for (int v = 1; v <= 6; ++v)
        for (int m = 1; m <= 12; ++m) {
            PowerValue(m, v) = 1.0e6f + powerStep * static_cast<float>(m);
            for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
                ScenDailyFlow(m, v, r) = level;
                for (int h = 1; h <= 24; ++h) {
                    const float peak = h >= 8 && h <= 20 ? 1.0f : 0.0f;
                    ScenHourlyFlow(1, m, v, r, h) = level + peak * 4000 + 100 * float(r);
                    ScenHourlyFlow(2, m, v, r, h) = level - 2000 + peak * 1000;
                }
            }
        }
}

// A dispatch output of a steady month: every hour at `cfs`, the month's value `value`.
std::string steadyDispatch(int cfs, long long value) {
    std::ostringstream s;
    for (int i = 1; i <= 15; ++i)
        s << "line " << i << "\r\n";
    s << std::string(45, ' ') << "economic value ($) =   " << value << "\r\n     id     1\r\n";
    for (int d = 1; d <= 31; ++d)
        for (int half = 0; half < 2; ++half) {
            s << " 960101";
            for (int k = 1; k <= 12; ++k)
                s << " " << cfs;
            s << "\r\n";
        }
    return s.str();
}

} // namespace

class PolicyWindow : public ProcessorTest {
protected:
    void SetUp() override {
        ProcessorTest::SetUp();
        using namespace Physical;
        // The baseline: noaction.sts; a second scenario worth less in every month.
        ScenDesc = "No action";
        fillTables(9000, 0);
        writeScenarioFile("noaction.sts");
        ScenDesc = "Low fluctuation";
        MaxDailyFlow = 20000;
        DownRamp = 2500.5f;
        FlexiFlowFlag = basic::True;
        for (int r = 1; r <= 3; ++r) {
            FlexiFlow(1, r) = 500000 * r;
            FlexiFlow(2, r) = 3000 + r;
        }
        MinDailyFlow(8, 5) = 4321.5f;
        fillTables(12000, -1000);
        writeScenarioFile("lowfluct.sts");
        ASSERT_TRUE(ReadScenarioFile("noaction.sts"));
        Main::ScenFile = "noaction.sts";
        NDiurnalScenarios = 3;
        DiurnalScenario(1) = "noaction";
        DiurnalScenario(2) = "lowfluct";
        DiurnalScenario(3) = "steady";
        for (int y = 48; y <= 147; ++y)
            DiurnalCode(y) = 1;
        SpikeMag = 45000;
        SpikeDur = 2;
        SpikeStDay = 10;
        for (int m = 1; m <= 600; ++m)
            RelVol(m) = 500000.0f + static_cast<float>(m);
        Main::StartYear = 48;
        Main::HydSheet = "Historical$";
    }
    void TearDown() override {
        Processor::SetLauncher({});
        ProcessorTest::TearDown();
    }
    std::unique_ptr<frmPolicy> open() {
        auto w = std::make_unique<frmPolicy>();
        w->Load();
        w->show();
        return w;
    }
    static void drag(kqt::Grid& g, int r1, int c1, int r2, int c2) {
        gridmouse::drag(g, r1, c1, r2, c2);
    }
    static void type(QWidget& w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent e(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&w, &e);
        }
    }
    static int entry(const kqt::ListBox& l, const std::string& text) {
        for (int i = 0; i < l.ListCount(); ++i)
            if (l.List(i) == text)
                return i;
        return -1;
    }
};

TEST_F(PolicyWindow, OpensOnTheScenarioInUseWithItsLimitsPlotAndLosses) {
    auto w = open();
    EXPECT_EQ(w->fileScenarios->FileName(), "noaction.sts");
    EXPECT_EQ(w->cbMon->ListIndex(), 7);
    EXPECT_EQ(w->cbMonRelVol->ListIndex(), 1);
    EXPECT_EQ(w->cbMonRelVol->List(1), "500,000");
    EXPECT_EQ(w->cbReach->ListIndex(), 0);
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(0, 0), "HR");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(24, 0), "24");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(0, 12), "dec");
    // Flows: on-peak 9,000 + 4,000 + 200 at the first reach, off-peak down to 7,000.
    EXPECT_EQ(w->lbYMax->Caption(), "14,000");
    EXPECT_EQ(w->lbYMin->Caption(), "6,000");
    EXPECT_EQ(w->lbAnnLoss->Caption(), "$0");
    EXPECT_EQ(w->lbLoss->Caption(), "$0");
    EXPECT_EQ(w->lbPowerValue->Caption(), "$1,000,000");
    // The red on-peak line at noon (13,200 cfs) and the blue off-peak line at 2 am (7,000).
    const QImage img = w->picDiurnal->image();
    const ui::Picture& pic = w->picDiurnal->picture();
    auto near = [&](double x, double y, QColor c) {
        const int px = int(pic.toPxX(x)), py = int(pic.toPxY(y));
        for (int dy = -2; dy <= 2; ++dy)
            if (img.pixelColor(px, py + dy) == c)
                return true;
        return false;
    };
    EXPECT_TRUE(near(12.5, 13200, QColor(255, 0, 0)));
    EXPECT_TRUE(near(2.5, 7000, QColor(0, 0, 255)));
    EXPECT_FALSE(near(12.5, 10000, QColor(255, 0, 0)));

    // The second scenario: its limits fill the boxes and grids, its losses are signed.
    w->fileScenarios->SetListIndex(entry(*w->fileScenarios, "lowfluct.sts"));
    EXPECT_EQ(Main::ScenFile, "lowfluct.sts");
    EXPECT_EQ(w->txMaxDailyFlow->Text(), "20000");
    EXPECT_EQ(w->txDownRamp->Text(), "2500.5");
    EXPECT_EQ(w->chkFlexiFlowFlag->Value(), 1);
    EXPECT_FALSE(w->gdMaxDailyFlowChange->isVisible());
    EXPECT_EQ(w->txFlexiFlow1[3]->Text(), "1500000");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(5, 8), "4321.5");
    EXPECT_EQ(w->lbLoss->Caption(), "-$8,000");
    EXPECT_EQ(w->lbAnnLoss->Caption(), "-$78,000");
    EXPECT_EQ(w->lbYMax->Caption(), "17,000");
}

TEST_F(PolicyWindow, TheBoxesGiveBackTheScenariosLimitsAndTypedCellsReachTheVariables) {
    auto w = open();
    w->fileScenarios->SetListIndex(entry(*w->fileScenarios, "lowfluct.sts"));
    const float maxFlow = Physical::MaxDailyFlow, down = Physical::DownRamp;
    const basic::Array<basic::Long> flexi = Physical::FlexiFlow;
    const basic::Array<float> minFlow = Physical::MinDailyFlow;
    w->ReadFlowParameters();
    EXPECT_EQ(Physical::MaxDailyFlow, maxFlow);
    EXPECT_EQ(Physical::DownRamp, down);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Physical::FlexiFlow(2, r), flexi(2, r));
    for (int m = 1; m <= 12; ++m)
        for (int h = 1; h <= 24; ++h)
            EXPECT_EQ(Physical::MinDailyFlow(m, h), minFlow(m, h));

    // Typed into the grid and the boxes, read as leading numbers (rounded for whole numbers).
    drag(*w->gdMinDailyFlow, 3, 2, 3, 2);
    type(*w->gdMinDailyFlow, "12.5");
    w->txFlexiFlow2[1]->SetText("2500.5 cfs");
    w->txUpRamp->SetText(".5 per hour");
    msgs_->clear();
    EXPECT_TRUE(w->ReadFlowParameters());
    EXPECT_EQ(Physical::MinDailyFlow(2, 3), 12.5f);
    EXPECT_EQ(Physical::FlexiFlow(2, 1), 2500); // half to even
    EXPECT_EQ(Physical::UpRamp, 0.5f);
    EXPECT_TRUE(messages().empty());
}

// Processing reads the flow limits: a box or cell that holds no number, or a flow the
// scenario file's reader would not take back, is told by its caption, shows the scenario's
// value again, and nothing is stored or processed.
TEST_F(PolicyWindow, FlowLimitsHoldingNoNumberOrANegativeFlowAreToldAndShowTheValueKept) {
    auto w = open();
    w->fileScenarios->SetListIndex(entry(*w->fileScenarios, "lowfluct.sts"));
    msgs_->clear();
    int runs = 0;
    Processor::SetLauncher([&](const std::string&, const std::string&) {
        ++runs;
        return 0;
    });
    const float up = Physical::UpRamp;
    const basic::Array<float> minFlow = Physical::MinDailyFlow,
                              change = Physical::MaxDailyFlowChange;
    kqt::Grid& hours = *w->gdMinDailyFlow;
    kqt::Grid& changes = *w->gdMaxDailyFlowChange;
    const auto inBox = [](kqt::TextBox* b) {
        return std::function<void(const char*)>([b](const char* t) { b->SetText(t); });
    };
    const auto inCell = [&](kqt::Grid& g, int row, int col) {
        return std::function<void(const char*)>([&g, row, col](const char* t) {
            drag(g, row, col, row, col);
            type(g, t);
        });
    };
    const struct Case {
        const char* text;
        std::function<void(const char*)> type;
        std::function<std::string()> shown;
        std::string why, kept;
    } cases[] = {
        {"abc", inBox(w->txUpRamp), [&] { return w->txUpRamp->Text(); },
         "Upramp rate (cfs/hr) is \"abc\", which is no number", basic::CStr(up)},
        {"", inBox(w->txMaxDailyFlow), [&] { return w->txMaxDailyFlow->Text(); },
         "Maximum daily flow (cfs) is empty, which is no number", "20000"},
        {"-", inBox(w->txFlexiFlow2[1]), [&] { return w->txFlexiFlow2[1]->Text(); },
         "Max. daily. Q change 1 is \"-\", which is no number", "3001"},
        {"-5", inBox(w->txDownRamp), [&] { return w->txDownRamp->Text(); },
         "Downramp rate (cfs/hr) is -5; it must lie in 0 to 1E+07", "2500.5"},
        // Typed into a cell as its user types, and emptied by Delete.
        {".", inCell(hours, 5, 8), [&] { return hours.TextMatrix(5, 8); },
         "Minimum daily flow (cfs) of aug, hour 5 is \".\", which is no number", "4321.5"},
        {"-12", inCell(hours, 2, 1), [&] { return hours.TextMatrix(2, 1); },
         "Minimum daily flow (cfs) of jan, hour 2 is -12; it must lie in 0 to 1E+07",
         basic::CStr(minFlow(1, 2))},
        {"",
         [&](const char*) {
             w->chkFlexiFlowFlag->SetValue(0);
             drag(changes, 1, 3, 1, 3);
             w->cmdDelete_Click();
         },
         [&] { return changes.TextMatrix(1, 3); },
         "Maximum daily flow change (cfs) of mar is empty, which is no number",
         basic::CStr(change(3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        msgs_->clear();
        c.type(c.text);
        w->txFileName->SetText("lower.sts");
        w->cmdProcessHydro_Click();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text,
                  c.why + ".\nIt stays " + c.kept + ".\nThe scenario is not processed.");
        EXPECT_EQ(c.shown(), c.kept);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(basic::FileExists("lower.sts"));
    EXPECT_EQ(Physical::UpRamp, up);
    EXPECT_EQ(Physical::MaxDailyFlow, 20000);
    EXPECT_EQ(Physical::DownRamp, 2500.5f);
    EXPECT_EQ(Physical::FlexiFlow(2, 1), 3001);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(Physical::MaxDailyFlowChange(m), change(m)) << m;
        for (int h = 1; h <= 24; ++h)
            EXPECT_EQ(Physical::MinDailyFlow(m, h), minFlow(m, h)) << m << " " << h;
    }
    // The boxes and cells shown again, the scenario is processed.
    w->cmdProcessHydro_Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(PolicyWindow, PlotRangeFollowsTheFirstReachAndRoundsOutToThousands) {
    using namespace Physical;
    struct Case {
        float high, low;
        basic::Long top, bottom;
    } cases[] = {{13000, 8000, 14000, 7000},
                 {12999.4f, 8999.5f, 13000, 8000}, // each rounded first, halves to even
                 {999, 500, 1000, -1000}};
    for (const Case& c : cases) {
        for (int h = 1; h <= 24; ++h) {
            ScenHourlyFlow(1, 3, 2, 2, h) = c.high;
            ScenHourlyFlow(2, 3, 2, 2, h) = c.low;
            // the second reach runs far higher: not part of the range
            ScenHourlyFlow(1, 3, 2, 3, h) = 90000;
        }
        const FlowRange r = DiurnalYRange(3, 2);
        EXPECT_EQ(r.top, c.top) << c.high;
        EXPECT_EQ(r.bottom, c.bottom) << c.low;
    }
    auto w = open();
    for (int h = 1; h <= 24; ++h)
        ScenHourlyFlow(1, 8, 2, 3, h) = 90000;
    // The second reach shown: the range stays the first reach's.
    w->cbReach->SetListIndex(1);
    w->cbMon_Click();
    EXPECT_EQ(w->lbYMax->Caption(), "14,000");
}

TEST_F(PolicyWindow, AnnualLossIsSignedAndEachMonthRoundsHalvesToEven) {
    using namespace Physical;
    const float diffs[12] = {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -3, 0, 0, 0, 0, 0, 1000};
    for (int m = 1; m <= 12; ++m)
        for (int v = 1; v <= 6; ++v) {
            NoActionPowerValue(m, v) = 2.0e5f;
            PowerValue(m, v) = 2.0e5f + diffs[m - 1];
        }
    EXPECT_EQ(AnnualPowerLoss(), 0 + 2 + 2 + 0 - 2 - 3 + 1000);
    for (int v = 1; v <= 6; ++v)
        PowerValue(12, v) = NoActionPowerValue(12, v);
    EXPECT_EQ(AnnualPowerLoss(), -1);
    EXPECT_EQ(basic::Format(AnnualPowerLoss(), "$###,###,##0"), "-$1");
}

TEST_F(PolicyWindow, BlocksCopiedInOneOpeningPasteInTheNextAndNothingActsBeforeAClick) {
    {
        auto w = open();
        // Before any grid is clicked the buttons do nothing.
        const std::string cell = w->gdMinDailyFlow->TextMatrix(1, 1);
        w->cmdDelete_Click();
        w->cmdPast_Click();
        EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(1, 1), cell);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                w->gdMinDailyFlow->SetTextMatrix(r, c, std::to_string(r) + std::to_string(c));
        drag(*w->gdMinDailyFlow, 3, 2, 1, 1); // upward
        w->cmdCopy_Click();
        w->btOk_Click();
    }
    auto w = open();
    drag(*w->gdMinDailyFlow, 10, 3, 15, 6);
    w->cmdPast_Click();
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(10, 3), "11");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(12, 4), "32");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(13, 5), "11");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(15, 6), "32");
    // The one-row grid pastes the block's first row.
    drag(*w->gdMaxDailyFlowChange, 1, 1, 1, 4);
    w->cmdPast_Click();
    EXPECT_EQ(w->gdMaxDailyFlowChange->TextMatrix(1, 4), "12");
    w->cmdDelete_Click();
    EXPECT_EQ(w->gdMaxDailyFlowChange->TextMatrix(1, 1), "");
    EXPECT_EQ(w->gdMinDailyFlow->TextMatrix(10, 3), "11");
}

TEST_F(PolicyWindow, ProcessShowsProgressWithTheWindowDisabledThenListsAndLoadsTheNewFile) {
    auto w = open();
    std::vector<std::string> progress;
    int enabledControls = -1;
    Processor::SetLauncher([&](const std::string& program, const std::string&) {
        progress.push_back(w->lbMonRelVol->Caption() + " " + w->lbMon->Caption());
        if (enabledControls < 0) {
            enabledControls = 0;
            for (QWidget* c :
                 {(QWidget*)w->cmdProcessHydro, (QWidget*)w->cmdAll, (QWidget*)w->btOk,
                  (QWidget*)w->fileScenarios, (QWidget*)w->gdMinDailyFlow, (QWidget*)w->txFileName,
                  (QWidget*)w->cbMon, (QWidget*)w->btAddSpike})
                enabledControls += c->isEnabled() ? 1 : 0;
            // A click at the yield cannot start a second processing.
            w->cmdProcessHydro_Click();
            w->cmdAll_Click();
        }
        EXPECT_THAT(program, testing::StartsWith("dovxw95b"));
        writeBytes("peakshav.out", steadyDispatch(7000, 1500000));
        return 1;
    });
    w->txMaxDailyFlow->SetText("18000");
    w->txFileName->SetText("lower.sts");
    w->cmdProcessHydro_Click();
    ASSERT_EQ(progress.size(), 72u);
    EXPECT_EQ(progress.front(), "400,000 jan");
    EXPECT_EQ(progress[13], "500,000 feb");
    EXPECT_EQ(progress.back(), "900,000 dec");
    EXPECT_EQ(enabledControls, 0);
    EXPECT_TRUE(w->cmdProcessHydro->isEnabled());
    EXPECT_TRUE(w->lbMon->isEnabled());
    EXPECT_FALSE(w->processing());
    // lower.sts is no pattern of the year sequence: told once, with what to do.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("The next run will not use lower.sts."));
    EXPECT_THAT(messages()[0].text, HasSubstr("add the line \"lower\" to diurnal_scenarios.txt"));
    EXPECT_EQ(w->fileScenarios->FileName(), "lower.sts");
    EXPECT_EQ(Main::ScenFile, "lower.sts");
    EXPECT_EQ(Physical::MaxDailyFlow, 18000);
    EXPECT_EQ(w->txMaxDailyFlow->Text(), "18000");
    EXPECT_EQ(w->lbPowerValue->Caption(), "$1,500,000");
    EXPECT_EQ(w->lbYMax->Caption(), "8,000");
    EXPECT_TRUE(basic::FileExists("lower.sts"));
    // Opened again, the window shows no progress of the processing done before.
    w.reset();
    w = open();
    EXPECT_EQ(w->lbMonRelVol->Caption(), "");
    EXPECT_EQ(w->lbMon->Caption(), "");
}

TEST_F(PolicyWindow, RefusedNamesAndStoppedProcessingLeaveTheFileListAndControlsAsTheyWere) {
    auto w = open();
    const int listed = w->fileScenarios->ListCount();
    int runs = 0;
    Processor::SetLauncher([&](const std::string&, const std::string&) {
        ++runs;
        return 0; // the dispatch program cannot start
    });
    for (const char* name : {"policy.txt", "../up.sts", "hydro/x.sts", "lower.sts"}) {
        SCOPED_TRACE(name);
        msgs_->clear();
        w->txFileName->SetText(name);
        w->cmdProcessHydro_Click();
        EXPECT_EQ(messages().size(), 1u);
        EXPECT_EQ(Main::ScenFile, "noaction.sts");
        EXPECT_EQ(w->fileScenarios->ListCount(), listed);
        EXPECT_EQ(w->fileScenarios->FileName(), "noaction.sts");
        EXPECT_TRUE(w->cmdProcessHydro->isEnabled());
    }
    EXPECT_EQ(runs, 1);

    // "All" rebuilds each listed file under its own name and stops at the first failure.
    std::vector<std::string> files;
    Processor::SetLauncher([&](const std::string&, const std::string&) {
        if (files.empty() || files.back() != w->txFileName->Text())
            files.push_back(w->txFileName->Text());
        if (files.size() > 1)
            return 0;
        writeBytes("peakshav.out", steadyDispatch(7000, 2000000));
        return 1;
    });
    msgs_->clear();
    w->cmdAll_Click();
    EXPECT_EQ(files, (std::vector<std::string>{"lowfluct.sts", "noaction.sts"}));
    // The failure, then once for the round: lowfluct.sts, rebuilt, is given no year.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_THAT(messages()[1].text, HasSubstr("The next run will not use lowfluct.sts."));
    EXPECT_THAT(messages()[1].text, HasSubstr("give pattern 2 the run's years"));
    EXPECT_EQ(Main::ScenFile, "noaction.sts");
    ASSERT_TRUE(Physical::ReadScenarioFile("lowfluct.sts"));
    EXPECT_EQ(Physical::PowerValue(1, 1), 2.0e6f);
}

// Each run year loads the file of its year's pattern: a file selected that no year uses is
// told once at its selection, with what to do; a pattern the year tab gives years is not.
TEST_F(PolicyWindow, ASelectedFileNoYearUsesIsToldOnceWithWhatToDo) {
    using Physical::ScenarioUseNotice;
    std::vector<int> codes(100, 1);
    codes[12] = 2; // 1960
    EXPECT_EQ(ScenarioUseNotice({"noaction.sts", "LOWFLUCT.STS"}, codes), "");
    const std::string notListed = ScenarioUseNotice({"walktest.sts"}, codes);
    EXPECT_THAT(notListed, HasSubstr("The next run will not use walktest.sts. Each run year "
                                     "loads the release scenario of the diurnal pattern"));
    EXPECT_THAT(notListed, HasSubstr("walktest is not one of the patterns of "
                                     "diurnal_scenarios.txt"));
    EXPECT_THAT(notListed, HasSubstr("add the line \"walktest\" to diurnal_scenarios.txt (in "));
    EXPECT_THAT(notListed, HasSubstr("read when the program starts"));
    EXPECT_THAT(notListed, HasSubstr("\"Set Annual Sequence of Diurnal Patterns\""));
    const std::string noYears = ScenarioUseNotice({"steady.sts"}, codes);
    EXPECT_THAT(noYears, HasSubstr("no year is given steady (pattern 3 of diurnal_scenarios.txt)"));
    EXPECT_THAT(noYears, HasSubstr("give pattern 3 the run's years"));
    const std::string both = ScenarioUseNotice({"steady.sts", "noaction.sts", "a.sts"}, codes);
    EXPECT_THAT(both, HasSubstr("files: steady.sts (pattern 3, given no year), a.sts (no pattern "
                                "of diurnal_scenarios.txt)."));

    // The window opens on noaction.sts quietly; choosing lowfluct.sts, which no year has yet,
    // tells it; once the year tab gives it a year, choosing it again is quiet.
    auto w = open();
    EXPECT_TRUE(messages().empty());
    w->fileScenarios->SetListIndex(entry(*w->fileScenarios, "lowfluct.sts"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("The next run will not use lowfluct.sts."));
    EXPECT_EQ(Main::ScenFile, "lowfluct.sts"); // loaded all the same
    w->fileScenarios->SetListIndex(entry(*w->fileScenarios, "noaction.sts"));
    EXPECT_EQ(messages().size(), 1u);
    w->gdYear->SetTextMatrix(13, 1, "2");
    w->fileScenarios->SetListIndex(entry(*w->fileScenarios, "lowfluct.sts"));
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(PolicyWindow, YearsTakeTheChosenPatternByClickAndDragAndExitStoresThem) {
    auto w = open();
    w->SSTab1->SetTab(1);
    kqt::Grid& g = *w->gdYear;
    ASSERT_EQ(g.Rows(), 101);
    EXPECT_EQ(g.TextMatrix(0, 1), "Diurnal Code");
    EXPECT_EQ(g.TextMatrix(3, 0), " 1950");
    EXPECT_EQ(g.TextMatrix(3, 1), " 1");
    // Nothing is written before a pattern is chosen.
    drag(g, 3, 1, 3, 1);
    EXPECT_EQ(g.TextMatrix(3, 1), " 1");
    w->lstDiurnalPattern->SetListIndex(2);
    EXPECT_EQ(w->lstDiurnalPattern->List(2), "steady - 3");
    drag(g, 3, 1, 5, 1); // 1950 down to 1952
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(g.TextMatrix(r, 1), "3") << r;
    EXPECT_EQ(g.TextMatrix(6, 1), " 1");
    EXPECT_EQ(g.TextMatrix(2, 1), " 1");
    w->lstDiurnalPattern->SetListIndex(1);
    drag(g, 9, 1, 7, 1); // upward
    drag(g, 20, 1, 20, 1);
    EXPECT_EQ(g.TextMatrix(7, 1), "2");
    EXPECT_EQ(g.TextMatrix(9, 1), "2");
    EXPECT_EQ(g.TextMatrix(20, 1), "2");
    EXPECT_EQ(g.TextMatrix(0, 1), "Diurnal Code");
    EXPECT_EQ(Physical::DiurnalCode(50), 1); // not before Exit
    // A close by the window manager acts as Exit.
    w->close();
    EXPECT_EQ(Physical::DiurnalCode(50), 3);
    EXPECT_EQ(Physical::DiurnalCode(52), 3);
    EXPECT_EQ(Physical::DiurnalCode(55), 2);
    EXPECT_EQ(Physical::DiurnalCode(67), 2);
    EXPECT_EQ(Physical::DiurnalCode(53), 1);
    // A code cell the experimental release sequence would not take back is told at Exit and
    // shows the year's code again; the window stays and no code is stored.
    const struct {
        const char* text;
        std::string told;
    } refused[] = {
        {"", "Diurnal Code of 1960 is empty, which is no number.\nIt stays 1."},
        {"-", "Diurnal Code of 1960 is \"-\", which is no number.\nIt stays 1."},
        {"99999", "Diurnal Code of 1960 is 99999; it must lie in -32768 to 32767 ("},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        auto again = open();
        again->gdYear->SetTextMatrix(3, 1, "2");
        again->gdYear->SetTextMatrix(13, 1, c.text);
        msgs_->clear();
        EXPECT_FALSE(again->close());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text.rfind(c.told, 0), 0u) << messages()[0].text;
        EXPECT_EQ(again->gdYear->TextMatrix(13, 1), " 1");
        EXPECT_EQ(Physical::DiurnalCode(50), 3);
        again->gdYear->SetTextMatrix(13, 1, "7 ");
        EXPECT_TRUE(again->close());
        EXPECT_EQ(Physical::DiurnalCode(50), 2);
        EXPECT_EQ(Physical::DiurnalCode(60), 7);
        Physical::DiurnalCode(50) = 3;
        Physical::DiurnalCode(60) = 1;
    }
    // The chosen pattern is kept for the next opening.
    auto again = open();
    again->SSTab1->SetTab(1);
    drag(*again->gdYear, 30, 1, 30, 1);
    EXPECT_EQ(again->gdYear->TextMatrix(30, 1), "2");
}

TEST_F(PolicyWindow, SpikeMonthsVolumesAndTheirLimits) {
    auto w = open();
    EXPECT_EQ(w->lbSpikeVol->Caption(), "178512");
    EXPECT_EQ(w->lbExcess->Caption(), "53554");
    EXPECT_EQ(Main::HydMonth, 1);
    EXPECT_EQ(w->lbMonVol->Caption(), "500,001");
    EXPECT_TRUE(w->opSpikeType[1]->Value());

    // Spin limits: StartYear .. StartYear + 50, months 1..12.
    w->txSpikeYr->SetText(" 97");
    w->spSpikeYr_SpinUP();
    w->spSpikeYr_SpinUP();
    EXPECT_EQ(w->txSpikeYr->Text(), " 98");
    w->txSpikeYr->SetText(" 49");
    w->spSpikeYr_SpinDOWN();
    w->spSpikeYr_SpinDOWN();
    EXPECT_EQ(w->txSpikeYr->Text(), " 48");
    w->txSpikeMon->SetText(" 11");
    w->spSpikeMon_SpinUP();
    w->spSpikeMon_SpinUP();
    EXPECT_EQ(w->txSpikeMon->Text(), " 12");
    EXPECT_EQ(Main::HydMonth, 12);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w->txSpikeMon, &down);
    EXPECT_EQ(w->txSpikeMon->Text(), " 11");
    w->txSpikeMon->SetText("12");

    // December of 48 is listed so and cleared from its entry.
    w->btAddSpike_Click();
    ASSERT_EQ(w->lsSpikes->ListCount(), 1);
    EXPECT_EQ(w->lsSpikes->List(0), "Year: 48 Month: 12");
    EXPECT_TRUE(Physical::SpikeMonth(12));
    w->txSpikeYr->SetText("50");
    w->txSpikeMon->SetText("6");
    w->btAddSpike_Click();
    // Outside the record: refused with the limits named, nothing added.
    for (auto [yr, mon] : {std::pair{"98", "1"}, {"47", "12"}, {"50", "13"}, {"1950", "6"}}) {
        msgs_->clear();
        w->txSpikeYr->SetText(yr);
        w->txSpikeMon->SetText(mon);
        w->btAddSpike_Click();
        ASSERT_EQ(messages().size(), 1u) << yr;
        EXPECT_THAT(messages()[0].text, HasSubstr("48 to 97"));
        EXPECT_THAT(messages()[0].text, HasSubstr("1 to 12"));
    }
    EXPECT_EQ(w->lsSpikes->ListCount(), 2);
    // A year or month holding no number leaves the month shown and adds nothing, told so.
    w->txSpikeYr->SetText("60");
    w->txSpikeMon->SetText("3");
    const basic::Integer month = Main::HydMonth;
    for (auto [yr, mon, told] :
         {std::tuple{"abc", "3", "Spike Year is \"abc\", which is no number; no spike is added."},
          {"60", "", "Spike Month is empty, which is no number; no spike is added."}}) {
        msgs_->clear();
        w->txSpikeYr->SetText(yr);
        w->txSpikeMon->SetText(mon);
        EXPECT_EQ(Main::HydMonth, month) << yr;
        w->btAddSpike_Click();
        ASSERT_EQ(messages().size(), 1u) << yr;
        EXPECT_EQ(messages()[0].text, told);
    }
    EXPECT_EQ(w->lsSpikes->ListCount(), 2);
    w->lsSpikes->SetSelected(0, true);
    w->btClearSpike_Click();
    EXPECT_FALSE(Physical::SpikeMonth(12));
    EXPECT_TRUE(Physical::SpikeMonth(30));
    ASSERT_EQ(w->lsSpikes->ListCount(), 1);
    EXPECT_EQ(w->lsSpikes->List(0), "Year: 50 Month: 6");

    // Riverware spikes need a trace sheet: without one the user option comes back and the
    // spike months are cleared.
    msgs_->clear();
    w->opSpikeType[2]->SetValue(true);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("Set MVD Monthly Hydrograph"));
    EXPECT_TRUE(w->opSpikeType[1]->Value());
    EXPECT_FALSE(Physical::SpikeMonth(30));
    EXPECT_EQ(w->lsSpikes->ListCount(), 0);
    EXPECT_FALSE(Physical::RWSpikeFlag);

    // Exit stores the spike's size from the boxes.
    w->txSpikeMag->SetText("30000");
    w->txSpikeDur->SetText("3");
    w->txSpikeStDay->SetText("4.5");
    w->btOk_Click();
    EXPECT_EQ(Physical::SpikeMag, 30000);
    EXPECT_EQ(Physical::SpikeDur, 3);
    EXPECT_EQ(Physical::SpikeStDay, 4);
    EXPECT_EQ(Physical::SpikeVol, 178512);
}

TEST_F(PolicyWindow, RiverwareSpikesComeFromTheTracesSpikeSheet) {
    std::string spikes = "CMONTH,T1,T2\n";
    for (int m = 1; m <= 600; ++m)
        spikes += std::to_string(m) + ",0," + (m == 12 || m == 30 ? "1" : "0") + "\n";
    workbook("riverware.xls", {{"spike180", spikes}});
    Main::HydSheet = "out180$";
    Physical::TraceNo = 2;
    Physical::SpikeMonth(100) = basic::True;
    auto w = open();
    w->opSpikeType[2]->SetValue(true);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(Physical::RWSpikeFlag);
    ASSERT_EQ(w->lsSpikes->ListCount(), 2);
    EXPECT_EQ(w->lsSpikes->List(0), "Year: 48 Month: 12");
    EXPECT_EQ(w->lsSpikes->List(1), "Year: 50 Month: 6");
    EXPECT_FALSE(Physical::SpikeMonth(100));
    EXPECT_EQ(Physical::SpikeVol, 180000);
    // 180,000 acre-feet over the stored 2 days.
    EXPECT_EQ(w->txSpikeMag->Text(), "45375");
    EXPECT_EQ(w->lbSpikeVol->Caption(), "180000");
    w->btOk_Click();

    // The option is shown at the next opening; with a stored duration of 0 the magnitude stays.
    auto again = open();
    EXPECT_TRUE(again->opSpikeType[2]->Value());
    Physical::SpikeDur = 0;
    Physical::SpikeMag = 41000;
    again->opSpikeType[2]->SetValue(true);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_THAT(messages()[0].text, HasSubstr("duration is 0"));
    EXPECT_EQ(Physical::SpikeMag, 41000);
    // Choosing the user option clears the sheet's spike months.
    again->opSpikeType[1]->SetValue(true);
    EXPECT_FALSE(Physical::SpikeMonth(12));
    EXPECT_EQ(again->lsSpikes->ListCount(), 0);
}
