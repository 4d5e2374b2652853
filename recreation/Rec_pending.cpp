// Steps of Rec still to be built: each is an empty step so that start-up, the driver and
// the menus call it in its place. Whoever builds one deletes it here and writes it in a file
// of their own.
#include "Rec.h"

namespace Rec {

void StepAnglingYear(Integer&) {}

} // namespace Rec
