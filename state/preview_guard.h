// What an editor's preview may change of a run that is in progress, kept aside and put back:
// every variable of the state room declared as one a preview may change (the month's flows,
// stages and widths, the sand in storage, the production, vegetation and indicator-population
// state, the power-value sums, the scenario tables and the clock's test-time fields). Outside a
// run the guard keeps nothing, and a preview acts on the state as it stands.
#pragma once
#include <functional>

namespace Main {

class PreviewGuard {
public:
    // Keeps a copy of the run's state when a run is in progress.
    PreviewGuard();
    // Puts the kept state back.
    ~PreviewGuard();
    PreviewGuard(const PreviewGuard&) = delete;
    PreviewGuard& operator=(const PreviewGuard&) = delete;

    // Also keeps what the population set-up writes (equilibrium, reach shares, survivals,
    // link complements, SeJuv and MinAgeTaken), for a window that runs the set-up to look
    // at it.
    void KeepPopulationSetUp();

    // True when a copy was kept.
    bool active() const { return static_cast<bool>(restore_); }
    // Puts the kept state back now (it stays kept, so a later preview can be undone again).
    void Restore() const;

private:
    std::function<void()> restore_;
    std::function<void()> restoreSetUp_;
};

} // namespace Main
