// The program started on the sample river for the whole model, with its messages recorded
// and helpers that run a number of years from the run-control panel, also with a pause at
// the first year end.
#pragma once
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/tests/shell_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

class SampleRiver : public ::testing::Test {
protected:
    void SetUp() override {
        // A run paused at each year end by an earlier test would wait here for ever.
        shelltest::ResetProgramState();
        basic::SetAppDir(KESTRAVA_APP_DIR);
        previous_ = ui::installHost(&rec);
        // Once a test has chosen, later start-ups ask no more; the click then goes with the
        // window that was to take it.
        QTimer::singleShot(50, &main, [&] { main.splash().cmdWhole->click(); });
        main.Show(false);
        ASSERT_TRUE(main.startupCompleted()) << rec.lastText();
        rec.clear();
    }
    void TearDown() override {
        shelltest::ResetProgramState();
        ui::installHost(previous_);
    }
    void run(const char* years) {
        main.status().txNYears->setText(years);
        main.status().BtStart->click();
    }
    // A run of `years` that pauses at its first year end, where `atPause` runs (inside the
    // run, as a window opened from the menu would), then goes on to its end. True when
    // `atPause` ran.
    bool runPausedOnce(const char* years, const std::function<void()>& atPause) {
        main.status().chkAnnPause->setChecked(true);
        bool ran = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (Main::Paused == basic::False)
                return;
            if (!ran) {
                EXPECT_EQ(Main::RunInProgress, basic::True);
                atPause();
                ran = true;
            }
            main.status().btPause->click(); // Continue
        });
        poll.start();
        run(years);
        poll.stop();
        main.status().chkAnnPause->setChecked(false);
        return ran;
    }
    ui::MessageRecorder rec{&kqt::qtHost()};
    ui::Host* previous_ = nullptr;
    frmMain main;
};
