// The results store's slots: sizing, reading with 0 where a slot holds no place, and the
// checked rows the month's writes go through.
#include "state/results_store.h"

#include <algorithm>
#include <exception>

namespace Main {

void ResultsStore::SizeSlot(int k, int months, const std::vector<int>& series, int reaches) {
    if (k != 0 && k != 1)
        basic::raise(basic::ErrSubscript);
    Slot& sl = slots_[k];
    sl.months = sl.reaches = sl.rowsPerMonth = 0;
    sl.firstRow.assign(1, 0);
    std::size_t rows = 0;
    for (int n : series) {
        rows += static_cast<std::size_t>(std::max(0, n));
        sl.firstRow.push_back(static_cast<int>(rows));
    }
    const std::size_t count =
        static_cast<std::size_t>(std::max(0, months)) * rows * std::max(0, reaches);
    try {
        // A run as long again reuses the slot's storage.
        sl.values.assign(count, 0.0f);
    } catch (const std::exception&) {
        sl = Slot{};
        basic::raise(basic::ErrOutOfMemory);
    }
    sl.months = std::max(0, months);
    sl.reaches = std::max(0, reaches);
    sl.rowsPerMonth = static_cast<int>(rows);
}

void ResultsStore::Clear() {
    slots_ = {};
}

int ResultsStore::Months(int k) const {
    const Slot* sl = slot(k);
    return sl ? sl->months : 0;
}

std::ptrdiff_t ResultsStore::Slot::rowStart(int g, int s, int m) const {
    if (g < 1 || g >= static_cast<int>(firstRow.size()) || m < 1 || m > months || s < 1 ||
        s > firstRow[g] - firstRow[g - 1])
        return -1;
    return (static_cast<std::ptrdiff_t>(m - 1) * rowsPerMonth + firstRow[g - 1] + s - 1) * reaches;
}

float ResultsStore::operator()(int k, int g, int s, int r, int m) const {
    const Slot* sl = slot(k);
    if (!sl || r < 1 || r > sl->reaches)
        return 0;
    const std::ptrdiff_t at = sl->rowStart(g, s, m);
    return at < 0 ? 0.0f : sl->values[at + r - 1];
}

float& ResultsStore::At(int k, int g, int s, int r, int m) {
    basic::Line<float> line = Row(k, g, s, m);
    line.Within(r, r);
    return line[r];
}

basic::Line<float> ResultsStore::Row(int k, int g, int s, int m) {
    const std::ptrdiff_t at = slot(k) ? slots_[k].rowStart(g, s, m) : -1;
    if (at < 0)
        basic::raise(basic::ErrSubscript);
    return {slots_[k].values.data() + at, 1, slots_[k].reaches};
}

} // namespace Main
