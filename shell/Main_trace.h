// Every loader and submodel step that start-up and the driver call goes through Step with its
// qualified name, so the order of a start-up or a run can be watched: an observer sees each
// name before the call and may leave the call out (tests record the order that way).
#pragma once
#include <functional>
#include <string>

namespace Main {

// Returns true to leave the call out.
using StepObserver = std::function<bool(const std::string& name)>;
void SetStepObserver(StepObserver observer);

bool StepLeftOut(const char* name);

template <class F> void Step(const char* name, F&& call) {
    if (!StepLeftOut(name))
        call();
}

} // namespace Main
