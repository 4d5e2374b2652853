/*
 * Puts a dispatch run on screen: a window acts as the run's host and passes what the run reports
 * to a replaceable dialogs object. FormCreate shows the window minimised and then calls Run, which
 * calls back into status, beep, message, confirm and chooseOutputFile on the same object before it
 * returns. Status lines go both to the memo and to the dialogs object; the other calls are only
 * forwarded, except that the window builds the save dialog itself. One dialogs class opens real
 * modal boxes, the other answers from a setting string and logs each event to standard error. A
 * replacement has to be installed before FormCreate, or the run will use the default.
 */
#include "dispatch/forms/dovxfrmb.h"

#include <cstdio>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QMessageBox::Icon iconOf(dovxbat::MessageKind kind) {
    switch (kind) {
    case dovxbat::MessageKind::Error:
        return QMessageBox::Critical;
    case dovxbat::MessageKind::Warning:
        return QMessageBox::Warning;
    default:
        return QMessageBox::Information;
    }
}

const char* kindName(dovxbat::MessageKind kind) {
    switch (kind) {
    case dovxbat::MessageKind::Error:
        return "error";
    case dovxbat::MessageKind::Warning:
        return "warning";
    default:
        return "information";
    }
}

// One line of standard error per event, line ends inside a message shown as " | ".
void logLine(const std::string& what, const std::string& text) {
    std::string s = text;
    // The search resumes at the replaced position; the inserted text holds no line feed, so the
    // loop always moves on. "a\nb" becomes "a | b".
    for (size_t i = 0; (i = s.find('\n', i)) != std::string::npos;)
        s.replace(i, 1, " | ");
    std::fprintf(stderr, "%s: %s\n", what.c_str(), s.c_str());
    // Flushed at once because message() goes on to block in a modal dialog.
    std::fflush(stderr);
}
} // namespace

void DovxDialogs::beep() {
    QApplication::beep();
}

// The window is minimised while it runs, and a window manager may hide the dialogs of a
// minimised window with it: the dialogs stand on their own, modal to the whole program.
void DovxDialogs::message(dovxbat::MessageKind kind, const std::string& text) {
    // Also on standard error, where the program that started the dispatch finds the reason
    // a month has no output.
    logLine(std::string("message ") + kindName(kind), text);
    QMessageBox box(iconOf(kind), QString::fromLatin1(dovxbat::AppTitle),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool DovxDialogs::confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(dovxbat::AppTitle),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    // Any result other than Yes counts as no, including a box closed without an answer.
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> DovxDialogs::chooseOutputFile(QFileDialog* dialog) {
    // Cancelling and accepting with nothing selected are treated alike; of several selected names
    // only the first is used.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first().toStdString();
}

UnattendedDialogs::UnattendedDialogs(std::string setting) : setting_(std::move(setting)) {}

void UnattendedDialogs::beep() {
    logLine("beep", "");
}

void UnattendedDialogs::message(dovxbat::MessageKind kind, const std::string& text) {
    logLine(std::string("message ") + kindName(kind), text);
}

bool UnattendedDialogs::confirm(const std::string& text) {
    // Searching backwards from position 0 makes this a prefix test. It is case-sensitive: "no" and
    // "no:b.out" give No, while "No" gives Yes.
    bool yes = setting_.rfind("no", 0) != 0;
    logLine("question", text + (yes ? " -> Yes" : " -> No"));
    return yes;
}

std::optional<std::string> UnattendedDialogs::chooseOutputFile(QFileDialog*) {
    // "no:b.out" yields "b.out". The size check makes a bare "no:" a cancelled dialog instead of
    // an empty file name. The dialog passed in is never opened.
    if (setting_.rfind("no:", 0) == 0 && setting_.size() > 3) {
        logLine("save dialog", setting_.substr(3));
        return setting_.substr(3);
    }
    logLine("save dialog", "(cancelled)");
    return std::nullopt;
}

void UnattendedDialogs::statusAdded(const std::string& line) {
    logLine("status", line);
}

Tdovxfrmb::Tdovxfrmb(QWidget* parent) : QWidget(parent), dialogs_(new DovxDialogs) {
    setObjectName("dovxfrmb");
    setWindowTitle("Dovx for Win 95 Command Line Version");

    auto* banner = new QFrame(this);
    banner->setFrameShape(QFrame::Panel);
    // A child widget does not paint its palette's Window colour by itself, so the navy would not
    // show without this.
    banner->setAutoFillBackground(true);
    QPalette navy = banner->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    // The label inherits this colour from the banner.
    navy.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(navy);
    auto* name = new QLabel("DovxW95b", banner);
    QFont big = name->font();
    big.setPointSize(24);
    big.setBold(true);
    name->setFont(big);
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->addWidget(name, 0, Qt::AlignCenter);

    auto* version = new QFrame(this);
    version->setFrameShape(QFrame::Panel);
    version->setFrameShadow(QFrame::Sunken);
    auto* versionLayout = new QVBoxLayout(version);
    versionLayout->addWidget(new QLabel("Version 1.1", version), 0, Qt::AlignCenter);
    versionLayout->addWidget(new QLabel("06/08/98", version), 0, Qt::AlignCenter);

    auto* memoLabel = new QLabel("Status Messages", this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);

    ExitBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Exit", this);
    ExitBtn->setObjectName("ExitBtn");
    connect(ExitBtn, &QPushButton::clicked, this, &Tdovxfrmb::ExitBtnClick);

    auto* top = new QHBoxLayout;
    top->addWidget(banner, 2);
    top->addWidget(version, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(memoLabel);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);
    resize(440, 320);
}

Tdovxfrmb::~Tdovxfrmb() {
    // The dialog has no parent, so Qt would not delete it with the window. If it was never needed
    // the pointer is null and delete does nothing.
    delete SaveDialog1;
}

// The previous object is destroyed here. The new one must not be null, since the forwarding
// methods use it unchecked.
void Tdovxfrmb::setDialogs(std::unique_ptr<DovxDialogs> dialogs) {
    dialogs_ = std::move(dialogs);
}

dovxbat::RunResult Tdovxfrmb::FormCreate(const std::string& controlFile) {
    showMinimized();
    Memo1->clear();
    // Blocks until the run is over. The result's end is only handed back, so closing the window or
    // leaving the program is up to the caller.
    return dovxbat::Run(controlFile, *this);
}

void Tdovxfrmb::status(const std::string& line) {
    Memo1->appendPlainText(QString::fromStdString(line));
    dialogs_->statusAdded(line);
}

void Tdovxfrmb::beep() {
    dialogs_->beep();
}

void Tdovxfrmb::message(dovxbat::MessageKind kind, const std::string& text) {
    dialogs_->message(kind, text);
}

bool Tdovxfrmb::confirm(const std::string& text) {
    return dialogs_->confirm(text);
}

std::optional<std::string> Tdovxfrmb::chooseOutputFile(const std::string& current) {
    // Built once and reused if the run asks again.
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog; // on its own, as the message dialogs
        SaveDialog1->setWindowModality(Qt::ApplicationModal);
        SaveDialog1->setObjectName("SaveDialog1");
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setNameFilter(" output file (*.out)");
    }
    // Done on every call, so a reused dialog proposes the current name and not the earlier choice.
    SaveDialog1->selectFile(QString::fromStdString(current));
    return dialogs_->chooseOutputFile(SaveDialog1);
}

void Tdovxfrmb::ExitBtnClick() {
    close();
    // Ends the event loop explicitly, so leaving does not depend on Qt quitting when its last
    // window closes.
    QApplication::quit();
}
