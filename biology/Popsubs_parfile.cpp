// The population parameter file (.fis): species, their habitat responses, harvest and
// hatchery settings, and the trophic links, read whole before they replace the parameters.
#include "biology/Popsubs.h"
#include "platform/inputs/input_report.h"
#include "state/Main_state.h"

#include <memory>
#include <vector>

namespace Popsubs {

using basic::Sep;

namespace {

using inputs::Refused;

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
    [[noreturn]] void refuse(const std::string& why) const { throw Refused(line_, why); }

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

// The links' shares of one type's diet (as predator) and of its mortality (as prey) are parts
// of a whole: the set-up keeps 1 less their sum for food and deaths from outside the links,
// and a sum above 1 leaves a negative share that the food web turns into non-finite
// populations. Refused, naming the type, the sum and the links' lines.
void refuseOverfullLinks(const Reader& in, int types, const std::vector<int>& linkLines) {
    for (int t = 1; t <= types; ++t)
        for (const bool asPredator : {true, false}) {
            float sum = 0;
            std::string lines;
            for (int l = 1; l <= NLinks; ++l)
                if ((asPredator ? LinkPred(l) : LinkPrey(l)) == t) {
                    sum += asPredator ? LinkFoodProp(l) : LinkPredProp(l);
                    lines += (lines.empty() ? "" : ", ") +
                             std::to_string(linkLines[static_cast<std::size_t>(l - 1)]);
                }
            // As the set-up works out the share from outside the links.
            if (!(1 - sum + 1e-10f < 0))
                continue;
            in.refuse(std::string(asPredator ? "the LinkFoodProp of the trophic links in which "
                                             : "the LinkPredProp of the trophic links in which ") +
                      "type " + std::to_string(t) +
                      (asPredator ? " is the predator" : " is the prey") + " (lines " + lines +
                      ") sum to " + basic::GenS(sum) + "; they must sum to at most 1");
        }
}

// Reads the file into the tables it carries, sized for its species; the caller puts them
// back when the file is refused.
void readFile(Reader& in) {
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
    NSpecies = static_cast<Integer>(nSpecies);
    HabFactorName(6) = "Warm Trib/backwater Area";
    state::SizeAfresh(HabCurve, HabFlag, HabWhen, HabDur, HabWhere, HabScale);
    for (int i = 1; i <= nFactors; ++i)
        HabFactorName(i) = in.text("the name of habitat factor " + std::to_string(i));
    for (int i = 1; i <= nStages; ++i)
        StageName(i) = in.text("the name of life stage " + std::to_string(i));

    for (int s = 1; s <= nSpecies; ++s) {
        std::string who = "species " + std::to_string(s);
        SpeciesName(s) = in.text(who + ", its name");
        who += " (" + SpeciesName(s) + ")";
        const auto p = [&](const char* name) { return who + ", " + name; };
        BaseAbundance(s) = in.single(p("BaseAbundance"), inputs::AnySingle);
        Alpha(s) = in.single(p("Alpha"), Growth);
        AlphaMax(s) = in.single(p("AlphaMax"), GrowthMax);
        Rho(s) = in.single(p("Rho"), Persistence);
        AgeMat(s) = in.within(p("AgeMat"), 1, MaxAge);
        Sbase(s) = in.single(p("Sbase"), AdultSurvival);
        SbaseJuv(s) = in.single(p("SbaseJuv"), JuvenileSurvival);
        CompK(s) = in.single(p("CompK"), Density);
        HabOnlyFlag(s) = in.boolean(p("HabOnlyFlag"));
        Fec(s) = in.single(p("Fec"), Fecundity);
        Sfry(s) = in.single(p("Sfry"), FrySurvival);
        SeJuv(s) = in.single(p("SeJuv"), FrySurvival);
        SpareInts(s, 1) = in.integer(p("the first spare integer"));
        SpareInts(s, 2) = in.integer(p("the second spare integer"));
        Ppred(s) = in.single(p("Ppred"), Share);
        RchFry(s) = in.within(p("RchFry"), 0, MaxReach);
        Pwk1(s) = in.within(p("Pwk1"), 0, 12);
        Pwk2(s) = in.within(p("Pwk2"), 0, 12);
        Htype(s) = in.single(p("Htype"), EggPredation);
        HatchAdd(s) = in.single(p("HatchAdd"), Stocking);
        HatchYr1(s) = in.integer(p("HatchYr1"));
        HatchYr2(s) = in.single(p("HatchYr2"), inputs::AnySingle);
        Wpo(s) = in.single(p("Wpo"), Share);
        BreedMonth(s) = in.within(p("BreedMonth"), 1, 12);
        // The year's juvenile mortality is shared out over the months by these weights.
        float weights = 0;
        int firstWeightLine = 0;
        for (int m = 1; m <= 12; ++m) {
            VulMonth(s, m) =
                in.single(who + ", VulMonth of month of age " + std::to_string(m), Weight);
            weights += VulMonth(s, m);
            if (m == 1)
                firstWeightLine = in.line();
        }
        if (weights == 0)
            in.refuse(who + ", the VulMonth weights of lines " + std::to_string(firstWeightLine) +
                      " to " + std::to_string(in.line()) +
                      " are all 0; at least one month of age must weigh above 0");
        for (int fi = 1; fi <= nFactors; ++fi)
            for (int ki = 1; ki <= nStages; ++ki) {
                const std::string resp = who + ", the response to habitat factor " +
                                         std::to_string(fi) + " of stage " + std::to_string(ki);
                HabFlag(s, fi, ki) = in.integer(resp + ": HabFlag");
                if (HabFlag(s, fi, ki) != -1)
                    continue;
                HabWhen(s, fi, ki) = in.integer(resp + ": HabWhen");
                HabDur(s, fi, ki) = in.integer(resp + ": HabDur");
                HabWhere(s, fi, ki) = in.integer(resp + ": HabWhere");
                HabScale(s, fi, ki) = in.single(resp + ": HabScale", inputs::AnySingle);
                for (int j = 1; j <= NCurvePoints; ++j)
                    HabCurve(s, fi, ki, j) =
                        in.single(resp + ": HabCurve point " + std::to_string(j), Suitability);
            }
        MinAgeTaken(s) = in.integer(p("MinAgeTaken"));
        const int years = in.within(p("the harvest year count"), 0, MaxHarvestYears);
        for (int y = 1; y <= years; ++y)
            HarvestRate(s, y) =
                in.single(who + ", HarvestRate of year " + std::to_string(y), Share);
    }

    // The links run to the end of the file; blank lines after them make none.
    const int types = nSpecies + 3;
    int n = 0;
    std::vector<int> linkLines;
    while (!in.eof()) {
        if (++n > MaxLinks)
            in.refuse("the file holds more than " + std::to_string(MaxLinks) + " trophic links");
        const std::string link = "trophic link " + std::to_string(n);
        LinkPred(n) = in.within(link + ", its predator type", 1, types);
        LinkPrey(n) = in.within(link + ", its prey type", 1, types);
        LinkFoodProp(n) = in.single(link + ", LinkFoodProp", Share);
        LinkPredProp(n) = in.single(link + ", LinkPredProp", Share);
        linkLines.push_back(in.line());
    }
    NLinks = static_cast<Integer>(n);
    refuseOverfullLinks(in, types, linkLines);
}

std::string boolText(Boolean b) {
    return b ? "True" : "False";
}

} // namespace

std::string ReadParameters(const std::string& path) {
    const Integer runSpecies = NSpecies;
    // Types the file does not carry keep what they held; a refused file leaves every table as
    // it was.
    const auto before = state::Keep(state::PopFile);
    std::unique_ptr<Reader> in;
    try {
        in = std::make_unique<Reader>(path);
        readFile(*in);
    } catch (const Refused& r) {
        before();
        return "cannot be used, " + std::string(r.what()) + ".";
    } catch (const std::exception& e) {
        before();
        if (!in || inputs::isMissingFile(e))
            throw;
        return "could not be read at line " + std::to_string(in->line()) + ", " + in->what() +
               ":\n" + inputs::errorDescription(e, path);
    }
    // A run's populations are set up for its species: another count would leave its tables
    // out of step until the next run.
    if (Main::RunInProgress != basic::False && NSpecies != runSpecies) {
        const Integer read = NSpecies;
        before();
        return "holds " + std::to_string(read) + " species, but the run under way follows " +
               std::to_string(NSpecies) + ". Load it when the run has ended.";
    }
    return {};
}

std::string SpeciesParameterRefusal(const basic::Array<float>& table, double value) {
    static const inputs::FieldRule<basic::Array<float>> rules[] = {
        {&Alpha, "Alpha", Growth},
        {&AlphaMax, "AlphaMax", GrowthMax},
        {&Rho, "Rho", Persistence},
        {&Sbase, "Sbase", AdultSurvival},
        {&SbaseJuv, "SbaseJuv", JuvenileSurvival},
        {&CompK, "CompK", Density},
        {&Fec, "Fec", Fecundity},
        {&Sfry, "Sfry", FrySurvival},
        {&SeJuv, "SeJuv", FrySurvival},
        {&Ppred, "Ppred", Share},
        {&Htype, "Htype", EggPredation},
        {&HatchAdd, "HatchAdd", Stocking},
        {&Wpo, "Wpo", Share}};
    return inputs::fieldRefusal(rules, table, value);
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
