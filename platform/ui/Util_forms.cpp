#include "platform/ui/Util_forms.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"
#include "platform/basic/basic_numbers.h"
#include "platform/ui/ui_host.h"

#include <algorithm>

namespace Util {

namespace {

// The top-left corner that puts the form in the middle of the parent, moved as little as needed
// to keep the whole form on the parent's screen: a form wider or higher than the screen starts
// at its left or top edge, so that its title bar and first controls stay within reach.
ui::Rect centredOver(const ui::Window& form, const ui::Window& parent) {
    ui::Rect r = form.Bounds();
    r.left = parent.Left() + parent.Width() / 2 - r.width / 2;
    r.top = parent.Top() + parent.Height() / 2 - r.height / 2;
    if (const std::optional<ui::Rect> room = ui::host().availableScreenArea(form, parent)) {
        r.left = std::max(room->left, std::min(r.left, room->left + room->width - r.width));
        r.top = std::max(room->top, std::min(r.top, room->top + room->height - r.height));
    }
    return r;
}

void centreOver(ui::Window& form, const ui::Window& parent) {
    const ui::Rect r = centredOver(form, parent);
    form.SetTop(r.top);
    form.SetLeft(r.left);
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
        req.keepName = !initial.has_value();
        return ui::host().fileDialog(req);
    } catch (...) {
        return {};
    }
}

} // namespace

void ShowForm(ui::Window& form, ui::Window& parent) { showCentred(form, parent, true); }

void ShowForm(ui::Window& form, ui::Window& parent, int) { showCentred(form, parent, false); }

void ShowFormOnTop(ui::Window& form) {
    double x = form.Left(), y = form.Top();
    // With no main window yet the form stays where it stands.
    if (const ui::Window* main = ui::MainWindow()) {
        const ui::Rect r = centredOver(form, *main);
        x = r.left;
        y = r.top;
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

basic::Long TextWidth(const ui::Window& form, const std::string& text, int) {
    return form.TextWidthPx(text);
}

basic::Boolean FileExists(const std::string& path, const std::optional<std::string>& what) {
    if (!path.empty() && basic::FileExists(path))
        return basic::True;
    if (what)
        ui::MsgBox("ERROR " + basic::Trim(*what) + ": " + path + " does not exist", ui::vbOKOnly);
    return basic::False;
}

std::string CutExtension(const std::string& name) {
    if (name.size() < 3)
        basic::raise(basic::ErrInvalidCall, name);
    return name.substr(0, name.size() - 3);
}

} // namespace Util
