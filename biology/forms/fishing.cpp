/*
 * Edits each species' yearly harvest rates by mouse and its minimum age taken by typing. The
 * constructor makes a scrolling sheet with the first row; Form_Load adds a row for each further
 * species, sizes the window, and draws names, rates and the year axis. A left press opens a
 * stroke, moves paint it and hand it to Popsubs::StoreHarvestDrag, and the release ends it. Ages
 * pass through ageTyped, both while they are typed and when the box is left. Accepted edits go to
 * Popsubs at once, so closing the window has nothing to save.
 */
#include "biology/forms/fishing.h"

#include "biology/Popsubs.h"
#include "biology/population_policy_edit.h"
#include "platform/inputs/typed_value.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_color.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

using kqt::tw;

constexpr double ShapeLeft = 1500, ShapeWidth = 4335, ShapeHeight = 800;
constexpr double AgeLeft = ShapeLeft + ShapeWidth + 150, AgeWidth = 900, BoxHeight = 285;
constexpr double SheetWidth = AgeLeft + 1500;

// Rows are 850 twips apart, the picture's 800 and a gap of 50: row 1 starts at 500 and row 3 at
// 2200. sheetHeight counts the same 850 per row, so the two must change together. For three rows
// it gives 4050, which leaves 1050 below the last picture for the axis.
double rowTop(int s) {
    return std::nearbyint(850.0 * (s - 1) + 500);
}
double sheetHeight(int n) {
    return (ShapeHeight + 50) * n + 1500;
}

const ui::Color Red = ui::QBColor(4);

} // namespace

fishing::fishing(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Edit harvest mortality rates over time");
    scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    sheet = new kqt::PictureBox;
    sheet->setGeometry(tw(0, 0, SheetWidth, sheetHeight(1)));
    sheet->picture().BackColor = kqt::fromQColor(palette().color(QPalette::Window));
    scroll->setWidget(sheet);

    Command1 = new kqt::CommandButton(sheet);
    Command1->setText("OK, exit");
    Command1->setGeometry(tw(60, 60, 1200, 360));
    Command1->Click = [this] { Command1_Click(); };
    Label1 = new kqt::Label(sheet);
    Label1->SetCaption("minimum age taken");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Label1->setGeometry(tw(AgeLeft, 0, 1400, 480));
    // Element 0 stays null so that a species' controls are found under its own number.
    FishShape.assign(2, nullptr);
    agef.assign(2, nullptr);
    makeRow(1);
    resize(tw(0, 0, SheetWidth, sheetHeight(1)).size());
}

// Makes the picture and age box of species s once; a later load finds them and leaves them alone.
// Both lists must already reach element s.
void fishing::makeRow(int s) {
    if (FishShape[s])
        return;
    auto* pic = new kqt::PictureBox(sheet);
    pic->setGeometry(tw(ShapeLeft, rowTop(s), ShapeWidth, ShapeHeight));
    pic->setToolTip("Use mouse to sketch harvest rate over the years");
    ui::Picture& p = pic->picture();
    p.BackColor = ui::RGB(255, 255, 255);
    p.MouseDown = [this, s](int b, int sh, double x, double y) {
        fishshape_MouseDown(s, b, sh, x, y);
    };
    p.MouseMove = [this, s](int b, int sh, double x, double y) {
        fishshape_MouseMove(s, b, sh, x, y);
    };
    p.MouseUp = [this, s](int b, int sh, double x, double y) { fishshape_MouseUp(s, b, sh, x, y); };
    auto* box = new kqt::TextBox(sheet);
    box->setGeometry(tw(AgeLeft, rowTop(s), AgeWidth, BoxHeight));
    box->Change = [this, s] { agef_Change(s); };
    box->LostFocus = [this, s] { ageTyped(s, true); };
    FishShape[s] = pic;
    agef[s] = box;
    pic->show();
    box->show();
}

void fishing::Form_Load() {
    const int n = Popsubs::NSpecies;
    // Growing the lists keeps the rows already made. They hold at least elements 0 and 1 even
    // without species, because row 1 exists from the constructor and is hidden or shown below.
    // drawing_ is filled afresh, which drops any stroke still open.
    FishShape.resize(std::max(n, 1) + 1, nullptr);
    agef.resize(std::max(n, 1) + 1, nullptr);
    drawing_.assign(std::max(n, 1) + 1, false);
    const double height = sheetHeight(n);
    sheet->setFixedSize(tw(0, 0, SheetWidth, height).size());
    for (int s = 2; s <= n; ++s)
        makeRow(s);
    // Without species there is no row to show.
    FishShape[1]->setVisible(n >= 1);
    agef[1]->setVisible(n >= 1);

    // The window is as tall as its rows, or as the screen allows; then its rows scroll.
    int room = tw(0, 0, 0, height).height();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = std::min(room, screen->availableGeometry().height() - 60);
    // The scroll bar's width is added only when the sheet is taller than the window; otherwise the
    // bar would cover part of the age column.
    const int width =
        sheet->width() +
        (room < sheet->height() ? scroll->verticalScrollBar()->sizeHint().width() : 0);
    setFixedSize(width, room);
    scroll->setGeometry(0, 0, width, room);

    ui::Picture& form = sheet->picture();
    // The names and axis are placed with rowTop and ShapeLeft, the same measures that place the
    // controls, so the sheet must be in its own scale.
    form.ScaleReset();
    form.Cls();
    for (int s = 1; s <= n; ++s) {
        const double y = rowTop(s);
        form.CurrentX = 0;
        form.CurrentY = y + 200;
        form.Print(Popsubs::SpeciesName(s));
        agef[s]->SetText(basic::GenS(float(Popsubs::MinAgeTaken(s))));
        // Years run 0 to 100 from left to right and rates from 0 at the bottom to 1 at the top.
        // This has to come before drawRates, which draws in these units.
        FishShape[s]->picture().Scale(0, 1, 100, 0);
        drawRates(s);
    }
    // The year axis under the rows, its lines showing between them.
    const double bottom = rowTop(std::max(n, 1)) + ShapeHeight + 100;
    for (int v = 10; v <= 100; v += 10) {
        // Year 50, for example, falls at 1500 + 4335 * 50 / 100 = 3667.5, matching the 0 to 100
        // scale of the pictures above. Each number starts 110 to the left, to sit roughly centred
        // under its line.
        const double x = ShapeLeft + ShapeWidth * v / 100;
        form.Line(x, 500, x, bottom, form.ForeColor);
        form.CurrentX = x - 110;
        form.CurrentY = bottom;
        form.Print(std::to_string(v));
    }
    // Only the x position is set; the caption takes the height at which the last Print left off.
    form.CurrentX = ShapeLeft + 0.4 * ShapeWidth;
    form.Print("Simulation Year");
    form.Refresh();
}

void fishing::drawRates(int s) {
    ui::Picture& p = FishShape[s]->picture();
    p.Cls();
    // Year j fills the strip from j - 1 to j, so year 1 starts at the left edge; a rate of 0.25
    // colours the lowest quarter.
    for (int j = 1; j <= Popsubs::MaxHarvestYears; ++j)
        p.BoxFilled(j - 1, 0, j, Popsubs::HarvestRate(s, j), Red);
    p.Refresh();
}

// Only marks where the stroke begins; a click without a move changes no rate.
void fishing::fishshape_MouseDown(int index, int button, int, double x, double) {
    if (!(button & ui::vbLeftButton))
        return;
    drawing_[index] = true;
    lastX_ = x;
}

void fishing::fishshape_MouseMove(int index, int, int, double x, double y) {
    // The flag set by the press decides, not the button state, so a move over a row where no
    // stroke began does nothing.
    if (!drawing_[index])
        return;
    ui::Picture& p = FishShape[index]->picture();
    // The pointer may be far outside the picture while the button is held.
    const double xs = std::clamp(x, -1000.0, 1100.0);
    // The clamp above must come first, as converting a double too large for an int is undefined. A
    // stroke from 12.3 to 15.2 covers 12.3 to 15: the span is wiped to the background at full
    // height, then filled red up to the pointer.
    const int n = static_cast<int>(std::nearbyint(xs));
    p.BoxFilled(lastX_, 1, n, 0, p.BackColor);
    p.BoxFilled(lastX_, std::clamp(y, -1.0, 2.0), n, 0, Red);
    p.Refresh();
    // Gets y as the pointer gave it; the limits of -1 and 2 above apply to the drawing only.
    Popsubs::StoreHarvestDrag(static_cast<basic::Integer>(index), lastX_, n, y);
    // The next piece starts exactly where this one ended, so a fast drag leaves no years untouched
    // between two events.
    lastX_ = n;
}

void fishing::fishshape_MouseUp(int index, int button, int, double, double) {
    if (button & ui::vbLeftButton)
        drawing_[index] = false;
}

void fishing::agef_Change(int index) {
    ageTyped(index, false);
}

// Runs at each change with `leaving` false and once more when the box loses focus. While typing
// goes on, a refused text may stay marked as unfinished; on leaving, the mark is cleared and the
// text counts as final.
void fishing::ageTyped(int index, bool leaving) {
    if (index < 1)
        return;
    kqt::TextBox* box = agef[index];
    // These are the limits of a 16-bit whole number, so the conversion at the end cannot overflow.
    inputs::Typed t =
        inputs::typedWithin(box->Text(), "Minimum age taken", inputs::within(-32768, 32767));
    if (leaving && t.taken())
        return; // stored as it was typed
    if (!t.taken()) {
        // The reader's words name only the box, which is alike in every row, so the species'
        // number and name are put in front.
        t.refusal = "Species " + std::to_string(index) + " (" + Popsubs::SpeciesName(index) +
                    "): " + t.refusal;
        t.unfinished = t.unfinished && !leaving;
    }
    if (!inputs::takeTyped(t, basic::GenS(float(Popsubs::MinAgeTaken(index))),
                           [box](const std::string& k) { box->SetText(k); }))
        return;
    Popsubs::MinAgeTaken(index) = basic::CInt(t.value);
}

void fishing::Command1_Click() {
    Unload();
}
