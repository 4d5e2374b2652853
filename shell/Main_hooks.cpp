// Where a lower floor's step needs a higher one, the higher floor's procedure is bound here, in
// every program that holds the whole model: the floods' damage to the riparian vegetation
// during the sand budget, and the results store's series counts that the catalogue reader
// checks.
#include "biology/Production.h"
#include "physical/Sediment.h"
#include "shell/Main.h"

namespace {

const bool hooksBound = [] {
    Sediment::VegetationFlooded = &Production::FloodReachVegetation;
    Main::SeriesKeptByStore = &Main::StoredSeriesCount;
    return true;
}();

} // namespace
