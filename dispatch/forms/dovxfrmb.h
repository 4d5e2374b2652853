// The dispatch program's only window: the status list of the run, the Exit button, the two
// decoration panels and the save dialog, shown minimised while the run goes on.
#pragma once

#include "dispatch/dovxbat_run.h"

#include <memory>
#include <optional>
#include <QWidget>
#include <string>

class QFileDialog;
class QPlainTextEdit;
class QPushButton;

// What the window shows outside itself: beeps, message dialogs and the save dialog. The
// default shows them (and writes each message to standard error as well); a test or an
// unattended run answers them instead.
class DovxDialogs {
public:
    virtual ~DovxDialogs() = default;
    virtual void beep();
    virtual void message(dovxbat::MessageKind kind, const std::string& text);
    virtual bool confirm(const std::string& text);
    // dialog is the window's SaveDialog1, set up with its filter and the current name.
    virtual std::optional<std::string> chooseOutputFile(QFileDialog* dialog);
    // Every status line as it is added.
    virtual void statusAdded(const std::string&) {}
};

// Unattended runs (the end-to-end tests and the benchmark set DOVXW95B_UNATTENDED): every
// status line, beep and message goes to standard error as one line, the overwrite question
// is answered "Yes" unless the setting begins with "no"; after "no", a save dialog answer is
// the rest of the setting after "no:" (cancelled when there is none). The window is closed
// as soon as the run waits for it.
class UnattendedDialogs : public DovxDialogs {
public:
    explicit UnattendedDialogs(std::string setting);
    void beep() override;
    void message(dovxbat::MessageKind kind, const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<std::string> chooseOutputFile(QFileDialog* dialog) override;
    void statusAdded(const std::string& line) override;

private:
    std::string setting_;
};

class Tdovxfrmb : public QWidget, public dovxbat::RunHost {
    Q_OBJECT
public:
    explicit Tdovxfrmb(QWidget* parent = nullptr);
    ~Tdovxfrmb() override;

    void setDialogs(std::unique_ptr<DovxDialogs> dialogs);

    // The whole run, made while the window is created: controlFile is the first command-line
    // argument (empty when there is none).
    dovxbat::RunResult FormCreate(const std::string& controlFile);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ExitBtn = nullptr;
    QFileDialog* SaveDialog1 = nullptr; // made when first needed, owned by the window

    void status(const std::string& line) override;
    void beep() override;
    void message(dovxbat::MessageKind kind, const std::string& text) override;
    bool confirm(const std::string& text) override;
    std::optional<std::string> chooseOutputFile(const std::string& current) override;

public slots:
    void ExitBtnClick();

private:
    std::unique_ptr<DovxDialogs> dialogs_;
};
