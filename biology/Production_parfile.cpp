// The chemistry and production parameter file (.bhp): oxygen, light, algae, detritus, benthos
// and drift, the riparian vegetation types and the reach indicator populations, in print
// zones, read back by position.
#include "biology/Production.h"

#include "physical/input_report.h"
#include "state/Main_state.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace Production {

using basic::Array;
using basic::Bnd;

namespace {

// The single-precision items of the file's first five lines, in file order.
struct Scalar {
    float* item;
    const char* name;
};
#define KESTRAVA_SCALAR(x)                                                                         \
    Scalar {                                                                                       \
        &x, #x                                                                                     \
    }
const std::vector<std::vector<Scalar>>& scalarLines() {
    static const std::vector<std::vector<Scalar>> lines = {
        {KESTRAVA_SCALAR(OxyExchange), KESTRAVA_SCALAR(GRa), KESTRAVA_SCALAR(GRb),
         KESTRAVA_SCALAR(GRc), KESTRAVA_SCALAR(LakeOutflowO2)},
        {KESTRAVA_SCALAR(FineWgt), KESTRAVA_SCALAR(BaseLightExt), KESTRAVA_SCALAR(TurbLightExt),
         KESTRAVA_SCALAR(MaxAlgae), KESTRAVA_SCALAR(MinWinterProd), KESTRAVA_SCALAR(PhotoEff),
         KESTRAVA_SCALAR(LakeDetritus), KESTRAVA_SCALAR(AvgDetritusInit),
         KESTRAVA_SCALAR(AlgalDetritusProd), KESTRAVA_SCALAR(DetritusSink),
         KESTRAVA_SCALAR(NatDetritus), KESTRAVA_SCALAR(TribDetritus)},
        {KESTRAVA_SCALAR(BenthosBase), KESTRAVA_SCALAR(GrowthEff), KESTRAVA_SCALAR(BaseLoss),
         KESTRAVA_SCALAR(Q10), KESTRAVA_SCALAR(Colonization), KESTRAVA_SCALAR(LakeDrift),
         KESTRAVA_SCALAR(DriftRate), KESTRAVA_SCALAR(DriftSink), KESTRAVA_SCALAR(NatDrift)},
        {KESTRAVA_SCALAR(RmaxRatio), KESTRAVA_SCALAR(AlgaeAvail), KESTRAVA_SCALAR(DryingLossPower),
         KESTRAVA_SCALAR(MinSandScour), KESTRAVA_SCALAR(ScourRemain)},
        {KESTRAVA_SCALAR(LabileAlgal), KESTRAVA_SCALAR(LabileTerr),
         KESTRAVA_SCALAR(TerrDetritusPerSpate), KESTRAVA_SCALAR(DetritusEaten),
         KESTRAVA_SCALAR(RefractDecay)},
    };
    return lines;
}
#undef KESTRAVA_SCALAR

// Parameters that are shares of a whole: outside 0..1 they would make negative detritus or
// benthos.
bool isShare(const float* item) {
    return item == &LabileAlgal || item == &LabileTerr || item == &ScourRemain;
}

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

// A value the model cannot run on, at the line it stands on.
struct Refused : std::runtime_error {
    Refused(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

class Reader {
public:
    explicit Reader(const std::string& path) : in_(path) {}
    int line() const { return in_.lineNumber(); }

    float single(const std::string& name) {
        const int at = line();
        const float v = in_.inputSingle();
        if (!std::isfinite(v))
            throw Refused(at, name + " lies beyond the single-precision range");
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
        for (const Scalar& s : items) {
            const int at = in.line();
            const float v = in.single(s.name);
            if (isShare(s.item) && !(v >= 0 && v <= 1))
                throw Refused(at, std::string(s.name) +
                                      " is a share and must lie within 0..1, "
                                      "not " +
                                      basic::GenS(v));
            p.scalars.push_back(v);
        }

    p.nVegTypes = in.count("the number of vegetation types", MaxVegTypes);
    p.nVegMortPoints = in.count("the number of mortality points", MaxVegMortPoints);
    {
        const int at = in.line();
        p.minVegCover = in.single("MinVegCover");
        if (!(p.minVegCover >= 0 && p.minVegCover <= 1))
            throw Refused(at, "MinVegCover is a cover and must lie within 0..1");
    }
    for (int t = 1; t <= p.nVegTypes; ++t) {
        p.vegTypeName(t) = in.text();
        const std::string type =
            "vegetation type " + std::to_string(t) + " (" + p.vegTypeName(t) + ")";
        for (int c = 1; c <= 5; ++c)
            p.vegSubstrateOK(t, c) = in.flag();
        p.vegGrowth(t) = in.single("VegGrowth of " + type);
        {
            const int at = in.line();
            p.vegDkill(t) = in.single("VegDkill of " + type);
            // A negative damage would give damage classes below the mortality table and
            // covers that grow under a flood.
            if (p.vegDkill(t) < 0)
                throw Refused(at, "the flood damage (VegDkill) of " + type +
                                      " is negative: " + basic::GenS(p.vegDkill(t)));
        }
        p.vegWmin(t) = in.whole();
        p.vegWmax(t) = in.whole();
        p.vegBugProd(t) = in.single("VegBugProd of " + type);
        p.vegDetrProd(t) = in.single("VegDetrProd of " + type);
        for (int j = 1; j <= p.nVegTypes; ++j)
            p.vegCompetition(t, j) = in.single("VegCompetition of " + type);
        for (int d = 1; d <= p.nVegMortPoints; ++d) {
            const int at = in.line();
            const float v = in.single("VegMortCurve of " + type);
            if (!(v >= 0 && v <= 1))
                throw Refused(at, "mortality point " + std::to_string(d) + " of " + type + " is " +
                                      basic::GenS(v) + "; a mortality must lie within 0..1");
            p.vegMortCurve(t, d) = v;
        }
    }

    p.nIndPops = in.count("the number of indicator populations", MaxIndPops);
    p.nIndFoodTypes = in.count("the number of indicator food types", MaxIndFoodTypes);
    for (int f = 1; f <= p.nIndFoodTypes; ++f)
        p.indFoodName(f) = in.text();
    for (int j = 1; j <= p.nIndPops; ++j) {
        const std::string pop = "indicator population " + std::to_string(j);
        p.popR(j) = in.single("PopR of " + pop);
        p.popS(j) = in.single("PopS of " + pop);
        p.popV(j) = in.single("PopV of " + pop);
        p.popA1(j) = in.single("PopA1 of " + pop);
        p.popA2(j) = in.single("PopA2 of " + pop);
        p.popImmig(j) = in.single("PopImmig of " + pop);
        p.indPopName(j) = in.text();
        for (int f = 1; f <= p.nIndFoodTypes; ++f)
            p.popFoodProp(j, f) = in.single("PopFoodProp of " + pop);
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
        return (refused ? "cannot be used, " : "could not be read:\n") +
               inputs::errorDescription(e);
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

} // namespace Production
