/*
 * Keeps the place, visibility and text of controls and passes changes on to a bound widget. While
 * bound, a control reads its bounds and visibility from the binding; unbound, it uses its own
 * stored values. The setters for one side read the whole rectangle, change one field and go
 * through SetBounds. Bindings and the main window are plain pointers, not owned here.
 */
#include "platform/ui/ui_control.h"

#include "platform/ui/ui_host.h"

namespace ui {

Control::~Control() {
    if (binding_)
        binding_->controlGone(this);
}

Rect Control::Bounds() const { return binding_ ? binding_->bounds() : rect_; }

void Control::SetBounds(const Rect& r) {
    rect_ = r;
    if (binding_)
        binding_->setBounds(r);
    // Comes last, so that an override reading Bounds() finds the new place.
    geometryChanged();
}

bool Control::Visible() const { return binding_ ? binding_->shown() : visible_; }

void Control::SetVisible(bool on) {
    visible_ = on;
    if (binding_)
        binding_->setShown(on);
}

void Control::SetLeft(double v) {
    Rect r = Bounds();
    r.left = v;
    SetBounds(r);
}

void Control::SetTop(double v) {
    Rect r = Bounds();
    r.top = v;
    SetBounds(r);
}

void Control::SetWidth(double v) {
    Rect r = Bounds();
    r.width = v;
    SetBounds(r);
}

void Control::SetHeight(double v) {
    Rect r = Bounds();
    r.height = v;
    SetBounds(r);
}

void Control::Move(double left, double top, double width, double height) {
    SetBounds({left, top, width, height});
}

void Control::bind(ControlBinding* binding) {
    // The last place must be read before the old binding is dropped. Visibility is not copied:
    // after release it is what SetVisible last stored.
    if (binding_ && !binding)
        rect_ = binding_->bounds();
    // A widget already stands where its window put it; the control takes its place from there.
    binding_ = binding;
    geometryChanged();
}

void Window::Show(bool modal) {
    // The plain window only records the mode and returns at once, even when asked to be modal.
    shownModal = modal ? 1 : 0;
    unloaded = false;
    SetVisible(true);
}

void Window::Hide() { SetVisible(false); }

void Window::Unload() {
    unloaded = true;
    SetVisible(false);
}

void Window::ShowOnTop(int xPx, int yPx) {
    Rect r = Bounds();
    r.left = PixelsToTwips(xPx);
    r.top = PixelsToTwips(yPx);
    SetBounds(r);
    onTop = true;
    Show(false);
}

// Headless measure: the default font's average character cell, 7 pixels.
int Window::TextWidthPx(const std::string& text) const { return 7 * static_cast<int>(text.size()); }

namespace {
Window* g_mainWindow = nullptr;
}

Window* MainWindow() { return g_mainWindow; }

void SetMainWindow(Window* w) { g_mainWindow = w; }

void TextTarget::SetText(const std::string& text) {
    text_ = text;
    if (show_)
        show_(text_);
}

void TextTarget::bind(std::function<void(const std::string&)> show) {
    // An empty function releases the widget; the text is kept for the next one.
    show_ = std::move(show);
    if (show_)
        show_(text_);
}

} // namespace ui
