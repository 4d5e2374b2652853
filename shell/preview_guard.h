// What an editor's preview may change of a run that is in progress, kept aside and put back:
// the month's flows, stages and widths, the sand in storage, the production, vegetation and
// indicator-population state, the power-value sums, the scenario tables and the clock's
// test-time fields. Outside a run the guard keeps nothing, and a preview acts on the state as
// it stands.
#pragma once
#include <functional>
#include <vector>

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
    bool active() const { return !restore_.empty(); }
    // Puts the kept state back now (it stays kept, so a later preview can be undone again).
    void Restore() const;

private:
    template <class T> void keep(T& variable);
    std::vector<std::function<void()>> restore_;
};

} // namespace Main
