// The population parameter file (.fis): species, their habitat responses, harvest and
// hatchery settings, and the trophic links, read whole before they replace the parameters.
#include "biology/Popsubs.h"
#include "physical/input_report.h"
#include "state/Main_state.h"

#include <memory>
#include <utility>

namespace Popsubs {

using basic::Bnd;
using basic::Sep;

namespace {

// Every table the file carries.
#define POP_FILE_TABLES(X)                                                                         \
    X(SpeciesName)                                                                                 \
    X(BaseAbundance) X(Alpha) X(AlphaMax) X(Rho) X(AgeMat) X(Sbase) X(SbaseJuv) X(CompK)           \
        X(HabOnlyFlag) X(Fec) X(Sfry) X(SeJuv) X(SpareInts) X(Ppred) X(RchFry) X(Pwk1) X(Pwk2)     \
            X(Htype) X(HatchAdd) X(HatchYr1) X(HatchYr2) X(Wpo) X(BreedMonth) X(VulMonth)          \
                X(HabFactorName) X(StageName) X(HabFlag) X(HabWhen) X(HabDur) X(HabWhere)          \
                    X(HabScale) X(HabCurve) X(MinAgeTaken) X(HarvestRate) X(LinkPred) X(LinkPrey)  \
                        X(LinkFoodProp) X(LinkPredProp)

// Copies of the tables, read into and then put in place whole; types the file does not carry
// keep what they held.
struct Tables {
#define POP_COPY(n) decltype(Popsubs::n) n = Popsubs::n;
    POP_FILE_TABLES(POP_COPY)
#undef POP_COPY
    Integer nSpecies = 0;
    Integer nLinks = 0;
};

// A file that is read but cannot be taken: the text says where and why.
struct Refused {
    std::string text;
};

// Free reading that remembers the line and the parameter it is at, for the messages.
class Reader {
public:
    explicit Reader(const std::string& path) : in_(path) {}
    // What is read next: "species 2 (Chub), Fec".
    void at(const std::string& what) {
        what_ = what;
        line_ = in_.lineNumber();
    }
    // A number within its domain, refused otherwise.
    float single(const std::string& what, const inputs::Domain& domain) {
        at(what);
        const float v = in_.inputSingle();
        if (const std::string why = domain.why(what, v); !why.empty())
            refuse(why);
        return v;
    }
    Integer integer(const std::string& what) {
        at(what);
        return in_.inputInteger();
    }
    // A whole number within lo..hi, refused otherwise.
    Integer within(const std::string& what, int lo, int hi) {
        const Integer v = integer(what);
        if (v < lo || v > hi)
            refuse(what + " is " + std::to_string(v) + "; it must lie in " + std::to_string(lo) +
                   " to " + std::to_string(hi));
        return v;
    }
    std::string text(const std::string& what) {
        at(what);
        return in_.inputString();
    }
    Boolean boolean(const std::string& what) {
        at(what);
        return in_.inputBool();
    }
    bool eof() const { return in_.eof(); }
    int line() const { return line_; }
    const std::string& what() const { return what_; }
    [[noreturn]] void refuse(const std::string& why) const {
        throw Refused{"line " + std::to_string(line_) + ": " + why};
    }

private:
    basic::TextIn in_;
    std::string what_ = "the species count";
    int line_ = 1;
};

using inputs::within;

// What the set-up and the year step can run on. A survival, a proportion or a rate is a share
// of the stock (a negative survival or a harvest above 1 gives no equilibrium, only non-finite
// populations). The set-up divides by 1 - Rho, 1 - Sbase, the eggs that become fry and a
// juvenile survival taken to the power of the years to maturity (up to 19): those stay away
// from 0 far enough that the equilibrium stock stays finite, and a fish grows (Alpha above 0).
// Weights, stocks and the rest lie far beyond any river's fish.
const inputs::Domain Share = within(0, 1), Growth = within(1e-3, 100), GrowthMax = within(0, 100),
                     Persistence = within(0, 0.99), AdultSurvival = within(0, 0.99),
                     JuvenileSurvival = within(0.1, 1), Density = within(0, 1e3),
                     Fecundity = within(1, 1e7), FrySurvival = within(1e-6, 1),
                     EggPredation = within(-3, 3), Stocking = within(0, 1e9),
                     Weight = within(0, 1e3), Suitability = within(0, 100);

void readFile(Reader& in, Tables& t) {
    const int nSpecies = in.integer("the species count");
    in.integer("the curve point count");
    const int nFactors = in.integer("the habitat factor count");
    const int nStages = in.integer("the life stage count");
    if (nSpecies < 1 || nSpecies > MaxSpecies)
        in.refuse("the file holds " + std::to_string(nSpecies) + " species; the model takes 1 to " +
                  std::to_string(MaxSpecies));
    if (nFactors < 0 || nFactors > NFactors)
        in.refuse("the file holds " + std::to_string(nFactors) +
                  " habitat factors; the model takes at most " + std::to_string(NFactors));
    if (nStages < 0 || nStages > NStages)
        in.refuse("the file holds " + std::to_string(nStages) +
                  " life stages; the model takes at most " + std::to_string(NStages));
    t.nSpecies = static_cast<Integer>(nSpecies);
    t.HabFactorName(6) = "Warm Trib/backwater Area";
    const Bnd sp(0, nSpecies), f(0, NFactors), k(0, NStages);
    t.HabCurve.ReDim(sp, f, k, Bnd(0, NCurvePoints));
    t.HabFlag.ReDim(sp, f, k);
    t.HabWhen.ReDim(sp, f, k);
    t.HabDur.ReDim(sp, f, k);
    t.HabWhere.ReDim(sp, f, k);
    t.HabScale.ReDim(sp, f, k);
    for (int i = 1; i <= nFactors; ++i)
        t.HabFactorName(i) = in.text("the name of habitat factor " + std::to_string(i));
    for (int i = 1; i <= nStages; ++i)
        t.StageName(i) = in.text("the name of life stage " + std::to_string(i));

    for (int s = 1; s <= nSpecies; ++s) {
        std::string who = "species " + std::to_string(s);
        t.SpeciesName(s) = in.text(who + ", its name");
        who += " (" + t.SpeciesName(s) + ")";
        const auto p = [&](const char* name) { return who + ", " + name; };
        t.BaseAbundance(s) = in.single(p("BaseAbundance"), inputs::AnySingle);
        t.Alpha(s) = in.single(p("Alpha"), Growth);
        t.AlphaMax(s) = in.single(p("AlphaMax"), GrowthMax);
        t.Rho(s) = in.single(p("Rho"), Persistence);
        t.AgeMat(s) = in.within(p("AgeMat"), 1, MaxAge);
        t.Sbase(s) = in.single(p("Sbase"), AdultSurvival);
        t.SbaseJuv(s) = in.single(p("SbaseJuv"), JuvenileSurvival);
        t.CompK(s) = in.single(p("CompK"), Density);
        t.HabOnlyFlag(s) = in.boolean(p("HabOnlyFlag"));
        t.Fec(s) = in.single(p("Fec"), Fecundity);
        t.Sfry(s) = in.single(p("Sfry"), FrySurvival);
        t.SeJuv(s) = in.single(p("SeJuv"), FrySurvival);
        t.SpareInts(s, 1) = in.integer(p("the first spare integer"));
        t.SpareInts(s, 2) = in.integer(p("the second spare integer"));
        t.Ppred(s) = in.single(p("Ppred"), Share);
        t.RchFry(s) = in.within(p("RchFry"), 0, MaxReach);
        t.Pwk1(s) = in.within(p("Pwk1"), 0, 12);
        t.Pwk2(s) = in.within(p("Pwk2"), 0, 12);
        t.Htype(s) = in.single(p("Htype"), EggPredation);
        t.HatchAdd(s) = in.single(p("HatchAdd"), Stocking);
        t.HatchYr1(s) = in.integer(p("HatchYr1"));
        t.HatchYr2(s) = in.single(p("HatchYr2"), inputs::AnySingle);
        t.Wpo(s) = in.single(p("Wpo"), Share);
        t.BreedMonth(s) = in.within(p("BreedMonth"), 1, 12);
        for (int m = 1; m <= 12; ++m)
            t.VulMonth(s, m) =
                in.single(who + ", VulMonth of month of age " + std::to_string(m), Weight);
        for (int fi = 1; fi <= nFactors; ++fi)
            for (int ki = 1; ki <= nStages; ++ki) {
                const std::string resp = who + ", the response to habitat factor " +
                                         std::to_string(fi) + " of stage " + std::to_string(ki);
                t.HabFlag(s, fi, ki) = in.integer(resp + ": HabFlag");
                if (t.HabFlag(s, fi, ki) != -1)
                    continue;
                t.HabWhen(s, fi, ki) = in.integer(resp + ": HabWhen");
                t.HabDur(s, fi, ki) = in.integer(resp + ": HabDur");
                t.HabWhere(s, fi, ki) = in.integer(resp + ": HabWhere");
                t.HabScale(s, fi, ki) = in.single(resp + ": HabScale", inputs::AnySingle);
                for (int j = 1; j <= NCurvePoints; ++j)
                    t.HabCurve(s, fi, ki, j) =
                        in.single(resp + ": HabCurve point " + std::to_string(j), Suitability);
            }
        t.MinAgeTaken(s) = in.integer(p("MinAgeTaken"));
        const int years = in.within(p("the harvest year count"), 0, MaxHarvestYears);
        for (int y = 1; y <= years; ++y)
            t.HarvestRate(s, y) =
                in.single(who + ", HarvestRate of year " + std::to_string(y), Share);
    }

    // The links run to the end of the file; blank lines after them make none.
    const int types = nSpecies + 3;
    int n = 0;
    while (!in.eof()) {
        if (++n > MaxLinks)
            in.refuse("the file holds more than " + std::to_string(MaxLinks) + " trophic links");
        const std::string link = "trophic link " + std::to_string(n);
        t.LinkPred(n) = in.within(link + ", its predator type", 1, types);
        t.LinkPrey(n) = in.within(link + ", its prey type", 1, types);
        t.LinkFoodProp(n) = in.single(link + ", LinkFoodProp", Share);
        t.LinkPredProp(n) = in.single(link + ", LinkPredProp", Share);
    }
    t.nLinks = static_cast<Integer>(n);
}

std::string boolText(Boolean b) {
    return b ? "True" : "False";
}

} // namespace

std::string ReadParameters(const std::string& path) {
    Tables t;
    std::unique_ptr<Reader> in;
    try {
        in = std::make_unique<Reader>(path);
        readFile(*in, t);
    } catch (const Refused& r) {
        return "cannot be used, " + r.text + ".";
    } catch (const std::exception& e) {
        if (!in || inputs::isMissingFile(e))
            throw;
        return "could not be read at line " + std::to_string(in->line()) + ", " + in->what() +
               ":\n" + inputs::errorDescription(e, path);
    }
    // A run's populations are set up for its species: another count would leave its tables
    // out of step until the next run.
    if (Main::RunInProgress != basic::False && t.nSpecies != NSpecies)
        return "holds " + std::to_string(t.nSpecies) + " species, but the run under way follows " +
               std::to_string(NSpecies) + ". Load it when the run has ended.";
#define POP_PUT(n) Popsubs::n = std::move(t.n);
    POP_FILE_TABLES(POP_PUT)
#undef POP_PUT
    NSpecies = t.nSpecies;
    NLinks = t.nLinks;
    return {};
}

bool LoadParameters(const std::string& path) {
    return inputs::applied("population parameter file " + path, ReadParameters(path),
                           "The file is not loaded; the population parameters are unchanged.");
}

void SaveParameters(const std::string& path) {
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        out.print({NSpecies, Sep::Zone, NCurvePoints, Sep::Zone, NFactors, Sep::Zone, NStages});
        for (int f = 1; f <= NFactors; ++f)
            out.print({inputs::nameItem(HabFactorName(f),
                                        "the name of habitat factor " + std::to_string(f))});
        for (int k = 1; k <= NStages; ++k)
            out.print(
                {inputs::nameItem(StageName(k), "the name of life stage " + std::to_string(k))});
        for (int s = 1; s <= NSpecies; ++s) {
            out.print(
                {inputs::nameItem(SpeciesName(s), "the name of species " + std::to_string(s))});
            out.print({BaseAbundance(s), Sep::Zone, Alpha(s), Sep::Zone, AlphaMax(s), Sep::Zone,
                       Rho(s), Sep::Zone, AgeMat(s), Sep::Zone, Sbase(s), Sep::Zone, SbaseJuv(s),
                       Sep::Zone, CompK(s), Sep::Zone, boolText(HabOnlyFlag(s))});
            out.print({Fec(s), Sep::Zone, Sfry(s), Sep::Zone, SeJuv(s), Sep::Zone, SpareInts(s, 1),
                       Sep::Zone, SpareInts(s, 2)});
            out.print({Ppred(s), Sep::Zone, RchFry(s), Sep::Zone, Pwk1(s), Sep::Zone, Pwk2(s),
                       Sep::Zone, Htype(s)});
            out.print({HatchAdd(s), Sep::Zone, HatchYr1(s), Sep::Zone, HatchYr2(s)});
            out.print({Wpo(s), Sep::Zone, BreedMonth(s)});
            for (int m = 1; m <= 12; ++m)
                out.print({VulMonth(s, m)});
            for (int f = 1; f <= NFactors; ++f)
                for (int k = 1; k <= NStages; ++k) {
                    out.print({HabFlag(s, f, k)});
                    if (HabFlag(s, f, k) != -1)
                        continue;
                    out.print({HabWhen(s, f, k), Sep::Zone, HabDur(s, f, k), Sep::Zone,
                               HabWhere(s, f, k), Sep::Zone, HabScale(s, f, k)});
                    for (int j = 1; j <= NCurvePoints; ++j)
                        out.print({HabCurve(s, f, k, j)});
                }
            out.print({MinAgeTaken(s), Sep::Zone, MaxHarvestYears});
            for (int y = 1; y <= MaxHarvestYears; ++y)
                out.print({HarvestRate(s, y)});
        }
        for (int l = 1; l <= NLinks; ++l)
            out.print({LinkPred(l), Sep::Zone, LinkPrey(l), Sep::Zone, LinkFoodProp(l), Sep::Zone,
                       LinkPredProp(l)});
    });
}

} // namespace Popsubs
