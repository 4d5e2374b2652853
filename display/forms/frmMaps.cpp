/*
 * Shows up to six river maps in one window and lists what a click on a map finds. InitForm ties
 * each slot's picture box to a picture held by VectorMap, installs the mouse handlers and the
 * query viewer, and then calls ChangeMaps, which tiles the slots chosen in Main::MapSel. A press
 * hands its position to VectorMap, and the click that follows passes only the slot number to the
 * hit test. Query results come back through the bound viewer, which fills a frmDisResults and
 * shows it. The handlers hold a pointer to the window, so the destructor has to take them out
 * again.
 */
#include "display/forms/frmMaps.h"

#include "display/map_query.h"
#include "display/VectorMap.h"
#include "platform/qt/layout_qt.h"
#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/Util_forms.h"
#include "state/Main_state.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <vector>

namespace {
using kqt::tw;
} // namespace

// Only the first box is made here. Boxes 2 to 6 stay null until InitForm runs, which is why the
// other methods test a slot before using it.
frmMaps::frmMaps(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Maps");
    setStyle(Style{true, false, false, false, false});
    resize(tw(0, 0, 6000, 4500).size());
    area_ = std::make_unique<WidgetArea>(this);
    // Map 1 is part of the window's design; the others follow it when the window loads.
    Maps_[0] = new kqt::PictureBox(this);
    Maps_[0]->setCursor(Qt::CrossCursor);
}

// The pictures belong to VectorMap and not to the window, so handlers left in them would call into
// a destroyed object. The resizer is emptied first, while the controls it was given still exist.
frmMaps::~frmMaps() {
    resizer_.RemoveAll();
    for (int i = 1; i <= 6; ++i) {
        VectorMap::Maps(i).MouseDown = nullptr;
        VectorMap::Maps(i).Click = nullptr;
        if (Maps_[i - 1])
            Maps_[i - 1]->bindPicture(nullptr);
    }
    Legend::BindMapQueryViewer(nullptr);
}

void frmMaps::Form_Load() { InitForm(); }

// A box that already exists is kept and bound again, so a repeated call makes no second set of
// widgets.
void frmMaps::InitForm() {
    for (int i = 1; i <= 6; ++i) {
        // A reference to the array element, so that a box created below is stored in Maps_ itself.
        auto*& box = Maps_[i - 1];
        if (!box) {
            box = new kqt::PictureBox(this);
            box->setCursor(Qt::CrossCursor);
        }
        ui::Picture& pic = VectorMap::Maps(i);
        box->bindPicture(&pic);
        pic.SetScaleMode(ui::vbPixels);
        pic.FillStyle = ui::vbFSSolid;
        pic.MouseDown = [this, i](int button, int, double x, double y) {
            Maps_MouseDown(i, button, x, y);
        };
        pic.Click = [this, i] { Maps_Click(i); };
        controls_[i - 1] = std::make_unique<kqt::WidgetControl>(box);
    }
    // The list window is a local object and lives only until the call that shows it returns. The
    // viewer captures nothing and looks up the main window at the time of each query.
    Legend::BindMapQueryViewer([](const Legend::MapQueryTable& table) {
        frmDisResults list;
        list.Fill(table);
        if (ui::Window* main = ui::MainWindow())
            Util::ShowForm(list, *main);
        else
            list.Show(true);
    });
    ChangeMaps();
}

// Rebuilds the tiling from Main::MapSel, where any nonzero entry shows its slot. Painting is off
// meanwhile, and the catch swallows errors so that painting is switched on again in every case.
void frmMaps::ChangeMaps() {
    try {
        setUpdatesEnabled(false);
        // Emptied before the chosen boxes are added, otherwise a box still shown would be entered
        // twice.
        resizer_.RemoveAll();
        resizer_.aspect = 1.5f;
        resizer_.buffer = 50;
        resizer_.SetParent(*area_);
        for (int i = 1; i <= 6; ++i) {
            const bool shown = Main::MapSel(i) != 0;
            if (Maps_[i - 1])
                Maps_[i - 1]->setVisible(shown);
            if (shown && controls_[i - 1])
                resizer_.add(*controls_[i - 1]);
        }
        resizer_.Resize();
    } catch (...) {
    }
    setUpdatesEnabled(true);
    // Runs after the layout, when the boxes have their new sizes.
    ui::RunGuarded([] { VectorMap::MapsChanged(); });
}

void frmMaps::Form_Resize() {
    resizer_.Resize();
    VectorMap::MapsChanged();
}

void frmMaps::Form_Unload(int&) {
    resizer_.RemoveAll();
}

// The position is passed on for every button, so a right press also records where the pointer was
// before the menu opens. The menu needs the screen position from QCursor, since x and y are in the
// picture's own coordinates.
void frmMaps::Maps_MouseDown(int slot, int button, double x, double y) {
    VectorMap::MapMouseDown(basic::Integer(slot), x, y);
    if (button == ui::vbRightButton && optionsMenu)
        if (QMenu* menu = optionsMenu())
            menu->popup(QCursor::pos());
}

void frmMaps::Maps_Click(int slot) { VectorMap::HitTestMap(basic::Integer(slot)); }

frmDisResults::frmDisResults(QWidget* parent) : kqt::Form(parent) {
    SetCaption("Form1");
    setStyle(Style{false, true, true, false, false});
    resize(tw(0, 0, DesignedWidth, DesignedHeight).size());
    lvResults = new kqt::ListView(this);
    lvResults->setGeometry(tw(ListLeft, ListTop, DesignedListWidth, DesignedListHeight));
}

// Goes through the rows twice: first to measure the column widths, then to add the entries once
// the columns exist. The window is sized last, from the finished list.
void frmDisResults::Fill(const Legend::MapQueryTable& table) {
    lvResults->ClearColumns();
    // Each column as wide as its heading or its widest entry, so reach names show whole.
    std::vector<double> widths;
    for (const auto& h : table.Headers)
        widths.push_back(Util::TextWidth(*this, h));
    // A column without a heading has no width entry and is passed over.
    auto widen = [&](std::size_t column, const std::string& text) {
        if (column < widths.size())
            widths[column] = std::max(widths[column], double(Util::TextWidth(*this, text)));
    };
    for (const auto& row : table.Rows) {
        widen(0, basic::Str(row.Reach));
        widen(1, row.Name);
        widen(2, row.Mile);
        widen(3, row.Value);
    }
    double total = 0;
    for (std::size_t c = 0; c < table.Headers.size(); ++c) {
        lvResults->AddColumn(table.Headers[c], widths[c] + 300);
        total += widths[c] + 300;
    }
    for (const auto& row : table.Rows) {
        int item = lvResults->AddItem(basic::Str(row.Reach));
        lvResults->SetSubItem(item, 1, row.Name);
        lvResults->SetSubItem(item, 2, row.Mile);
        lvResults->SetSubItem(item, 3, row.Value);
    }
    // The window opens at its designed size and grows where the list needs more: its columns
    // side by side, and every row under the heading up to a tall list, which then scrolls.
    lvResults->ensurePolished();
    const int lineHeight = lvResults->fontMetrics().height();
    // With no rows the size hint is -1, so the text height plus 4 pixels is used instead.
    const double rowHeight = kqt::toTwips(std::max(lvResults->sizeHintForRow(0), lineHeight + 4));
    const double heading =
        kqt::toTwips(std::max(lvResults->header()->sizeHint().height(), lineHeight + 8));
    const double frame = kqt::toTwips(2 * lvResults->frameWidth() + 2);
    // An empty table still gets the height of one row.
    const double rows = double(std::max<std::size_t>(1, table.Rows.size()));
    const double listW = std::max(total + frame, DesignedListWidth);
    // With a heading of 360, rows of 300 and a frame of 60, ten rows give 3420 and are used as
    // they are; three rows give 1320, raised to 1575; thirty give 9420, cut to 6000.
    const double listH =
        std::clamp(heading + rowHeight * rows + frame, DesignedListHeight, TallestList);
    lvResults->setGeometry(tw(ListLeft, ListTop, listW, listH));
    // Keeps the designed margins round the list, 309 twips in width and 369 in height: a list of
    // 6135 by 3420 gives a window of 6444 by 3789.
    setFixedSize(tw(0, 0, listW + DesignedWidth - DesignedListWidth,
                    listH + DesignedHeight - DesignedListHeight)
                     .size());
}
