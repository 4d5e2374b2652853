/*
 * Runs the river model without a screen so that release patterns can be processed one after
 * another. startUp comes first, because it runs the model's start-up, which reads the pattern list
 * that patternNames returns. useScratchAppDir then points the application directory at a temporary
 * copy, and setFlowParameters writes one pattern's limits into the shared Physical state before
 * each processing. The folder's path stays in scratchDir until finish deletes it.
 */
#include "sample/scenario_harness.h"

#include "physical/Physical.h"
#include "physical/Physical_scenario.h"
#include "platform/basic/basic.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace scenarios {

namespace fs = std::filesystem;

namespace {
// Empty means that no scratch folder exists, which is how finish() knows it has nothing to remove.
std::string scratchDir;
}

void printMessages() {
    for (const auto& m : ui::Messages().messages())
        std::cerr << m.text << "\n";
    ui::Messages().clear();
}

bool startUp(const std::string& appDir) {
    // The started programs run without a screen and never wait for one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("DOVXW95B_UNATTENDED", "yes", 1);
    const char* path = std::getenv("PATH");
    const std::string app = fs::absolute(appDir).string();
    // The application directory goes first, so its programs win over others of the same name. With
    // PATH unset no colon is added, since an empty entry would stand for the current folder.
    setenv("PATH", (app + (path ? std::string(":").append(path) : std::string())).c_str(), 1);
    basic::SetAppDir(app);
    Main::PhysicalOnly = basic::True;
    const bool ok = Main::Initialize();
    // Printed on success too, so warnings are seen and the queue is empty when processing begins.
    printMessages();
    return ok;
}

std::string useScratchAppDir(const std::string& appDir) {
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    std::string tmpl = ((ec ? fs::path("/tmp") : tmp) / "kestrava-scenarios-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl must be writable and afterwards holds the real
    // folder name.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("no scratch folder could be made as " + tmpl);
    // Recorded before anything is copied, so finish() can still find the folder when a later step
    // throws.
    scratchDir = tmpl;
    // The dispatch program's windows, without a session's runtime folder, would make one in
    // the temporary folder that outlives the processing: they are given one in the scratch
    // folder, which goes with it.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
        const fs::path own = fs::path(scratchDir) / "runtime";
        fs::create_directory(own);
        fs::permissions(own, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    }
    const fs::path app = fs::absolute(appDir);
    fs::create_directory(fs::path(scratchDir) / "hydro");
    // Only the regular files directly in the folder are copied; subfolders are passed over.
    for (const auto& e : fs::directory_iterator(app / "hydro"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), fs::path(scratchDir) / "hydro" / e.path().filename());
    // A link is enough here, and removing the scratch folder deletes the link, not the library
    // behind it.
    fs::create_symlink(app / "libVarnix.so", fs::path(scratchDir) / "libVarnix.so");
    basic::SetAppDir(scratchDir);
    return scratchDir;
}

void finish() {
    if (scratchDir.empty())
        return;
    std::error_code ec;
    // Moves the process out first, so its current folder is not one about to be deleted.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(scratchDir, ec);
    // Makes a second call return at once.
    scratchDir.clear();
}

std::vector<std::string> patternNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= Physical::NDiurnalScenarios; ++i)
        names.push_back(Physical::DiurnalScenario(i));
    return names;
}

// Looks for the row whose first field equals the name exactly; the first match wins. Physical is
// changed only after a match, so an unknown name leaves the earlier limits in place.
bool setFlowParameters(const std::string& parametersFile, const std::string& name) {
    try {
        basic::TextIn in(parametersFile);
        in.lineInput(); // headings
        while (!in.eof()) {
            const std::string row = in.inputString();
            // All 14 numbers are read even for other patterns, so that the reader stands at the
            // start of the next row.
            float v[14];
            for (float& x : v)
                x = in.inputSingle();
            if (row != name)
                continue;
            using namespace Physical;
            const float maxFlow = v[0], up = v[1], down = v[2], change = v[3], dayMin = v[4],
                        nightMin = v[5];
            const int firstHour = static_cast<int>(v[6]), lastHour = static_cast<int>(v[7]);
            MaxDailyFlow = maxFlow;
            UpRamp = up;
            DownRamp = down;
            // The model state is shared between patterns, so these are reset rather than carried
            // over.
            FlexiFlowFlag = basic::False;
            FlexiFlow.Fill(0);
            for (int m = 1; m <= 12; ++m) {
                MaxDailyFlowChange(m) = change;
                // Both end hours count as day: with hours 8 and 19, hours 8 to 19 get dayMin and
                // hours 1 to 7 and 20 to 24 get nightMin.
                for (int h = 1; h <= 24; ++h)
                    MinDailyFlow(m, h) = h >= firstHour && h <= lastHour ? dayMin : nightMin;
            }
            // The volumes follow the two hours in the row: k = 1 takes v[8] and k = 6 takes v[13],
            // the last.
            for (int k = 1; k <= 6; ++k)
                MonRelVol(k) = v[7 + k];
            ScenDesc = name + ": " + (change == 0 ? "steady release" : "fluctuating release") +
                       ", max " + basic::Format(maxFlow, "###,##0") + " cfs, ramps up " +
                       basic::Format(up, "###,##0") + " / down " + basic::Format(down, "###,##0") +
                       " cfs/h, daily change " + basic::Format(change, "###,##0") +
                       " cfs, minimum " + basic::Format(dayMin, "###,##0") + " cfs (hours " +
                       std::to_string(firstHour) + "-" + std::to_string(lastHour) + ") / " +
                       basic::Format(nightMin, "###,##0") + " cfs";
            return true;
        }
        std::cerr << parametersFile << ": no row for the pattern " << name << "\n";
    } catch (const std::exception& e) {
        std::cerr << parametersFile << " could not be read: " << ui::errorMessage(e) << "\n";
    }
    return false;
}

} // namespace scenarios
