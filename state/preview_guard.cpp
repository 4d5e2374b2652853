/*
 * Holds each snapshot taken during a run as a callable that writes it back; an empty callable
 * means nothing was kept.
 */
#include "state/preview_guard.h"

#include "state/Main_state.h"
#include "state/state.h"

namespace Main {

PreviewGuard::PreviewGuard() {
    if (RunInProgress != basic::False)
        restore_ = state::Keep(state::Preview);
}

void PreviewGuard::KeepPopulationSetUp() {
    // A repeated call during a run replaces the earlier copy with the state as it then stands.
    if (RunInProgress != basic::False)
        restoreSetUp_ = state::Keep(state::PopSetUp);
}

PreviewGuard::~PreviewGuard() {
    Restore();
}

void PreviewGuard::Restore() const {
    if (restore_)
        restore_();
    if (restoreSetUp_)
        restoreSetUp_();
}

} // namespace Main
