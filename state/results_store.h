// The results store's values: for each of the two run slots, the value of every series of the
// graphs its run stores, by reach and month of the run.
#pragma once
#include "platform/basic/basic.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Main {

// A slot is sized once, when its run starts, for that run's months and the series of the
// graphs it stores, so a run never grows it and a physical-only run holds no biology. The
// reaches of one series and month lie side by side: a month is written row by row, each row
// checked once.
class ResultsStore {
public:
    // The places a run's readers may ask a slot for: graphs 1..graphs, series 1..series,
    // reaches 1..reaches (the catalogue's and the river's sizes), over the run's months.
    struct Extent {
        int graphs = 0, series = 0, reaches = 0;
    };
    // Slot `slot` afresh, every value 0, for `months` months of the places in `extent`, of
    // which it keeps series 1..stored[g - 1] of graphs g = 1..stored.size(). Error 7 when it
    // cannot be had (the slot then holds nothing).
    void SizeSlot(int slot, int months, const std::vector<int>& stored, Extent extent);
    // Nothing held in either slot.
    void Clear();
    // The months slot `slot` is sized for; 0 for a slot that holds nothing.
    int Months(int slot) const;

    // Whether (slot, g, s, r, m) lies in a slot's extent: slot 0 or 1, within the extent it
    // was sized for, month 1..Months(slot).
    bool Covers(int slot, int g, int s, int r, int m) const;
    // The stored value; 0 for a place of the extent the slot keeps nothing of (a graph a
    // physical-only run does not store, a month its run has not reached). Error 9 outside the
    // extent: a reader's index fault never reads as zeros.
    float operator()(int slot, int g, int s, int r, int m) const;
    // A place the slot keeps, to write; error 9 elsewhere.
    float& At(int slot, int g, int s, int r, int m);
    // Reaches 1..reaches of series s of graph g at month m, to write; error 9 unless the slot
    // keeps that row.
    basic::Line<float> Row(int slot, int g, int s, int m);

private:
    struct Slot {
        Extent extent;
        int months = 0, rowsPerMonth = 0;
        std::vector<int> firstRow; // graph g's series rows: firstRow[g - 1] .. firstRow[g] - 1
        // The values a year of months at a time: blocks of that size fit the memory the model
        // has already used and let go (the workbooks read at start-up), where one block for
        // the whole run would be taken afresh from the system at every first run.
        std::vector<std::vector<float>> years;
        // Where the row of (g, s, m) begins; null where the slot holds none.
        const float* rowStart(int g, int s, int m) const;
    };
    const Slot* slot(int k) const { return k == 0 || k == 1 ? &slots_[k] : nullptr; }
    std::array<Slot, 2> slots_;
};

// Asked for every reach of every map and graph each month: kept where the callers inline it.
inline bool ResultsStore::Covers(int k, int g, int s, int r, int m) const {
    const Slot* sl = slot(k);
    return sl && g >= 1 && g <= sl->extent.graphs && s >= 1 && s <= sl->extent.series && r >= 1 &&
           r <= sl->extent.reaches && m >= 1 && m <= sl->months;
}

inline float ResultsStore::operator()(int k, int g, int s, int r, int m) const {
    if (!Covers(k, g, s, r, m))
        basic::raise(basic::ErrSubscript);
    const float* row = slots_[k].rowStart(g, s, m);
    return row ? row[r - 1] : 0.0f;
}

} // namespace Main
