// The Qt host: message boxes, the file dialogs, the yield, sleeping and the hourglass on Qt
// Widgets, installed for model code when the program starts.
#pragma once
#include "platform/ui/ui_host.h"

#include <functional>
#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace kqt {

class QtHost : public ui::Host {
public:
    ~QtHost() override;
    int msgBox(const std::string& text, int buttons, const std::string& title) override;
    std::string fileDialog(const ui::FileDialogRequest& req) override;
    void doEvents() override;
    // At most every 10 ms: a run's month takes far less, and neither a screen nor a hand on
    // the mouse needs more.
    void doEventsPaced() override;
    // Blocks in the event loop until an event comes, so a paused run answers at once and
    // takes no processor meanwhile.
    bool waitForEvents() override;
    void sleepMs(int ms) override;
    void setHourglass(bool on) override;
    std::optional<ui::Rect> availableScreenArea(const ui::Window& window,
                                                const ui::Window& parent) override;

    // The one file dialog of the main window: it keeps its folder and last name between uses,
    // and opens over the main window once that is shown, as the messages do.
    QFileDialog& dialog();

private:
    // The dialog goes with the window it stands over; the folder browsed to outlives it.
    QPointer<QFileDialog> dialog_;
    QString folder_;
    bool hourglass_ = false;
};

// The program's one Qt host, whether installed or not (a test's recorder hands it the yield,
// the sleep and the pointer without making it the host in force).
QtHost& qtHost();
// Installs the Qt host for model code and returns it (always the same host).
QtHost& installQtHost();

// A dialog or modal window about to show stays above a window that is shown on top of all
// (a tool window left open beside the displays), so that it is not hidden behind it.
void keepAboveOnTopWindows(QWidget* dialog);

// Held while a resize is handled (the windows and their pictures placed afresh and drawn at
// their new size): the yields asked for meanwhile do nothing. A window system event let in
// then would paint the windows half placed, some at their new size and some at the old, and
// the screen would keep that picture; once the resize is done every window paints as it
// stands.
class LayoutPass {
public:
    LayoutPass();
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;
    static bool active();
};

// The two choices of a file dialog for an extension: "*.ext" and "All Files".
QStringList fileDialogFilters(const std::string& ext);

// An event handler run under the program's error guard: an escaping error shows
// "Run-time error N: text" in a message box and the program goes on.
inline std::function<void()> guarded(std::function<void()> handler) {
    return [h = std::move(handler)] { ui::RunGuarded(h); };
}

// Runs a control's event handler: under the guard when the user caused it, directly when the
// program did, so that an error returns to the code that made the change.
void raiseEvent(const std::function<void()>& handler, bool byUser);

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string ss(const QString& s) {
    return s.toStdString();
}

} // namespace kqt
