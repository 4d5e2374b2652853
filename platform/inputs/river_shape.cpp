// Whether a file's lines fit the river they are read for, from the file's description alone:
// a file written for another river (one tributary fewer, other reaches) would otherwise be
// read out of step, every value a line late, and refused for a value that is not at fault.
#include "platform/inputs/parameter_file.h"

#include <algorithm>

namespace inputs {

namespace {

bool blank(const std::string& line) {
    return basic::Trim(line).empty();
}

int first(const Repeat& r) {
    return r.first ? r.first() : 0;
}
int last(const Repeat& r) {
    return r.last ? r.last() : 0;
}

std::string plural(int n, const Holds& h) {
    return std::to_string(n) + " " + (n == 1 ? h.one : h.many);
}

// The outer index a head of the form `label` ("BeachMax-{1}-{2}") gives in `item`, or 0 when the
// item is no such head or `label` names no outer index. A plain scan, so that an item of any
// length is looked at in time proportional to it.
int outerNamed(const std::string& label, const std::string& item) {
    std::size_t i = 0;
    int outer = 0;
    for (std::size_t k = 0; k < label.size(); ++k) {
        if (label[k] == '{' && k + 2 < label.size() && label[k + 2] == '}' &&
            (label[k + 1] == '1' || label[k + 1] == '2')) {
            const std::size_t start = i;
            int v = 0;
            while (i < item.size() && item[i] >= '0' && item[i] <= '9' && i - start < 6)
                v = v * 10 + (item[i++] - '0');
            if (i == start || (i < item.size() && item[i] >= '0' && item[i] <= '9'))
                return 0;
            if (label[k + 1] == '1')
                outer = v;
            k += 2;
        } else if (i >= item.size() || item[i++] != label[k]) {
            return 0;
        }
    }
    return i == item.size() ? outer : 0;
}

// A line that may be the first of a row headed by its number: the number and as many items as
// the writer writes.
bool isRow(const std::string& line, const Line& head, const At& at) {
    const auto items = trimmedItems(line);
    return static_cast<int>(items.size()) == itemsWritten(head, at) && !items.empty() &&
           basic::IsNumberText(items[0]);
}

std::string valuesText(int n) {
    return n == 1 ? "its value" : "its " + std::to_string(n) + " values";
}

} // namespace

std::string riverMismatch(const ParameterFile& file, const std::vector<std::string>& read,
                          int* from) {
    int concerns = 0;
    if (!from)
        from = &concerns;
    std::vector<std::string> lines = read;
    // Blank lines after the last are passed over, as an editor may leave them.
    while (!lines.empty() && blank(lines.back()))
        lines.pop_back();
    const int size = static_cast<int>(lines.size());
    const std::string notThisFile = "is not a " + file.kind + ": ";
    auto lineText = [](int k) { return "line " + std::to_string(k + 1); };
    auto blankAt = [&](int k, const Block& b) {
        *from = k + 1;
        return lineText(k) + " is blank, where a line of " +
               (b.holds.what.empty() ? "the " + file.kind : b.holds.what) + " belongs";
    };
    int at = 0; // the line the next block starts on, 0 first
    for (std::size_t bi = 0; bi < file.blocks.size(); ++bi) {
        const Block& b = file.blocks[bi];
        const bool lastBlock = bi + 1 == file.blocks.size();
        const bool byRiver = !b.holds.one.empty() && b.outer.first;
        const Line& head = b.lines.front();
        if (bi == 0 && head.head == Line::Name) {
            // The file's own first line: its name and its values.
            const At at0{first(b.outer), first(b.inner), 1};
            const auto items = trimmedItems(size > 0 ? lines[0] : std::string());
            bool numbers = static_cast<int>(items.size()) == itemsWritten(head, at0);
            for (std::size_t k = 1; numbers && k < items.size(); ++k)
                numbers = basic::IsNumberText(items[k]);
            const std::string label = head.labelOf ? head.labelOf(at0) : nameAt(head.label, at0);
            *from = 1;
            if (!numbers || basic::UCase(items[0]) != basic::UCase(label))
                return notThisFile + lineText(0) + " is not \"" + label + "\" and " +
                       valuesText(itemsWritten(head, at0) - 1);
        }
        if (head.head == Line::Index) {
            // Rows headed by their number: a fixed block holds its own, a block the river sets
            // as many as the file gives, counted.
            const int o1 = first(b.outer), o2 = last(b.outer);
            const int blockStart = at + 1;
            int rows = 0;
            for (int o = o1; byRiver || o <= o2; ++o, ++rows) {
                const At atRow{o, first(b.inner), 1};
                if (at < size && blank(lines[at]))
                    return blankAt(at, b);
                if (at >= size || !isRow(lines[at], head, atRow)) {
                    if (byRiver)
                        break;
                    *from = at + 1;
                    return notThisFile + lineText(at) + " is not a row of " + b.holds.what +
                           " (its number and " + std::to_string(itemsWritten(head, atRow) - 1) +
                           " values)";
                }
                at += linesOfRepeat(b, o);
            }
            *from = blockStart;
            if (byRiver && rows != o2 - o1 + 1)
                return "was written for " + plural(rows, b.holds) + ", but " + b.holds.river + " " +
                       std::to_string(o2 - o1 + 1);
            continue;
        }
        if (!byRiver || !lastBlock) {
            // Lines the writer writes as they stand: any but blank ones.
            const int n = linesOfBlock(b);
            for (int k = at; k < std::min(at + n, size); ++k)
                if (blank(lines[k]))
                    return blankAt(k, b);
            at = std::min(at + n, size);
            continue;
        }
        // The last block, a repeat for each of the river's own: its lines counted, and the outer
        // index its first line's head names.
        for (int k = at; k < size; ++k)
            if (blank(lines[k]))
                return blankAt(k, b);
        *from = at + 1;
        const int o1 = first(b.outer), o2 = last(b.outer), repeats = o2 - o1 + 1;
        const int perRepeat = linesOfRepeat(b, o1);
        const int perInner = perRepeat / std::max(1, last(b.inner) - first(b.inner) + 1);
        const int held = std::max(0, size - at);
        int firstNamed = 0, lastNamed = 0;
        if (head.head == Line::Name && perInner > 0)
            for (int k = at; k < size; k += perInner) {
                const auto items = trimmedItems(lines[k]);
                if (const int o = items.empty() ? 0 : outerNamed(head.label, items[0])) {
                    if (firstNamed == 0)
                        firstNamed = o;
                    lastNamed = o;
                }
            }
        const std::string river = b.holds.river + " " + b.holds.many + " " + std::to_string(o1) +
                                  " to " + std::to_string(o2);
        if (firstNamed > 0 && (firstNamed != o1 || lastNamed != o2))
            return "holds " + b.holds.what + " for " + b.holds.many + " " +
                   std::to_string(firstNamed) + " to " + std::to_string(lastNamed) + ", but " +
                   river;
        if (held != repeats * perRepeat) {
            if (firstNamed == 0 && held > 0 && perRepeat > 0 && held % perRepeat == 0)
                return "holds " + b.holds.what + " for " + plural(held / perRepeat, b.holds) +
                       ", but " + river;
            return "holds " + std::to_string(held) + " lines of " + b.holds.what + ", but " +
                   river + ", which need " + std::to_string(repeats * perRepeat);
        }
    }
    return {};
}

} // namespace inputs
