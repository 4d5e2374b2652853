// The event rules of the small controls: what the program's own changes run, and what not.
#include "platform/qt/qt_controls.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/ui/ui_host.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Builds the small controls on the stack, hangs lambdas that count or record on handlers such as
// Change and Click, and checks which changes run them. Setters are called directly where the
// program acts, while key, mouse, focus and help events go through QApplication::sendEvent, which
// delivers before it returns, so a count can be read on the next line. A QApplication must exist
// before the first control is built. The tool tip is shared by the whole application, so the test
// that raises one also hides it.
TEST(ControlsQt, TextSetFromCodeRunsChangeOnlyWhenItChanges) {
    kqt::TextBox tx;
    int changes = 0;
    tx.Change = [&] { ++changes; };
    tx.SetText("250");
    tx.SetText("250");
    EXPECT_EQ(changes, 1);
    // The typed 5 lands after the text set from code, 250 becoming 2505, so SetText must leave the
    // caret at the end. The user's edit is change number 2.
    QKeyEvent k(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(&tx, &k);
    EXPECT_EQ(tx.Text(), "2505");
    EXPECT_EQ(changes, 2);
}

// A text box or combo box too narrow for its text shows the whole text as its tool tip when
// the pointer rests on it; one that shows its text whole, or has a tip of its own, does not.
TEST(ControlsQt, ACutTextShowsWholeAsTheToolTip) {
    const std::string longText = "noaction: fluctuating release, max 31,500 cfs, ramps up 4,000";
    kqt::TextBox tx;
    kqt::ComboBox cb;
    cb.AddItem(longText);
    cb.AddItem("jan");
    // The casts give the braced list one element type; two different pointer types would not
    // compile here. At 90 pixels the long text is cut and "jan" fits, so one size serves both
    // halves of the test.
    for (QWidget* w : {static_cast<QWidget*>(&tx), static_cast<QWidget*>(&cb)}) {
        w->resize(90, 24);
        w->show();
    }
    // The tip shown for a help event, or "" when the control turns the event down.
    auto tipFor = [](QWidget& w) {
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&w, &e);
        // Acceptance alone proves nothing, since a QEvent starts out accepted; the tip must also
        // be on the screen.
        return e.isAccepted() && QToolTip::isVisible() ? QToolTip::text().toStdString()
                                                       : std::string();
    };
    tx.SetText(longText);
    cb.SetListIndex(0);
    EXPECT_FALSE(tx.ShowsTextWhole());
    EXPECT_FALSE(cb.ShowsTextWhole());
    EXPECT_EQ(tipFor(tx), longText);
    EXPECT_EQ(tipFor(cb), longText);
    // The text is still cut at this point, so this shows that a tip set by the program wins over
    // the whole text.
    tx.setToolTip("the scenario's description");
    EXPECT_EQ(tipFor(tx), "the scenario's description");
    // An empty tip hands the control back to the automatic rule. With the description left in
    // place, the later check for no tip would fail.
    tx.setToolTip("");
    tx.SetText("jan");
    cb.SetListIndex(1);
    EXPECT_TRUE(tx.ShowsTextWhole());
    EXPECT_TRUE(cb.ShowsTextWhole());
    EXPECT_EQ(tipFor(tx), "");
    EXPECT_EQ(tipFor(cb), "");
    QToolTip::hideText();
}

TEST(ControlsQt, ListAndComboSelectionFromCodeClicksAndClearingDoesNot) {
    kqt::ComboBox cb;
    kqt::ListBox ls;
    // Both controls write to one list, so the later comparison covers the order of the clicks as
    // well as their number. The index is read inside the handler, which shows that ListIndex
    // already holds the new entry when Click runs.
    std::vector<std::string> clicks;
    cb.Click = [&] { clicks.push_back("combo " + std::to_string(cb.ListIndex())); };
    ls.Click = [&] { clicks.push_back("list " + std::to_string(ls.ListIndex())); };
    for (const char* reach : {"1 / Paria", "2 / Marble", "3 / Inner Gorge"}) {
        cb.AddItem(reach);
        ls.AddItem(reach);
    }
    EXPECT_EQ(cb.ListIndex(), -1); // filling selects nothing
    EXPECT_EQ(ls.ListIndex(), -1);
    EXPECT_TRUE(clicks.empty());
    cb.SetListIndex(0);
    ls.SetListIndex(2);
    cb.SetListIndex(0); // the same entry again: nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"combo 0", "list 2"}));
    EXPECT_EQ(cb.Text(), "1 / Paria");
    EXPECT_EQ(ls.List(2), "3 / Inner Gorge");
    // Clearing takes the combo box from entry 0 back to -1, yet the click count stays at 2.
    cb.Clear();
    ls.Clear();
    EXPECT_EQ(cb.ListIndex(), -1);
    EXPECT_EQ(clicks.size(), 2u);
    // The list is empty by now, so index 3 names no entry and the setter raises an error instead
    // of ignoring it.
    EXPECT_THROW(cb.SetListIndex(3), basic::Error);
}

TEST(ControlsQt, OptionAndCheckSetFromCodeClick) {
    kqt::OptionButton monthly, annual;
    kqt::CheckBox flexi;
    int optionClicks = 0, checkClicks = 0;
    monthly.Click = [&] { ++optionClicks; };
    flexi.Click = [&] { ++checkClicks; };
    monthly.SetValue(true);
    EXPECT_EQ(optionClicks, 1);
    // Only a real change clicks: 0 to 1 counts, 1 to 1 does not, 1 to 0 counts, which makes 2.
    flexi.SetValue(1);
    flexi.SetValue(1);
    flexi.SetValue(0);
    EXPECT_EQ(checkClicks, 2);
    EXPECT_EQ(flexi.Value(), 0);
}

TEST(ControlsQt, FileListShowsThePatternsFilesOfTheFolder) {
    const TestFolder folder;
    const fs::path dir = folder.path();
    // b_high.sts is written first, so A_low.sts at index 0 does not follow the order of creation.
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the list reads the folder.
    for (const char* n : {"b_high.sts", "A_low.sts", "notes.txt"})
        std::ofstream(dir / n) << "x";
    kqt::FileListBox files;
    int clicks = 0;
    files.Click = [&] { ++clicks; };
    files.SetPattern("*.sts");
    files.SetPath(dir.string());
    // An assertion that stops the test, because the lines below index into the two entries.
    ASSERT_EQ(files.ListCount(), 2);
    EXPECT_EQ(files.List(0), "A_low.sts");
    EXPECT_EQ(files.List(1), "b_high.sts");
    EXPECT_EQ(files.FileName(), "");
    files.SetListIndex(1);
    EXPECT_EQ(files.FileName(), "b_high.sts");
    EXPECT_EQ(clicks, 1);
}

TEST(ControlsQt, TabsSpinLabelsAndReportLists) {
    kqt::TabControl tabs;
    tabs.addTab(new QWidget, "Diurnal");
    tabs.addTab(new QWidget, "Annual Sequence");
    int tabClicks = 0;
    // Set after the pages are added, so nothing that adding them does is counted. Of the two
    // SetTab calls only the first changes the page.
    tabs.Click = [&] { ++tabClicks; };
    tabs.SetTab(1);
    tabs.SetTab(1);
    EXPECT_EQ(tabClicks, 1);

    kqt::SpinButton spin;
    int ups = 0, downs = 0;
    spin.SpinUp = [&] { ++ups; };
    spin.SpinDown = [&] { ++downs; };
    // The presses are unequal, two up and one down, so handlers wired the wrong way round would
    // show in the counts.
    spin.upButton()->click();
    spin.upButton()->click();
    spin.downButton()->click();
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 1);

    ui::TextTarget year;
    kqt::Label lbYear;
    lbYear.bindText(year);
    // The label was bound while the target was empty; text set later must still reach it, leading
    // blank included.
    year.SetText(" 52");
    EXPECT_EQ(lbYear.Caption(), " 52");

    kqt::ListView lv;
    lv.AddColumn("Reach", 1500);
    lv.AddColumn("DS_RM", 900);
    const int item = lv.AddItem("Marble");
    lv.SetSubItem(item, 1, " 61");
    // Widths are given in twips, 15 to the pixel: 1500 / 15 = 100.
    EXPECT_EQ(lv.columnWidth(0), 100);
    EXPECT_EQ(lv.ItemText(0, 1), " 61");
    EXPECT_THROW(lv.SetSubItem(4, 1, "x"), basic::Error);
}

TEST(ControlsQt, ErrorsOfTheUsersClicksAreShownAndOfTheProgramsPassedOn) {
    ui::ScopedRecorder rec;
    kqt::CommandButton bt;
    bt.Click = [] { throw basic::Error(basic::ErrFileNotFound, "Reaches.csv"); };
    // The handler's error must not escape from click(); it ends up as one message in the recorder.
    bt.click();
    EXPECT_EQ(rec->messages().size(), 1u);
    kqt::ComboBox cb;
    cb.AddItem("a");
    cb.Click = [] { throw basic::Error(basic::ErrOverflow); };
    // Selecting entry 0 from -1 is a change, so Click runs inside the setter and its error comes
    // out through SetListIndex to the caller.
    EXPECT_THROW(cb.SetListIndex(0), basic::Error);
}

TEST(ControlsQt, MultiLineTextKeepsCrLfLines) {
    kqt::TextArea notes;
    int changes = 0;
    notes.Change = [&] { ++changes; };
    notes.SetText("first line\r\nsecond");
    // The same text again must count as no change, although the document holds it as separate
    // blocks and not with its CR LF.
    notes.SetText("first line\r\nsecond");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notes.Text(), "first line\r\nsecond");
    // CR LF is one line break. Taken as two, it would leave an empty block between the lines and
    // give 3.
    EXPECT_EQ(notes.document()->blockCount(), 2);
}

TEST(ControlsQt, ColourSwatchClicksAndTextBoxGetsFocus) {
    kqt::Label swatch;
    swatch.resize(30, 20);
    swatch.SetBackColor(ui::RGB(255, 0, 0));
    EXPECT_EQ(swatch.BackColor(), ui::RGB(255, 0, 0));
    int clicks = 0;
    swatch.Click = [&] { ++clicks; };
    auto mouse = [&](QEvent::Type t, QPointF p, Qt::MouseButton b) {
        // Qt reports the buttons still held after the event, so a press carries its button there
        // and a release carries none.
        QMouseEvent e(t, p, p, b, t == QEvent::MouseButtonPress ? b : Qt::NoButton, {});
        QApplication::sendEvent(&swatch, &e);
    };
    mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {50, 5}, Qt::LeftButton); // let go outside: no click
    mouse(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    // Of the three press and release pairs only the first counts: the second ends at x = 50,
    // outside the 30 pixel width, and the third uses the right button.
    EXPECT_EQ(clicks, 1);

    kqt::TextBox tx;
    int got = 0;
    tx.GotFocus = [&] { ++got; };
    // Sent straight to the control, so the test needs no shown or active window to give it the
    // focus.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&tx, &in);
    EXPECT_EQ(got, 1);
}

TEST(ControlsQt, DialogsStayAboveAWindowShownOnTop) {
    QWidget tool;
    QWidget dialog;
    kqt::keepAboveOnTopWindows(&dialog);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing window flags hides a widget, so the hint is set before show().
    tool.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    tool.show();
    // Called a second time because the first call, made with no such window showing, left the
    // dialog's flags alone.
    kqt::keepAboveOnTopWindows(&dialog);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}
