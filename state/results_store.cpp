// The results store's slots: sizing, reading checked against the slot's extent, and the
// checked rows the month's writes go through.
#include "state/results_store.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Main {

namespace {
constexpr int MonthsPerBlock = 12;
}

void ResultsStore::SizeSlot(int k, int months, const std::vector<int>& stored, Extent extent) {
    if (k != 0 && k != 1)
        basic::raise(basic::ErrSubscript);
    Slot& sl = slots_[k];
    sl.extent = {};
    sl.months = sl.rowsPerMonth = 0;
    sl.firstRow.assign(1, 0);
    std::size_t rows = 0;
    for (int n : stored) {
        rows += static_cast<std::size_t>(std::max(0, n));
        sl.firstRow.push_back(static_cast<int>(rows));
    }
    const int m = std::max(0, months);
    const std::size_t reaches = static_cast<std::size_t>(std::max(0, extent.reaches));
    // A year's block of a river and catalogue no memory holds is refused, not wrapped around.
    const std::size_t most = std::vector<float>().max_size() / MonthsPerBlock;
    try {
        if (reaches != 0 && rows > most / reaches)
            throw std::length_error("results store");
        const std::size_t perMonth = rows * reaches;
        // A run as long again reuses the slot's storage.
        sl.years.resize(static_cast<std::size_t>((m + MonthsPerBlock - 1) / MonthsPerBlock));
        for (std::size_t b = 0; b < sl.years.size(); ++b) {
            const int inBlock = std::min(MonthsPerBlock, m - static_cast<int>(b) * MonthsPerBlock);
            sl.years[b].assign(static_cast<std::size_t>(inBlock) * perMonth, 0.0f);
        }
    } catch (const std::exception&) {
        sl = Slot{};
        basic::raise(basic::ErrOutOfMemory);
    }
    sl.extent = {std::max(0, extent.graphs), std::max(0, extent.series), int(reaches)};
    sl.months = m;
    sl.rowsPerMonth = static_cast<int>(rows);
}

void ResultsStore::Clear() {
    slots_ = {};
}

int ResultsStore::Months(int k) const {
    const Slot* sl = slot(k);
    return sl ? sl->months : 0;
}

const float* ResultsStore::Slot::rowStart(int g, int s, int m) const {
    if (g < 1 || g >= static_cast<int>(firstRow.size()) || m < 1 || m > months || s < 1 ||
        s > firstRow[g] - firstRow[g - 1])
        return nullptr;
    const int block = (m - 1) / MonthsPerBlock, within = (m - 1) % MonthsPerBlock;
    const std::size_t at =
        (static_cast<std::size_t>(within) * rowsPerMonth + firstRow[g - 1] + s - 1) *
        static_cast<std::size_t>(extent.reaches);
    return years[static_cast<std::size_t>(block)].data() + at;
}

float& ResultsStore::At(int k, int g, int s, int r, int m) {
    basic::Line<float> line = Row(k, g, s, m);
    line.Within(r, r);
    return line[r];
}

basic::Line<float> ResultsStore::Row(int k, int g, int s, int m) {
    const float* row = slot(k) ? slots_[k].rowStart(g, s, m) : nullptr;
    if (!row)
        basic::raise(basic::ErrSubscript);
    // The slot's own storage: the row was found through the slot held here.
    return {const_cast<float*>(row), 1, slots_[k].extent.reaches};
}

} // namespace Main
