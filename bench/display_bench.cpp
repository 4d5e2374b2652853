// A 10-year physical-only run of the sample river with the four display windows drawing
// (offscreen, through the run-control panel's Start), beside the same run headless in the
// same process; prints both medians and their ratio.
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "bench/run_checks.h"
#include "shell/Main.h"
#include "shell/Main_windows.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::seconds;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int years = argc > 1 ? std::atoi(argv[1]) : 10;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QApplication app(argc, argv);

    // Headless: no window bound, messages recorded.
    std::vector<double> headless;
    {
        ui::ScopedRecorder messages;
        Main::PhysicalOnly = basic::True;
        Main::SplashChoiceMade = basic::True;
        if (!Main::Initialize()) {
            std::printf("headless start-up failed: %s\n", messages->lastText().c_str());
            return 1;
        }
        Main::HeadlessPanel().startYear = " 48";
        Main::HeadlessPanel().nYears = " " + std::to_string(years);
        for (int k = 0; k < repeats; ++k) {
            const auto t = std::chrono::steady_clock::now();
            Main::PrepareRun();
            Main::RunSimulation();
            headless.push_back(seconds(t));
        }
    }

    // The windows: start-up through the main window, then the panel's Start.
    ui::MessageRecorder rec(&kqt::installQtHost());
    ui::Host* previous = ui::installHost(&rec);
    Main::SplashChoiceMade = basic::False;
    std::vector<double> shown;
    {
        frmMain w;
        QTimer::singleShot(50, [&] { w.splash().cmdRunPhys->click(); });
        w.Show(false);
        if (!w.startupCompleted()) {
            std::printf("start-up through the windows failed: %s\n", rec.lastText().c_str());
            return 1;
        }
        w.resize(1400, 1000);
        QApplication::processEvents();
        w.status().txNYears->setText(QString::number(years));
        for (int k = 0; k < repeats; ++k) {
            const auto t = std::chrono::steady_clock::now();
            w.status().BtStart->click();
            QApplication::processEvents(); // the run's last drawing reaches the screen
            shown.push_back(seconds(t));
        }
    }
    ui::installHost(previous);
    for (const auto& m : rec.messages())
        std::printf("message: %s\n", m.text.c_str());
    const double h = median(headless), d = median(shown);
    std::printf("%d-year physical-only run, headless: %.4f s (median of %d)\n", years, h,
                repeats);
    std::printf("%d-year physical-only run, four display windows drawing offscreen: %.4f s\n",
                years, d);
    std::printf("ratio display / headless: %.2f\n", d / h);
    return 0;
}
