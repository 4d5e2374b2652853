// The File menu's physical parameter items: enabled, and the save item writes the chosen file,
// which then becomes the physical parameter file's name.
#include "physical/Sediment.h"
#include "physical/morph_loaders.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/forms/frmMain.h"
#include "shell/tests/shell_fixture.h"

#include <QAction>
#include <gtest/gtest.h>

TEST(MainWindow, PhysicalParameterItemsSaveTheChosenFile) {
    shelltest::TempAppDir app;
    ui::ScopedRecorder rec;
    Main::FirstReach = Main::LastReach = 2;
    Sediment::BeachMax.ReDim(basic::Bnd(2, 2), basic::Bnd(0, 3));
    Sediment::BeachCurve.ReDim(basic::Bnd(2, 2), basic::Bnd(0, 3), basic::Bnd(0, 50));
    morph::NTribs = 0;
    frmMain w;
    EXPECT_TRUE(w.menuItem("mnuLoadPhysPar")->isEnabled());
    EXPECT_TRUE(w.menuItem("mnuSavePhysPar")->isEnabled());
    rec->chooseFile(app.path("river.phy"));
    w.mnuSavePhysPar_Click();
    ASSERT_EQ(rec->dialogs().size(), 1u);
    EXPECT_EQ(rec->dialogs()[0].ext, "phy");
    EXPECT_EQ(Main::PhysParFile, app.path("river.phy"));
    EXPECT_TRUE(basic::FileExists(app.path("river.phy")));
}
