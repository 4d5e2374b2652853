#include "physical/Physical.h"
#include "physical/Sediment.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"
#include "shell/tests/shell_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <set>

namespace {

using shelltest::runsAlways;

// Records the messages while the yields and sleeps go to Qt, so timers fire during a run.
class QtRecorder {
public:
    QtRecorder() : rec_(&kqt::qtHost()), previous_(ui::installHost(&rec_)) {}
    ~QtRecorder() { ui::installHost(previous_); }
    ui::MessageRecorder* operator->() { return &rec_; }

private:
    ui::MessageRecorder rec_;
    ui::Host* previous_;
};

// The main window started on the small river in physical-only mode, as a user clicking the
// start window's button starts it, with all four display windows shown.
class StartedMainWindow : public testing::Test {
protected:
    void SetUp() override {
        shelltest::ResetProgramState(); // the start window is shown and waits for the click
        app_ = std::make_unique<shelltest::TempAppDir>();
        rec_ = std::make_unique<QtRecorder>();
        app_->write("Reaches.csv", shelltest::SmallReaches);
        app_->write("start_message.txt", "A river.");
        app_->write("diurnal_scenarios.txt", "noaction\n");
        Main::SetStepObserver([](const std::string& name) { return !runsAlways(name); });
        for (int slot = 1; slot <= 4; ++slot)
            Main::VisForms(slot) = 1;
        main_ = std::make_unique<frmMain>();
        frmMain& w = *main_;
        QTimer::singleShot(50, &w, [&w] { w.splash().cmdRunPhys->click(); });
        w.Show(false);
        Main::SetStepObserver(nullptr);
        ASSERT_TRUE(w.startupCompleted());
    }
    std::unique_ptr<shelltest::TempAppDir> app_;
    std::unique_ptr<QtRecorder> rec_;
    std::unique_ptr<frmMain> main_;
};

void smallRiver() {
    Main::NReaches = 4;
    Main::FirstReach = 2;
    Main::LastReach = 3;
    Physical::NSlices = 50;
    Main::AllocReachArrays();
    const char* names[] = {"", "Dam", "Upper Gorge", "Lower Gorge", "End"};
    const float ends[] = {0, 15.62f, 40, 61.5f, 80};
    for (int r = 1; r <= 4; ++r) {
        Main::ReachName(r) = names[r];
        Main::ReachMiles(r).EndRM = ends[r];
    }
    for (int m = 1; m <= 12; ++m)
        Main::MonthName(m) = std::string("m") + std::to_string(m);
    Main::StartYear = Main::CurYear = 48;
    Main::NYears = 50;
    Main::PhysicalOnly = basic::True;
    for (int k = 1; k <= 4; ++k)
        Physical::IndSliceKCFS(k) = 5000.0f * k;
}

// The run-control panel on a small river, with the submodels' steps left out and recorded.
class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::ResetProgramState();
        smallRiver();
        Main::SetStepObserver([this](const std::string& name) {
            steps.push_back(name);
            if (onStep)
                onStep(name);
            return !runsAlways(name) && alsoRun.count(name) == 0;
        });
        panel.Show(false);
    }
    void TearDown() override {
        Main::SetStepObserver(nullptr);
        shelltest::ResetProgramState();
    }
    void run(const char* start, const char* years) {
        panel.txStartYr->setText(start);
        panel.txNYears->setText(years);
        panel.BtStart->click();
    }
    int count(const std::string& name) const {
        return int(std::count(steps.begin(), steps.end(), name));
    }
    void expectIdle() {
        EXPECT_EQ(panel.BtStart->text(), "Start");
        EXPECT_TRUE(panel.BtStart->isEnabled());
        EXPECT_FALSE(panel.btPause->isEnabled());
        EXPECT_EQ(panel.btPause->text(), "Continue");
        EXPECT_EQ(Main::StopRun, basic::True);
        EXPECT_EQ(Main::Paused, basic::False);
        EXPECT_FALSE(panel.runActive());
        EXPECT_EQ(Main::RunInProgress, basic::False);
    }
    QtRecorder messages;
    std::vector<std::string> steps;
    std::function<void(const std::string&)> onStep;
    std::set<std::string> alsoRun; // steps run, not only recorded
    frmStatus panel;
};

TEST_F(Panel, FillsItsBoxesWhenItLoads) {
    EXPECT_EQ(panel.txStartYr->text(), " 48");
    EXPECT_EQ(panel.txNYears->text(), " 50");
    EXPECT_EQ(panel.lbCurYr->text(), " 48");
    ASSERT_EQ(panel.cbSelReach->count(), 2);
    EXPECT_EQ(panel.cbSelReach->itemText(1), " 2 / Lower Gorge / DS_RM = 46");
    EXPECT_EQ(Main::IndexReach, 2);
    EXPECT_EQ(panel.txtIndSlice[4]->text(), "20000");
    EXPECT_EQ(panel.btPause->text(), "Pause");
    EXPECT_FALSE(panel.btPause->isEnabled());
}

TEST_F(Panel, ChoosingAReachRedrawsTheGraphsForIt) {
    steps.clear();
    panel.cbSelReach->setCurrentIndex(1);
    emit panel.cbSelReach->activated(1);
    EXPECT_EQ(Main::IndexReach, 3);
    EXPECT_EQ(count("Graphs.ReplayGraphs"), 1);
}

// Redrawing the graphs for another reach keeps the clock the panel shows, after a run of
// whole years as after one stopped within a year.
TEST_F(Panel, ChoosingAReachKeepsTheMonthAndYearShown) {
    alsoRun = {"Graphs.ReplayGraphs"};
    steps.clear();
    const struct {
        int stopAt; // the stored month in which Stop is pressed, 0 for none
        const char *year, *month;
    } runs[] = {{0, " 61", "m12"}, {5, " 60", "m5"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.month);
        onStep = [&](const std::string& name) {
            if (name == "Physical.MonthlyStep" && Main::CumMonth == r.stopAt)
                panel.BtStart->click();
        };
        run("60", "2");
        onStep = nullptr;
        ASSERT_EQ(panel.lbMon->text(), r.month);
        for (int reach : {1, 0}) {
            panel.cbSelReach->setCurrentIndex(reach);
            emit panel.cbSelReach->activated(reach);
            EXPECT_EQ(panel.lbCurYr->text(), r.year);
            EXPECT_EQ(panel.lbMon->text(), r.month);
        }
    }
    EXPECT_EQ(count("Graphs.ReplayGraphs"), 4);
}

// With room beside the index stages (a panel as wide as a main window maximised on a screen
// of 1280 pixels) the reach box takes it and keeps the window's font.
TEST_F(Panel, AWidePanelShowsTheReachLinesWholeInTheWindowsFont) {
    Main::ReachName(3) = "Irsa Backwaters";
    Main::RefreshStatusPanel();
    panel.resize(1270, panel.height());
    QApplication::processEvents();
    EXPECT_GE(panel.cbSelReach->width(), panel.ReachBoxWidthToShow());
    EXPECT_EQ(panel.cbSelReach->font(), panel.font());
    EXPECT_GT(panel.txtIndSlice[1]->x(), panel.cbSelReach->geometry().right());
}

// The panel takes a fifth of the main window: at the designed 788 x 548 that leaves some 80
// pixels, where the four index-stage boxes close up and box 1 still shows whole, below box 2;
// a taller panel keeps the designed rows.
TEST_F(Panel, EveryIndexStageBoxShowsWholeInAShortPanel) {
    for (int height : {80, 83, 120}) {
        SCOPED_TRACE(height);
        panel.resize(788, height);
        QApplication::processEvents();
        for (int k = 1; k <= 4; ++k) {
            const QRect box = panel.txtIndSlice[k]->geometry();
            EXPECT_TRUE(panel.rect().contains(box)) << k;
            EXPECT_GE(box.height(), panel.fontMetrics().height() - 2) << k;
            if (k > 1) {
                EXPECT_LT(box.bottom(), panel.txtIndSlice[k - 1]->y()) << k;
            }
        }
    }
    EXPECT_EQ(panel.txtIndSlice[1]->y(), kqt::tw(0, 975, 0, 0).y());
    EXPECT_EQ(panel.txtIndSlice[1]->height(), kqt::tw(0, 0, 0, 230).height());
}

TEST_F(Panel, IndexDischargeBoxes) {
    steps.clear();
    panel.txtIndSlice[2]->setText("0");
    EXPECT_FLOAT_EQ(Physical::IndSliceKCFS(2), 10000.0f);
    EXPECT_EQ(count("Physical.SetReferenceSlices"), 0);
    panel.txtIndSlice[2]->setText("25000");
    EXPECT_FLOAT_EQ(Physical::IndSliceKCFS(2), 25000.0f);
    EXPECT_EQ(count("Physical.SetReferenceSlices"), 1);
    panel.txtIndSlice[3]->setText("1e300");
    EXPECT_FLOAT_EQ(Physical::IndSliceKCFS(3), 15000.0f);
    EXPECT_EQ(messages->lastText(),
              "Index stage 3 (kcfs) is 1e300; it must lie in 0 to 1000000 (the index discharge 3 "
              "in the graphics setup file).\nIt stays 15000.");
    panel.txtIndSlice[1]->setText("-5"); // the setup file refuses a negative discharge too
    EXPECT_FLOAT_EQ(Physical::IndSliceKCFS(1), 5000.0f);
    EXPECT_EQ(count("Physical.SetReferenceSlices"), 1);
}

TEST_F(Panel, RunsToTheEndAndReturnsToIdle) {
    run("60", "2");
    EXPECT_EQ(Main::CumMonth, 24);
    EXPECT_EQ(Main::CurYear, 62);
    EXPECT_EQ(panel.lbCurYr->text(), " 61");
    EXPECT_EQ(panel.lbMon->text(), "m12");
    expectIdle();
    EXPECT_TRUE(messages->messages().empty());
}

TEST_F(Panel, StopInMonthFiveOfYearThree) {
    onStep = [this](const std::string& name) {
        if (name == "Physical.MonthlyStep" && Main::CumMonth == 29)
            panel.BtStart->click();
    };
    run("48", "10");
    EXPECT_EQ(Main::CumMonth, 29);
    EXPECT_EQ(count("Physical.MonthlyStep"), 29);
    EXPECT_EQ(count("VectorMap.UpdateMaps"), 29 + 2); // no year end of year 3
    expectIdle();
}

// A run driven by the keyboard alone: Enter in the years box starts it, Space on Pause pauses
// and continues it, Space on the Start button (now Stop) stops it; Enter during the run does
// nothing.
TEST_F(Panel, AKeyboardSessionStartsPausesContinuesAndStops) {
    auto press = [](QWidget* w, int key) {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &up);
    };
    bool pausedSeen = false;
    onStep = [&](const std::string& name) {
        if (name != "Physical.MonthlyStep")
            return;
        if (Main::CumMonth == 5) {
            press(panel.txNYears, Qt::Key_Return);
            QTimer::singleShot(50, [&] {
                pausedSeen = Main::Paused == basic::True && panel.btPause->text() == "Continue";
                press(panel.btPause, Qt::Key_Space);
            });
            press(panel.btPause, Qt::Key_Space);
        }
        if (Main::CumMonth == 8)
            press(panel.BtStart, Qt::Key_Space);
    };
    panel.txStartYr->setText("48");
    panel.txNYears->setText("50");
    press(panel.txNYears, Qt::Key_Return);
    EXPECT_TRUE(pausedSeen);
    EXPECT_EQ(Main::CumMonth, 8);
    EXPECT_EQ(count("Physical.MonthlyStep"), 8);
    expectIdle();
}

TEST_F(Panel, NoSecondRunWhileAStoppedRunUnwinds) {
    onStep = [this](const std::string& name) {
        if (name == "Physical.MonthlyStep" && Main::CumMonth == 5) {
            panel.BtStart->click(); // Stop
            EXPECT_FALSE(panel.BtStart->isEnabled());
            panel.btStart_Click(); // Start again before the run has ended
        }
    };
    run("48", "3");
    EXPECT_EQ(count("Graphs.ClearGraphs"), 1);
    EXPECT_EQ(Main::CumMonth, 5);
    expectIdle();
}

TEST_F(Panel, PauseAtYearEndWaitsBeforeTheYearAdvancesAndContinues) {
    panel.chkAnnPause->click();
    ASSERT_EQ(Main::PauseAtYearEnd, basic::True);
    std::vector<int> yearsAtPause;
    onStep = [&](const std::string& name) {
        if (name != "frmStatus.btPause")
            return;
        QTimer::singleShot(30, [&] {
            EXPECT_EQ(Main::Paused, basic::True);
            EXPECT_EQ(panel.btPause->text(), "Continue");
            EXPECT_EQ(Main::RunInProgress, basic::True); // what an editor opened now sees
            yearsAtPause.push_back(Main::CurYear);
            panel.btPause->click(); // Continue
        });
    };
    run("48", "2");
    EXPECT_EQ(yearsAtPause, (std::vector<int>{48, 49}));
    EXPECT_EQ(Main::CumMonth, 24);
    expectIdle();
}

// While paused the run waits for events rather than sleeping between them: a chain of events
// each posted by the one before is taken to its end, the last one presses Continue, and the
// wait never slept.
TEST_F(Panel, APausedRunTakesEachEventAsItComesWithoutSleeping) {
    int taken = 0;
    std::function<void()> next = [&] {
        if (++taken < 50)
            QTimer::singleShot(0, next);
        else
            panel.btPause->click(); // Continue
    };
    onStep = [&](const std::string& name) {
        if (name == "Physical.MonthlyStep" && Main::CumMonth == 3) {
            QTimer::singleShot(0, next);
            panel.btPause->click(); // Pause
        }
    };
    run("48", "1");
    EXPECT_EQ(taken, 50);
    EXPECT_EQ(messages->sleptMs(), 0);
    EXPECT_EQ(Main::CumMonth, 12);
    expectIdle();
}

TEST_F(Panel, StopWhilePausedEndsThePausedRun) {
    panel.chkAnnPause->click();
    onStep = [&](const std::string& name) {
        if (name == "frmStatus.btPause")
            QTimer::singleShot(30, [&] { panel.BtStart->click(); });
    };
    run("48", "5");
    EXPECT_EQ(Main::CumMonth, 12);
    EXPECT_EQ(count("Physical.MonthlyStep"), 12);
    expectIdle();
}

TEST_F(Panel, RefusesYearsOutsideTheRecord) {
    steps.clear();
    run("30", "50");
    ASSERT_EQ(messages->messages().size(), 1u);
    EXPECT_NE(messages->lastText().find("48 to 147"), std::string::npos);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(panel.BtStart->text(), "Start");
    run("120", "40");
    EXPECT_EQ(messages->messages().size(), 2u);
    EXPECT_TRUE(steps.empty());
    // A start year that holds no number leaves the year in use, which the other windows read,
    // and Start refuses it in words.
    panel.txStartYr->setText("60");
    for (const char* text : {"abc", "", "-", "x60"}) {
        panel.txStartYr->setText(text);
        EXPECT_EQ(Main::StartYear, 60) << text;
    }
    panel.BtStart->click();
    EXPECT_EQ(messages->messages().size(), 3u);
    EXPECT_NE(messages->lastText().find("\"x60\" is not a number"), std::string::npos)
        << messages->lastText();
    EXPECT_TRUE(steps.empty());
}

TEST_F(Panel, AnErrorInAStepIsShownAndTheRunKeepsItsMonths) {
    onStep = [](const std::string& name) {
        if (name == "Production.StepTemperature" && Main::CumMonth == 3)
            basic::raise(basic::ErrDivByZero);
    };
    run("48", "2");
    ASSERT_EQ(messages->messages().size(), 1u);
    EXPECT_EQ(messages->lastText(), "Run-time error 11: Division by zero");
    EXPECT_EQ(Main::CumMonth, 3);
    expectIdle();
}

// A whole-model run that meets a hook start-up has not bound (here the floods' damage to the
// vegetation, which would otherwise be left out unnoticed) stops with a message naming it, and
// the panel is back at Idle.
TEST(WholeModelRun, AnUnboundHookStopsTheRunNamingIt) {
    ui::ScopedRecorder messages;
    ASSERT_TRUE(shelltest::StartSample(false)) << messages->lastText();
    messages->clear();
    Sediment::VegetationFlooded.bind(nullptr);
    frmStatus panel;
    panel.Show(false);
    panel.txStartYr->setText("48");
    panel.txNYears->setText("1");
    panel.BtStart->click();
    ASSERT_FALSE(messages->messages().empty());
    EXPECT_EQ(messages->lastText(), "Run-time error 51: Internal error: the hook "
                                    "Sediment::VegetationFlooded is not bound at start-up");
    EXPECT_EQ(Main::CumMonth, 1); // the first month of the warm-up
    EXPECT_EQ(panel.BtStart->text(), "Start");
    EXPECT_TRUE(panel.BtStart->isEnabled());
    EXPECT_EQ(Main::RunInProgress, basic::False);
}

TEST_F(Panel, RunKeepsItsSlotAndStartYearWhenTheBoxesChangeDuringIt) {
    panel.chkOverlay->click();
    Main::RunSlot = 1; // as the results store chooses it for an overlaid run
    std::vector<int> years;
    onStep = [&](const std::string& name) {
        if (name == "Physical.MonthlyStep" && Main::CumMonth == 2) {
            panel.chkOverlay->click();
            panel.txStartYr->setText("80");
        }
        if (name == "Physical.MonthlyStep" && Main::CumMonth % 12 == 1)
            years.push_back(Main::CurYear);
    };
    run("60", "2");
    EXPECT_EQ(count("Main.NextResultSet"), 1);
    EXPECT_EQ(years, (std::vector<int>{60, 61}));
    EXPECT_EQ(Main::RunSlot, 1);
    EXPECT_EQ(Main::OverlayOn, basic::False);
    run("80", "1");
    EXPECT_EQ(Main::RunSlot, 0);
    EXPECT_EQ(count("Main.NextResultSet"), 1);
}

TEST(MainWindow, MenusHideTheBiologyInPhysicalOnlyMode) {
    frmMain w;
    for (const std::string& name : Main::BiologicalMenuItems())
        ASSERT_NE(w.menuItem(name), nullptr) << name;
    EXPECT_EQ(w.menuItem("mnuTrout")->text(), "Trout Angling");
    EXPECT_EQ(w.menuItem("mnuLoadMVDExp")->text(), "Load MVD Experimental Release Sequence");
    EXPECT_FALSE(w.menuItem("mnuFNewRBrks")->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuExit")->isEnabled());
    Main::HideBiologicalMenus();
    for (const std::string& name : Main::BiologicalMenuItems())
        EXPECT_FALSE(w.menuItem(name)->isVisible()) << name;
    for (const char* kept : {"mnuRaft", "mnuRecreation", "mnuSed", "mnuLoadRec", "trophlink",
                             "mnuLoadPhysPar", "mnublank5", "mnuCross"})
        EXPECT_TRUE(w.menuItem(kept)->isVisible()) << kept;
}

TEST(MainWindow, ExperimentalSequenceMenuLoadsTheChosenFile) {
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    frmMain w;
    Main::ExpFile = "default.exp";
    w.mnuLoadMVDExp_Click(); // cancelled: nothing loaded, the name kept
    EXPECT_EQ(Main::ExpFile, "default.exp");
    ASSERT_EQ(rec->dialogs().size(), 1u);
    EXPECT_EQ(rec->dialogs()[0].title, "Load MVD Experimental Release Sequence File");
    EXPECT_EQ(rec->dialogs()[0].ext, "exp");
    rec->chooseFile(app.path("saved.exp"));
    w.mnuSaveMVDExp_Click();
    EXPECT_EQ(Main::ExpFile, app.path("saved.exp"));
    EXPECT_TRUE(basic::FileExists(app.path("saved.exp")));
}

// Every start-window test begins before any choice, as the program does.
class StartWindow : public ::testing::Test {
protected:
    void SetUp() override { shelltest::ResetProgramState(); }
};

TEST_F(StartWindow, ShowsTheStartMessageAndChoosesTheRunMode) {
    shelltest::TempAppDir app;
    app.write("start_message.txt", "Line A \r\nline B\r\n");
    // Started from another folder: the message is still found beside the program.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    frmSplash s;
    s.Show(false);
    EXPECT_EQ(s.txWarn->toPlainText(), "Line A line B");
    EXPECT_EQ(s.lblVersion->text(), "Version 1.0.2");
    EXPECT_TRUE(s.cmdWhole->isDefault());
    s.cmdRunPhys->click();
    EXPECT_EQ(Main::PhysicalOnly, basic::True);
    EXPECT_EQ(Main::SplashChoiceMade, basic::True);
}

TEST_F(StartWindow, AMissingStartMessageIsTold) {
    shelltest::TempAppDir app;
    QtRecorder rec;
    frmSplash s;
    s.Show(false);
    EXPECT_EQ(s.txWarn->toPlainText(), "");
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_NE(rec->lastText().find("start_message.txt, looked for in " + app.path("")),
              std::string::npos)
        << rec->lastText();
}

TEST_F(StartWindow, AKeyOrAClickOnTheFrameRunsTheEntireModel) {
    shelltest::TempAppDir app;
    app.write("start_message.txt", "A river.");
    QtRecorder rec;
    for (int how = 0; how < 2; ++how) {
        Main::SplashChoiceMade = basic::False;
        Main::PhysicalOnly = basic::True;
        frmSplash s;
        s.Show(false);
        if (how == 0) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(s.txWarn, &key);
        } else {
            QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s.Frame1, &click);
        }
        EXPECT_EQ(Main::SplashChoiceMade, basic::True) << how;
        EXPECT_EQ(Main::PhysicalOnly, basic::False) << how;
    }
    EXPECT_TRUE(rec->messages().empty()) << rec->lastText();
}

TEST_F(StartWindow, ClosingItWithoutAChoiceEndsStartUp) {
    shelltest::TempAppDir app;
    app.write("start_message.txt", "A river.");
    QtRecorder rec;
    frmSplash s;
    Main::BindStartWindow(&s);
    QTimer::singleShot(30, [&] { s.close(); });
    EXPECT_FALSE(Main::Initialize());
    Main::BindStartWindow(nullptr);
    EXPECT_TRUE(s.ClosedWithoutChoice());
    EXPECT_EQ(Main::SplashChoiceMade, basic::False);
    EXPECT_TRUE(rec->messages().empty());
}

// The whole start-up through the main window on a small river, then a run of its panel; the
// windows are saved as pictures when KESTRAVA_SHOTS names a folder.
TEST(MainWindow, StartsUpShowsThePanelAndRuns) {
    shelltest::ResetProgramState(); // the start window is shown and waits for the click
    shelltest::TempAppDir app;
    app.write("Reaches.csv", shelltest::SmallReaches);
    app.write("diurnal_scenarios.txt", "noaction\n");
    app.write("start_message.txt", "This model follows the river month by month below the dam.");
    std::filesystem::current_path(app.path(""));
    QtRecorder rec;
    Main::SetStepObserver([](const std::string& name) { return !runsAlways(name); });
    frmMain w;
    const char* shots = std::getenv("KESTRAVA_SHOTS");
    QTimer::singleShot(50, &w, [&] {
        if (shots)
            w.splash().grab().save(QString(shots) + "/start_window.png");
        w.splash().cmdRunPhys->click();
    });
    w.Show(false);
    ASSERT_TRUE(w.startupCompleted());
    EXPECT_EQ(Main::PhysicalOnly, basic::True);
    EXPECT_FALSE(w.menuItem("mnuTrout")->isVisible());
    EXPECT_FALSE(w.splash().isVisible());
    EXPECT_TRUE(w.status().isVisible());
    w.status().txNYears->setText("3");
    w.status().BtStart->click();
    EXPECT_EQ(Main::CumMonth, 36);
    EXPECT_EQ(w.status().lbCurYr->text(), " 50");
    Main::SetStepObserver(nullptr);
    if (shots)
        w.grab().save(QString(shots) + "/main_window.png");
    EXPECT_TRUE(rec->messages().empty()) << rec->lastText();
}

// The reach box of the panel shows its longest line whole in a main window at its opening
// size and maximised (on the test's small screen, in a narrowed font); nothing overlaps it and
// every control stays within the panel's width.
TEST(MainWindow, ReachBoxShowsItsLongestLineWholeAtTheOpeningSizeAndMaximised) {
    shelltest::ResetProgramState(); // the start window is shown and waits for the click
    shelltest::TempAppDir app;
    app.write("Reaches.csv", "Reach breaks,4,2,3\r\n"
                             "ID,Name,StartRM,EndRM\r\n"
                             "1,Dam,0,15.62\r\n"
                             "2,Ruvo Ferry,15.62,28.02\r\n"
                             "3,Irsa Backwaters,28.02,255.02\r\n"
                             "4,End,255.02,260\r\n");
    app.write("start_message.txt", "A river.");
    app.write("diurnal_scenarios.txt", "noaction\n");
    QtRecorder rec;
    Main::SetStepObserver([](const std::string& name) { return !runsAlways(name); });
    frmMain w;
    QTimer::singleShot(50, &w, [&] { w.splash().cmdRunPhys->click(); });
    w.Show(false);
    ASSERT_TRUE(w.startupCompleted());
    Main::SetStepObserver(nullptr);
    frmStatus& panel = w.status();
    ASSERT_EQ(panel.cbSelReach->itemText(1).toStdString(), " 2 / Irsa Backwaters / DS_RM = 239");
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        const QRect box = panel.cbSelReach->geometry();
        EXPECT_GE(box.width(), panel.ReachBoxWidthToShow());
        for (QWidget* c : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isHidden())
                continue;
            EXPECT_TRUE(c->x() >= 0 && c->geometry().right() < panel.width())
                << c->metaObject()->className();
            if (c != panel.cbSelReach) {
                EXPECT_FALSE(c->geometry().intersects(box)) << c->metaObject()->className();
            }
        }
    };
    check("opening size");
    w.showMaximized();
    check("maximised");
}

// Made as small as it goes (640 x 480 asked), the main window keeps a size at which the
// panel shows every control whole inside it: the index-stage boxes, both check boxes and the
// Start and Pause (Continue) buttons.
TEST_F(StartedMainWindow, AtItsSmallestSizeThePanelShowsEveryControl) {
    frmMain& w = *main_;
    for (QSize asked : {QSize(640, 480), QSize(300, 200), QSize(788, 548)}) {
        SCOPED_TRACE(std::to_string(asked.width()) + " x " + std::to_string(asked.height()));
        w.resize(asked);
        QApplication::processEvents();
        EXPECT_GE(w.width(), w.minimumWidth());
        frmStatus& panel = w.status();
        EXPECT_TRUE(w.mdiArea()->viewport()->rect().contains(panel.subWindow()->geometry()));
        const QRect inside = panel.rect();
        for (QWidget* c : std::initializer_list<QWidget*>{
                 panel.BtStart, panel.btPause, panel.txStartYr, panel.txNYears, panel.lbCurYr,
                 panel.lbMon, panel.chkAnnPause, panel.chkOverlay, panel.cbSelReach,
                 panel.txtIndSlice[1], panel.txtIndSlice[2], panel.txtIndSlice[3],
                 panel.txtIndSlice[4]}) {
            EXPECT_TRUE(c->isVisible()) << c->metaObject()->className();
            EXPECT_TRUE(inside.contains(c->geometry()))
                << c->metaObject()->className() << " at " << c->geometry().bottom() << " of "
                << inside.bottom();
        }
        // The lowest box stands clear of the panel's bottom edge.
        EXPECT_LT(panel.txtIndSlice[1]->geometry().bottom(), inside.bottom() - 1);
    }
    // The designed size is not below it.
    EXPECT_LE(w.minimumWidth(), 788);
    EXPECT_LE(w.minimumHeight(), 548);
}

// The panel lies inside the window area below the display windows from the first show on,
// and again after the window is maximised or resized; no display window covers it.
TEST_F(StartedMainWindow, PanelIsPlacedOnFirstShowAndAfterEveryResize) {
    frmMain& w = *main_;
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        const QRect area = w.mdiArea()->viewport()->rect();
        const QRect panel = w.status().subWindow()->geometry();
        EXPECT_TRUE(w.status().subWindow()->isVisible());
        EXPECT_TRUE(area.contains(panel)) << area.height() << " " << panel.bottom();
        EXPECT_GE(panel.height(), area.height() / 5 - 2);
        int displays = 0;
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) {
            if (sub == w.status().subWindow() || !sub->isVisible())
                continue;
            ++displays;
            EXPECT_FALSE(sub->geometry().intersects(panel))
                << sub->widget()->windowTitle().toStdString();
            EXPECT_LE(sub->geometry().bottom(), panel.top());
        }
        EXPECT_EQ(displays, 4);
    };
    check("first show at the opening size");
    w.showMaximized();
    check("maximised");
    w.showNormal();
    w.resize(1700, 1000);
    check("resized");
}

} // namespace
