// The reach-by-depth panels' pictures and choices, kept model-side so the drawers run headless.
#include "state/ProfShow_panels.h"

#include "platform/basic/basic.h"
#include "state/Legend_state.h"

#include <array>
#include <memory>
#include <string>

namespace ReachDepth {

ui::Color RampColor(int c) {
    const auto& p = Legend::RampPalette;
    if (p.IsDimensioned() && c >= p.LBound() && c <= p.UBound())
        return ui::Color(p(c));
    return ui::RGB(0, 0, 0);
}

ui::Picture& DR(int i) {
    static std::array<std::unique_ptr<ui::Picture>, 3> panels;
    if (i < 1 || i > 3)
        basic::raise(basic::ErrSubscript, "reach-by-depth panel " + std::to_string(i));
    auto& p = panels[i - 1];
    if (!p) {
        p = std::make_unique<ui::Picture>();
        p->Index = i;
    }
    return *p;
}

} // namespace ReachDepth
