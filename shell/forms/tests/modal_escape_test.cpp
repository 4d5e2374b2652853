// Escape on each modal window the main window's menus open on the sample river: the window
// closes as its close box closes it, and the menu item's call returns.
#include "biology/forms/tests/sample_river.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The whole model started on the sample river, as the biology windows' tests start it.
using SampleMainWindow = SampleRiver;

TEST_F(SampleMainWindow, EscapeClosesEveryModalEditorOfTheMenus) {
    const char* items[] = {
        "mnuMVDRelease", "mnuHydSedInput", "setexptemp",  "MnuPopharv", "mnupophatch", "mnuSed",
        "mnubaseprod",   "mnuVegetation",  "mnuReachPop", "mnupopdyn",  "mnupophab",   "mnuTribHab",
        "trophlink",     "mnuTrout",       "mnuLegEd",    "mnuCross",   "mnuDump"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        kqt::Form* opened = nullptr; // gone when the item's call returns
        std::string title;
        bool leftOpen = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* form = qobject_cast<kqt::Form*>(QApplication::activeModalWidget());
            if (!form)
                return;
            if (!opened) {
                opened = form;
                title = form->windowTitle().toStdString();
                QWidget* focus = form->focusWidget() ? form->focusWidget() : form;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                QString(QChar(27)));
                QApplication::sendEvent(focus, &press);
                return;
            }
            // Still up a moment after Escape: closed here so that the test goes on.
            leftOpen = true;
            form->Hide();
        });
        watch.start();
        main.menuItem(item)->trigger();
        watch.stop();
        ASSERT_NE(opened, nullptr) << "no modal window opened; " << rec.lastText();
        EXPECT_FALSE(leftOpen) << title;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
