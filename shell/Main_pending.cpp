// Steps of Main still to be built (the results store): empty steps so that the driver calls
// them in their place. Whoever builds one deletes it here and writes it in a file of their own.
#include "shell/Main.h"

namespace Main {

void StoreMonthResults(Integer&, Integer&) {}
void NextResultSet() {}

} // namespace Main
