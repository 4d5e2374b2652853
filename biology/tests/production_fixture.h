// A small river for the production tests: reach 1 the dam's boundary and the simulated reaches
// after it, with the month's flows and widths set by each test.
#pragma once
#include "biology/Production.h"
#include "physical/tests/river_fixture.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Sediment_parfile.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

class ProductionTest : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        Production::NIndPops = 2;
        // Reach 1 is the dam boundary; reaches 2 (10 mi) and 3 (20 mi) are simulated.
        river({{0, 15.62f}, {15.62f, 25.62f}, {25.62f, 45.62f}}, 2, 3);
        Production::MileDayToFtSec = 5280.0f / 86400.0f;
        morph::FanBasinArea.ReDim(basic::Bnd(2, 3));
        Main::CurYear = 70;
        Main::HydMonth = (70 - 48) * 12 + 7;
    }
    // The month's mean flow, tributary inflow and width of reach i.
    static void flow(int i, float q, float qt, float width) {
        Physical::MonFlow(i) = q;
        morph::TribFlow(i, Main::HydMonth) = qt;
        Physical::MonWidth(i) = width;
    }
    std::string allMessages() {
        std::string t;
        for (const auto& m : messages())
            t += m.text + "\n";
        return t;
    }
};
