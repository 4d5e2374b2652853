// A small river for the population tests: reaches 1..4 with 2..4 simulated, a scratch folder,
// messages recorded, and a set of species whose parameters make a sound equilibrium.
#pragma once
#include "biology/Popsubs.h"
#include "physical/tests/river_fixture.h"

class PopulationTest : public RiverTest {
protected:
    void SetUp() override {
        RiverTest::SetUp();
        river({{0, 10}, {10, 20}, {20, 30}, {30, 40}}, 2, 4);
    }
    // Species s with parameters that give a positive equilibrium; no habitat responses.
    static void species(int s, const std::string& name) {
        using namespace Popsubs;
        SpeciesName(s) = name;
        Alpha(s) = 0.5f;
        AlphaMax(s) = 0.8f;
        Rho(s) = 0.6f;
        AgeMat(s) = 3;
        Sbase(s) = 0.5f;
        SbaseJuv(s) = 0.6f;
        CompK(s) = 5;
        Fec(s) = 5000;
        Sfry(s) = 0.1f;
        SeJuv(s) = 0.05f;
        Ppred(s) = 0.2f;
        RchFry(s) = 3;
        Pwk1(s) = 4;
        Pwk2(s) = 6;
        Htype(s) = 0.5f;
        Wpo(s) = 0.8f;
        BreedMonth(s) = 5;
        HabOnlyFlag(s) = basic::False;
        for (int m = 1; m <= 12; ++m)
            VulMonth(s, m) = 1.0f - m / 20.0f;
        for (int y = 1; y <= MaxHarvestYears; ++y)
            HarvestRate(s, y) = 0;
        HatchAdd(s) = 0;
        HatchYr1(s) = 0;
        HatchYr2(s) = 0;
        MinAgeTaken(s) = 2;
    }
    // n species with their habitat tables dimensioned and no links.
    static void speciesSet(int n) {
        using namespace Popsubs;
        NSpecies = static_cast<basic::Integer>(n);
        for (int s = 1; s <= n; ++s)
            species(s, "Fish " + std::to_string(s));
        const basic::Bnd sp(0, n), f(0, NFactors), k(0, NStages);
        HabCurve.ReDim(sp, f, k, basic::Bnd(0, NCurvePoints));
        HabFlag.ReDim(sp, f, k);
        HabWhen.ReDim(sp, f, k);
        HabDur.ReDim(sp, f, k);
        HabWhere.ReDim(sp, f, k);
        HabScale.ReDim(sp, f, k);
        NLinks = 0;
    }
    // Observed catch of each species: level x reach number in every simulated reach.
    static void observed(int n, float level) {
        Popsubs::StdCatch.ReDim(basic::Bnd(1, 20), basic::Bnd(1, Main::NReaches),
                                basic::Bnd(47, 98));
        for (int s = 1; s <= n; ++s)
            for (int r = 2; r <= 4; ++r)
                Popsubs::StdCatch(s, r, 47) = level * r;
    }
};
