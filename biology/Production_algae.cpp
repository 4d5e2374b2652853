// Light, benthic algae by elevation band and the labile and refractory detritus carried down
// the river with the labile detritus budget, and the algae panel of the reach-by-depth window.
#include "biology/Production.h"

#include "biology/Popsubs.h"
#include "biology/Production_shared.h"
#include "physical/morph.h"
#include "physical/morph_loaders.h"
#include "physical/Physical.h"
#include "physical/Sediment_parfile.h"
#include "state/Main_state.h"
#include "state/ProfShow_panels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Production {

namespace {

// The debris-fan basin area of reach i, 0 when the fans sheet gave none.
float fanBasinArea(int i) {
    const auto& a = morph::FanBasinArea;
    return a.IsDimensioned() && a.InRange({i}) ? a(i) : 0.0f;
}

// Bands of one foot from the bed up to the top of the band tables (NElevBands feet).
int bandCount() {
    return basic::CInt(NElevBands);
}

// Light extinction per foot of the reach's water from the month's suspended sediment.
float extinction(int i) {
    const float sand = Physical::MonSedConc(1, i), fines = Physical::MonSedConc(2, i);
    const float turbidity =
        (FineWgt < 0 ? sand + fines : (fines * FineWgt + sand) / (FineWgt + 1)) *
        morph::MgLPerGFt3;
    return turbidity * TurbLightExt + BaseLightExt;
}

// The algae of reach i: bands flooded by the day's hourly stages grow where the daylight that
// reaches them outweighs the grazing; the reach's value is the mean over its flooded hard
// substrate, weighted by slice width.
// The band tables of one reach at a time: the hours each band is flooded and the daylight
// reaching it. The month's step lends them to each reach in turn.
struct BandTables {
    std::vector<float> wet;
    std::vector<double> light;
};

void stepAlgae(int i, int m, float ext, BandTables& bands) {
    const int nBands = bandCount();
    std::vector<float>& wet = bands.wet;
    std::vector<double>& light = bands.light;
    wet.assign(static_cast<std::size_t>(nBands) + 1, 0.0f);
    light.assign(static_cast<std::size_t>(nBands) + 1, 0.0);
    const float g = ConsumptionFactor(i, Popsubs::NSpecies + 3);
    const basic::Line<const float> stages = Physical::HourlyStage.line(1, i).Within(1, 24);
    NoonStage(i) = stages[12];
    const int dawn = Main::DayHours(1, m), dusk = Main::DayHours(2, m);
    float H = 0;
    for (int k = 1; k <= 24; ++k) {
        const float h = stages[k];
        if (h > H)
            H = h;
        const bool daylight = k >= dawn && k <= dusk;
        // Stages above the band tables flood the bands up to their top.
        const int top = static_cast<int>(std::min<double>(std::floor(h), nBands));
        for (int l = top; l >= 1; --l) {
            wet[l] += 1;
            if (!daylight)
                continue;
            const float t = -ext * (h - l);
            if (t < -50)
                break;
            // The light left at the band, exp(t) to the power 0.8, taken as one exponential:
            // the two forms differ by a few units in the last place of a double, far below
            // the single precision of the algae it feeds.
            const double p = std::exp(0.8 * double(t));
            light[l] += p;
            if (p < 0.05)
                break;
        }
    }
    float algae = 0;
    float den = 1e-10f;
    const int highest = std::min<int>(basic::CInt(H), nBands);
    const int lastSlice = std::min(AlgaeByBand.UBound(2), int(Physical::NSlices));
    const basic::Line<const float> widths = Physical::SliceWidth.line(i);
    const basic::Line<float> byBand = AlgaeByBand.line(i);
    for (int l = 1; l <= highest; ++l) {
        // The divisors stay 12 and 13 whatever the month's daylight hours.
        light[l] = light[l] / 12 + 1e-10;
        wet[l] = wet[l] / 13;
        float a = static_cast<float>((wet[l] - g * PhotoEff / light[l]) * MaxAlgae);
        if (a < 0)
            a = 0;
        int s = basic::CInt(l / Physical::SliceThick);
        if (s == 0)
            s = 1;
        if (s > lastSlice)
            break;
        const basic::Line<const float> substrate = morph::SliceSubstrate.line(i, s).Within(3, 5);
        const float width = widths.Within(s, s)[s];
        const float hard = substrate[4] + substrate[3] + substrate[5];
        algae += width * a * hard;
        byBand.Within(s, s)[s] = a; // the last band of a slice wins
        den += hard * width;
    }
    Algae(i) = algae / den;
}

} // namespace

void StepAlgaeDetritus(Integer& month) {
    const int m = month;
    const int first = Main::FirstReach, last = Main::LastReach;
    AlgaeSlices = basic::CInt(100 / Physical::SliceThick);
    state::SizeAfresh(AlgaeByBand);
    state::SizeAfresh(NoonStage);

    BandTables bands;
    for (int i = first; i <= last; ++i) {
        float ext = extinction(i);
        if (!(ext > 0)) {
            RunNotice("Light extinction", "BaseLightExt",
                      "The light extinction of reach " + std::to_string(i) +
                          " is 0 or below (BaseLightExt " + basic::GenS(BaseLightExt) +
                          ", TurbLightExt " + basic::GenS(TurbLightExt) +
                          "): revise them in the production parameters. Such reaches get no "
                          "Secchi depth and light that does not fade with depth.");
            ext = 0;
            SecchiDepth(i) = 0;
        } else {
            SecchiDepth(i) = 1.7f / ext;
        }
        stepAlgae(i, m, ext, bands);
    }

    // The lake (or before the dam the free river) sends its detritus into the first reach.
    const float c0 = NaturalSystemYear() ? NatDetritus : LakeDetritus;
    Detritus(1) = c0 * LabileAlgal;
    RefractDetritus(1) = c0 - Detritus(1);
    const float tL = TribDetritus * LabileTerr, tR = (1 - LabileTerr) * TribDetritus;
    const float V = Main::DaysInMonth(m) * 86400 / 35.315f;
    const int hm = Main::HydMonth;
    if (!(RefractDecay > 0))
        RunNotice("Detritus divisors", "RefractDecay",
                  "RefractDecay is " + basic::GenS(RefractDecay) +
                      ": the refractory detritus divides by it. Revise it in the production "
                      "parameters; until then refractory detritus passes the reaches "
                      "unchanged.");
    for (int i = first; i <= last; ++i) {
        const float Q = Physical::MonFlow(i), Qt = morph::TribFlow(i, hm);
        const float W = Physical::MonWidth(i), L = Main::ReachLength(i);
        const float B1 = BenthosGroup(i, 1);
        const float A = W * L * 5280 * 0.31f;
        // A dry reach has no area for spates or riparian litter to settle on.
        const float s = A > 0 ? fanBasinArea(i) * morph::SpateNum(hm) /
                                    (Main::DaysInMonth(m) * A)
                              : 0.0f;
        const float sL = TerrDetritusPerSpate * LabileTerr * s;
        const float sR = (1 - LabileTerr) * TerrDetritusPerSpate * s;
        const float terrL = A > 0 ? TerrDetritus(i) * LabileTerr / A : 0.0f;
        const float terrR = A > 0 ? (1 - LabileTerr) * TerrDetritus(i) / A : 0.0f;
        const double reachTime = Q > 0 ? double(MileDayToFtSec) * W * L / Q : 0.0;

        // Each kind of detritus relaxes from the mixed inflow towards the level where the
        // reach's input balances its loss; a reach without flow sits at that level.
        auto route = [&](float above, float trib, float input, float loss) {
            const float x = Q > 0 ? ((Q - Qt) * above + Qt * trib) / Q : above;
            if (!(loss > 0))
                return x;
            const float e = input / (loss * 0.31f);
            if (!(Q > 0))
                return e;
            return static_cast<float>(e + (x - e) * std::exp(-loss * reachTime));
        };
        const float labileLoss = B1 * DetritusEaten + DetritusSink;
        if (!(labileLoss > 0))
            RunNotice("Detritus divisors", "DetritusSink",
                      "The labile detritus of reach " + std::to_string(i) +
                          " divides by detritus feeders x DetritusEaten + DetritusSink, which "
                          "is " + basic::GenS(labileLoss) +
                          ". Revise DetritusSink in the production parameters; until then "
                          "labile detritus passes such reaches unchanged.");
        Detritus(i) = route(Detritus(i - 1), tL,
                            AlgalDetritusProd * LabileAlgal * Algae(i) + terrL + sL, labileLoss);
        RefractDetritus(i) = route(RefractDetritus(i - 1), tR,
                                   (1 - LabileAlgal) * AlgalDetritusProd * Algae(i) + terrR + sR,
                                   RefractDecay);

        // The month's labile detritus by source (the terms keep their own units).
        DetritusBudget(i, 1) = Q > 0 ? (Q - Qt) * Detritus(i - 1) * V : 0.0f;
        DetritusBudget(i, 2) = Q > 0 ? Qt * tL * V : 0.0f;
        DetritusBudget(i, 3) = AlgalDetritusProd * LabileAlgal * Algae(i) * A;
        DetritusBudget(i, 4) = TerrDetritus(i) * LabileTerr;
        DetritusBudget(i, 5) = sL * A;
        DetritusBudget(i, 6) = DetritusBudget(i, 1) + DetritusBudget(i, 2) +
                               DetritusBudget(i, 3) + DetritusBudget(i, 4) +
                               DetritusBudget(i, 5);
    }
}

void DrawAlgaeProfile(Integer& /*month*/) {
    if (Main::CXProfile(1) == 0)
        return;
    ui::Picture& pic = ReachDepth::DR(1);
    if (pic.widthPx() <= 0 || pic.heightPx() <= 0)
        return;
    pic.Cls();
    const int first = Main::FirstReach, last = Main::LastReach;
    // Before the first algae step of a run there is nothing to draw.
    if (!AlgaeByBand.IsDimensioned() || last < first)
        return;
    pic.Scale(Main::ReachMiles(first).StartRM, Physical::NSlices, Main::ReachMiles(last).EndRM,
              1);
    const int lastSlice = std::min(int(Physical::NSlices), AlgaeByBand.UBound(2));
    for (int i = first; i <= last; ++i) {
        const float x0 = Main::ReachMiles(i).StartRM, x1 = x0 + Main::ReachLength(i);
        for (int j = 1; j <= lastSlice; ++j) {
            const float a = AlgaeByBand(i, j);
            if (a > 0)
                pic.BoxFilled(x0, j, x1, j + 1,
                              ReachDepth::RampColor(int(std::min(25.0f, std::floor(a * 1.2f) + 1))));
        }
        if (Physical::SliceThick > 0) {
            const float y = NoonStage(i) / Physical::SliceThick;
            pic.Line(x0, y, x1, y, pic.ForeColor);
        }
    }
    pic.Refresh();
}

} // namespace Production
