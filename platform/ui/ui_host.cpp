/*
 * Routes the model's messages, yields, sleeps and pointer changes to the host in force, and
 * provides the recorder that stands in when none is installed. The free functions look the host up
 * through host() at each call, so installing another takes effect at once. The recorder notes
 * boxes and dialogs, answers them from scripted queues, and hands yields, sleeps and the pointer
 * to its fallback if it has one. An installed host is not owned and must stay alive until it is
 * replaced.
 */
#include "platform/ui/ui_host.h"

#include "platform/basic/basic_error.h"

#include <chrono>
#include <thread>

namespace ui {

namespace {
Host* g_host = nullptr;
bool g_hourglass = false;
} // namespace

std::vector<int> answersOf(int buttons) {
    // The low three bits hold the button set, below the icon and default-button flags: vbYesNo +
    // vbQuestion is 36, and 36 & 7 is 4 again.
    switch (buttons & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

MessageRecorder& Messages() {
    // Created on first use and without a fallback, so its waitForEvents() returns false.
    static MessageRecorder recorder;
    return recorder;
}

Host& host() { return g_host ? *g_host : Messages(); }

Host* installHost(Host* h) {
    Host* previous = g_host;
    g_host = h;
    return previous;
}

int MsgBox(const std::string& text, int buttons, const std::string& title) {
    return host().msgBox(text, buttons, title.empty() ? std::string(ProgramTitle) : title);
}

void DoEvents() { host().doEvents(); }
void DoEventsPaced() { host().doEventsPaced(); }
bool WaitForEvents() {
    return host().waitForEvents();
}

void SleepMs(int ms) { host().sleepMs(ms); }

void SetHourglass(bool on) {
    // Kept apart from the host, so Hourglass() answers even where no pointer exists.
    g_hourglass = on;
    host().setHourglass(on);
}

bool Hourglass() { return g_hourglass; }

int MessageRecorder::msgBox(const std::string& text, int buttons, const std::string& title) {
    // Without a script, vbYesNoCancel + vbDefaultButton2 answers vbNo. A scripted answer replaces
    // this and is returned as given, whether or not the box has that button.
    const std::vector<int> possible = answersOf(buttons);
    int answer = possible.front();
    // A box defaults to its second or third button when the style asks for it.
    if ((buttons & vbDefaultButton3) && possible.size() > 2)
        answer = possible[2];
    else if ((buttons & vbDefaultButton2) && possible.size() > 1)
        answer = possible[1];
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    messages_.push_back({text, buttons, title, answer});
    return answer;
}

std::string MessageRecorder::fileDialog(const FileDialogRequest& req) {
    // Recorded before the queue is looked at, so cancelled dialogs are listed too.
    dialogs_.push_back(req);
    if (files_.empty())
        return {};
    std::string name = files_.front();
    files_.pop_front();
    return name;
}

void MessageRecorder::doEvents() {
    ++yields_;
    if (fallback_)
        fallback_->doEvents();
}

void MessageRecorder::doEventsPaced() {
    ++yields_;
    if (fallback_)
        fallback_->doEventsPaced();
}

bool MessageRecorder::waitForEvents() {
    ++yields_;
    return fallback_ && fallback_->waitForEvents();
}

void MessageRecorder::sleepMs(int ms) {
    // The time is counted with or without a fallback. Without one the thread really sleeps, so a
    // headless run takes as long as it asks for.
    sleptMs_ += ms;
    if (fallback_)
        fallback_->sleepMs(ms);
    else if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void MessageRecorder::setHourglass(bool on) {
    if (fallback_)
        fallback_->setHourglass(on);
}

std::optional<Rect> MessageRecorder::availableScreenArea(const Window& window, const Window& parent) {
    if (fallback_)
        return fallback_->availableScreenArea(window, parent);
    return std::nullopt;
}

void MessageRecorder::clear() {
    // Scripted answers and file names not yet used are dropped as well; the fallback stays.
    answers_.clear();
    files_.clear();
    messages_.clear();
    dialogs_.clear();
    yields_ = 0;
    sleptMs_ = 0;
}

// Both members read g_host before the body replaces it, so the host in force until now becomes the
// fallback. Nested scopes must end in reverse order, or a destructor would put back the wrong
// host.
ScopedRecorder::ScopedRecorder() : previous_(g_host), recorder_(g_host) { g_host = &recorder_; }

ScopedRecorder::~ScopedRecorder() { g_host = previous_; }

int TwipsPerPixel() { return 15; }

std::string errorMessage(const std::exception& e) {
    if (auto* be = dynamic_cast<const basic::Error*>(&e))
        return be->runTimeText();
    // A non-zero number means the exception matches a numbered error, which then supplies the
    // text.
    if (const int n = basic::libraryFailure(e))
        return basic::Error(n).runTimeText();
    return e.what();
}

bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        MsgBox(errorMessage(e), vbCritical);
    } catch (...) {
        // What is thrown here does not derive from std::exception and has no text to read, so a
        // fixed message is shown.
        MsgBox("Run-time error 51: Internal error", vbCritical);
    }
    return false;
}

} // namespace ui
