// The start window: the model's objectives and limitations, and the choice between running
// the entire model and the physical model only.
#pragma once
#include "platform/qt/qt_form.h"
#include "state/Main_windows.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmSplash : public kqt::Form, public Main::StartWindowView {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Main::StartWindowView
    void ShowModeless() override { Show(false); }
    // Stays false while the window is open; it can turn true only in Form_Unload.
    bool ClosedWithoutChoice() const override { return closedWithoutChoice_; }
    // The qualified name is needed: a plain Unload() here would call this override again without
    // end.
    void Unload() override { kqt::Form::Unload(); }

    void cmdWhole_Click();
    void cmdRunPhys_Click();
    // The key code is ignored, which is why Frame1_Click can pass 0.
    void Form_KeyPress(int key);
    void Frame1_Click();

    // The controls are owned by their Qt parents, so these pointers are not deleted here.
    QFrame* Frame1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txWarn = nullptr;
    QPushButton* cmdRunPhys = nullptr;
    QPushButton* cmdWhole = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closedWithoutChoice_ = false;
};
