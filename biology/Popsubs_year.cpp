// The animal populations' year: the set-up at the equilibrium of the observed base density,
// and the year step of egg and fry survival, recruitment by reach, growth, dispersal,
// hatchery stocking, harvest, ageing and the adult stock.
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "platform/inputs/input_report.h"
#include "state/Main_messages.h"
#include "state/Main_state.h"
#include "state/Rec_state.h"

#include <cmath>

namespace Popsubs {

using basic::Array;
using basic::Bnd;

namespace {

constexpr float BigFactor = 1e20f; // a reach where a species cannot sustain itself

// Told once a run for each kind and item (outside a run, always).
void message(const std::string& kind, int item, const std::string& text) {
    Main::RunMessage(kind, "type " + std::to_string(item), text);
}

// Observed base density of species s in reach r; none outside the observed tables.
float observedMean(int s, int r) {
    if (!StdCatch.IsDimensioned() || s > StdCatch.UBound(1) || r > StdCatch.UBound(2))
        return 0;
    return StdCatch(s, r, 47);
}

// Angling vulnerability of a juvenile age; ages beyond the angling table are fully taken.
float ageVulnerability(int s, int age) {
    const Array<float>& v = Rec::AgeVul;
    // Ages below the table count as not taken and ages above it as fully taken, so a table ending
    // at age 5 gives 1 for age 6.
    if (!v.IsDimensioned() || s < v.LBound(1) || s > v.UBound(1) || age < v.LBound(2))
        return 0;
    if (age > v.UBound(2))
        return 1;
    return v(s, age);
}

} // namespace

// Takes the observed density as a stock in balance and solves backwards for the recruits, numbers
// and survivals that would hold it there. Flag 0 marks the run's set-up, which also builds
// SpatialOverlap and reports bad link sums. The Production tables must be filled first, and
// StepYear relies on the results.
void InitPopulations(Integer flag) {
    const int n = NSpecies;
    const int first = Main::FirstReach, last = Main::LastReach;
    for (int s = 1; s <= n; ++s) {
        // The sum over the reaches replaces the value the parameter file gave.
        BaseAbundance(s) = 0;
        for (int r = first; r <= last; ++r) {
            // The floor keeps the sum above 0, so the shares below can be divided even for a
            // species observed nowhere. Densities of 6, 3 and 0 give shares of about 0.67, 0.33
            // and almost 0.
            BaseDensity(s, r) = std::max(observedMean(s, r), 1e-10f);
            BaseAbundance(s) += BaseDensity(s, r);
        }
        for (int r = first; r <= last; ++r)
            ReachShare(s, r) = BaseDensity(s, r) / BaseAbundance(s);
    }
    // Starting from a tiny amount instead of 0 gives a food type with no production shares of 0,
    // not a division of 0 by 0.
    for (int t = n + 1; t <= n + 3; ++t)
        BaseAbundance(t) = 1e-20f;
    for (int r = first; r <= last; ++r) {
        BaseDensity(n + 1, r) = Production::Benthos(r) + Production::Drift(r);
        BaseDensity(n + 2, r) = Production::TerrInsects(r);
        BaseDensity(n + 3, r) = Production::Algae(r);
        for (int t = n + 1; t <= n + 3; ++t)
            BaseAbundance(t) += BaseDensity(t, r);
    }
    for (int t = n + 1; t <= n + 3; ++t)
        for (int r = first; r <= last; ++r)
            ReachShare(t, r) = BaseDensity(t, r) / BaseAbundance(t);
    // Each entry is the density of k that j meets on average, weighted by where j lives: shares of
    // 0.75 and 0.25 against densities of 4 and 8 give 3 + 2 = 5. It needs the densities and shares
    // of the food types, hence its place after them.
    if (flag == 0) {
        state::SizeAfresh(SpatialOverlap);
        for (int j = 1; j <= n + 3; ++j)
            for (int k = 1; k <= n + 3; ++k)
                for (int r = first; r <= last; ++r)
                    SpatialOverlap(j, k) += BaseDensity(k, r) * ReachShare(j, r);
    }
    SetLinkComplements();
    for (int t = 1; t <= n + 3; ++t) {
        // The links are the same at the end of year 1: told once, at the run's set-up.
        if (flag != 0)
            continue;
        // A complement below 0 means the linked shares exceed the whole: 0.7 and 0.5 leave -0.2.
        // The run is told but goes on.
        if (OtherMortProp(t) < 0)
            message("predation links", t, "predation impacts on species " + std::to_string(t) + ">1, must reenter");
        if (OtherFoodProp(t) < 0)
            message("food links", t, "food proportions for species " + std::to_string(t) + ">1, must reenter");
    }
    for (int s = 1; s <= n; ++s) {
        const int k = AgeMat(s);
        const double rho = Rho(s), sb = Sbase(s), sj = SbaseJuv(s);
        const double rhoK = std::pow(rho, k);
        // The increment is scaled so that the weight recursion below reaches Alpha exactly at age
        // k. With Rho 0.5, k = 2 and Alpha 3 it is 0.5 * 3 / 0.75 = 2, giving weights of 2 and
        // then 2 * 0.5 + 2 = 3.
        GrowthIncr(s) = static_cast<float>((1 - rho) * Alpha(s) / (1 - rhoK));
        GrowthIncrMax(s) = static_cast<float>((1 - rho) * AlphaMax(s) / (1 - rhoK));
        // StepYear divides by the ratio of the two increments less 1, so the maximum must lie
        // above the base. The negated test also catches a value that is not a number.
        if (!(GrowthIncrMax(s) > GrowthIncr(s)))
            GrowthIncrMax(s) = 1.1f * GrowthIncr(s);
        // A 0 counts as not given. The 2 goes into the parameter itself, so a later save writes
        // it.
        if (MinAgeTaken(s) == 0)
            MinAgeTaken(s) = 2;
        WeightAtAge(s, 0) = 0;
        for (int a = 1; a <= k; ++a)
            WeightAtAge(s, a) = WeightAtAge(s, a - 1) * Rho(s) + GrowthIncr(s);
        TotalAbundance(s) = BaseAbundance(s);
        // Solves the adult balance of StepYear, without harvest, for the recruits at age 1. With
        // Rho, Sbase and SbaseJuv 0.5, increment 2, weight 3 at k = 2 and stock 50, the fish
        // reaching maturity are 0.75 * 50 / (2 + 3) = 7.5, so 15 recruits are needed a year
        // earlier.
        EquilRecruits(s) = static_cast<float>(
            (1 - rho * sb) * BaseAbundance(s) /
            (sb * GrowthIncr(s) / (1 - sb) + WeightAtAge(s, k)) / std::pow(sj, k - 1));
        AdultNumbers(s) = static_cast<float>(std::pow(sj, k - 1) * EquilRecruits(s) / (1 - sb));
        StageSurvBase(s, 1) = Fec(s) * Sfry(s);
        StageSurv(s, 1) = StageSurvBase(s, 1);
        if (CompK(s) > 0) {
            // Overwrites the file's SeJuv so that unhindered recruitment is Comp K times the
            // equilibrium. With 15 recruits from a stock of 50, Comp K 5 and 10 fry per unit of
            // stock, it is 5 * 0.3 / 10 = 0.15.
            SeJuv(s) = CompK(s) * EquilRecruits(s) / BaseAbundance(s) / StageSurv(s, 1);
            // A survival is a share of the fry: a Comp K that asks for more than all of them
            // (few eggs, a high fry survival and a large compensation) gets all of them, and
            // the recruitment's habitat loss keeps its sign.
            if (!(SeJuv(s) <= 1)) {
                message("fry survival", s,
                        "Comp K of species " + SpeciesName(s) + " asks for a survival of " +
                            basic::GenS(SeJuv(s)) +
                            " of its fry to age 1; it is held to 1. Check its parameters");
                SeJuv(s) = 1;
            }
        }
        StageSurvBase(s, 2) = SeJuv(s);
        StageSurv(s, 2) = StageSurv(s, 1) * SeJuv(s);
        MonthWeightSum(s) = 0;
        for (int m = 1; m <= 12; ++m)
            MonthWeightSum(s) += VulMonth(s, m);
        // The curve rises from 1: each entry is SeJuv to the power of minus the weight share of
        // the months before it. With SeJuv 0.25 and equal weights, month 7 holds 0.25 to the power
        // -0.5, which is 2.
        MonthSurvCurve(s, 1) = 1;
        for (int a = 2; a <= 12; ++a)
            MonthSurvCurve(s, a) = static_cast<float>(
                MonthSurvCurve(s, a - 1) *
                std::exp(-std::log(SeJuv(s)) * VulMonth(s, a - 1) / MonthWeightSum(s)));
        CompKImplied(s) = StageSurv(s, 2) * TotalAbundance(s) / EquilRecruits(s);
        // Only the share Ppred of the egg mortality rate answers to predation; StepYear scales
        // that part by the year's predation index.
        EggPredMort(s) = static_cast<float>(Ppred(s) * -std::log(Sfry(s)));
        for (int a = 1; a <= k; ++a)
            NumbersAtAge(s, a) = static_cast<float>(std::pow(sj, a - 1) * EquilRecruits(s));
        BaseJuveniles(s) = NumbersAtAge(s, 1);
    }
}

// Turns the links' shares into what is left for food and deaths outside them, per type. The tables
// serve first as running sums, so they must be cleared before the links are added. The small
// addend keeps a type whose shares sum to exactly 1 from getting a 0.
void SetLinkComplements() {
    OtherMortProp.Fill(0);
    OtherFoodProp.Fill(0);
    for (int l = 1; l <= NLinks; ++l) {
        OtherMortProp(LinkPrey(l)) += LinkPredProp(l);
        OtherFoodProp(LinkPred(l)) += LinkFoodProp(l);
    }
    for (int t = 1; t <= NSpecies + 3; ++t) {
        OtherMortProp(t) = 1 - OtherMortProp(t) + 1e-10f;
        OtherFoodProp(t) = 1 - OtherFoodProp(t) + 1e-10f;
    }
}

void ComputeEggPredIndex(Integer /*year*/) {
    const int n = NSpecies;
    for (int s = 1; s <= n; ++s) {
        double sum = 1e-20;
        // A first month after the last leaves only the starting 1e-20, which still gives StepYear
        // a ratio of 1 to the base year instead of 0 / 0.
        for (int m = Pwk1(s); m <= Pwk2(s); ++m) {
            // A 0 is read as 1, since a positive Htype would otherwise divide by 0. A negative
            // Htype makes the index rise with this variable.
            float x = HabVar1(RchFry(s), m);
            if (x == 0)
                x = 1;
            // Species 1 alone is exposed to the stocks of the last two species in the list, so the
            // order of the species in the parameter file matters.
            const double a = s == 1 ? TotalAbundance(n - 1) + TotalAbundance(n) : 1.0;
            sum += a / std::pow(static_cast<double>(x), Htype(s));
        }
        EggPredIndex(s) = static_cast<float>(sum);
    }
}

// Finds by Newton's method the rate b at which exp(-b * RecruitHabIndex), averaged over the
// reaches by base density, equals the survival from fry to age 1. StepYear must have set the
// year's habitat index first. With an index of 1 in each reach the starting guess is already the
// answer.
void SolveRecruitRate(Integer species) {
    const int s = species;
    const float a = StageSurv(s, 2) / StageSurv(s, 1);
    float b = static_cast<float>(-std::log(a));
    bool converged = false;
    for (int i = 1; i <= 100; ++i) {
        double f = 0, g = 0;
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r) {
            const double e = std::exp(-static_cast<double>(b) * RecruitHabIndex(s, r));
            f += BaseDensity(s, r) * e;
            // This is the derivative of f with respect to b, negative where the index is positive.
            g -= RecruitHabIndex(s, r) * BaseDensity(s, r) * e;
        }
        f /= BaseAbundance(s);
        g /= BaseAbundance(s);
        // A flat function has no Newton step: the solve ends here, unconverged.
        if (g == 0)
            break;
        const float next = static_cast<float>((a - f) / g + b);
        // A step beyond single precision has overshot: the solve ends here, unconverged.
        if (!std::isfinite(next))
            break;
        if (std::fabs(next - b) < 0.001f * a) {
            converged = true;
            break;
        }
        b = next;
    }
    // Without convergence the last finite b is kept and the run continues after the message.
    RecruitRateB(s) = b;
    if (!converged)
        message("recruitment estimation", s, "recruitment estimation did not converge for species " + std::to_string(s));
}

// Advances the species by one year, one after another. InitPopulations must have run, and year 1
// must come first: it fixes the base indices and calibrates the recruitment and growth terms that
// later years reuse.
void StepYear(Integer& year) {
    const int y = year, n = NSpecies;
    const int first = Main::FirstReach, last = Main::LastReach;
    SumFoodTypes();
    // Runs for the whole list before the loop, so that species 1 meets the stocks of the last two
    // as they stood at the start of the year.
    ComputeEggPredIndex(year);
    Array<double> e{Bnd(0, MaxReach)}, c{Bnd(0, MaxReach)}, d{Bnd(0, MaxReach)};
    for (int s = 1; s <= n; ++s) {
        const int k = AgeMat(s);
        const float S = Sbase(s);
        // Years past the end of the table keep its last rate.
        const float h = y <= MaxHarvestYears ? HarvestRate(s, y) : HarvestRate(s, MaxHarvestYears);

        for (int j = 1; j <= 3; ++j) {
            if (y == 1)
                StageHabTotal(s, j) = 0;
            for (int r = first; r <= last; ++r) {
                // An empty stage index would divide the recruitment below.
                if (std::fabs(StageHabSum(s, r, j)) < 1e-10f)
                    StageHabSum(s, r, j) = 1e-10f;
                // The year 1 average, weighted by where the stock lives, stays as the reference
                // for later years.
                if (y == 1)
                    StageHabTotal(s, j) += StageHabSum(s, r, j) * ReachShare(s, r);
            }
        }
        for (int r = first; r <= last; ++r) {
            RecruitHabIndex(s, r) = MonthHabAccum(s, r) / 12;
            if (y == 1)
                RecruitHabIndexBase(s, r) = RecruitHabIndex(s, r);
            // Habitat loss is held to ten times its year 1 level: a base of 0.3 caps it at 3.
            RecruitHabIndex(s, r) = std::min(RecruitHabIndex(s, r), 10 * RecruitHabIndexBase(s, r));
        }
        if (y == 1)
            EggPredIndexBase(s) = EggPredIndex(s);
        const float q = std::min(EggPredIndex(s) / EggPredIndexBase(s), 50.0f);
        // In year 1 the ratio q is 1 and survival stays at its base. With Sfry 0.01 and Ppred 0.5
        // the predation rate is 2.3, so q = 0 multiplies survival by about 10 and q = 2 divides it
        // by 10.
        StageSurv(s, 1) = static_cast<float>(StageSurvBase(s, 1) * std::exp((1 - q) * EggPredMort(s)));

        double stock = TotalAbundance(s);
        // Stops before age k, because those fish are already counted in TotalAbundance.
        for (int a = 1; a <= k - 1; ++a)
            stock += NumbersAtAge(s, a) * WeightAtAge(s, a);
        const float h3 = StageHabSum(s, last, 3);

        if (y == 1) {
            SolveRecruitRate(static_cast<Integer>(s));
            double w = 0, z = 0;
            for (int r = first; r <= last; ++r) {
                const double er = std::exp(-static_cast<double>(RecruitRateB(s)) * RecruitHabIndex(s, r));
                const double den = ReachShare(s, r) * BaseAbundance(s) * StageSurv(s, 1) * (1 - er);
                double factor = 0;
                // Solves the recruitment formula further down for the factor that makes a reach
                // yield its own share of the equilibrium recruits. With er 0.15, 10 fry per unit,
                // stock 50, 15 recruits, share 0.5 and equal habitat indices, it is (5 - 1) /
                // 212.5 = 0.019; the reach then gives 0.15 * 250 / 5 = 7.5.
                if (den != 0)
                    factor = (StageHabTotal(s, 1) / StageHabSum(s, r, 1)) *
                             (er * StageSurv(s, 1) * BaseAbundance(s) / EquilRecruits(s) - 1) / den;
                // Too few survivors to replace the stock, or a value that is not a number, ends
                // here. Such a reach stays out of the average taken from w and z.
                if (!(factor > 0) || !std::isfinite(factor)) {
                    ReachRecruitFactor(s, r) = BigFactor;
                } else {
                    ReachRecruitFactor(s, r) = static_cast<float>(factor);
                    w += ReachRecruitFactor(s, r) * ReachShare(s, r);
                    z += ReachShare(s, r);
                }
            }
            if (w == 0) {
                message("sustainability", s, "species " + SpeciesName(s) + " not sustainable in any area; check parameters");
                w = BigFactor;
                z = 1;
            }
            const float k0 = static_cast<float>(w / z);
            for (int r = first; r <= last; ++r) {
                // Compares the average factor with the reach's own, so it must be taken before
                // HabOnlyFlag replaces the latter with the average.
                ReachRecruitRatio(s, r) = k0 / ReachRecruitFactor(s, r);
                // Turns the month-weighted sums into means in place; repeating it in a later year
                // would divide them again.
                for (int f = 1; f <= NFactors; ++f)
                    HabVarSum(s, f, r) /= MonthWeightSum(s);
            }
            for (int f = 1; f <= NFactors; ++f)
                HabVarMonthMean(s, f, 0) /= MonthWeightSum(s);
            if (HabOnlyFlag(s))
                for (int r = first; r <= last; ++r)
                    ReachRecruitFactor(s, r) = k0;
            double b0 = BaseAbundance(s);
            for (int a = 1; a <= k - 1; ++a)
                b0 += NumbersAtAge(s, a) * WeightAtAge(s, a);
            // Chosen so that year 1 growth equals the base increment. With increments of 2 and 3
            // and a stock of 90, capacity times h3 is 90 / 0.5 = 180, and growth is 3 / (90 / 180
            // + 1) = 2.
            BHCapacity(s) = static_cast<float>(b0 / (GrowthIncrMax(s) / GrowthIncr(s) - 1) / h3);
        }

        const float growth =
            static_cast<float>(GrowthIncrMax(s) / (stock / (BHCapacity(s) * h3) + 1));

        double recruits = 0;
        for (int r = first; r <= last; ++r) {
            e(r) = std::exp(-static_cast<double>(RecruitRateB(s)) * RecruitHabIndex(s, r));
            const double fry = StageSurv(s, 1) * TotalAbundance(s) * ReachShare(s, r);
            c(r) = (StageHabSum(s, r, 1) / StageHabTotal(s, 1)) * ReachRecruitFactor(s, r);
            // Survivors of the habitat loss, thinned by crowding among the fry: the larger c, the
            // sooner extra fry stop adding recruits.
            recruits += e(r) * fry / (1 + c(r) * (1 - e(r)) * fry);
        }
        MatRecruits(s) = static_cast<float>(recruits);

        // Dispersal towards the reaches that support more fry; a reach with no density term
        // or no habitat loss (c = 0 or e = 1) supports none of its own.
        const double p = (TotalAbundance(s) > 0 ? MatRecruits(s) / TotalAbundance(s) : 0) + 1e-10;
        double sumD = 1e-20;
        bool anySupport = false;
        for (int r = first; r <= last; ++r) {
            const double den = (1 - e(r)) * StageSurv(s, 1) * c(r);
            // The stock density at which the reach would yield p recruits per unit, the species'
            // average. With e 0.15, 10 fry per unit, p 0.3 and c 0.019, it is 4 / 0.16, about 25.
            // Reaches that yield less than p even when empty get 0.
            d(r) = den != 0 ? std::max(0.0, (e(r) * StageSurv(s, 1) / p - 1) / den) : 0.0;
            if (!std::isfinite(d(r)))
                d(r) = 0;
            // If d were 0 in each reach, mixing it in would leave only Wpo times the old shares,
            // which would then no longer sum to 1.
            anySupport = anySupport || d(r) > 0;
            sumD += d(r);
        }
        // With no reach supporting any, the species stays where it is.
        if (anySupport)
            for (int r = first; r <= last; ++r)
                ReachShare(s, r) = static_cast<float>((1 - Wpo(s)) * d(r) / sumD +
                                                      Wpo(s) * ReachShare(s, r));

        // Stocked fish join after dispersal, so they do not raise the recruits per unit of stock
        // that guide it. Both end years are included.
        if (HatchYr1(s) <= y && y <= HatchYr2(s))
            MatRecruits(s) += HatchAdd(s);

        // Runs from old to young so that each age takes last year's value of the one below; the
        // other way round, one cohort would pass through several ages in a single year. With
        // vulnerability 0.5, harvest 0.2 and SbaseJuv 0.8, 100 fish become 100 * 0.9 * 0.8 = 72.
        for (int a = k; a >= 2; --a) {
            NumbersAtAge(s, a) =
                (1 - ageVulnerability(s, a - 1) * h) * NumbersAtAge(s, a - 1) * SbaseJuv(s);
            WeightAtAge(s, a) = WeightAtAge(s, a - 1) * Rho(s) + growth;
        }
        // Follows the shift, which still needed last year's age 1.
        NumbersAtAge(s, 1) = MatRecruits(s);
        WeightAtAge(s, 1) = growth;

        // Weight of the surviving adults plus that of the newly mature. It uses last year's
        // AdultNumbers, so it must come before their update.
        TotalAbundance(s) = (AdultNumbers(s) * growth + Rho(s) * TotalAbundance(s)) * (1 - h) * S +
                            WeightAtAge(s, k) * NumbersAtAge(s, k);
        AdultNumbers(s) = (1 - h) * S * AdultNumbers(s) + NumbersAtAge(s, k);
    }
}

// Returns the first reason why InitPopulations would divide by 0 or take the logarithm of 0, or an
// empty string when none is found. It is meant to run before that set-up.
std::string CheckRunParameters() {
    for (int s = 1; s <= NSpecies; ++s) {
        const std::string who = "species " + std::to_string(s) + " (" + SpeciesName(s) + ")";
        const auto refuse = [&](const std::string& why) {
            return "The population parameters of " + who + " cannot be run: " + why +
                   ". Correct them in the population editors or load another parameter file.";
        };
        if (Rho(s) == 1)
            return refuse("Rho is 1, so its weights at age cannot be set up");
        if (Sbase(s) == 1)
            return refuse("Sbase is 1, so its adult stock has no equilibrium");
        if (Alpha(s) == 0)
            return refuse("Alpha is 0, so it never grows");
        if (SbaseJuv(s) == 0)
            return refuse("SbaseJuv is 0, so no juvenile reaches maturity");
        if (Fec(s) == 0)
            return refuse("Fec is 0, so it lays no eggs");
        if (!(Sfry(s) > 0))
            return refuse("Sfry is not above 0, so no egg becomes fry");
        // SeJuv matters only when Comp K is not above 0; otherwise the set-up computes it.
        if (CompK(s) <= 0 && !(SeJuv(s) > 0))
            return refuse("SeJuv is not above 0 (and Comp K does not set it), so no fry reaches "
                          "age 1");
        // Only the sum has to differ from 0, since the set-up divides by it; single months may
        // weigh nothing.
        float weights = 0;
        for (int m = 1; m <= 12; ++m)
            weights += VulMonth(s, m);
        if (weights == 0)
            return refuse("its VulMonth weights sum to 0");
    }
    return {};
}

} // namespace Popsubs
