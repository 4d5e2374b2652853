// The chemistry and production parameter file (.bhp): oxygen, light, algae, detritus, benthos
// and drift, the riparian vegetation types and the reach indicator populations, in print
// zones, read back by position.
#include "biology/Production.h"

#include "platform/inputs/input_report.h"
#include "state/Main_state.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace Production {

using basic::Array;
using basic::Bnd;

namespace {

using inputs::within;

// The single-precision items of the file's first five lines, in file order, each with the
// values the month steps can run on: rates, coefficients and amounts up to far beyond any
// river's, shares within 0..1, and the divisors of the detritus, drift and benthos balances
// kept away from 0, where a tiny value would make infinite levels.
struct Scalar {
    float* item;
    const char* name;
    inputs::Domain domain;
};
#define KESTRAVA_SCALAR(x, domain)                                                                 \
    Scalar {                                                                                       \
        &x, #x, domain                                                                             \
    }
const std::vector<std::vector<Scalar>>& scalarLines() {
    static const inputs::Domain Share = within(0, 1), Rate = within(0, 1e3),
                                Amount = within(0, 1e4), Divisor = within(1e-3, 1e3);
    static const std::vector<std::vector<Scalar>> lines = {
        {KESTRAVA_SCALAR(OxyExchange, within(0, 100)), KESTRAVA_SCALAR(GRa, Amount),
         KESTRAVA_SCALAR(GRb, Amount), KESTRAVA_SCALAR(GRc, within(-1e3, 1e3)),
         KESTRAVA_SCALAR(LakeOutflowO2, within(0, 100))},
        {KESTRAVA_SCALAR(FineWgt, within(-1e3, 1e3)), KESTRAVA_SCALAR(BaseLightExt, within(0, 100)),
         KESTRAVA_SCALAR(TurbLightExt, within(0, 100)), KESTRAVA_SCALAR(MaxAlgae, Amount),
         KESTRAVA_SCALAR(MinWinterProd, Amount), KESTRAVA_SCALAR(PhotoEff, Rate),
         KESTRAVA_SCALAR(LakeDetritus, Amount), KESTRAVA_SCALAR(AvgDetritusInit, within(1e-3, 1e4)),
         KESTRAVA_SCALAR(AlgalDetritusProd, Rate), KESTRAVA_SCALAR(DetritusSink, Divisor),
         KESTRAVA_SCALAR(NatDetritus, Amount), KESTRAVA_SCALAR(TribDetritus, Amount)},
        {KESTRAVA_SCALAR(BenthosBase, Amount), KESTRAVA_SCALAR(GrowthEff, within(1e-3, 1)),
         KESTRAVA_SCALAR(BaseLoss, within(0, 100)), KESTRAVA_SCALAR(Q10, within(0, 10)),
         KESTRAVA_SCALAR(Colonization, Rate), KESTRAVA_SCALAR(LakeDrift, Amount),
         KESTRAVA_SCALAR(DriftRate, Rate), KESTRAVA_SCALAR(DriftSink, Divisor),
         KESTRAVA_SCALAR(NatDrift, Amount)},
        {KESTRAVA_SCALAR(RmaxRatio, Divisor), KESTRAVA_SCALAR(AlgaeAvail, Share),
         KESTRAVA_SCALAR(DryingLossPower, within(0, 10)),
         KESTRAVA_SCALAR(MinSandScour, within(0, 1e6)), KESTRAVA_SCALAR(ScourRemain, Share)},
        {KESTRAVA_SCALAR(LabileAlgal, Share), KESTRAVA_SCALAR(LabileTerr, Share),
         KESTRAVA_SCALAR(TerrDetritusPerSpate, within(0, 1e6)),
         KESTRAVA_SCALAR(DetritusEaten, Rate), KESTRAVA_SCALAR(RefractDecay, Divisor)},
    };
    return lines;
}
#undef KESTRAVA_SCALAR

// The items of each vegetation type and indicator population. A type's competition with
// itself keeps its cover from growing without end, so it is never 0; the others only hold it
// back. An indicator population's density response (PopV) of at least 0.5 makes its
// recruitment fall as it grows, so that its size stays finite over any run.
const inputs::Domain VegMortality = within(0, 1), MinCover = within(0, 1),
                     VegGrowthRate = within(0, 10), VegFloodDamage = within(0, 1e3),
                     VegBugs = within(0, 1e4), VegLitter = within(0, 1e9),
                     SelfCompetition = within(1e-2, 10), Competition = within(0, 10),
                     PopRate = within(0, 100), PopSurvival = within(0, 1),
                     PopResponse = within(0.5, 10), PopFood = within(0, 1e4),
                     PopHalfFood = within(0, 1e6), PopImmigrants = within(0, 1e6),
                     PopFoodShare = within(0, 1e3);

// Everything the file carries, read whole before it replaces the parameters. The tables start
// as copies of the current ones, so entries beyond the file's counts keep what they held.
struct Parameters {
    std::vector<float> scalars;
    Integer nVegTypes = 0, nVegMortPoints = 0;
    float minVegCover = 0;
    Array<std::string> vegTypeName = VegTypeName;
    Array<Boolean> vegSubstrateOK = VegSubstrateOK;
    Array<float> vegGrowth = VegGrowth, vegDkill = VegDkill;
    Array<Integer> vegWmin = VegWmin, vegWmax = VegWmax;
    Array<float> vegBugProd = VegBugProd, vegDetrProd = VegDetrProd;
    Array<float> vegCompetition = VegCompetition, vegMortCurve = VegMortCurve;
    Integer nIndPops = 0, nIndFoodTypes = 0;
    Array<std::string> indFoodName = IndFoodName, indPopName = IndPopName;
    Array<float> popR = PopR, popS = PopS, popV = PopV, popA1 = PopA1, popA2 = PopA2;
    Array<float> popImmig = PopImmig, popFoodProp = PopFoodProp;
};

using inputs::Refused;

class Reader {
public:
    explicit Reader(const std::string& path) : in_(path) {}
    int line() const { return in_.lineNumber(); }

    float single(const std::string& name, const inputs::Domain& domain) {
        const float v = in_.inputSingle();
        if (const std::string why = domain.why(name, v); !why.empty())
            throw Refused(in_.lastItemLine(), why);
        return v;
    }
    // A count of the file, which decides how many items follow: at most `most`.
    Integer count(const std::string& name, int most) {
        const int at = line();
        const Integer n = in_.inputInteger();
        if (n < 0 || n > most)
            throw Refused(at, name + " is " + std::to_string(n) + "; it must lie within 0.." +
                                  std::to_string(most));
        return n;
    }
    Integer whole() { return in_.inputInteger(); }
    std::string text() { return in_.inputString(); }
    Boolean flag() { return in_.inputBool(); }

private:
    basic::TextIn in_;
};

void readParameters(const std::string& path, Parameters& p) {
    Reader in(path);
    for (const auto& items : scalarLines())
        for (const Scalar& s : items)
            p.scalars.push_back(in.single(s.name, s.domain));

    p.nVegTypes = in.count("the number of vegetation types", MaxVegTypes);
    p.nVegMortPoints = in.count("the number of mortality points", MaxVegMortPoints);
    p.minVegCover = in.single("MinVegCover", MinCover);
    for (int t = 1; t <= p.nVegTypes; ++t) {
        p.vegTypeName(t) = in.text();
        const std::string type =
            "vegetation type " + std::to_string(t) + " (" + p.vegTypeName(t) + ")";
        for (int c = 1; c <= 5; ++c)
            p.vegSubstrateOK(t, c) = in.flag();
        p.vegGrowth(t) = in.single("VegGrowth of " + type, VegGrowthRate);
        // A negative damage would give damage classes below the mortality table and covers
        // that grow under a flood.
        p.vegDkill(t) = in.single("the flood damage (VegDkill) of " + type, VegFloodDamage);
        p.vegWmin(t) = in.whole();
        p.vegWmax(t) = in.whole();
        p.vegBugProd(t) = in.single("VegBugProd of " + type, VegBugs);
        p.vegDetrProd(t) = in.single("VegDetrProd of " + type, VegLitter);
        for (int j = 1; j <= p.nVegTypes; ++j)
            p.vegCompetition(t, j) =
                in.single("VegCompetition of " + type + " with type " + std::to_string(j),
                          j == t ? SelfCompetition : Competition);
        for (int d = 1; d <= p.nVegMortPoints; ++d)
            p.vegMortCurve(t, d) =
                in.single("mortality point " + std::to_string(d) + " of " + type, VegMortality);
    }

    p.nIndPops = in.count("the number of indicator populations", MaxIndPops);
    p.nIndFoodTypes = in.count("the number of indicator food types", MaxIndFoodTypes);
    for (int f = 1; f <= p.nIndFoodTypes; ++f)
        p.indFoodName(f) = in.text();
    for (int j = 1; j <= p.nIndPops; ++j) {
        const std::string pop = "indicator population " + std::to_string(j);
        p.popR(j) = in.single("PopR of " + pop, PopRate);
        p.popS(j) = in.single("PopS of " + pop, PopSurvival);
        p.popV(j) = in.single("PopV of " + pop, PopResponse);
        p.popA1(j) = in.single("PopA1 of " + pop, PopFood);
        p.popA2(j) = in.single("PopA2 of " + pop, PopHalfFood);
        p.popImmig(j) = in.single("PopImmig of " + pop, PopImmigrants);
        p.indPopName(j) = in.text();
        for (int f = 1; f <= p.nIndFoodTypes; ++f)
            p.popFoodProp(j, f) = in.single("PopFoodProp of " + pop, PopFoodShare);
    }
}

// A file with another number of populations: the per-reach sizes follow it, so the next run
// never indexes past them; populations in both keep their sizes and new ones start at 1.
void fitIndicatorPopulations(Integer n) {
    if (!IndPop.IsDimensioned() || IndPop.UBound(2) == n)
        return;
    const int old = IndPop.UBound(2);
    IndPop.ReDimPreserve(Bnd(IndPop.LBound(1), IndPop.UBound(1)), Bnd(0, n));
    for (int i = IndPop.LBound(1); i <= IndPop.UBound(1); ++i)
        for (int j = old + 1; j <= n; ++j)
            IndPop(i, j) = 1;
}

void apply(Parameters& p) {
    std::size_t k = 0;
    for (const auto& items : scalarLines())
        for (const Scalar& s : items)
            *s.item = p.scalars[k++];
    NVegTypes = p.nVegTypes;
    NVegMortPoints = p.nVegMortPoints;
    MinVegCover = p.minVegCover;
    VegTypeName = std::move(p.vegTypeName);
    VegSubstrateOK = std::move(p.vegSubstrateOK);
    VegGrowth = std::move(p.vegGrowth);
    VegDkill = std::move(p.vegDkill);
    VegWmin = std::move(p.vegWmin);
    VegWmax = std::move(p.vegWmax);
    VegBugProd = std::move(p.vegBugProd);
    VegDetrProd = std::move(p.vegDetrProd);
    VegCompetition = std::move(p.vegCompetition);
    VegMortCurve = std::move(p.vegMortCurve);
    fitIndicatorPopulations(p.nIndPops);
    NIndPops = p.nIndPops;
    NIndFoodTypes = p.nIndFoodTypes;
    IndFoodName = std::move(p.indFoodName);
    IndPopName = std::move(p.indPopName);
    PopR = std::move(p.popR);
    PopS = std::move(p.popS);
    PopV = std::move(p.popV);
    PopA1 = std::move(p.popA1);
    PopA2 = std::move(p.popA2);
    PopImmig = std::move(p.popImmig);
    PopFoodProp = std::move(p.popFoodProp);
}

// One line of values, each in the next print zone.
void printZoned(basic::TextOut& out, const std::vector<basic::Item>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 1 < items.size())
            out.print({items[i], basic::Sep::Zone});
        else
            out.print({items[i]});
    }
}

} // namespace

std::string ReadParameters(const std::string& path) {
    Parameters p;
    try {
        readParameters(path, p);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        const bool refused = dynamic_cast<const Refused*>(&e) != nullptr;
        return (refused ? "cannot be used, " : "could not be read: ") +
               inputs::errorDescription(e, path) + ".";
    }
    apply(p);
    return {};
}

bool LoadParameters(const std::string& path) {
    return inputs::applied("production parameter file " + path, ReadParameters(path),
                           "The file is not loaded; the production parameters are unchanged.");
}

void SaveParameters(const std::string& path) {
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        for (const auto& items : scalarLines()) {
            std::vector<basic::Item> values;
            for (const Scalar& s : items)
                values.emplace_back(*s.item);
            printZoned(out, values);
        }
        printZoned(out, {NVegTypes, NVegMortPoints, MinVegCover});
        for (int t = 1; t <= NVegTypes; ++t) {
            out.print({inputs::nameItem(VegTypeName(t),
                                        "the name of vegetation type " + std::to_string(t))});
            out.write({basic::Bool(VegSubstrateOK(t, 1)), basic::Bool(VegSubstrateOK(t, 2)),
                       basic::Bool(VegSubstrateOK(t, 3)), basic::Bool(VegSubstrateOK(t, 4)),
                       basic::Bool(VegSubstrateOK(t, 5))});
            printZoned(out, {VegGrowth(t), VegDkill(t), VegWmin(t), VegWmax(t), VegBugProd(t),
                             VegDetrProd(t)});
            for (int j = 1; j <= NVegTypes; ++j)
                out.print({VegCompetition(t, j)});
            for (int d = 1; d <= NVegMortPoints; ++d)
                out.print({VegMortCurve(t, d)});
        }
        printZoned(out, {NIndPops, NIndFoodTypes});
        for (int f = 1; f <= NIndFoodTypes; ++f)
            out.print({inputs::nameItem(IndFoodName(f),
                                        "the name of indicator food type " + std::to_string(f))});
        for (int j = 1; j <= NIndPops; ++j) {
            printZoned(out, {PopR(j), PopS(j), PopV(j), PopA1(j), PopA2(j), PopImmig(j),
                             inputs::nameItem(IndPopName(j), "the name of indicator population " +
                                                                 std::to_string(j))});
            for (int f = 1; f <= NIndFoodTypes; ++f)
                out.print({PopFoodProp(j, f)});
        }
    });
}

std::string ParameterRefusal(const Array<float>& table, double value) {
    static const inputs::FieldRule<Array<float>> rules[] = {
        {&PopR, "PopR", PopRate},
        {&PopS, "PopS", PopSurvival},
        {&PopV, "PopV", PopResponse},
        {&PopA1, "PopA1", PopFood},
        {&PopA2, "PopA2", PopHalfFood},
        {&PopImmig, "PopImmig", PopImmigrants},
        {&VegGrowth, "VegGrowth", VegGrowthRate},
        {&VegDkill, "VegDkill", VegFloodDamage},
        {&VegBugProd, "VegBugProd", VegBugs},
        {&VegDetrProd, "VegDetrProd", VegLitter}};
    return inputs::fieldRefusal(rules, table, value);
}

std::string CompetitionRefusal(int type, int with, double value) {
    return (type == with ? SelfCompetition : Competition).why("VegCompetition", value);
}

std::string ParameterRefusal(const float& item, double value) {
    for (const auto& items : scalarLines())
        for (const Scalar& s : items)
            if (s.item == &item)
                return s.domain.why(s.name, value);
    return {};
}

} // namespace Production
