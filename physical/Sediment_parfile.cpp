#include "physical/Sediment_parfile.h"

#include "physical/input_report.h"
#include "physical/morph_loaders.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "state/Main_state.h"
#include "state/Production_state.h"

#include <limits>
#include <stdexcept>
#include <vector>

namespace Sediment {

using basic::Array;
using basic::Item;

namespace {

constexpr int ScalarLines = 21; // from "MaxRelSeasonAdjust" to "BaseBeachRelFull"

// Everything the file carries, read whole before it replaces the parameters.
struct PhysicalParameters {
    float heatEx = 0;
    Array<float> userMonSeq = state::Fresh(UserMonSeq);
    float maxRelSeasonAdjust = 0;
    basic::Boolean relativeSeasonal = 0, fullAdjustErode = 0, histMVDSSConc = 0;
    float mvdSSConc = 0, preMVDPropSand = 0, postMVDPropSand = 0;
    float angleOfRepose = 0, avgCMLengthInMiles = 0, erodeRate = 0, windErodeRate = 0;
    Array<float> sandDest = state::Fresh(SandDest),
                 iniPropSliceFull = state::Fresh(IniPropSliceFull);
    float relStoreHalfSat = 0, relStoreSlope = 0;
    float bedThickMax = 0, bedThickHalfSat = 0, bedThickSlope = 0;
    basic::Long cfsLowBeachLimit = 0, cfsHighBeachLimit = 0;
    float baseBeachRelFull = 0;
    Array<basic::Integer> beachMax;
    Array<float> beachCurve;
};

std::vector<std::string> lineItems(const std::string& line) {
    return inputs::commaItems(line);
}

// The reach number of a beach key "BeachMax-<reach>-<storage type>", or 0 when the item is no
// such key. A plain scan, so that an item of any length is checked in time proportional to it.
int beachKeyReach(const std::string& item) {
    const std::string k = basic::Trim(item);
    const std::string prefix = "BeachMax-";
    if (k.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t i = prefix.size();
    auto digits = [&](int& v) {
        const std::size_t start = i;
        v = 0;
        while (i < k.size() && k[i] >= '0' && k[i] <= '9' && i - start < 6)
            v = v * 10 + (k[i++] - '0');
        return i > start && (i >= k.size() || k[i] < '0' || k[i] > '9');
    };
    int reach = 0, type = 0;
    if (!digits(reach) || i >= k.size() || k[i++] != '-' || !digits(type) || i != k.size())
        return 0;
    return reach;
}

// Why the file does not fit the river as it stands (its tributaries and reaches), or "" when
// it does. The items are read by position, so a file of another shape would be read out of
// step; the row numbers of the pattern rows, the number of beach lines and the reach numbers
// the beach keys carry tell what it was written for.
std::string shapeMismatch(const std::string& path) {
    std::vector<std::string> lines;
    {
        basic::TextIn in(path);
        while (!in.eof())
            lines.push_back(in.lineInput());
    }
    const int nTribs = morph::NTribs;
    int rows = 0; // pattern rows: a row number and twelve values
    while (1 + rows < static_cast<int>(lines.size())) {
        const auto items = lineItems(lines[1 + rows]);
        if (items.size() != 13 || !basic::IsNumberText(items[0]))
            break;
        ++rows;
    }
    if (rows != nTribs + 1)
        return "was written for " + std::to_string(rows - 1) +
               (rows - 1 == 1 ? " tributary" : " tributaries") + ", but the river has " +
               std::to_string(nTribs);
    const int nReaches = Main::LastReach - Main::FirstReach + 1;
    const int beachLines = static_cast<int>(lines.size()) - (1 + rows + ScalarLines);
    int firstKeyReach = 0, lastKeyReach = 0;
    for (int i = 1 + rows + ScalarLines; i < static_cast<int>(lines.size()); i += 2) {
        if (const int r = beachKeyReach(lineItems(lines[i])[0])) {
            if (firstKeyReach == 0)
                firstKeyReach = r;
            lastKeyReach = r;
        }
    }
    const std::string simulated = "the river simulates reaches " +
                                  std::to_string(Main::FirstReach) + " to " +
                                  std::to_string(Main::LastReach);
    if (beachLines != nReaches * 6) {
        std::string written = beachLines > 0 && beachLines % 6 == 0
                                  ? std::to_string(beachLines / 6) + " reaches"
                                  : "another number of reaches";
        if (firstKeyReach > 0)
            written =
                "reaches " + std::to_string(firstKeyReach) + " to " + std::to_string(lastKeyReach);
        return "holds beach curves for " + written + ", but " + simulated;
    }
    if (firstKeyReach > 0 && (firstKeyReach != Main::FirstReach || lastKeyReach != Main::LastReach))
        return "holds beach curves for reaches " + std::to_string(firstKeyReach) + " to " +
               std::to_string(lastKeyReach) + ", but " + simulated;
    return {};
}

using namespace ParameterDomains;

void readParameters(const std::string& path, PhysicalParameters& p) {
    basic::TextIn in(path);
    // A value outside its field's domain: the file is refused naming the line and the value.
    auto inRange = [&](double v, const inputs::Domain& domain, const std::string& what) {
        if (const std::string why = domain.why(what, v); !why.empty())
            throw std::runtime_error("line " + std::to_string(in.lastItemLine()) + ": " + why);
    };
    in.inputString();
    p.heatEx = in.inputSingle();
    inRange(p.heatEx, HeatExchange, "HeatEx");
    for (int i = 0; i <= morph::NTribs; ++i) {
        in.inputInteger(); // the row number
        for (int m = 1; m <= 12; ++m) {
            p.userMonSeq(i + 1, m) = in.inputSingle();
            inRange(p.userMonSeq(i + 1, m), i == 0 ? DamMonthVolume : TribMonthFlow,
                    i == 0 ? "the dam's monthly release volume" : "a tributary's monthly flow");
        }
    }
    auto single = [&](float& v, const inputs::Domain& domain, const char* what) {
        in.inputString();
        v = in.inputSingle();
        inRange(v, domain, what);
    };
    auto boolean = [&](basic::Boolean& v) {
        in.inputString();
        v = in.inputBool();
    };
    auto shares = [&](Array<float>& v, const char* what) {
        in.inputString();
        for (int i = 1; i <= 3; ++i)
            v(i) = in.inputSingle();
        for (int i = 1; i <= 3; ++i)
            inRange(v(i), Share, what);
    };
    auto whole = [&](basic::Long& v, const char* what) {
        in.inputString();
        v = in.inputLong();
        inRange(static_cast<double>(v), BeachFlow, what);
    };
    single(p.maxRelSeasonAdjust, AnnualVolume, "MaxRelSeasonAdjust");
    boolean(p.relativeSeasonal);
    boolean(p.fullAdjustErode);
    single(p.mvdSSConc, Concentration, "MVDSSConc");
    single(p.preMVDPropSand, Share, "PreMVDPropSand");
    single(p.postMVDPropSand, Share, "PostMVDPropSand");
    boolean(p.histMVDSSConc);
    single(p.angleOfRepose, Angle, "AngleOfRepose");
    single(p.avgCMLengthInMiles, MarginLength, "AvgCMLengthInMiles");
    // A share of the stored sand a month's flow moves.
    single(p.erodeRate, Share, "ErodeRate");
    single(p.windErodeRate, Share, "WindErodeRate");
    shares(p.sandDest, "a share of SandDest()");
    // The sand that reaches the highest stage is split by the eddy and margin shares' sum.
    if (!(p.sandDest(1) + p.sandDest(2) > 0))
        throw std::runtime_error("line " + std::to_string(in.lastItemLine()) +
                                 ": the eddy and channel-margin shares of SandDest() are both 0");
    shares(p.iniPropSliceFull, "a share of IniPropSliceFull()");
    single(p.relStoreHalfSat, HalfSaturation, "RelStoreHalfSat");
    single(p.relStoreSlope, CurveSlope, "RelStoreSlope");
    single(p.bedThickMax, BedThickness, "BedThickMax");
    single(p.bedThickHalfSat, HalfSaturation, "BedThickHalfSat");
    single(p.bedThickSlope, CurveSlope, "BedThickSlope");
    whole(p.cfsLowBeachLimit, "CFSLowBeachLimit");
    whole(p.cfsHighBeachLimit, "CFSHighBeachLimit");
    single(p.baseBeachRelFull, Share, "BaseBeachRelFull");
    p.beachMax = state::Fresh(BeachMax);
    p.beachCurve = state::Fresh(BeachCurve);
    for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
        for (int k = 1; k <= 3; ++k) {
            in.inputString();
            p.beachMax(r, k) = in.inputInteger();
            const std::string which = std::to_string(r) + "-" + std::to_string(k);
            inRange(p.beachMax(r, k), BeachTop, "BeachMax-" + which);
            for (int j = 1; j <= 50; ++j) {
                p.beachCurve(r, k, j) = in.inputSingle();
                inRange(p.beachCurve(r, k, j), BeachCamps,
                        "point " + std::to_string(j) + " of the beach curve " + which);
            }
        }
}

} // namespace

void SavePhysicalParameters(const std::string& path) {
    inputs::writeFileReplacing(path, [](basic::TextOut& out) {
        out.write({"HeatEx", Production::HeatEx});
        for (int i = 0; i <= morph::NTribs; ++i) {
            out.write({i}, true);
            for (int m = 1; m <= 12; ++m)
                out.write({UserMonSeq(i + 1, m)}, m < 12);
        }
        out.write({"MaxRelSeasonAdjust", MaxRelSeasonAdjust});
        out.write({"RelativeSeasonal", basic::Bool(RelativeSeasonal)});
        out.write({"FullAdjustErode", basic::Bool(FullAdjustErode)});
        out.write({"MVDSSConc", MVDSSConc});
        out.write({"PreMVDPropSand", PreMVDPropSand});
        out.write({"PostMVDPropSand", PostMVDPropSand});
        out.write({"HistMVDSSConc", basic::Bool(HistMVDSSConc)});
        out.write({"AngleOfRepose", AngleOfRepose});
        out.write({"AvgCMLengthInMiles", AvgCMLengthInMiles});
        out.write({"ErodeRate", ErodeRate});
        out.write({"WindErodeRate", WindErodeRate});
        out.write({"SandDest()", SandDest(1), SandDest(2), SandDest(3)});
        out.write(
            {"IniPropSliceFull()", IniPropSliceFull(1), IniPropSliceFull(2), IniPropSliceFull(3)});
        out.write({"RelStoreHalfSat", RelStoreHalfSat});
        out.write({"RelStoreSlope", RelStoreSlope});
        out.write({"BedThickMax", BedThickMax});
        out.write({"BedThickHalfSat", BedThickHalfSat});
        out.write({"BedThickSlope", BedThickSlope});
        out.write({"CFSLowBeachLimit", static_cast<long long>(CFSLowBeachLimit)});
        out.write({"CFSHighBeachLimit", static_cast<long long>(CFSHighBeachLimit)});
        out.write({"BaseBeachRelFull", BaseBeachRelFull});
        for (int r = Main::FirstReach; r <= Main::LastReach; ++r)
            for (int k = 1; k <= 3; ++k) {
                out.write(
                    {"BeachMax-" + std::to_string(r) + "-" + std::to_string(k), BeachMax(r, k)});
                for (int j = 1; j <= 50; ++j)
                    out.write({BeachCurve(r, k, j)}, j < 50);
            }
    });
}

void LoadPhysicalParameters(const std::string& path) {
    inputs::applied("physical parameter file " + path, ReadPhysicalParameters(path),
                    "The physical parameters are unchanged.");
}

std::string ReadPhysicalParameters(const std::string& path) {
    PhysicalParameters p;
    try {
        if (const std::string why = shapeMismatch(path); !why.empty())
            return why + ". The file is not loaded.";
        readParameters(path, p);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return "could not be read:\n" + inputs::errorDescription(e, path);
    }
    Production::HeatEx = p.heatEx;
    UserMonSeq = std::move(p.userMonSeq);
    MaxRelSeasonAdjust = p.maxRelSeasonAdjust;
    RelativeSeasonal = p.relativeSeasonal;
    FullAdjustErode = p.fullAdjustErode;
    MVDSSConc = p.mvdSSConc;
    PreMVDPropSand = p.preMVDPropSand;
    PostMVDPropSand = p.postMVDPropSand;
    HistMVDSSConc = p.histMVDSSConc;
    AngleOfRepose = p.angleOfRepose;
    AvgCMLengthInMiles = p.avgCMLengthInMiles;
    ErodeRate = p.erodeRate;
    WindErodeRate = p.windErodeRate;
    SandDest = std::move(p.sandDest);
    IniPropSliceFull = std::move(p.iniPropSliceFull);
    RelStoreHalfSat = p.relStoreHalfSat;
    RelStoreSlope = p.relStoreSlope;
    BedThickMax = p.bedThickMax;
    BedThickHalfSat = p.bedThickHalfSat;
    BedThickSlope = p.bedThickSlope;
    CFSLowBeachLimit = p.cfsLowBeachLimit;
    CFSHighBeachLimit = p.cfsHighBeachLimit;
    BaseBeachRelFull = p.baseBeachRelFull;
    BeachMax = std::move(p.beachMax);
    BeachCurve = std::move(p.beachCurve);
    ComputeStorageCapacities(basic::True);
    return {};
}

} // namespace Sediment
