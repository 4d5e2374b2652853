// The reach-by-depth profile window: the algae, riparian and sediment panels that the graphics
// settings switch on, each a picture of the river from the dam to the lower lake against
// depth, with the vegetation-type and storage-type lists.
#pragma once
#include "platform/qt/qt_form.h"
#include "platform/ui/cControlResizer.h"

#include <array>
#include <memory>

class WidgetArea;
namespace kqt {
class ComboBox;
class Frame;
class Label;
class PictureBox;
class WidgetControl;
} // namespace kqt

class ProfShow : public kqt::Form {
    Q_OBJECT
public:
    explicit ProfShow(QWidget* parent = nullptr);
    ~ProfShow() override;

    void InitForm();
    void FrameLayout();
    void cbVeg_Click();
    void cbMorphType_Change();

    // Index 1..3 as designed (element 0 unused).
    std::array<kqt::Frame*, 4> frProf{};
    std::array<kqt::PictureBox*, 4> DR{};
    std::array<kqt::Label*, 4> lbDepth{}, lb0{}, lb100{}, lbVessa{}, lbTolby{}, lbDSloc{};
    kqt::ComboBox* cbVeg = nullptr;
    kqt::ComboBox* cbMorphType = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void placeDepthCaptions(int frame, const QRect& picture, int rowBelow);
    std::array<std::unique_ptr<kqt::WidgetControl>, 4> controls_;
    std::unique_ptr<WidgetArea> area_;
    cControlResizer resizer_;
};
