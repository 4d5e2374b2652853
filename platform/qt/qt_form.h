// The base of every window of the program: sizes and positions in twips, caption, modal and
// modeless showing, MDI child windows inside the main window, windows on top of all others,
// and the original's load, resize and unload events run under the error guard.
#pragma once
#include "platform/ui/ui_control.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;
class QMdiArea;

namespace ui {
class Picture;
}
class QMdiSubWindow;

namespace kqt {

// Writes a top-level window's types (_NET_WM_WINDOW_TYPE names, most specific first) for the X
// window manager, which reads them when it maps the window: call it from the window's show
// event, after the native window is made and before it is mapped. Under no X server
// (offscreen) nothing is written.
void declareWindowTypes(QWidget* window, const std::vector<std::string>& types);

class Form : public QWidget, public ui::Window {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // ui::Window: the outer frame's place, in twips of the main window's area for an MDI
    // child and of the desktop for a top-level window.
    ui::Rect Bounds() const override;
    void SetBounds(const ui::Rect& r) override;
    bool Visible() const override;
    void SetVisible(bool on) override;
    void SetCaption(const std::string& text) override;
    double ScaleWidth() const override;  // inner area, twips
    double ScaleHeight() const override; // inner area, twips
    void Show(bool modal) override;
    void Hide() override;
    void Unload() override;
    void ShowOnTop(int xPx, int yPx) override;
    int TextWidthPx(const std::string& text) const override;

    // The frame a window was designed with.
    struct Style {
        bool sizable = true;
        bool toolWindow = false; // the small tool-window title bar, kept off the task bar
        bool controlBox = true;  // the close button and system menu
        bool minButton = true;
        bool maxButton = true;
    };
    void setStyle(const Style& style);
    const Style& style() const { return style_; }
    // The window types (_NET_WM_WINDOW_TYPE, most specific first) a top-level window of a
    // style declares to the X window manager. A fixed window with neither a minimise nor a
    // maximise button says it is a toolbar torn off the main window: the one type under
    // which the window manager draws no minimise button, nor beside it a maximise button
    // that can do nothing.
    static std::vector<std::string> windowTypes(const Style& style);

    // Makes the window a child window of the main window's area (before it is first shown).
    void setMdiArea(QMdiArea* area);
    QMdiSubWindow* subWindow() const { return sub_; }
    // The widget that carries the frame: the MDI sub-window or the form itself.
    QWidget* frame() const;

    // Loads the window (runs Form_Load once until the next unload); Show loads it too.
    void Load();
    bool isLoaded() const { return loaded_; }
    bool isShownModal() const { return loop_ != nullptr; }

    // The form's own drawing surface, under its controls (texts printed on the form); its
    // scale is twips of the inner area until the form sets another.
    ui::Picture& Canvas();

signals:
    void formUnloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    // Set cancel non-zero to keep the window loaded.
    virtual void Form_Unload(int& cancel) { (void)cancel; }

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct CanvasData;
    std::unique_ptr<CanvasData> canvas_;
    void endModal();
    void applyStyle();
    Style style_;
    QPointer<QMdiArea> mdi_;
    QPointer<QMdiSubWindow> sub_;
    QEventLoop* loop_ = nullptr;
    bool loaded_ = false;
};

} // namespace kqt
