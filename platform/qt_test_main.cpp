// Test entry for tests that touch windows: an offscreen application object exists before any
// test runs, so widgets, pictures and charts can be created and rendered headless.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session's runtime folder Qt makes one in the temporary folder (runtime-<user>)
    // that outlives the tests: the program is given one of its own, which goes with it.
    std::string runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::string tmpl = QDir::tempPath().toStdString() + "/kestrava-runtime-XXXXXX";
        if (::mkdtemp(tmpl.data())) {
            runtime = tmpl;
            qputenv("XDG_RUNTIME_DIR", runtime.c_str());
        }
    }
    int failed = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        failed = RUN_ALL_TESTS();
    }
    if (!runtime.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }
    return failed;
}
