/*
 * Previews one month of river production by running the model's own steps on its shared global
 * state and drawing the resulting per-reach values. A time accepted by TakeTestTime goes to
 * TestMonthFlows, which leaves that month's flows and temperatures behind for the production
 * steps. ProductionPreview runs no flows itself, so TestMonthFlows has to come first;
 * OxygenPreview gets them through its callback. Only the clock's year is put back afterwards:
 * HydMonth and the step results keep the preview's values.
 */
#include "biology/BaseProd_logic.h"

#include "biology/Production.h"
#include "biology/Production_shared.h"
#include "physical/Physical.h"
#include "physical/Physical_scenario.h"
#include "platform/basic/basic.h"
#include "platform/ui/ui_host.h"
#include "state/Main_messages.h"
#include "state/Main_state.h"

#include <algorithm>
#include <cmath>

namespace ProdPreview {

using Main::FirstReach;
using Main::LastReach;

namespace {

// The clock's year stands on the test year while the steps of a preview read it.
class TestYear {
public:
    explicit TestYear(int year) : saved_(Main::CurYear) {
        Main::CurYear = static_cast<basic::Integer>(year);
    }
    ~TestYear() { Main::CurYear = saved_; }
    // A copy would restore the year a second time, at the end of its own life.
    TestYear(const TestYear&) = delete;
    TestYear& operator=(const TestYear&) = delete;

private:
    basic::Integer saved_;
};

bool scenarioLoaded() {
    // The order matters: the bounds are read only once the array is known to be dimensioned, and
    // the last element only once the upper bound is at least 1.
    const basic::Array<float>& v = Physical::MonRelVol;
    return v.IsDimensioned() && v.UBound(1) >= 1 && v(v.UBound(1)) > 0;
}

} // namespace

bool TakeTestTime(TestTime& time, const std::string& yearText, const std::string& monthText) {
    const double y = std::nearbyint(basic::Val(yearText)),
                 m = std::nearbyint(basic::Val(monthText));
    // Written as a negated range so that a NaN is refused too. The test sees rounded values: month
    // 12.5 becomes 12 and passes, year 97.5 becomes 98 and fails.
    if (!(y >= 48 && y <= 97 && m >= 1 && m <= 12))
        return false;
    time.year = static_cast<int>(y);
    time.month = static_cast<int>(m);
    return true;
}

bool TestMonthFlows(const TestTime& time, bool& toldNoScenario) {
    if (!scenarioLoaded()) {
        if (!toldNoScenario)
            ui::MsgBox("No release scenario is loaded, so the test month has no flows and the "
                       "previews show nothing. Load or make a release scenario first.");
        toldNoScenario = true;
        return false;
    }
    basic::Integer y = static_cast<basic::Integer>(time.year - 48 + 1);
    basic::Integer m = static_cast<basic::Integer>(time.month);
    // Months count from January 48 as 1: June 90 gives y = 43 and 42 * 12 + 6 = 510.
    Main::HydMonth = static_cast<basic::Integer>((y - 1) * 12 + m);
    const TestYear year(time.year);
    Physical::MonthlyStep(y, m);
    // The benthos and oxygen steps read this month's water temperatures, not those of
    // whatever month ran last (none before a first run).
    Production::StepTemperature(m);
    return true;
}

std::array<std::string, 3> ProductionPreview(const std::array<ui::Picture*, 3>& pictures,
                                             const TestTime& time) {
    // Pointers, not copies, so the drawing loop below reads what the steps have just computed.
    const basic::Array<float>* values[3] = {&Production::Algae, &Production::Detritus,
                                            &Production::BenthosFeedRate};
    std::array<double, 3> top{};
    std::array<std::string, 3> labels;
    for (int k = 0; k < 3; ++k) {
        double largest = 0;
        for (int r = FirstReach; r <= LastReach; ++r)
            largest = std::max<double>(largest, (*values[k])(r));
        // Leaves a tenth of headroom, so a largest value of 2 gives a top of 2.2; with nothing
        // above 0 the top is 1, which keeps the scale from having no height.
        top[k] = largest > 0 ? largest * 1.1 : 1;
        labels[k] = basic::Format(top[k], "0.00");
        ui::Picture& pic = *pictures[k];
        pic.Cls();
        pic.Scale(0, top[k], Main::ReachMiles(LastReach).EndRM, 0);
    }
    {
        const TestYear year(time.year);
        basic::Integer month = static_cast<basic::Integer>(time.month);
        Production::StepAlgaeDetritus(month);
        // The benthos check is told at every preview; the steps' other checks once.
        Main::RunMessageAgain(Production::BenthosCheckKind);
        Production::StepBenthosDrift();
    }
    for (int k = 0; k < 3; ++k) {
        ui::Picture& pic = *pictures[k];
        for (int r = FirstReach; r <= LastReach; ++r)
            pic.BoxFilled(Main::ReachMiles(r).StartRM, 0, Main::ReachMiles(r).EndRM,
                          (*values[k])(r), ui::QBColor(2));
        pic.Refresh();
    }
    return labels;
}

void OxygenPreview(ui::Picture& pic, const TestTime& time,
                   const std::function<bool()>& testMonthFlows) {
    pic.Cls();
    pic.Scale(Main::ReachMiles(FirstReach).StartRM, 20, Main::ReachMiles(LastReach).EndRM, 0);
    if (!testMonthFlows()) {
        pic.Refresh();
        return;
    }
    {
        const TestYear year(time.year);
        basic::Integer month = static_cast<basic::Integer>(time.month);
        // Repeats TestMonthFlows' own temperature step, so the oxygen step has this month's
        // temperatures whichever callback ran the flows.
        Production::StepTemperature(month);
        Production::StepOxygen(month);
    }
    // Sets the point from which the first LineTo starts, so it must precede the loop.
    pic.PSet(Main::ReachMiles(FirstReach).StartRM, Production::LakeOutflowO2);
    for (int r = FirstReach; r <= LastReach; ++r)
        pic.LineTo(Main::ReachMiles(r).EndRM, Production::Oxygen(r));
    pic.Refresh();
}

} // namespace ProdPreview
