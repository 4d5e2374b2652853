// Windows and controls as model code sees them: geometry in twips, visibility, captions and
// texts. The Qt layer binds a widget to each; unbound, they keep their state so layouts and
// model steps run headless.
#pragma once
#include <functional>
#include <string>

namespace ui {

// A position and size in the containing window's scale units (twips).
struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class Control;

// What a widget offers the control it shows: where it stands and whether it is shown.
class ControlBinding {
public:
    virtual ~ControlBinding() = default;
    virtual Rect bounds() const = 0;
    virtual void setBounds(const Rect& r) = 0;
    virtual bool shown() const = 0;
    virtual void setShown(bool on) = 0;
    // The control goes away before its widget: the widget must forget it.
    virtual void controlGone(Control*) {}
};

// A control placed in a window: a picture, a chart, a frame, or a whole window.
class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    virtual Rect Bounds() const;
    virtual void SetBounds(const Rect& r);
    virtual bool Visible() const;
    virtual void SetVisible(bool on);

    double Left() const { return Bounds().left; }
    double Top() const { return Bounds().top; }
    double Width() const { return Bounds().width; }
    double Height() const { return Bounds().height; }
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top, double width, double height);

    // Place in a control array (the chart or picture slot); raised with its events.
    int Index = 0;

    // A widget takes over the control's place and visibility (nullptr releases it, keeping its
    // last place).
    void bind(ControlBinding* binding);
    ControlBinding* binding() const { return binding_; }

protected:
    // Called after the geometry changed, bound or not.
    virtual void geometryChanged() {}

private:
    Rect rect_;
    bool visible_ = true;
    ControlBinding* binding_ = nullptr;
};

// Something whose inner area is laid out: its scale width and height.
class Container {
public:
    virtual ~Container() = default;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
};

// A window (form) as the layouts and the form utilities see it. The Qt form base implements it;
// the plain object here records what is asked of it, for headless use and tests.
class Window : public Control, public Container {
public:
    std::string Caption() const { return caption_; }
    virtual void SetCaption(const std::string& text) { caption_ = text; }
    // Inner area in twips; unbound, the outer size.
    double ScaleWidth() const override { return Width(); }
    double ScaleHeight() const override { return Height(); }

    // Modal: returns when the window is closed. Modeless: returns at once.
    virtual void Show(bool modal);
    virtual void Hide();
    virtual void Unload();
    // Moves the window to a desktop pixel position, keeps its size, puts it above every other
    // window and shows it.
    virtual void ShowOnTop(int xPx, int yPx);
    // Width in pixels of a text in the window's font.
    virtual int TextWidthPx(const std::string& text) const;

    // What the plain object was last asked (headless tests).
    int shownModal = -1; // -1 not shown, 0 modeless, 1 modal
    bool onTop = false;
    bool unloaded = false;

private:
    std::string caption_;
};

// The program's main window, which dialogs and tool windows centre over (set when it loads).
Window* MainWindow();
void SetMainWindow(Window* w);

// A label or text box that model code writes (the run panel's year and month).
class TextTarget {
public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // The widget that shows the text; it is shown the current text at once.
    void bind(std::function<void(const std::string&)> show);
    // Back to no text, shown at once; the widget stays.
    void ResetContents() { SetText({}); }
    // The text now; calling the result puts it back.
    std::function<void()> KeepContents() const {
        return [this, copy = text_] { const_cast<TextTarget*>(this)->SetText(copy); };
    }

private:
    std::string text_;
    std::function<void(const std::string&)> show_;
};

} // namespace ui
