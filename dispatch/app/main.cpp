// dovxw95b: the hourly peak-shaving dispatch of one month and one release volume, started by
// the scenario processor with the control file's name as its first argument.
//
// Exit status: 0 when the output file was written; 1 when the run ended or stopped without
// writing it; 2 when the run waited (hours out of range, a missing parameter, load or price
// file, an unreadable value) and the window was then closed.
#include "dispatch/forms/dovxfrmb.h"

#include <cstdlib>
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(dovxbat::AppTitle);
    // Qt has taken its own options out of argv by now.
    std::string controlFile = argc > 1 ? argv[1] : "";

    const char* unattended = std::getenv("DOVXW95B_UNATTENDED");
    Tdovxfrmb form;
    if (unattended)
        form.setDialogs(std::make_unique<UnattendedDialogs>(unattended));
    dovxbat::RunResult r = form.FormCreate(controlFile);

    switch (r.end) {
    case dovxbat::RunEnd::Complete:
        return r.written ? 0 : 1;
    case dovxbat::RunEnd::Stopped:
        return 1;
    case dovxbat::RunEnd::Waiting:
        // The window stays open until it is closed; whoever started the program waits.
        if (!unattended)
            app.exec();
        return 2;
    }
    return 1;
}
