// The chemistry and production parameter file (.bhp): oxygen, light, algae, detritus, benthos
// and drift, the riparian vegetation types and the reach indicator populations, in print
// zones, read back by position.
#include "biology/Production.h"

#include "platform/inputs/failed_load.h"
#include "platform/inputs/parameter_file.h"
#include "state/Main_state.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace Production {

using basic::Bnd;

namespace {

using inputs::asReadSoFar;
using inputs::At;
using inputs::within;

// The values the month steps can run on: rates, coefficients and amounts up to far beyond any
// river's, shares within 0..1, and the divisors of the detritus, drift and benthos balances
// kept away from 0, where a tiny value would make infinite levels.
constexpr inputs::Domain Share = within(0, 1), Rate = within(0, 1e3), Amount = within(0, 1e4),
                         Divisor = within(1e-3, 1e3);

// The items of each vegetation type and indicator population. A type's competition with
// itself keeps its cover from growing without end, so it is never 0; the others only hold it
// back. An indicator population's density response (PopV) of at least 0.5 makes its
// recruitment fall as it grows, so that its size stays finite over any run. A type's water
// levels are any a 16-bit whole number holds.
constexpr inputs::Domain VegMortality = within(0, 1), MinCover = within(0, 1),
                         VegGrowthRate = within(0, 10), VegFloodDamage = within(0, 1e3),
                         VegBugs = within(0, 1e4), VegLitter = within(0, 1e9),
                         SelfCompetition = within(1e-2, 10), Competition = within(0, 10),
                         WaterLevel = within(-32768, 32767), PopRate = within(0, 100),
                         PopSurvival = within(0, 1), PopResponse = within(0.5, 10),
                         PopFood = within(0, 1e4), PopHalfFood = within(0, 1e6),
                         PopImmigrants = within(0, 1e6), PopFoodShare = within(0, 1e3);

// The counts that shape the rest of the file: at most what the fixed tables hold.
constexpr inputs::Domain VegTypes = within(0, MaxVegTypes),
                         MortPoints = within(0, MaxVegMortPoints), IndPops = within(0, MaxIndPops),
                         FoodTypes = within(0, MaxIndFoodTypes);

// A file with another number of populations: the per-reach sizes follow it, so the next run
// never indexes past them; populations in both keep their sizes and new ones start at 1.
void fitIndicatorPopulations() {
    const Integer n = NIndPops;
    if (!IndPop.IsDimensioned() || IndPop.UBound(2) == n)
        return;
    const int old = IndPop.UBound(2);
    IndPop.ReDimPreserve(Bnd(IndPop.LBound(1), IndPop.UBound(1)), Bnd(0, n));
    for (int i = IndPop.LBound(1); i <= IndPop.UBound(1); ++i)
        for (int j = old + 1; j <= n; ++j)
            IndPop(i, j) = 1;
}

// "vegetation type 2 (shrub)", with the name the file gave the type.
std::string vegetationType(const At& at) {
    return "vegetation type " + std::to_string(at.outer) + " (" +
           asReadSoFar(at, VegTypeName)(at.outer) + ")";
}

} // namespace

std::string ReadParameters(const std::string& path) {
    try {
        inputs::readWhole(ProductionParameterFile(), path);
    } catch (const std::exception& e) {
        if (inputs::isMissingFile(e))
            throw;
        return inputs::whyNotTaken(e, path);
    }
    return {};
}

bool LoadParameters(const std::string& path) {
    return inputs::applied("production parameter file " + path, ReadParameters(path),
                           "The file is not loaded; the production parameters are unchanged.");
}

void SaveParameters(const std::string& path) {
    inputs::writeFileReplacing(
        path, [](basic::TextOut& out) { inputs::writeFile(ProductionParameterFile(), out); });
}

const inputs::ParameterFile& ProductionParameterFile() {
    using namespace inputs::layout;
    using inputs::Kind;
    const auto foodTypes = [](const At& at) {
        return static_cast<int>(asReadSoFar(at, NIndFoodTypes));
    };
    const auto repeatTo = [](const Integer& count) {
        return repeat(1,
                      [&count](const At& at) { return static_cast<int>(asReadSoFar(at, count)); });
    };
    // A value of a vegetation type, named with the type's name: "VegGrowth of vegetation
    // type 1 (marsh)".
    const auto ofType = [](std::string what, inputs::Value v) {
        return named([what](const At& at) { return what + " of " + vegetationType(at); },
                     std::move(v));
    };
    // A type's competition with the types before it, with itself and with those after it.
    const auto competition = [](std::function<int(const At&)> count, const inputs::Domain& d) {
        return named(
            [](const At& at) {
                return "VegCompetition of " + vegetationType(at) + " with type " +
                       std::to_string(at.place);
            },
            values(std::move(count), "VegCompetition",
                   entryKeepingUnread(VegCompetition, {outer(), place()}), d));
    };
    const auto noTables = [] {};
    // Every table is filled through entryKeepingUnread: entries beyond the file's counts keep
    // what they held, as an editor may still show them.
    static const inputs::ParameterFile file{
        "production parameter file",
        {
            // Oxygen, light and detritus; benthos and drift; their rates and shares.
            block({
                zoned({value("OxyExchange", OxyExchange, within(0, 100)), value("GRa", GRa, Amount),
                       value("GRb", GRb, Amount), value("GRc", GRc, within(-1e3, 1e3)),
                       value("LakeOutflowO2", LakeOutflowO2, within(0, 100))}),
                zoned({value("FineWgt", FineWgt, within(-1e3, 1e3)),
                       value("BaseLightExt", BaseLightExt, within(0, 100)),
                       value("TurbLightExt", TurbLightExt, within(0, 100)),
                       value("MaxAlgae", MaxAlgae, Amount),
                       value("MinWinterProd", MinWinterProd, Amount),
                       value("PhotoEff", PhotoEff, Rate),
                       value("LakeDetritus", LakeDetritus, Amount),
                       value("AvgDetritusInit", AvgDetritusInit, within(1e-3, 1e4)),
                       value("AlgalDetritusProd", AlgalDetritusProd, Rate),
                       value("DetritusSink", DetritusSink, Divisor),
                       value("NatDetritus", NatDetritus, Amount),
                       value("TribDetritus", TribDetritus, Amount)}),
                zoned({value("BenthosBase", BenthosBase, Amount),
                       value("GrowthEff", GrowthEff, within(1e-3, 1)),
                       value("BaseLoss", BaseLoss, within(0, 100)),
                       value("Q10", Q10, within(0, 10)), value("Colonization", Colonization, Rate),
                       value("LakeDrift", LakeDrift, Amount), value("DriftRate", DriftRate, Rate),
                       value("DriftSink", DriftSink, Divisor),
                       value("NatDrift", NatDrift, Amount)}),
                zoned({value("RmaxRatio", RmaxRatio, Divisor),
                       value("AlgaeAvail", AlgaeAvail, Share),
                       value("DryingLossPower", DryingLossPower, within(0, 10)),
                       value("MinSandScour", MinSandScour, within(0, 1e6)),
                       value("ScourRemain", ScourRemain, Share)}),
                zoned({value("LabileAlgal", LabileAlgal, Share),
                       value("LabileTerr", LabileTerr, Share),
                       value("TerrDetritusPerSpate", TerrDetritusPerSpate, within(0, 1e6)),
                       value("DetritusEaten", DetritusEaten, Rate),
                       value("RefractDecay", RefractDecay, Divisor)}),
                zoned(
                    {count("the number of vegetation types", NVegTypes, VegTypes, noTables),
                     count("the number of mortality points", NVegMortPoints, MortPoints, noTables),
                     value("MinVegCover", MinVegCover, MinCover)}),
            }),
            // Each vegetation type: its name, the substrate classes it grows on, its growth,
            // flood damage, water levels and production, its competition with every type and
            // its mortality at each damage class, one to a line.
            block({zoned({textItem("the name of vegetation type {1}",
                                   entryKeepingUnread(VegTypeName, {outer()}))}),
                   lineOfValues({values(5, "substrate class {p} of vegetation type {1}",
                                        entryKeepingUnread(VegSubstrateOK, {outer(), place()}),
                                        within(-1, 0), Kind::Truth)}),
                   // A negative damage would give damage classes below the mortality table and
                   // covers that grow under a flood.
                   zoned({ofType("VegGrowth",
                                 value("VegGrowth", entryKeepingUnread(VegGrowth, {outer()}),
                                       VegGrowthRate)),
                          ofType("the flood damage (VegDkill)",
                                 value("VegDkill", entryKeepingUnread(VegDkill, {outer()}),
                                       VegFloodDamage)),
                          ofType("VegWmin", value("VegWmin", entryKeepingUnread(VegWmin, {outer()}),
                                                  WaterLevel, Kind::Integer)),
                          ofType("VegWmax", value("VegWmax", entryKeepingUnread(VegWmax, {outer()}),
                                                  WaterLevel, Kind::Integer)),
                          ofType("VegBugProd",
                                 value("VegBugProd", entryKeepingUnread(VegBugProd, {outer()}),
                                       VegBugs)),
                          ofType("VegDetrProd",
                                 value("VegDetrProd", entryKeepingUnread(VegDetrProd, {outer()}),
                                       VegLitter))}),
                   column({competition([](const At& at) { return at.outer - 1; }, Competition),
                           competition([](const At&) { return 1; }, SelfCompetition),
                           competition(
                               [](const At& at) {
                                   return static_cast<int>(asReadSoFar(at, NVegTypes)) - at.outer;
                               },
                               Competition)}),
                   column(
                       {named(
                           [](const At& at) {
                               return "mortality point " + std::to_string(at.place) + " of " +
                                      vegetationType(at);
                           },
                           values(
                               [](const At& at) {
                                   return static_cast<int>(asReadSoFar(at, NVegMortPoints));
                               },
                               "VegMortCurve", entryKeepingUnread(VegMortCurve, {outer(), place()}),
                               VegMortality))})},
                  repeatTo(NVegTypes)),
            block({zoned({count("the number of indicator populations", NIndPops, IndPops,
                                fitIndicatorPopulations),
                          count("the number of indicator food types", NIndFoodTypes, FoodTypes,
                                noTables)})}),
            block({zoned({textItem("the name of indicator food type {1}",
                                   entryKeepingUnread(IndFoodName, {outer()}))})},
                  repeatTo(NIndFoodTypes)),
            // Each indicator population: its recruitment, survival, density response, food
            // relation and immigrants, its name last, then its share of each food type, one
            // to a line.
            block({zoned({value("PopR of indicator population {1}",
                                entryKeepingUnread(PopR, {outer()}), PopRate),
                          value("PopS of indicator population {1}",
                                entryKeepingUnread(PopS, {outer()}), PopSurvival),
                          value("PopV of indicator population {1}",
                                entryKeepingUnread(PopV, {outer()}), PopResponse),
                          value("PopA1 of indicator population {1}",
                                entryKeepingUnread(PopA1, {outer()}), PopFood),
                          value("PopA2 of indicator population {1}",
                                entryKeepingUnread(PopA2, {outer()}), PopHalfFood),
                          value("PopImmig of indicator population {1}",
                                entryKeepingUnread(PopImmig, {outer()}), PopImmigrants),
                          textItem("the name of indicator population {1}",
                                   entryKeepingUnread(IndPopName, {outer()}))}),
                   column({values(foodTypes, "PopFoodProp of indicator population {1}",
                                  entryKeepingUnread(PopFoodProp, {outer(), place()}),
                                  PopFoodShare)})},
                  repeatTo(NIndPops)),
        }};
    return file;
}

} // namespace Production
