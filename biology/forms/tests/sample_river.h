// The program started on the sample river for the whole model, with its messages recorded
// and a helper that runs a number of years from the run-control panel.
#pragma once
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

class SampleRiver : public ::testing::Test {
protected:
    void SetUp() override {
        // A run paused at each year end by an earlier test would wait here for ever.
        Main::PauseAtYearEnd = basic::False;
        basic::SetAppDir(KESTRAVA_APP_DIR);
        previous_ = ui::installHost(&rec);
        QTimer::singleShot(50, [&] { main.splash().cmdWhole->click(); });
        main.Show(false);
        ASSERT_TRUE(main.startupCompleted()) << rec.lastText();
        rec.clear();
    }
    void TearDown() override {
        Main::PauseAtYearEnd = basic::False;
        ui::installHost(previous_);
    }
    void run(const char* years) {
        main.status().txNYears->setText(years);
        main.status().BtStart->click();
    }
    ui::MessageRecorder rec{&kqt::installQtHost()};
    ui::Host* previous_ = nullptr;
    frmMain main;
};
