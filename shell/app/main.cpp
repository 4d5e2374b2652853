// Ostrel: the Kestrava Ecosystem Model's main program.
#include "platform/qt/qt_host.h"
#include "shell/forms/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("Ostrel");
    kqt::installQtHost();
    frmMain main;
    main.Show(false); // its load event runs the whole start-up
    if (!main.startupCompleted())
        return main.exitCode();
    return app.exec();
}
