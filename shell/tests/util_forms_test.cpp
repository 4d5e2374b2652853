// Form placing, file dialogs, the file-exists test and the extension cut of Util.
#include "shell/Util_forms.h"

#include "platform/basic/basic_error.h"
#include "platform/ui/ui_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The second argument decides whether a missing file is told to the user; the answer returned is
// the same either way.
TEST(UtilForms, FileExistsShowsTheMessageOnlyWhenGivenOne) {
    ui::ScopedRecorder rec;
    const fs::path dir = fs::path(::testing::TempDir()) / "util_forms_exists";
    fs::create_directories(dir);
    const std::string file = (dir / "model.mde").string();
    std::ofstream(file) << "legend\r\n";

    EXPECT_EQ(Util::FileExists(file, "Looking for Legend File"), basic::True);
    const std::string missing = (dir / "nothing.mde").string();
    EXPECT_EQ(Util::FileExists(missing), basic::False);
    EXPECT_TRUE(rec->messages().empty());
    EXPECT_EQ(Util::FileExists(missing, "Looking for Legend File"), basic::False);
    ASSERT_EQ(rec->messages().size(), 1u);
    // The message is "ERROR", the caller's text and the path joined with nothing between them.
    EXPECT_EQ(rec->lastText(), "ERRORLooking for Legend File" + missing);
    EXPECT_EQ(rec->messages()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(rec->messages()[0].title, "Kestrava Ecosystem Model");
    // A folder is no file.
    EXPECT_EQ(Util::FileExists(dir.string()), basic::False);
}

// The dot stays, so a caller adds just the new letters. Three characters leave an empty string,
// and fewer raise an error.
TEST(UtilForms, CutExtensionDropsTheLastThreeCharacters) {
    EXPECT_EQ(Util::CutExtension("Reaches.csv"), "Reaches.");
    EXPECT_EQ(Util::CutExtension("SRRiv.mif") + "mid", "SRRiv.mid");
    EXPECT_EQ(Util::CutExtension("abc"), "");
    EXPECT_THROW(Util::CutExtension("ab"), basic::Error);
}

// Left is the parent's 1000 plus half its width less half the form's, 1000 + 6000 - 2496 = 4504;
// top is 2000 + 4500 - 1668 = 4832.
TEST(UtilForms, ShowFormCentresOverTheParentModalUnlessAThirdArgument) {
    ui::Window main, form;
    main.Move(1000, 2000, 12000, 9000);
    form.Move(0, 0, 4992, 3336);
    Util::ShowForm(form, main);
    EXPECT_DOUBLE_EQ(form.Left(), 1000 + 6000 - 2496);
    EXPECT_DOUBLE_EQ(form.Top(), 2000 + 4500 - 1668);
    EXPECT_EQ(form.shownModal, 1);
    Util::ShowForm(form, main, 0);
    EXPECT_EQ(form.shownModal, 0);
}

TEST(UtilForms, ShowFormOnTopCentresOverTheMainWindowInPixels) {
    ui::Window main, tool;
    // 1507 is no multiple of 15, the twips in a pixel, so the left edge shows the cut to whole
    // pixels: 6000 twips and not 6007.
    main.Move(1507, 3000, 12000, 9000);
    tool.Move(0, 0, 3000, 1500);
    ui::SetMainWindow(&main);
    Util::ShowFormOnTop(tool);
    // The main window is a local of this test, so the pointer to it is taken back before it goes
    // out of scope.
    ui::SetMainWindow(nullptr);
    EXPECT_TRUE(tool.onTop);
    EXPECT_DOUBLE_EQ(tool.Left(), 15 * 400); // (1507 + 6000 - 1500) / 15 = 400.47 pixels
    EXPECT_DOUBLE_EQ(tool.Top(), 15 * 450);  // (3000 + 4500 - 750) / 15 pixels
    EXPECT_DOUBLE_EQ(tool.Width(), 3000);
}

TEST(UtilForms, FileDialogsOfferTheExtensionAndReturnEmptyOnCancel) {
    ui::ScopedRecorder rec;
    // With no file chosen beforehand the recorder answers as a cancelled dialog; the path given
    // next is the answer to the save dialog.
    EXPECT_EQ(Util::OpenFileDialog("Load Physical Parameters", "phy"), "");
    rec->chooseFile("/data/base.phy");
    EXPECT_EQ(Util::SaveFileDialog("Save Results", "out", "run1.out"), "/data/base.phy");
    ASSERT_EQ(rec->dialogs().size(), 2u);
    const ui::FileDialogRequest& open = rec->dialogs()[0];
    EXPECT_EQ(open.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(open.title, "Load Physical Parameters");
    EXPECT_EQ(open.ext, "phy");
    EXPECT_TRUE(open.keepName);
    const ui::FileDialogRequest& save = rec->dialogs()[1];
    EXPECT_EQ(save.kind, ui::FileDialogKind::Save);
    EXPECT_FALSE(save.keepName);
    EXPECT_EQ(save.initial, "run1.out");
}

// A third argument of 1 gives pixels; without it the width comes in twips, 15 to the pixel.
TEST(UtilForms, TextWidthInTwipsOrPixels) {
    ui::Window form;
    EXPECT_EQ(Util::TextWidth(form, "DS_RM", 1), form.TextWidthPx("DS_RM"));
    EXPECT_FLOAT_EQ(Util::TextWidth(form, "DS_RM"), 15.0f * form.TextWidthPx("DS_RM"));
}
