// The procedures the lower floors borrow from the higher ones, bound by start-up: the floods'
// damage to the riparian vegetation during the sand budget, and the results store's series
// counts that the catalogue reader checks.
#include "biology/Production.h"
#include "physical/Sediment.h"
#include "shell/Main.h"

namespace Main {

void BindModelHooks() {
    Sediment::VegetationFlooded.bind(&Production::FloodReachVegetation);
    SeriesKeptByStore.bind(&StoredSeriesCount);
}

} // namespace Main
