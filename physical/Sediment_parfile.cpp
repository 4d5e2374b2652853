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

// Why the file's lines do not fit the river as it stands (its tributaries and reaches), or ""
// when they do: the shape of the physical parameter file, worked out from its blocks (the
// heading, the dam's pattern row, the tributaries' rows, the scalar lines, each reach's beach
// curves). The items are read by position, so a file of another shape would be read out of
// step; the row numbers of the pattern rows, the number of beach lines and the reach numbers
// the beach keys carry tell what it was written for. Blank lines after the last curve are
// passed over, as an editor may leave them; one inside the file is told where it stands.
std::string riverMismatch(const inputs::ParameterFile& file, const std::vector<std::string>& read) {
    const inputs::Block& heading = file.blocks[0];
    const inputs::Block& dam = file.blocks[1];
    const inputs::Block& tribs = file.blocks[2];
    const inputs::Block& scalars = file.blocks[3];
    const inputs::Block& beaches = file.blocks[4];
    std::vector<std::string> lines = read;
    while (!lines.empty() && blankLine(lines.back()))
        lines.pop_back();
    const std::string notThisFile = "is not a physical parameter file: ";
    {
        const inputs::Line& head = heading.lines[0];
        const auto items = lineItems(lines.empty() ? std::string() : lines[0]);
        if (static_cast<int>(items.size()) != inputs::itemsWritten(head, {}) ||
            !basic::IsNumberText(items[1]) ||
            basic::UCase(basic::Trim(items[0])) != basic::UCase(head.label))
            return notThisFile + "line 1 is not \"" + head.label + "\" and its value";
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (blankLine(lines[i]))
            return "line " + std::to_string(i + 1) +
                   " is blank, where a line of parameters or "
                   "of a beach curve belongs";
    const int headingLines = inputs::linesOfRepeat(heading, 0);
    // Pattern rows: a row number and a month's values each.
    const auto rowItems = static_cast<std::size_t>(inputs::itemsWritten(tribs.lines[0], {}));
    int rows = 0;
    while (headingLines + rows < static_cast<int>(lines.size())) {
        const auto items = lineItems(lines[headingLines + rows]);
        if (items.size() != rowItems || !basic::IsNumberText(items[0]))
            break;
        ++rows;
    }
    if (rows == 0)
        return notThisFile + "line " + std::to_string(headingLines + 1) +
               " is not a row of the monthly flow pattern (its number and twelve values)";
    const int damRows = dam.outer.last() - dam.outer.first() + 1;
    const int nTribs = tribs.outer.last() - tribs.outer.first() + 1;
    if (rows != damRows + nTribs)
        return "was written for " + std::to_string(rows - damRows) +
               (rows - damRows == 1 ? " tributary" : " tributaries") + ", but the river has " +
               std::to_string(nTribs);
    const int firstReach = beaches.outer.first(), lastReach = beaches.outer.last();
    const int perReach = inputs::linesOfRepeat(beaches, firstReach);
    const int nReaches = lastReach - firstReach + 1;
    const int beachStart = headingLines + rows + inputs::linesOfRepeat(scalars, 0);
    const int beachLines = static_cast<int>(lines.size()) - beachStart;
    const int perCurve = static_cast<int>(beaches.lines.size());
    int firstKeyReach = 0, lastKeyReach = 0;
    for (int i = beachStart; i < static_cast<int>(lines.size()); i += perCurve) {
        if (const int r = beachKeyReach(lineItems(lines[i])[0])) {
            if (firstKeyReach == 0)
                firstKeyReach = r;
            lastKeyReach = r;
        }
    }
    const std::string simulated = "the river simulates reaches " + std::to_string(firstReach) +
                                  " to " + std::to_string(lastReach);
    const bool otherReaches =
        firstKeyReach > 0 && (firstKeyReach != firstReach || lastKeyReach != lastReach);
    if (otherReaches)
        return "holds beach curves for reaches " + std::to_string(firstKeyReach) + " to " +
               std::to_string(lastKeyReach) + ", but " + simulated;
    if (beachLines != nReaches * perReach) {
        if (firstKeyReach == 0 && beachLines > 0 && beachLines % perReach == 0)
            return "holds beach curves for " + std::to_string(beachLines / perReach) +
                   " reaches, but " + simulated;
        return "holds " + std::to_string(std::max(beachLines, 0)) + " lines of beach curves, but " +
               simulated + ", which need " + std::to_string(nReaches * perReach);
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
        inputs::readWhole(PhysicalParameterFile(), path);
    } catch (const inputs::Misshapen& e) {
        return std::string(e.what()) + ". The file is not loaded.";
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
        },
        riverMismatch};
    return file;
}

} // namespace Sediment
