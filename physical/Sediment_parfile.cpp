/*
 * Ties each value of the physical parameter file to the shared variable it fills, with the domain
 * it must lie in, in one layout that serves both reading and writing. LoadPhysicalParameters
 * passes the outcome of ReadPhysicalParameters on to be reported; after a successful read the
 * storage capacities are recomputed and the sand stores refilled, since both depend on the values
 * just read. A line added, dropped or moved in the layout therefore changes what is saved and what
 * can be loaded alike.
 */
#include "physical/Sediment_parfile.h"

#include "physical/morph_loaders.h"
#include "physical/Sediment_budget.h"
#include "physical/Sediment_capacity.h"
#include "platform/inputs/failed_load.h"
#include "state/Main_state.h"
#include "state/Production_state.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Sediment {

using basic::Array;
using basic::Item;

// Writes through the same layout that ReadPhysicalParameters reads with, so the two cannot drift
// apart in order or naming.
void SavePhysicalParameters(const std::string& path) {
    inputs::writeFileReplacing(
        path, [](basic::TextOut& out) { inputs::writeFile(PhysicalParameterFile(), out); });
}

// The read happens while the arguments are built, so the exception for a missing file leaves from
// here before inputs::applied is called.
void LoadPhysicalParameters(const std::string& path) {
    inputs::applied("physical parameter file " + path, ReadPhysicalParameters(path),
                    "The file is not loaded; the physical parameters are unchanged.");
}

// Has three outcomes: an empty string when the file was taken, the reason as text when it was not,
// and a rethrown exception when the file is missing. A caller must be ready for the last one as
// well as check the text.
std::string ReadPhysicalParameters(const std::string& path) {
    try {
        inputs::readWhole(PhysicalParameterFile(), path);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return inputs::whyNotTaken(e, path);
    }
    // Stands outside the try, so a failure here is not reported as a fault of the file. Passing
    // True resets the eddy, margin and bed sand to the shares in IniPropSliceFull, discarding what
    // a run had stored.
    ComputeStorageCapacities(basic::True);
    return {};
}

const inputs::ParameterFile& PhysicalParameterFile() {
    using namespace inputs::layout;
    using namespace ParameterDomains;
    using inputs::Kind;
    // One named value alone on its line. The variable is taken by reference and the layout
    // outlives this call, so pass only variables that live as long as the program.
    const auto single = [](const char* name, float& v, const inputs::Domain& d) {
        return line(name, {value(name, v, d)});
    };
    const auto flag = [](const char* name, basic::Boolean& v) {
        return line(name, {truth(name, v)});
    };
    // The domain is fixed to BeachFlow, which fits the two beach limits; another Long with a
    // different range needs its own domain.
    const auto whole = [](const char* name, basic::Long& v) {
        return line(name, {value(name, v, BeachFlow, Kind::Long)});
    };
    // Built once, on the first call. The tributary and reach ranges are given as functions, not
    // numbers, because those counts can change after that. The dam's months go to row 0 of
    // UserMonSeq and the tributaries' to rows 1 to NTribs. SandDest shares of 0.3, 0.2 and 0.5
    // pass; 0, 0 and 1 fail the first sum rule, and 0.6, 0.3 and 0.2 fail the second with 1.1.
    static const inputs::ParameterFile file{
        "physical parameter file",
        {
            block({single("HeatEx", Production::HeatEx, HeatExchange)}),
            // The user's one-year pattern: the dam's monthly release volumes, then each
            // tributary's monthly flows, each row headed by its number.
            holding({"the monthly flow pattern"},
                    block({indexedLine(
                              {values(12, "the dam's monthly release volume",
                                      entry(UserMonSeq, {outer(1), place()}), DamMonthVolume)})},
                          repeat(0, 0))),
            holding(
                {"the monthly flow pattern", "tributary", "tributaries", "the river has"},
                block(
                    {indexedLine({values(12, "a tributary's monthly flow",
                                         entry(UserMonSeq, {outer(1), place()}), TribMonthFlow)})},
                    repeat([] { return 1; }, [] { return static_cast<int>(morph::NTribs); }))),
            holding(
                {"parameters"},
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
                    // Where the sand a month brings goes: eddies, channel margins, the main
                    // channel. The three shares split one load, so together they are at most all of
                    // it; the sand that reaches the highest stage is split by the eddy and margin
                    // shares' sum, so those two are not both 0.
                    line("SandDest()",
                         {values(3, "SandDest({p})", entry(SandDest, {place()}), Share)},
                         {sumAbove(0, 1, 2,
                                   "the eddy and channel-margin shares of SandDest() are both 0; "
                                   "at least "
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
                })),
            // Each simulated reach's camping-beach curve of each storage type: its scale, then
            // the camps at fifty stages.
            holding({"beach curves", "reach", "reaches", "the river simulates"},
                    block({line("BeachMax-{1}-{2}",
                                {value("BeachMax-{1}-{2}", entry(BeachMax, {outer(), inner()}),
                                       BeachTop, Kind::Integer)}),
                           lineOfValues({values(50, "point {p} of the beach curve {1}-{2}",
                                                entry(BeachCurve, {outer(), inner(), place()}),
                                                BeachCamps)})},
                          repeat([] { return static_cast<int>(Main::FirstReach); },
                                 [] { return static_cast<int>(Main::LastReach); }),
                          repeat(1, 3))),
        }};
    // Callers share this one object, so the reference stays valid after the call.
    return file;
}

} // namespace Sediment
