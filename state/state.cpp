/*
 * Holds one list of every declared variable and runs sizing, reset and keeping over it. Each Entry
 * adds itself when constructed; the functions here pick entries by tag or count and leave the work
 * to their virtual methods. Bounds are read from the river sizes and counts as they stand, so
 * those must be set before sizing.
 */
#include "state/state.h"

#include "state/Main_state.h"
#include "state/Physical_state.h"
#include "state/Production_state.h"

#include <algorithm>
#include <unordered_map>

namespace state {

namespace {
std::vector<Entry*>& registry() {
    // Built on the first call, so entries constructed during static initialisation can register
    // whatever order their files start in.
    static std::vector<Entry*> entries;
    return entries;
}
} // namespace

basic::Bnd Dim::bounds(const basic::Integer* standIn, int value) const {
    switch (kind) {
    case Reaches:
        return {lo, Main::NReaches};
    case SimReaches:
        return {Main::FirstReach, Main::LastReach};
    case Slices:
        return {lo, Physical::NSlices};
    case IndPops:
        return {lo, Production::NIndPops};
    case Counted:
        // With times 2, hi 1 and least 3, a count of 4 gives an upper bound of 9 and a count of 0
        // gives 3.
        return {lo, std::max(times * (count == standIn ? value : int(*count)) + hi, least)};
    case Fixed:
        break;
    }
    return {lo, hi};
}

Entry::Entry(const char* module, const char* name, unsigned tags)
    : module_(module), name_(name), tags_(tags) {
    registry().push_back(this);
}

const std::vector<Entry*>& Entries() {
    return registry();
}

void SizeToRiver() {
    for (Entry* e : registry())
        e->sizeToRiver();
}

void SizeBy(const basic::Integer& count) {
    for (Entry* e : registry())
        if (e->follows(&count))
            e->sizeAfresh();
}

void SizeByKeeping(const basic::Integer& count) {
    for (Entry* e : registry())
        if (e->follows(&count))
            e->sizeKeeping();
}

Entry& EntryOf(const void* object) {
    // Steps size their tables every month: the entries are found by address, not by a search.
    static std::unordered_map<const void*, Entry*> byObject;
    // Entries are only ever added, so a differing size means some registered since the map was
    // built.
    if (byObject.size() != registry().size()) {
        byObject.clear();
        for (Entry* e : registry())
            byObject.emplace(e->object(), e);
    }
    const auto found = byObject.find(object);
    if (found == byObject.end())
        basic::raise(basic::ErrSubscript, "not a declared module variable");
    return *found->second;
}

void ResetToStart() {
    for (Entry* e : registry())
        e->resetToStart();
}

void ResetRunResults() {
    for (Entry* e : registry())
        if ((e->tags() & RunResult) != 0) {
            // Reset must come first: it erases river-sized arrays, which sizeToRiver then
            // dimensions again.
            e->resetToStart();
            e->sizeToRiver();
        }
}

std::function<void()> Keep(unsigned tags) {
    std::vector<std::function<void()>> kept;
    for (const Entry* e : registry())
        if ((e->tags() & tags) != 0)
            kept.push_back(e->keep());
    return [kept = std::move(kept)] {
        for (const auto& put : kept)
            put();
    };
}

} // namespace state
