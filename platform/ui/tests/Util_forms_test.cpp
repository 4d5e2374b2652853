// Form placing, file dialogs, the file-exists test and the extension cut of Util.
#include "platform/ui/Util_forms.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/ui/ui_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(UtilForms, FileExistsShowsTheMessageOnlyWhenGivenOne) {
    ui::ScopedRecorder rec;
    const TestFolder folder;
    const fs::path dir = folder.path();
    const std::string file = (dir / "model.mde").string();
    std::ofstream(file) << "legend\r\n";

    EXPECT_EQ(Util::FileExists(file, "Looking for Legend File"), basic::True);
    const std::string missing = (dir / "nothing.mde").string();
    EXPECT_EQ(Util::FileExists(missing), basic::False);
    EXPECT_TRUE(rec->messages().empty());
    EXPECT_EQ(Util::FileExists(missing, "Looking for Legend File"), basic::False);
    ASSERT_EQ(rec->messages().size(), 1u);
    EXPECT_EQ(rec->lastText(), "ERROR Looking for Legend File: " + missing + " does not exist");
    EXPECT_EQ(rec->messages()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(rec->messages()[0].title, "Kestrava Ecosystem Model");
    // A folder is no file.
    EXPECT_EQ(Util::FileExists(dir.string()), basic::False);
}

TEST(UtilForms, CutExtensionDropsTheLastThreeCharacters) {
    EXPECT_EQ(Util::CutExtension("Reaches.csv"), "Reaches.");
    EXPECT_EQ(Util::CutExtension("SRRiv.mif") + "mid", "SRRiv.mid");
    EXPECT_EQ(Util::CutExtension("abc"), "");
    EXPECT_THROW(Util::CutExtension("ab"), basic::Error);
}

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
    main.Move(1507, 3000, 12000, 9000);
    tool.Move(0, 0, 3000, 1500);
    ui::SetMainWindow(&main);
    Util::ShowFormOnTop(tool);
    ui::SetMainWindow(nullptr);
    EXPECT_TRUE(tool.onTop);
    EXPECT_DOUBLE_EQ(tool.Left(), 15 * 400); // (1507 + 6000 - 1500) / 15 = 400.47 pixels
    EXPECT_DOUBLE_EQ(tool.Top(), 15 * 450);  // (3000 + 4500 - 750) / 15 pixels
    EXPECT_DOUBLE_EQ(tool.Width(), 3000);
}

namespace {

// A window system whose screen offers a fixed room: 1280 x 800 pixels less a 30-pixel bar at
// the top, in twips.
struct SmallScreen : ui::MessageRecorder {
    ui::Rect room{0, 30 * 15, 1280 * 15, 770 * 15};
    const ui::Window* askedFor = nullptr;
    const ui::Window* askedOver = nullptr;
    std::optional<ui::Rect> availableScreenArea(const ui::Window& w, const ui::Window& p) override {
        askedFor = &w;
        askedOver = &p;
        return room;
    }
};

// Installs the small screen for one test.
struct OnSmallScreen {
    SmallScreen screen;
    ui::Host* previous = ui::installHost(&screen);
    ~OnSmallScreen() { ui::installHost(previous); }
};

} // namespace

// Centred over the main window as far as the screen allows: a form wider than the main window
// that would hang off the screen's edge is moved back onto it; one larger than the screen
// starts at the room's top-left corner, so that its title bar stays within reach.
TEST(UtilForms, ShowFormKeepsTheCentredFormInsideTheScreen) {
    struct Case {
        const char* what;
        ui::Rect main;    // pixels
        double w, h;      // the form's size, pixels
        double left, top; // where it must stand, pixels
    };
    const Case cases[] = {
        {"fits: centred", {100, 100, 1000, 600}, 400, 300, 400, 250},
        {"wider than the main window at the left edge", {0, 30, 1024, 700}, 1200, 500, 0, 130},
        {"off the right and bottom edges", {700, 400, 500, 380}, 900, 600, 380, 200},
        {"off the top edge", {200, 0, 800, 200}, 400, 500, 400, 30},
        {"larger than the screen", {0, 30, 1280, 770}, 1400, 900, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnSmallScreen on;
        ui::Window main, form;
        main.Move(c.main.left * 15, c.main.top * 15, c.main.width * 15, c.main.height * 15);
        form.Move(0, 0, c.w * 15, c.h * 15);
        Util::ShowForm(form, main);
        EXPECT_EQ(on.screen.askedFor, &form);
        EXPECT_EQ(on.screen.askedOver, &main);
        EXPECT_DOUBLE_EQ(form.Left(), c.left * 15);
        EXPECT_DOUBLE_EQ(form.Top(), c.top * 15);
        EXPECT_DOUBLE_EQ(form.Width(), c.w * 15); // placed, never resized
        EXPECT_EQ(form.shownModal, 1);
    }
}

TEST(UtilForms, ShowFormOnTopKeepsTheFormInsideTheScreen) {
    OnSmallScreen on;
    ui::Window main, tool;
    main.Move(900 * 15, 500 * 15, 600 * 15, 400 * 15); // partly beyond the screen's right edge
    tool.Move(0, 0, 300 * 15, 200 * 15);
    ui::SetMainWindow(&main);
    Util::ShowFormOnTop(tool);
    ui::SetMainWindow(nullptr);
    EXPECT_TRUE(tool.onTop);
    EXPECT_DOUBLE_EQ(tool.Left(), 980 * 15);
    EXPECT_DOUBLE_EQ(tool.Top(), 600 * 15);
}

TEST(UtilForms, FileDialogsOfferTheExtensionAndReturnEmptyOnCancel) {
    ui::ScopedRecorder rec;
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

TEST(UtilForms, TextWidthInTwipsOrPixels) {
    ui::Window form;
    EXPECT_EQ(Util::TextWidth(form, "DS_RM", 1), form.TextWidthPx("DS_RM"));
    EXPECT_FLOAT_EQ(Util::TextWidth(form, "DS_RM"), 15.0f * form.TextWidthPx("DS_RM"));
}
