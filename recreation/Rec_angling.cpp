// Rec: the trout angling year — effort by reach and month, the catch of every fished species
// from what is still uncaught in the reach, the local dollars of angling, and each fished
// species' exploitation handed to the population model's harvest table.
#include "recreation/Rec.h"

#include "biology/Popsubs.h"
#include "state/Main_state.h"

#include <cmath>
#include <vector>

namespace Rec {

namespace {

// Vulnerability of juvenile age a of species j; ages past the table are fully vulnerable.
float vulnerability(int j, int a) {
    return a <= MaxVulAges ? AgeVul(j, a) : 1.0f;
}

float reachShare(int j, int r) {
    return Popsubs::ReachShare.InRange({j, r}) ? Popsubs::ReachShare(j, r) : 0.0f;
}

// The effort multiplier of the dynamic effort at x = vulnerable biomass / reference. Where
// the response has no finite value (a reference half point and biomass both 0) it is 0.
double dynamicFactor(double x) {
    const double xs = std::pow(x, static_cast<double>(DyEffortSlope));
    const double f =
        DyEffortMax * xs / (std::pow(static_cast<double>(DyEffort50), DyEffortSlope) + xs);
    return std::isfinite(f) ? f : 0.0;
}

} // namespace

void StepAnglingYear(Integer& year) {
    using Popsubs::NumbersAtAge;
    using Popsubs::TotalAbundance;
    using Popsubs::WeightAtAge;
    const int first = Main::FirstReach, last = Main::LastReach;
    state::SizeAfresh(AngCatchByReach, AngEffortByReach);
    bool firstFished = true;
    const int nSpecies = std::min<int>(Popsubs::NSpecies, MaxFishedSpecies);
    for (int j = 1; j <= nSpecies; ++j) {
        if (Fished(j) == basic::False)
            continue;
        const int n = std::clamp<int>(Popsubs::AgeMat(j), 0, Popsubs::NumbersAtAge.UBound(2));
        float juvenile = 0; // the species' whole vulnerable juvenile stock
        for (int a = 1; a <= n; ++a)
            juvenile += NumbersAtAge(j, a) * WeightAtAge(j, a) * vulnerability(j, a);
        float adultCatch = 0;
        std::vector<float> caught(static_cast<std::size_t>(n + 2));
        for (int r = first; r <= last; ++r) {
            std::fill(caught.begin(), caught.end(), 0.0f);
            const float share = reachShare(j, r);
            for (int m = 1; m <= 12; ++m) {
                const float v =
                    TotalAbundance(j) - caught[static_cast<std::size_t>(n + 1)] + juvenile;
                if (year == 1 && m == 1)
                    VulBiomass0(j) = v;
                float e = ReachEffort(r) * static_cast<float>(TotalMaxEffort) * MonthEffort(m);
                // A reference of no vulnerable fish gives the effort no response to follow.
                if (DynamicEffort != basic::False && VulBiomass0(j) > 0)
                    e = static_cast<float>(e *
                                           dynamicFactor(static_cast<double>(v) / VulBiomass0(j)));
                if (firstFished)
                    AngEffortByReach(r) += e;
                const float f = static_cast<float>(
                    1 - std::exp(-static_cast<double>(MonthRelQ(m)) * QMax(j) * e));
                for (int a = 1; a <= n; ++a) {
                    float& so = caught[static_cast<std::size_t>(a)];
                    const float c =
                        f *
                        (NumbersAtAge(j, a) * WeightAtAge(j, a) * share * vulnerability(j, a) - so);
                    so += c;
                    AngCatchByReach(r) += c;
                }
                float& pool = caught[static_cast<std::size_t>(n + 1)];
                const float c = f * (share * TotalAbundance(j) - pool);
                pool += c;
                AngCatchByReach(r) += c;
                adultCatch += c;
                if (r == first && firstFished) {
                    if (m == 1)
                        AngEconValue = 0;
                    AngEconValue = basic::CLng(static_cast<double>(DolDayAng(m)) * e +
                                               static_cast<double>(AngEconValue));
                }
            }
        }
        if (Popsubs::HarvestRate.InRange({j, year}))
            Popsubs::HarvestRate(j, year) =
                TotalAbundance(j) > 0 ? adultCatch / TotalAbundance(j) : 0.0f;
        firstFished = false;
    }
    for (int r = first; r <= last; ++r)
        AngCPUEByReach(r) =
            AngEffortByReach(r) > 0 ? AngCatchByReach(r) / AngEffortByReach(r) : 0.0f;
}

} // namespace Rec
