// The maps window: up to six river maps tiled by its resizer, a click on a river reach opening
// the map query, and the map query's list window.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/ui/cControlResizer.h"

#include <array>
#include <functional>
#include <memory>

class QMenu;
class WidgetArea;
namespace kqt {
class ListView;
class PictureBox;
class WidgetControl;
} // namespace kqt
namespace Legend {
struct MapQueryTable;
}

class frmMaps : public kqt::Form {
    Q_OBJECT
public:
    explicit frmMaps(QWidget* parent = nullptr);
    ~frmMaps() override;

    void InitForm();
    void ChangeMaps();
    void Maps_MouseDown(int slot, int button, double x, double y);
    void Maps_Click(int slot);

    // Maps(1..6) is Maps_[index - 1].
    std::array<kqt::PictureBox*, 6> Maps_{};
    // The main window's map options menu, popped up by the right button.
    std::function<QMenu*()> optionsMenu;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    std::array<std::unique_ptr<kqt::WidgetControl>, 6> controls_;
    std::unique_ptr<WidgetArea> area_;
    cControlResizer resizer_;
};

// The map query's list: reach, name, mile and the map's value for each reach under a click.
class frmDisResults : public kqt::Form {
    Q_OBJECT
public:
    explicit frmDisResults(QWidget* parent = nullptr);
    void Fill(const Legend::MapQueryTable& table);
    kqt::ListView* lvResults = nullptr;

    // The designed window and list, in twips; a list taller than the last scrolls its rows.
    static constexpr double DesignedWidth = 6444, DesignedHeight = 1944;
    static constexpr double ListLeft = 120, ListTop = 120;
    static constexpr double DesignedListWidth = 6135, DesignedListHeight = 1575;
    static constexpr double TallestList = 6000;
};
