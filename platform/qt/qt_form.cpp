#include "platform/qt/qt_form.h"

#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_picture.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#if defined(KESTRAVA_X11_WINDOW_TYPES) && QT_CONFIG(xcb)
#define KESTRAVA_WRITES_WINDOW_TYPES 1
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace kqt {

struct Form::CanvasData {
    explicit CanvasData(QWidget* w) : surface(w) { picture.setSurface(&surface); }
    ~CanvasData() { picture.setSurface(nullptr); }
    ImageSurface surface;
    ui::Picture picture;
};

Form::Form(QWidget* parent) : QWidget(parent) {}

Form::~Form() {
    endModal();
    canvas_.reset();
}

ui::Picture& Form::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<CanvasData>(this);
        canvas_->picture.BackColor = fromQColor(palette().color(QPalette::Window));
        canvas_->surface.back = canvas_->picture.BackColor;
        canvas_->picture.Cls();
    }
    return canvas_->picture;
}

void Form::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (canvas_) {
        QPainter p(this);
        p.drawImage(0, 0, canvas_->surface.image());
    }
}

QWidget* Form::frame() const {
    if (sub_)
        return sub_.data();
    return const_cast<Form*>(this);
}

ui::Rect Form::Bounds() const {
    const QWidget* f = frame();
    return toTwips(f->isWindow() ? f->frameGeometry() : f->geometry());
}

void Form::SetBounds(const ui::Rect& r) {
    QWidget* f = frame();
    const QRect px = toPx(r);
    // A fixed border keeps the user from resizing, not the program.
    if (!style_.sizable)
        f->setMinimumSize(0, 0), f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (f->isWindow()) {
        // Left, Top, Width and Height of a window include its frame.
        const QRect outer = f->frameGeometry(), inner = f->geometry();
        f->move(px.topLeft());
        f->resize(std::max(0, px.width() - (outer.width() - inner.width())),
                  std::max(0, px.height() - (outer.height() - inner.height())));
    } else {
        f->setGeometry(px);
    }
    if (!style_.sizable)
        f->setFixedSize(f->size());
}

// The window's own Visible setting, as the program set it: a child shown inside a main
// window that is not on screen yet (start-up) is visible all the same.
bool Form::Visible() const { return !frame()->isHidden(); }

void Form::SetVisible(bool on) {
    if (on)
        Show(false);
    else
        Hide();
}

void Form::SetCaption(const std::string& text) {
    ui::Window::SetCaption(text);
    setWindowTitle(qs(text));
}

double Form::ScaleWidth() const { return toTwips(width()); }
double Form::ScaleHeight() const { return toTwips(height()); }

void Form::Load() {
    if (loaded_)
        return;
    loaded_ = true;
    ui::RunGuarded([this] { Form_Load(); });
}

void Form::setStyle(const Style& style) {
    style_ = style;
    applyStyle();
}

void Form::applyStyle() {
    QWidget* f = frame();
    const bool wasShown = f->isVisible();
    Qt::WindowFlags flags = sub_ ? Qt::SubWindow : (style_.toolWindow ? Qt::Tool : Qt::Window);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style_.controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style_.minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style_.maxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    if (onTop && !sub_)
        flags |= Qt::WindowStaysOnTopHint;
    f->setWindowFlags(flags);
    if (style_.sizable)
        f->setMinimumSize(0, 0), f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else
        f->setFixedSize(f->size());
    if (wasShown)
        f->show();
}

std::vector<std::string> Form::windowTypes(const Style& style) {
    std::vector<std::string> types;
    if (!style.sizable && !style.minButton)
        types.push_back("_NET_WM_WINDOW_TYPE_TOOLBAR");
    if (style.toolWindow)
        types.push_back("_NET_WM_WINDOW_TYPE_UTILITY");
    types.push_back("_NET_WM_WINDOW_TYPE_NORMAL");
    return types;
}

// Written on the connection the window itself is mapped through, so they come before the map.
void declareWindowTypes(QWidget* w, const std::vector<std::string>& types) {
#ifdef KESTRAVA_WRITES_WINDOW_TYPES
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    auto atom = [c](const std::string& name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    std::vector<xcb_atom_t> atoms;
    for (const std::string& t : types)
        atoms.push_back(atom(t));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w->winId()),
                        atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
#else
    (void)w, (void)types;
#endif
}

void Form::setMdiArea(QMdiArea* area) {
    if (mdi_ == area)
        return;
    mdi_ = area;
    if (area) {
        sub_ = area->addSubWindow(this);
        // The sub-window closes through the form, which decides whether it unloads.
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        applyStyle();
    }
}

void Form::Show(bool modal) {
    Load();
    if (!loaded_) // Form_Load unloaded it again
        return;
    shownModal = modal ? 1 : 0;
    if (!modal || sub_) {
        frame()->show();
        if (sub_)
            show();
        frame()->raise();
        return;
    }
    if (loop_) // already held modal further up
        return;
    setWindowModality(Qt::ApplicationModal);
    keepAboveOnTopWindows(this);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    setWindowModality(Qt::NonModal);
}

void Form::endModal() {
    if (loop_)
        loop_->quit();
}

void Form::Hide() {
    frame()->hide();
    endModal();
}

void Form::Unload() {
    if (!loaded_) {
        Hide();
        return;
    }
    int cancel = 0;
    ui::RunGuarded([&] { Form_Unload(cancel); });
    if (cancel)
        return;
    loaded_ = false;
    unloaded = true;
    Hide();
    emit formUnloaded();
}

void Form::ShowOnTop(int xPx, int yPx) {
    Load();
    onTop = true;
    if (!sub_) {
        applyStyle();
        move(xPx, yPx);
    }
    shownModal = 0;
    frame()->show();
    frame()->raise();
}

int Form::TextWidthPx(const std::string& text) const {
    return QFontMetrics(font()).horizontalAdvance(qs(text));
}

void Form::closeEvent(QCloseEvent* e) {
    if (!loaded_) {
        e->accept();
        endModal();
        return;
    }
    int cancel = 0;
    ui::RunGuarded([&] { Form_Unload(cancel); });
    if (cancel) {
        e->ignore();
        return;
    }
    loaded_ = false;
    unloaded = true;
    e->accept();
    if (sub_)
        sub_->hide();
    endModal();
    emit formUnloaded();
}

// Escape leaves a modal window as its close box does, so a window that asks or refuses before
// it closes does the same here. It reaches the window only when the control with the focus
// has no use for it (an open list closes first).
void Form::keyPressEvent(QKeyEvent* e) {
    if (loop_ && e->key() == Qt::Key_Escape &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form::resizeEvent(QResizeEvent* e) {
    const LayoutPass pass;
    QWidget::resizeEvent(e);
    if (loaded_)
        ui::RunGuarded([this] { Form_Resize(); });
}

// Sent after the native window is made and before it is mapped. The window manager decides a
// window's buttons when it maps it and does not look at its type again.
void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!sub_ && isWindow())
        declareWindowTypes(this, windowTypes(style_));
}

void Form::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    endModal();
}

} // namespace kqt
