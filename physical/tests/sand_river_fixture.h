// A small river for the month-step and sand tests: reaches 1..n with the simulated ones given,
// straight-line stage tables (stage = flow / 1000 ft, width = 100 + 10 x stage ft), slices
// whose mid-height flow is 1000 cfs per slice, and every sand array dimensioned.
#pragma once
#include "physical/Physical_hydraulics.h"
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "river_fixture.h"

class SandRiverTest : public RiverTest {
protected:
    void sandRiver(int nReaches, int first, int last) {
        std::vector<std::pair<float, float>> miles;
        for (int i = 0; i < nReaches; ++i)
            miles.push_back({10.0f * i, 10.0f * i + 10});
        river(miles, first, last);
        using basic::Bnd;
        Physical::QTab.ReDim(Bnd(1, nReaches), Bnd(1, 13));
        Physical::StageTab.ReDim(Bnd(1, nReaches), Bnd(1, 13));
        Physical::WidthTab.ReDim(Bnd(1, nReaches), Bnd(1, 13));
        for (int r = 1; r <= nReaches; ++r) {
            for (int k = 1; k <= 13; ++k) {
                Physical::QTab(r, k) = 10000.0f * (k - 1);
                Physical::StageTab(r, k) = 10.0f * (k - 1);
                Physical::WidthTab(r, k) = 100 + 100.0f * (k - 1);
            }
            for (int s = 1; s <= Physical::NSlices; ++s) {
                Physical::SliceQ(r, s) = 1000.0f * s;
                Physical::SliceArea(r, s) = 5280.0f * 10 * 40; // 10-mile reaches, w = 20 ft
            }
        }
        for (int z = 1; z <= 4; ++z)
            for (int r = first; r <= last; ++r)
                Physical::IndSlice(r, z) = static_cast<float>(z * 10);
        Sediment::SandStoreCap.ReDim(Bnd(1, 3), Bnd(first, last), Bnd(0, Physical::NSlices));
        Sediment::ZoneStoreCap.ReDim(Bnd(1, 2), Bnd(first, last), Bnd(1, 4));
        Sediment::BeachStoreCap.ReDim(Bnd(first, last));
        Sediment::PoolVol.ReDim(Bnd(first, last), Bnd(1, 12));
        morph::MgLPerGFt3 = static_cast<float>(1000.0 / 28.317);
        Main::DaysInMonth(3) = 31;
        Main::DaysInMonth(4) = 30;
        Main::DaysInMonth(12) = 31;
    }
    // An eddy volume sheet (and nothing else) in "physical.xls" of the current folder.
    static void eddySheet(const std::string& csv) {
        workbook("physical.xls", {{"Eddy_Storage", csv}});
    }
    // Every stored mass of a reach: eddies and margins by slice and the bed.
    static double stored(int r) {
        double sum = Sediment::SandStore(3, r, 0);
        for (int t = 1; t <= 2; ++t)
            for (int s = 1; s <= Physical::NSlices; ++s)
                sum += Sediment::SandStore(t, r, s);
        return sum;
    }
};
