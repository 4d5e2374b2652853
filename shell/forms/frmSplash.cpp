/*
 * Builds the start window and turns what the user does there into two flags in Main:
 * SplashChoiceMade, that a choice was made, and PhysicalOnly, which one. The constructor lays out
 * the controls, and Form_Load fills in the version and the message. The two buttons set the flags
 * directly; a key press or a click in the frame goes through eventFilter and Form_KeyPress, which
 * picks the entire model. The choice handlers do not close the window themselves, and Form_Unload
 * notes a closing that came before a choice.
 */
#include "shell/forms/frmSplash.h"

#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_host.h"
#include "shell/Main.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int VersionMajor = 1, VersionMinor = 0, VersionRevision = 2;

using kqt::tw;

// A picture of the river winding below the dam, for the start window's frame.
QPixmap riverPicture(QSize size) {
    // Positions are fractions of the given size, so the drawing scales with the label: at 200 by
    // 300 the top band is 36 high and the grey line runs from x 60 to x 140. The pen widths stay
    // fixed.
    QPixmap pm(size);
    pm.fill(QColor(222, 206, 170));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    p.fillRect(QRectF(0, 0, w, h * 0.12), QColor(96, 128, 168));
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.drawLine(QPointF(w * 0.3, h * 0.12), QPointF(w * 0.7, h * 0.12));
    QPainterPath river(QPointF(w * 0.5, h * 0.12));
    river.cubicTo(QPointF(w * 0.1, h * 0.35), QPointF(w * 0.9, h * 0.55), QPointF(w * 0.45, h * 0.75));
    river.cubicTo(QPointF(w * 0.2, h * 0.85), QPointF(w * 0.6, h * 0.95), QPointF(w * 0.55, h));
    p.setPen(QPen(QColor(40, 90, 170), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 224, 190));
    // Drawn after the river, so the ellipses cover its stroke where they meet.
    for (const QPointF c : {QPointF(w * 0.36, h * 0.32), QPointF(w * 0.63, h * 0.55),
                            QPointF(w * 0.4, h * 0.8)})
        p.drawEllipse(c, w * 0.05, h * 0.02);
    return pm;
}

} // namespace

frmSplash::frmSplash(QWidget* parent) : kqt::Form(parent) {
    // A fixed dialog without control box, kept out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(tw(0, 0, 9600, 8364).size());

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(tw(150, 150, 3900, 7500));
    Image1 = new QLabel(Frame1);
    Image1->setGeometry(tw(150, 250, 3600, 4600));
    // The picture is painted to the label's own size, so the geometry has to be set first.
    Image1->setPixmap(riverPicture(Image1->size()));
    Label1 = new QLabel("Loading ....", Frame1);
    Label1->setGeometry(tw(150, 5000, 3600, 300));
    lblProductName = new QLabel("Kestrava Ecosystem Model", Frame1);
    lblProductName->setGeometry(tw(150, 5500, 3600, 900));
    lblProductName->setWordWrap(true);
    QFont big = lblProductName->font();
    big.setPointSizeF(16);
    big.setBold(true);
    lblProductName->setFont(big);
    lblVersion = new QLabel(Frame1);
    lblVersion->setGeometry(tw(150, 6600, 3600, 300));

    Label2 = new QLabel("Model Objectives and Limitations", this);
    Label2->setGeometry(tw(4250, 150, 5200, 350));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    txWarn = new QPlainTextEdit(this);
    txWarn->setGeometry(tw(4250, 550, 5200, 6300));
    txWarn->setReadOnly(true);
    QFont arial("Arial");
    arial.setPointSizeF(10.2);
    txWarn->setFont(arial);

    cmdRunPhys = new QPushButton("Run Physical Model Only", this);
    cmdRunPhys->setGeometry(tw(4250, 7050, 2500, 600));
    cmdWhole = new QPushButton("Run Entire Model", this);
    cmdWhole->setGeometry(tw(6950, 7050, 2500, 600));
    cmdWhole->setDefault(true);
    connect(cmdRunPhys, &QPushButton::clicked, this, kqt::guarded([this] { cmdRunPhys_Click(); }));
    connect(cmdWhole, &QPushButton::clicked, this, kqt::guarded([this] { cmdWhole_Click(); }));

    // Key preview: every key pressed in the window, whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // findChildren leaves out the window itself, hence this separate call. A control created after
    // the loop would not be watched.
    installEventFilter(this);
}

void frmSplash::Form_Load() {
    lblVersion->setText(QString("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    // Beside the program, wherever it was started from.
    txWarn->setPlainText(kqt::qs(Main::StartMessage()));
    closedWithoutChoice_ = false;
}

// The cancel argument is left untouched, so this handler never refuses a close. After a choice the
// flag stays false.
void frmSplash::Form_Unload(int&) {
    // Closed by the window manager before either choice: the program is to end.
    if (Main::SplashChoiceMade == basic::False)
        closedWithoutChoice_ = true;
}

void frmSplash::cmdWhole_Click() {
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = basic::False;
}

void frmSplash::cmdRunPhys_Click() {
    Main::PhysicalOnly = basic::True;
    Main::SplashChoiceMade = basic::True;
}

// A key or a click on the frame closes the start window; start-up then goes on as the
// default button would.
void frmSplash::Form_KeyPress(int) {
    // The first choice stands: after cmdRunPhys_Click, a later key or frame click cannot turn
    // PhysicalOnly back to False.
    if (Main::SplashChoiceMade == basic::False)
        cmdWhole_Click();
}

void frmSplash::Frame1_Click() { Form_KeyPress(0); }

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        ui::RunGuarded([&] { Form_KeyPress(key); });
        // Stops the key here, so Space does not press a focused button and the arrow keys do not
        // scroll txWarn.
        return true;
    }
    // The picture and labels receive presses in place of the frame beneath them, so direct
    // children of Frame1 count as the frame. Presses on the buttons or txWarn go on to the base
    // class.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == Frame1 || (watched->isWidgetType() &&
                               static_cast<QWidget*>(watched)->parentWidget() == Frame1))) {
        ui::RunGuarded([&] { Frame1_Click(); });
        return true;
    }
    return kqt::Form::eventFilter(watched, event);
}
