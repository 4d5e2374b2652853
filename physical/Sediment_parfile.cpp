#include "physical/Sediment_parfile.h"

#include "physical/morph_loaders.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "state/Main_state.h"
#include "state/Production_state.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Sediment {

using basic::Array;
using basic::Item;

namespace {

constexpr int ScalarLines = 21; // from "MaxRelSeasonAdjust" to "BaseBeachRelFull"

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

bool blankLine(const std::string& line) {
    return basic::Trim(line).empty();
}

// Why the file does not fit the river as it stands (its tributaries and reaches), or "" when
// it does. The items are read by position, so a file of another shape would be read out of
// step; the row numbers of the pattern rows, the number of beach lines and the reach numbers
// the beach keys carry tell what it was written for. Blank lines after the last curve are
// passed over, as an editor may leave them; one inside the file is told where it stands.
std::string shapeMismatch(const std::string& path) {
    std::vector<std::string> lines;
    {
        basic::TextIn in(path);
        while (!in.eof())
            lines.push_back(in.lineInput());
    }
    while (!lines.empty() && blankLine(lines.back()))
        lines.pop_back();
    const std::string notThisFile = "is not a physical parameter file: ";
    {
        const auto items = lineItems(lines.empty() ? std::string() : lines[0]);
        if (items.size() != 2 || !basic::IsNumberText(items[1]) ||
            basic::UCase(basic::Trim(items[0])) != "HEATEX")
            return notThisFile + "line 1 is not \"HeatEx\" and its value";
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (blankLine(lines[i]))
            return "line " + std::to_string(i + 1) +
                   " is blank, where a line of parameters or "
                   "of a beach curve belongs";
    const int nTribs = morph::NTribs;
    int rows = 0; // pattern rows: a row number and twelve values
    while (1 + rows < static_cast<int>(lines.size())) {
        const auto items = lineItems(lines[1 + rows]);
        if (items.size() != 13 || !basic::IsNumberText(items[0]))
            break;
        ++rows;
    }
    if (rows == 0)
        return notThisFile + "line 2 is not a row of the monthly flow pattern (its number and "
                             "twelve values)";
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
    const bool otherReaches =
        firstKeyReach > 0 && (firstKeyReach != Main::FirstReach || lastKeyReach != Main::LastReach);
    if (otherReaches)
        return "holds beach curves for reaches " + std::to_string(firstKeyReach) + " to " +
               std::to_string(lastKeyReach) + ", but " + simulated;
    if (beachLines != nReaches * 6) {
        if (firstKeyReach == 0 && beachLines > 0 && beachLines % 6 == 0)
            return "holds beach curves for " + std::to_string(beachLines / 6) + " reaches, but " +
                   simulated;
        return "holds " + std::to_string(std::max(beachLines, 0)) + " lines of beach curves, but " +
               simulated + ", which need " + std::to_string(nReaches * 6);
    }
    return {};
}

} // namespace

void SavePhysicalParameters(const std::string& path) {
    inputs::writeFileReplacing(
        path, [](basic::TextOut& out) { inputs::writeFile(PhysicalParameterFile(), out); });
}

void LoadPhysicalParameters(const std::string& path) {
    inputs::applied("physical parameter file " + path, ReadPhysicalParameters(path),
                    "The physical parameters are unchanged.");
}

std::string ReadPhysicalParameters(const std::string& path) {
    try {
        if (const std::string why = shapeMismatch(path); !why.empty())
            return why + ". The file is not loaded.";
        inputs::readWhole(PhysicalParameterFile(), path);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return "could not be read:\n" + inputs::errorDescription(e, path);
    }
    ComputeStorageCapacities(basic::True);
    return {};
}

const inputs::ParameterFile& PhysicalParameterFile() {
    using namespace inputs::layout;
    using namespace ParameterDomains;
    using inputs::Kind;
    const auto single = [](const char* name, float& v, const inputs::Domain& d) {
        return line(name, {value(name, v, d)});
    };
    const auto flag = [](const char* name, basic::Boolean& v) {
        return line(name, {truth(name, v)});
    };
    const auto whole = [](const char* name, basic::Long& v) {
        return line(name, {value(name, v, BeachFlow, Kind::Long)});
    };
    static const inputs::ParameterFile file{
        "physical parameter file",
        {
            block({single("HeatEx", Production::HeatEx, HeatExchange)}),
            // The user's one-year pattern: the dam's monthly release volumes, then each
            // tributary's monthly flows, each row headed by its number.
            block({indexedLine({values(12, "the dam's monthly release volume",
                                       entry(UserMonSeq, {outer(1), place()}), DamMonthVolume)})},
                  repeat(0, 0)),
            block({indexedLine({values(12, "a tributary's monthly flow",
                                       entry(UserMonSeq, {outer(1), place()}), TribMonthFlow)})},
                  repeat([] { return 1; }, [] { return static_cast<int>(morph::NTribs); })),
            block({
                single("MaxRelSeasonAdjust", MaxRelSeasonAdjust, AnnualVolume),
                flag("RelativeSeasonal", RelativeSeasonal),
                flag("FullAdjustErode", FullAdjustErode),
                single("MVDSSConc", MVDSSConc, Concentration),
                single("PreMVDPropSand", PreMVDPropSand, Share),
                single("PostMVDPropSand", PostMVDPropSand, Share),
                flag("HistMVDSSConc", HistMVDSSConc),
                single("AngleOfRepose", AngleOfRepose, Angle),
                single("AvgCMLengthInMiles", AvgCMLengthInMiles, MarginLength),
                // A share of the stored sand a month's flow moves.
                single("ErodeRate", ErodeRate, Share),
                single("WindErodeRate", WindErodeRate, Share),
                // Where the sand a month brings goes: eddies, channel margins, the main channel.
                // The three shares split one load, so together they are at most all of it; the
                // sand that reaches the highest stage is split by the eddy and margin shares'
                // sum, so those two are not both 0.
                line("SandDest()", {values(3, "SandDest({p})", entry(SandDest, {place()}), Share)},
                     {sumAbove(
                          0, 1, 2,
                          "the eddy and channel-margin shares of SandDest() are both 0; at least "
                          "one must lie above 0"),
                      sumAtMost(1, 1, 3, "the shares of SandDest()")}),
                line("IniPropSliceFull()", {values(3, "IniPropSliceFull({p})",
                                                   entry(IniPropSliceFull, {place()}), Share)}),
                single("RelStoreHalfSat", RelStoreHalfSat, HalfSaturation),
                single("RelStoreSlope", RelStoreSlope, CurveSlope),
                single("BedThickMax", BedThickMax, BedThickness),
                single("BedThickHalfSat", BedThickHalfSat, HalfSaturation),
                single("BedThickSlope", BedThickSlope, CurveSlope),
                whole("CFSLowBeachLimit", CFSLowBeachLimit),
                whole("CFSHighBeachLimit", CFSHighBeachLimit),
                single("BaseBeachRelFull", BaseBeachRelFull, Share),
            }),
            // Each simulated reach's camping-beach curve of each storage type: its scale, then
            // the camps at fifty stages.
            block({line("BeachMax-{1}-{2}",
                        {value("BeachMax-{1}-{2}", entry(BeachMax, {outer(), inner()}), BeachTop,
                               Kind::Integer)}),
                   lineOfValues(
                       {values(50, "point {p} of the beach curve {1}-{2}",
                               entry(BeachCurve, {outer(), inner(), place()}), BeachCamps)})},
                  repeat([] { return static_cast<int>(Main::FirstReach); },
                         [] { return static_cast<int>(Main::LastReach); }),
                  repeat(1, 3)),
        }};
    return file;
}

} // namespace Sediment
