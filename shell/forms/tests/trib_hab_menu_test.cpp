// The File menu's tributary habitat items: saving names the chosen file, and a file the loader
// refuses leaves the tributary habitat file's name as it was.
#include "physical/Physical.h"
#include "physical/morph.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/forms/frmMain.h"
#include "shell/tests/shell_fixture.h"

#include <QAction>
#include <fstream>
#include <gtest/gtest.h>

TEST(MainWindow, TributaryHabitatItemsKeepTheNameOfARefusedFile) {
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    // Three reaches with only 2 and 3 simulated. These bounds are set before AllocReachArrays,
    // which dimensions the tables from them.
    Main::NReaches = 3;
    Main::FirstReach = 2;
    Main::LastReach = 3;
    Physical::NSlices = 50;
    Main::AllocReachArrays();
    morph::TribAccessLength(2) = 42;
    frmMain w;
    for (const char* item : {"mnuLoadTribHabData", "mnuSaveTribHabData", "mnuTribHab"})
        EXPECT_TRUE(w.menuItem(item)->isEnabled()) << item;
    rec->chooseFile(app.path("river.trb"));
    w.mnuSaveTribHabData_Click();
    EXPECT_EQ(rec->dialogs().back().title, "Save Tributary Habitat Information");
    EXPECT_EQ(Main::TribHabFile, app.path("river.trb"));

    // A file of three short lines is one the loader refuses. The refusal gives exactly one
    // message, and TribHabFile still names river.trb, the file saved before.
    std::ofstream(app.path("bad.trb")) << "2 3\n1\n2\n";
    rec->chooseFile(app.path("bad.trb"));
    w.mnuLoadTribHabData_Click();
    EXPECT_EQ(rec->dialogs().back().title, "Load Tributary Habitat Data");
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_EQ(Main::TribHabFile, app.path("river.trb"));

    // Zeroing the length first makes the load visible: the 42 expected below can then come only
    // from river.trb, where the save wrote it.
    morph::TribAccessLength(2) = 0;
    rec->chooseFile(app.path("river.trb"));
    w.mnuLoadTribHabData_Click();
    EXPECT_EQ(morph::TribAccessLength(2), 42);
}
