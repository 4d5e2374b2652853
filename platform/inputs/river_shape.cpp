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

int first(const Repeat& r, const At& context) {
    return r.first ? r.first(context) : 0;
}
int last(const Repeat& r, const At& context) {
    return r.last ? r.last(context) : 0;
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

// The walk of riverMismatch: the file's lines block by block, each block told from the line
// it starts on.
class RiverShape {
public:
    RiverShape(const ParameterFile& file, const std::vector<std::string>& read, int* from,
               const Staged* soFar)
        : file_(file), lines_(read), from_(*from), soFar_(soFar), context_{0, 0, 1, soFar} {
        // Blank lines after the last are passed over, as an editor may leave them.
        while (!lines_.empty() && blank(lines_.back()))
            lines_.pop_back();
        size_ = static_cast<int>(lines_.size());
    }

    std::string mismatch() {
        for (std::size_t bi = 0; bi < file_.blocks.size(); ++bi) {
            const Block& b = file_.blocks[bi];
            const bool byRiver = !b.holds.one.empty() && b.outer.first;
            const Line& head = b.lines.front();
            std::string why;
            if (bi == 0 && head.head == Line::Name)
                why = firstLine(b);
            if (why.empty())
                why = head.head == Line::Index                   ? rows(b, byRiver)
                      : byRiver && bi + 1 == file_.blocks.size() ? riverRepeats(b)
                                                                 : fixedLines(b);
            if (!why.empty())
                return why;
        }
        return {};
    }

private:
    static std::string lineText(int k) { return "line " + std::to_string(k + 1); }
    std::string notThisFile() const { return "is not a " + file_.kind + ": "; }

    std::string blankAt(int k, const Block& b) {
        from_ = k + 1;
        return lineText(k) + " is blank, where a line of " +
               (b.holds.what.empty() ? "the " + file_.kind : b.holds.what) + " belongs";
    }

    // The file's own first line: its name and its values.
    std::string firstLine(const Block& b) {
        const Line& head = b.lines.front();
        const At at0{first(b.outer, context_), first(b.inner, context_), 1, soFar_};
        const auto items = trimmedItems(size_ > 0 ? lines_[0] : std::string());
        bool numbers = static_cast<int>(items.size()) == itemsWritten(head, at0);
        for (std::size_t k = 1; numbers && k < items.size(); ++k)
            numbers = basic::IsNumberText(items[k]);
        const std::string label = head.labelOf ? head.labelOf(at0) : nameAt(head.label, at0);
        from_ = 1;
        if (!numbers || basic::UCase(items[0]) != basic::UCase(label))
            return notThisFile() + lineText(0) + " is not \"" + label + "\" and " +
                   valuesText(itemsWritten(head, at0) - 1);
        return {};
    }

    // Rows headed by their number: a fixed block holds its own, a block the river sets as many
    // as the file gives, counted.
    std::string rows(const Block& b, bool byRiver) {
        const Line& head = b.lines.front();
        const int o1 = first(b.outer, context_), o2 = last(b.outer, context_);
        const int blockStart = at_ + 1;
        int rows = 0;
        for (int o = o1; byRiver || o <= o2; ++o, ++rows) {
            const At atRow{o, first(b.inner, context_), 1, soFar_};
            if (at_ < size_ && blank(lines_[at_]))
                return blankAt(at_, b);
            if (at_ >= size_ || !isRow(lines_[at_], head, atRow)) {
                if (byRiver)
                    break;
                from_ = at_ + 1;
                return notThisFile() + lineText(at_) + " is not a row of " + b.holds.what +
                       " (its number and " + std::to_string(itemsWritten(head, atRow) - 1) +
                       " values)";
            }
            at_ += linesOfRepeat(b, o, soFar_);
        }
        from_ = blockStart;
        if (byRiver && rows != o2 - o1 + 1)
            return "was written for " + plural(rows, b.holds) + ", but " + b.holds.river + " " +
                   std::to_string(o2 - o1 + 1);
        return {};
    }

    // Lines the writer writes as they stand: any but blank ones.
    std::string fixedLines(const Block& b) {
        const int n = linesOfBlock(b, soFar_);
        for (int k = at_; k < std::min(at_ + n, size_); ++k)
            if (blank(lines_[k]))
                return blankAt(k, b);
        at_ = std::min(at_ + n, size_);
        return {};
    }

    // The last block, a repeat for each of the river's own: its lines counted, and the outer
    // index its first line's head names.
    std::string riverRepeats(const Block& b) {
        for (int k = at_; k < size_; ++k)
            if (blank(lines_[k]))
                return blankAt(k, b);
        from_ = at_ + 1;
        const Line& head = b.lines.front();
        const int o1 = first(b.outer, context_), o2 = last(b.outer, context_),
                  repeats = o2 - o1 + 1;
        const int perRepeat = linesOfRepeat(b, o1, soFar_);
        const int perInner =
            perRepeat / std::max(1, last(b.inner, context_) - first(b.inner, context_) + 1);
        const int held = std::max(0, size_ - at_);
        int firstNamed = 0, lastNamed = 0;
        if (head.head == Line::Name && perInner > 0)
            for (int k = at_; k < size_; k += perInner) {
                const auto items = trimmedItems(lines_[k]);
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
        return {};
    }

    const ParameterFile& file_;
    std::vector<std::string> lines_;
    int size_ = 0;
    int& from_;
    const Staged* soFar_;
    const At context_;
    int at_ = 0; // the line the next block starts on, 0 first
};

} // namespace

std::string riverMismatch(const ParameterFile& file, const std::vector<std::string>& read,
                          int* from, const Staged* soFar) {
    int concerns = 0;
    return RiverShape(file, read, from ? from : &concerns, soFar).mismatch();
}

} // namespace inputs
