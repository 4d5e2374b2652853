// The main window started on the sample river in physical-only mode, messages recorded, for
// the display windows' tests on the sample data set.
#pragma once
#include "platform/basic/basic_files.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/tests/shell_fixture.h"

#include <QPushButton>
#include <QTimer>

namespace displaytest {

// Records the messages of the Qt host while it lives; the previous host comes back after.
class SampleStart {
public:
    SampleStart() : rec(&kqt::qtHost()), previous_(ui::installHost(&rec)) {
        shelltest::ResetProgramState(); // started as a fresh program is
        basic::SetAppDir(KESTRAVA_APP_DIR);
    }
    ~SampleStart() { ui::installHost(previous_); }
    // Runs the start-up with "Run Physical Model Only"; true when it completed.
    bool start(frmMain& w) {
        QTimer::singleShot(50, &w, [&] { w.splash().cmdRunPhys->click(); });
        w.Show(false);
        return w.startupCompleted();
    }
    ui::MessageRecorder rec;

private:
    ui::Host* previous_;
};

} // namespace displaytest
