#include "platform/qt/qt_host.h"

#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_form.h"

#include <algorithm>
#include <chrono>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QWidget>
#include <thread>

namespace kqt {

QtHost::~QtHost() {
    // The host outlives the application object at exit; a widget can only go while it lives.
    if (QCoreApplication::instance())
        delete dialog_.data();
}

void keepAboveOnTopWindows(QWidget* dialog) {
    if (!dialog || (dialog->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != dialog && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

namespace {

// The main window's frame once it is shown on the screen (not minimised, and not still off
// the screen where start-up keeps it), else none.
QWidget* shownMainWindow() {
    const auto* main = dynamic_cast<const Form*>(ui::MainWindow());
    QWidget* frame = main ? main->frame()->window() : nullptr;
    if (!frame || !frame->isVisible() || frame->isMinimized() ||
        !QGuiApplication::screenAt(frame->frameGeometry().center()))
        return nullptr;
    return frame;
}

// Moves a dialog about to show over the middle of a window, kept within that window's screen.
void standOver(QWidget& dialog, const QWidget& over) {
    QRect r = dialog.frameGeometry();
    r.moveCenter(over.frameGeometry().center());
    if (const QScreen* screen = over.screen()) {
        const QRect room = screen->availableGeometry();
        r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
        r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
    }
    dialog.move(r.topLeft());
}

// A message box stands over the middle of the main window once that is shown, whichever
// window raised it (a loader at start-up, an editor, the run), kept on the main window's
// screen; before that, over the window it belongs to, or the screen's middle.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e); // sizes the box to its text and centres it on its parent
        if (e->spontaneous())
            return;
        // Of fixed size and modal: no minimise button to hide it behind the window it holds,
        // nor a maximise button that can do nothing.
        declareWindowTypes(this, {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG",
                                  "_NET_WM_WINDOW_TYPE_NORMAL"});
        if (QWidget* main = shownMainWindow())
            standOver(*this, *main);
    }
};

} // namespace

int QtHost::msgBox(const std::string& text, int buttons, const std::string& title) {
    QWidget* owner = QApplication::activeWindow();
    if (!owner)
        owner = shownMainWindow();
    CentredMessageBox box(owner);
    box.setWindowTitle(qs(title));
    box.setText(qs(text));
    switch (buttons & 0x70) {
    case ui::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case ui::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case ui::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case ui::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QPushButton*, int>> map;
    for (int answer : ui::answersOf(buttons)) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (answer) {
        case ui::vbCancel: sb = QMessageBox::Cancel; break;
        case ui::vbAbort: sb = QMessageBox::Abort; break;
        case ui::vbRetry: sb = QMessageBox::Retry; break;
        case ui::vbIgnore: sb = QMessageBox::Ignore; break;
        case ui::vbYes: sb = QMessageBox::Yes; break;
        case ui::vbNo: sb = QMessageBox::No; break;
        default: break;
        }
        map.emplace_back(box.addButton(sb), answer);
    }
    const size_t def = (buttons & ui::vbDefaultButton3) ? 2 : (buttons & ui::vbDefaultButton2) ? 1 : 0;
    if (def < map.size())
        box.setDefaultButton(map[def].first);
    // Closing the box answers as its Cancel button does, else as its last button.
    auto escape = map.back();
    for (auto& entry : map)
        if (entry.second == ui::vbCancel)
            escape = entry;
    box.setEscapeButton(escape.first);
    // A short message still leaves its title bar room for the whole title (with the window
    // manager's icon and buttons beside it), so the program's name is never cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(qs(title)) + 160;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    keepAboveOnTopWindows(&box);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    for (auto& [b, a] : map)
        if (box.clickedButton() == b)
            return a;
    return escape.second;
}

QStringList fileDialogFilters(const std::string& ext) {
    const QString e = qs(ext);
    return {QStringLiteral("*.%1 (*.%1)").arg(e), QStringLiteral("All Files (*)")};
}

QFileDialog& QtHost::dialog() {
    // Owned by the main window once that is shown, so that the window manager keeps it over
    // that window rather than in the middle of the screen.
    QWidget* main = shownMainWindow();
    if (!dialog_) {
        dialog_ = new QFileDialog(main);
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::HideNameFilterDetails);
        dialog_->setDirectory(folder_.isEmpty() ? QDir::current() : QDir(folder_));
    } else if (main && dialog_->parentWidget() != main) {
        dialog_->setParent(main, dialog_->windowFlags());
    }
    return *dialog_;
}

std::string QtHost::fileDialog(const ui::FileDialogRequest& req) {
    QFileDialog& d = dialog();
    d.setWindowTitle(qs(req.title));
    d.setDefaultSuffix(qs(req.ext));
    d.setNameFilters(fileDialogFilters(req.ext));
    d.selectNameFilter(d.nameFilters().front());
    const bool open = req.kind == ui::FileDialogKind::Open;
    d.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!req.keepName)
        d.selectFile(qs(req.initial));
    keepAboveOnTopWindows(&d);
    if (const QWidget* main = shownMainWindow()) {
        // Laid out at its size first, so that its middle is the main window's.
        d.ensurePolished();
        if (!d.testAttribute(Qt::WA_Resized))
            d.resize(d.sizeHint());
        standOver(d, *main);
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = d.exec();
    // A name typed into the dialog may leave its list of completions open when the dialog
    // closes (Enter takes the name at once): the list goes with the dialog.
    for (QCompleter* completer : d.findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list && list->isVisible())
            list->hide();
    QApplication::restoreOverrideCursor();
    d.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (result != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    const QString chosen = d.selectedFiles().front();
    // The dialog opens next time where the user browsed to, but the program's current folder
    // stays the application directory: inputs read by their default names (the year's
    // release-scenario files, the workbooks, the cross-section database) are never looked for
    // in a folder the user once browsed.
    folder_ = QFileInfo(chosen).absolutePath();
    d.setDirectory(folder_);
    return ss(QDir::fromNativeSeparators(chosen));
}

namespace {
std::chrono::steady_clock::time_point lastEvents;
int layoutPasses = 0;
} // namespace

LayoutPass::LayoutPass() {
    ++layoutPasses;
}
LayoutPass::~LayoutPass() {
    --layoutPasses;
}
bool LayoutPass::active() {
    return layoutPasses > 0;
}

void QtHost::doEvents() {
    if (LayoutPass::active())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents = std::chrono::steady_clock::now();
}

void QtHost::doEventsPaced() {
    if (std::chrono::steady_clock::now() - lastEvents >= std::chrono::milliseconds(10))
        doEvents();
}

bool QtHost::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    lastEvents = std::chrono::steady_clock::now();
    return true;
}

void QtHost::sleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtHost::setHourglass(bool on) {
    if (on == hourglass_)
        return;
    hourglass_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<ui::Rect> QtHost::availableScreenArea(const ui::Window& window,
                                                    const ui::Window& parent) {
    const auto* form = dynamic_cast<const Form*>(&window);
    const QWidget* own = form ? form->frame() : nullptr;
    if (!own || !own->isWindow())
        return std::nullopt;
    const auto* over = dynamic_cast<const Form*>(&parent);
    const QWidget* at = over ? over->frame() : nullptr;
    const QScreen* screen =
        at ? QGuiApplication::screenAt(at->mapToGlobal(at->rect().center())) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    QRect room = screen->availableGeometry();
    // A window not shown yet has no frame: it will get one as wide as the parent's (a shown
    // window of the same window manager).
    if (own->frameGeometry() == own->geometry() && at && at->isWindow()) {
        const QRect outer = at->frameGeometry(), inner = at->geometry();
        room.setWidth(std::max(0, room.width() - (outer.width() - inner.width())));
        room.setHeight(std::max(0, room.height() - (outer.height() - inner.height())));
    }
    return toTwips(room);
}

void raiseEvent(const std::function<void()>& handler, bool byUser) {
    if (!handler)
        return;
    if (byUser)
        ui::RunGuarded(handler);
    else
        handler();
}

QtHost& qtHost() {
    static QtHost host;
    return host;
}

QtHost& installQtHost() {
    ui::installHost(&qtHost());
    return qtHost();
}

} // namespace kqt
