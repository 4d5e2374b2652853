// The shared state of Popsubs: every variable of its header, defined once.
#include "Popsubs.h"

namespace Popsubs {

basic::Array<float> AnglerHours;
basic::Array<float> TroutCatch;

Integer NSpecies = 0;
basic::Array<float> FoodConsRatio{basic::Bnd(0, 30), basic::Bnd(0, 20)};
basic::Array<float> BaseFoodConsRatio{basic::Bnd(0, 30), basic::Bnd(0, 20)};
basic::Array<float> OtherMortProp{basic::Bnd(0, 20)};

} // namespace Popsubs
