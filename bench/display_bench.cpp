// A 10-year physical-only run of the sample river with the four display windows drawing
// (offscreen, through the run-control panel's Start), beside the same run headless in the
// same process; prints both medians and their ratio. With "steps" as third argument it also
// prints where the drawn runs' time goes, step by step.
#include "bench/run_checks.h"
#include "platform/qt/qt_host.h"
#include "platform/ui/ui_host.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/frmStatus.h"
#include "shell/Main.h"
#include "shell/Main_trace.h"
#include "state/Main_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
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
    // Wall-clock times, and the processor time the run's thread used (on a machine shared
    // with other work it leaves out the waits for a processor, and is the steadier figure).
    std::vector<double> headless, headlessCpu;
    {
        ui::ScopedRecorder messages;
        Main::PhysicalOnly = basic::True;
        Main::SplashChoiceMade = basic::True;
        if (!Main::Initialize()) {
            std::printf("headless start-up failed: %s\n", messages->lastText().c_str());
            return 1;
        }
        Main::HeadlessPanel().startYear = " 48";
        Main::HeadlessPanel().nYears = std::string(" ").append(std::to_string(years));
        for (int k = 0; k < repeats; ++k) {
            const auto t = std::chrono::steady_clock::now();
            const double cpu = bench::threadSeconds();
            Main::PrepareRun();
            Main::RunSimulation();
            headless.push_back(seconds(t));
            headlessCpu.push_back(bench::threadSeconds() - cpu);
        }
    }

    // The windows: start-up through the main window, then the panel's Start.
    ui::MessageRecorder rec(&kqt::installQtHost());
    ui::Host* previous = ui::installHost(&rec);
    Main::SplashChoiceMade = basic::False;
    std::vector<double> shown, shownCpu;
    // Time from one step's start to the next one's, summed by step name.
    static std::map<std::string, double> byStep;
    static std::string current;
    static auto since = std::chrono::steady_clock::now();
    const bool steps = argc > 3 && std::strcmp(argv[3], "steps") == 0;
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
        if (steps)
            Main::SetStepObserver([](const std::string& name) {
                const auto now = std::chrono::steady_clock::now();
                if (!current.empty())
                    byStep[current] += std::chrono::duration<double>(now - since).count();
                current = name;
                since = now;
                return false;
            });
        for (int k = 0; k < repeats; ++k) {
            const auto t = std::chrono::steady_clock::now();
            const double cpu = bench::threadSeconds();
            w.status().BtStart->click();
            if (steps)
                Main::StepLeftOut("(the last drawing reaches the screen)");
            QApplication::processEvents(); // the run's last drawing reaches the screen
            if (steps)
                Main::StepLeftOut("(between runs)");
            shown.push_back(seconds(t));
            shownCpu.push_back(bench::threadSeconds() - cpu);
        }
    }
    Main::SetStepObserver(nullptr);
    for (const auto& [name, total] : byStep)
        std::printf("  %-36s %8.3f ms a run\n", name.c_str(), 1000 * total / repeats);
    ui::installHost(previous);
    for (const auto& m : rec.messages())
        std::printf("message: %s\n", m.text.c_str());
    const double h = median(headless), d = median(shown);
    const double hc = median(headlessCpu), dc = median(shownCpu);
    std::printf("%d-year physical-only run, headless: %.4f s, processor %.4f s (medians of %d)\n",
                years, h, hc, repeats);
    std::printf("%d-year physical-only run, four display windows drawing offscreen: %.4f s, "
                "processor %.4f s\n",
                years, d, dc);
    std::printf("ratio display / headless: %.2f (processor time %.2f)\n", d / h, dc / hc);
    return 0;
}
