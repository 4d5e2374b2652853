// What model code asks of the window system: message boxes, file dialogs, the yield, sleeping
// and the mouse pointer. The Qt layer installs its host; with none installed, messages go to a
// recorder that tests read, so every model step runs headless.
#pragma once
#include "platform/ui/ui_control.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Buttons, icons and answers of a message box, numbered as the original numbered them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The title of every message box that has none of its own.
inline constexpr const char* ProgramTitle = "Kestrava Ecosystem Model";

// The answers a box of these buttons can give, first the one a plain Enter gives.
std::vector<int> answersOf(int buttons);

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string ext;     // without the dot; the filter offers "*.ext" and "All Files"
    std::string initial; // the file name the dialog starts with, unless keepName
    bool keepName = false; // no initial name given: the dialog keeps the name of its last use
};

// The window system as model code sees it.
class Host {
public:
    virtual ~Host() = default;
    // Shows the box and returns the button pressed (vbOK ...).
    virtual int msgBox(const std::string& text, int buttons, const std::string& title) = 0;
    // Returns the chosen file name, or "" when cancelled.
    virtual std::string fileDialog(const FileDialogRequest& req) = 0;
    virtual void doEvents() = 0;
    // The yield of a running model's month loop: a host may take its events at the pace a
    // screen shows them rather than at every month.
    virtual void doEventsPaced() { doEvents(); }
    // The wait of a paused run: sleeps until an event comes and handles what has come. False
    // when no event can come to this host (headless), where such a sleep would never end.
    virtual bool waitForEvents() {
        doEvents();
        return false;
    }
    virtual void sleepMs(int ms) = 0;
    virtual void setHourglass(bool on) = 0;
    // The room, in twips, that `window` may take on the screen `parent` stands on (the screen's
    // area less task bars), made smaller by the frame the window will get on showing where its
    // size does not count that frame yet. None where there is no screen (headless) or the
    // window does not stand on the desktop by itself (one inside the main window's area).
    virtual std::optional<Rect> availableScreenArea(const Window& window, const Window& parent) {
        (void)window, (void)parent;
        return std::nullopt;
    }
};

// The host in force: the installed one, else the headless recorder (Messages()).
Host& host();
// Installs a host (nullptr: back to the headless recorder); returns the previous one.
Host* installHost(Host* h);

// Model-facing calls, in the original's terms.
int MsgBox(const std::string& text, int buttons = vbOKOnly, const std::string& title = "");
void DoEvents();
void DoEventsPaced();
bool WaitForEvents();
void SleepMs(int ms);
void SetHourglass(bool on);
bool Hourglass(); // the pointer's state as last set, for tests and nested runs

// A host that records every message and dialog and answers from a script. The headless
// default is one of these; tests install their own with ScopedRecorder. The yield, sleep and
// pointer go to `fallback` when one is given (so a Qt test still processes its events).
class MessageRecorder : public Host {
public:
    struct Message {
        std::string text;
        int buttons = 0;
        std::string title;
        int answer = 0;
    };

    explicit MessageRecorder(Host* fallback = nullptr) : fallback_(fallback) {}

    int msgBox(const std::string& text, int buttons, const std::string& title) override;
    std::string fileDialog(const FileDialogRequest& req) override;
    void doEvents() override;
    void doEventsPaced() override;
    bool waitForEvents() override;
    void sleepMs(int ms) override;
    void setHourglass(bool on) override;
    std::optional<Rect> availableScreenArea(const Window& window, const Window& parent) override;

    // Answers for the next boxes, in order; a box with none scripted gets its Enter answer.
    void answer(int button) { answers_.push_back(button); }
    // Names the next file dialogs return, in order; with none scripted a dialog is cancelled.
    void chooseFile(const std::string& name) { files_.push_back(name); }

    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<FileDialogRequest>& dialogs() const { return dialogs_; }
    std::string lastText() const { return messages_.empty() ? std::string() : messages_.back().text; }
    int yields() const { return yields_; } // waits for events included
    int sleptMs() const { return sleptMs_; }
    void clear();

private:
    Host* fallback_;
    std::deque<int> answers_;
    std::deque<std::string> files_;
    std::vector<Message> messages_;
    std::vector<FileDialogRequest> dialogs_;
    int yields_ = 0;
    int sleptMs_ = 0;
};

// The headless recorder that receives messages while no host is installed.
MessageRecorder& Messages();

// Installs a recorder for one scope and puts the previous host back afterwards.
class ScopedRecorder {
public:
    ScopedRecorder();
    ~ScopedRecorder();
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;
    MessageRecorder& operator*() { return recorder_; }
    MessageRecorder* operator->() { return &recorder_; }

private:
    Host* previous_;
    MessageRecorder recorder_;
};

// Twips per screen pixel. Sizes and positions of windows and controls are kept in twips, as
// the original kept them.
int TwipsPerPixel();
inline double PixelsToTwips(double px) { return px * TwipsPerPixel(); }
inline double TwipsToPixels(double tw) { return tw / TwipsPerPixel(); }

// Text shown for an error that escaped an event handler: "Run-time error N: text" for the
// platform's numbered errors, the exception's own text for any other.
std::string errorMessage(const std::exception& e);
// Runs an event handler; an escaping error is shown in a message box and the program goes on.
// Returns false when the handler failed.
bool RunGuarded(const std::function<void()>& handler);

} // namespace ui
