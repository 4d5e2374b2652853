/*
 * Keeps the one observer in a function-local static; while it is empty, no step is left out.
 */
#include "shell/Main_trace.h"

namespace Main {

namespace {
StepObserver& observer() {
    static StepObserver o;
    return o;
}
} // namespace

void SetStepObserver(StepObserver o) { observer() = std::move(o); }

bool StepLeftOut(const char* name) {
    const StepObserver& o = observer();
    return o && o(name);
}

} // namespace Main
