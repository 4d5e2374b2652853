// The dispatch window: its controls, the status list of a run, its dialogs and the Exit button.
#include "dispatch/forms/dovxfrmb.h"
#include "dovx_fixture.h"
#include "platform/basic/basic_files.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using dovxbat::MessageKind;

namespace {
// Answers the window's dialogs as a test scripts them.
struct ScriptedDialogs : DovxDialogs {
    // Points at a vector owned by the test, because the window takes this object over through a
    // unique_ptr while the test goes on reading what was recorded.
    std::vector<std::string>* shown;
    bool yes;
    QFileDialog** dialogSeen;
    ScriptedDialogs(std::vector<std::string>* s, bool y, QFileDialog** d)
        : shown(s), yes(y), dialogSeen(d) {}
    void beep() override { shown->push_back("beep"); }
    void message(MessageKind, const std::string& text) override {
        // Only the first line is kept. A text without a line break gives npos from find, and
        // substr then takes the whole text.
        shown->push_back(text.substr(0, text.find('\n')));
    }
    bool confirm(const std::string& text) override {
        shown->push_back(text);
        return yes;
    }
    // Records which dialog it was handed, then returns nullopt to stand for a cancelled choice,
    // without opening anything.
    std::optional<std::string> chooseOutputFile(QFileDialog* d) override {
        *dialogSeen = d;
        return std::nullopt;
    }
};

// findChildren searches nested widgets too, so a label inside a panel is listed as well.
QStringList labelTexts(const QWidget& w) {
    QStringList out;
    for (QLabel* l : w.findChildren<QLabel*>())
        out << l->text();
    return out;
}

// Closes the next modal dialog with the given button once it is shown, noting its look.
void answerNextBox(QMessageBox::StandardButton button, QString* title, QMessageBox::Icon* icon) {
    // The zero timer fires only when an event loop runs, which here is the dialog's own, so this
    // must be called before the dialog opens. The lambda copies its captures because the function
    // has returned by then; title and icon must still point at live variables.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *title = box->windowTitle();
        *icon = box->icon();
        box->button(button)->click();
    });
}
} // namespace

TEST(DispatchWindow, RunShowsItsStatusLinesMinimised) {
    dovxtest::ScratchDir dir;
    basic::DirGuard guard;
    // The control file is named without a folder, so the working directory must be the scratch
    // folder before FormCreate runs.
    basic::ChDir(dir.path().string());
    dovxtest::MonthFixture().write(dir);

    Tdovxfrmb form;
    EXPECT_EQ(form.windowTitle(), "Dovx for Win 95 Command Line Version");
    EXPECT_EQ(form.ExitBtn->text(), "Exit");
    EXPECT_FALSE(form.ExitBtn->icon().isNull());
    QStringList labels = labelTexts(form);
    for (const char* text : {"Status Messages", "DovxW95b", "Version 1.1", "06/08/98"})
        EXPECT_TRUE(labels.contains(text)) << text;
    std::vector<std::string> shown;
    QFileDialog* seen = nullptr;
    form.setDialogs(std::make_unique<ScriptedDialogs>(&shown, true, &seen));

    dovxbat::RunResult r = form.FormCreate("peakshav.ctr");
    EXPECT_EQ(r.end, dovxbat::RunEnd::Complete);
    EXPECT_TRUE(form.isMinimized());
    QStringList status = form.Memo1->toPlainText().split('\n');
    EXPECT_EQ(status.first(), "ready...");
    EXPECT_EQ(status.last(), "program complete...");
    // Thirteen entries with the first and last, so eleven status lines lie between them.
    EXPECT_EQ(status.size(), 13);
    // No output file existed yet, so not even the overwrite question was asked.
    EXPECT_TRUE(shown.empty());

    // A second run clears the list first; answering No and cancelling writes nothing.
    form.setDialogs(std::make_unique<ScriptedDialogs>(&shown, false, &seen));
    // The first run left its output in the folder, so this one asks. No leads on to the file
    // dialog, and the cancel there ends the run unwritten.
    r = form.FormCreate("peakshav.ctr");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(shown, std::vector<std::string>{"DovxW95b output file exists! Overwrite?"});
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, form.SaveDialog1);
    EXPECT_EQ(seen->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(seen->nameFilters().value(0).trimmed(), "output file (*.out)");
    EXPECT_EQ(form.Memo1->toPlainText().split('\n').first(), "ready...");
}

TEST(DispatchWindow, MessagesAndQuestionAreRealDialogs) {
    // The base class itself, not the scripted one, so each call below opens a modal box and needs
    // answerNextBox armed just before it.
    DovxDialogs dialogs;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answerNextBox(QMessageBox::Ok, &title, &icon);
    dialogs.message(MessageKind::Error, "Parameter File not found!");
    EXPECT_EQ(title, "dovxw95i");
    EXPECT_EQ(icon, QMessageBox::Critical);
    answerNextBox(QMessageBox::Ok, &title, &icon);
    dialogs.message(MessageKind::Warning, "hours out of range ...");
    EXPECT_EQ(icon, QMessageBox::Warning);
    answerNextBox(QMessageBox::No, &title, &icon);
    EXPECT_FALSE(dialogs.confirm("DovxW95b output file exists! Overwrite?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    answerNextBox(QMessageBox::Yes, &title, &icon);
    EXPECT_TRUE(dialogs.confirm("DovxW95b output file exists! Overwrite?"));
}

TEST(DispatchWindow, ExitEndsAWaitingRun) {
    dovxtest::ScratchDir dir;
    basic::DirGuard guard;
    basic::ChDir(dir.path().string());
    dovxtest::MonthFixture m;
    // One hour more than a 31-day month holds: 31 * 24 = 744.
    m.hours = 745;
    m.write(dir);
    Tdovxfrmb form;
    std::vector<std::string> shown;
    QFileDialog* seen = nullptr;
    form.setDialogs(std::make_unique<ScriptedDialogs>(&shown, true, &seen));
    ASSERT_EQ(form.FormCreate("peakshav.ctr").end, dovxbat::RunEnd::Waiting);
    EXPECT_EQ(shown, (std::vector<std::string>{"beep", "hours out of range ..."}));
    // The run stopped before it added a second status line.
    EXPECT_EQ(form.Memo1->toPlainText(), "ready...");

    // The window waits in the message loop until Exit is clicked.
    bool clicked = false;
    // Queued before exec, so it fires once the loop starts. Capturing by reference works here
    // because exec blocks in this scope and keeps the locals alive.
    QTimer::singleShot(0, [&] {
        clicked = true;
        form.ExitBtn->click();
    });
    QApplication::exec();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(form.isVisible());
}
