/*
 * Places windows, wraps the host's file dialogs and measures text. Positions are in twips, and
 * ShowFormOnTop turns them into pixels at the last moment. ShowForm and the two dialog functions
 * swallow exceptions, so a failed dialog gives the same empty name to the caller as an empty
 * answer from the host.
 */
#include "shell/Util_forms.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"
#include "platform/ui/ui_host.h"

namespace Util {

namespace {

void centreOver(ui::Window& form, const ui::Window& parent) {
    // A parent at 1000 with height 8000 and a form of height 2000 give 1000 + 4000 - 1000 = 4000.
    form.SetTop(parent.Top() + parent.Height() / 2 - form.Height() / 2);
    form.SetLeft(parent.Left() + parent.Width() / 2 - form.Width() / 2);
}

void showCentred(ui::Window& form, ui::Window& parent, bool modal) {
    try {
        centreOver(form, parent);
        form.Show(modal);
    } catch (...) {
        // Placing a window is never worth stopping the program for.
    }
}

std::string fileDialog(ui::FileDialogKind kind, const std::string& title, const std::string& ext,
                       const std::optional<std::string>& initial) {
    try {
        ui::FileDialogRequest req{kind, title, ext, initial.value_or(std::string())};
        // An absent name and an empty one both reach the request as an empty string; keepName
        // tells them apart.
        req.keepName = !initial.has_value();
        return ui::host().fileDialog(req);
    } catch (...) {
        return {};
    }
}

} // namespace

void ShowForm(ui::Window& form, ui::Window& parent) { showCentred(form, parent, true); }

// The unnamed int only selects this modeless overload; its value is not used.
void ShowForm(ui::Window& form, ui::Window& parent, int) { showCentred(form, parent, false); }

void ShowFormOnTop(ui::Window& form) {
    double x = form.Left(), y = form.Top();
    // With no main window yet the form stays where it stands.
    if (const ui::Window* main = ui::MainWindow()) {
        x = main->Left() + main->Width() / 2 - form.Width() / 2;
        y = main->Top() + main->Height() / 2 - form.Height() / 2;
    }
    form.ShowOnTop(basic::CLng(x / ui::TwipsPerPixel()), basic::CLng(y / ui::TwipsPerPixel()));
}

std::string OpenFileDialog(const std::string& title, const std::string& ext,
                           const std::optional<std::string>& initial) {
    return fileDialog(ui::FileDialogKind::Open, title, ext, initial);
}

std::string SaveFileDialog(const std::string& title, const std::string& ext,
                           const std::optional<std::string>& initial) {
    return fileDialog(ui::FileDialogKind::Save, title, ext, initial);
}

float TextWidth(const ui::Window& form, const std::string& text) {
    return float(ui::PixelsToTwips(form.TextWidthPx(text)));
}

// The extra int selects the overload that answers in pixels instead of twips.
basic::Long TextWidth(const ui::Window& form, const std::string& text, int) {
    return form.TextWidthPx(text);
}

basic::Boolean FileExists(const std::string& path, const std::optional<std::string>& what) {
    if (!path.empty() && basic::FileExists(path))
        return basic::True;
    if (what)
        ui::MsgBox("ERROR" + *what + path, ui::vbOKOnly);
    return basic::False;
}

std::string CutExtension(const std::string& name) {
    // Three characters go and the dot stays: "flow.out" becomes "flow.". A name shorter than three
    // raises ErrInvalidCall.
    if (name.size() < 3)
        basic::raise(basic::ErrInvalidCall, name);
    return name.substr(0, name.size() - 3);
}

} // namespace Util
