// A parameter file described once, as data: each value's name as the file and its messages give
// it, its place in the layout, the variable it fills, its type and domain, and the rules that
// tie the values of one line together. The reader, the writer, the editors' check of a typed
// value and the bounds test all walk the one description, so a value added to it is read,
// written, checked and tried at its bounds without another line elsewhere.
//
// How to describe a file. A file is a list of blocks; a block is a list of lines repeated for
// each index of up to two ranges (a reach, then a storage type; a row of a pattern); a line
// starts with its head (a quoted name, the block's index as a number, or nothing) and holds
// values, each bound to a variable of the state room: a scalar, or a table's entry whose
// subscripts are taken from the indices (Outer, Inner) and the value's place on its line
// (Place, 1 for the first value), each plus an offset. In names, "{1}", "{2}" and "{p}" stand
// for the outer and inner index and the place. For example, the lines
//     "ErodeRate",.02
//     "SandDest()",.25,.25,.5
//     "BeachMax-2-1",1            (for each reach 2..13 and each type 1..3)
// are described by
//     using namespace inputs::layout;
//     const inputs::ParameterFile Phy{"physical parameter file", {
//         block({line("ErodeRate", {value("ErodeRate", ErodeRate, Share)})}),
//         block({line("SandDest()", {values(3, "SandDest({p})",
//                                           entry(SandDest, {place()}), Share)},
//                     {sumAtMost(1, 1, 3, "the shares of SandDest()")})}),
//         block({line("BeachMax-{1}-{2}", {value("BeachMax-{1}-{2}",
//                                                entry(BeachMax, {outer(), inner()}),
//                                                BeachTop, Kind::Integer)})},
//               repeat([] { return FirstReach; }, [] { return LastReach; }),
//               repeat(1, 3)),
//     }};
// (see physical/Sediment_parfile.cpp for a whole file) and then inputs::readWhole(Phy, path)
// reads a file (refusing it whole, naming the line, the
// value and its range), inputs::writeFile(Phy, out) writes one, inputs::editRefusal(Phy,
// ErodeRate, {}, typed) checks an editor's value with the reader's message, and
// inputs::forEachValue(Phy, ...) gives every value with its place for the bounds test.
//
// Porting a file's reader onto a description: (1) write the description beside the reader, in
// file order, the domains it already declares and its messages' names as the values' names;
// (2) replace the reading loop and its copies by readWhole (a staged copy of each variable is
// filled and swapped in only when the whole file is taken) and the writer's body by writeFile;
// a file whose line count follows the river (a row for each tributary, curves for each reach)
// has its blocks say what they hold (holding), for the words of its refusals; (3) let each
// editor of the file check a typed value with editRefusal and its line's rules with
// editRuleRefusal; (4) walk it in its bounds test with edges::runAtDescribedBounds
// (biology/tests/parameter_edges.h). A rule the kinds here do not give is added here, once, for
// every file.
//
// Files of sections, counts and texts (the recreation parameter file is one): a block's rules
// may tie a value through all its repeats (shares of the reaches that sum to 1); a line may
// be a whole text (a trip type's name, a fixed heading), a heading that the reading looks for
// (seek), a line that is there only when a value read before it says so (when), a line of
// print zones or with a quoted label after its values; a value may be a count that sizes the
// later tables (sizesLaterTables), its tables staged at the size the file gives
// (entryStagedFrom), and a repeat or a number of values may follow what the file has given so
// far (asReadSoFar).
// stage() reads a file without putting it in place, so that a file of two sections, each read
// on its own, is taken only when both are.
//
// Files of names among numbers, read by position (the production parameter file is one): a
// line may mix kinds in its print zones (rates, whole water levels and a population's name
// last, read freely: textItem), a line may be a column of values one to a line (column), a
// value may be named from what the file has given before it ("VegGrowth of vegetation type 2
// (shrub)": named), and a table whose entries beyond the file's counts keep what they hold is
// filled through entryKeepingUnread rather than entry.
//
// Files of species (the population parameter file is one): a value's name and a rule's words
// may follow what the file has given so far (a species' name read before them: named,
// saying), and a value's domain too (a type number up to the file's species count and its
// food types: bounded); a name may be one text item among a line's values, quoted as it needs
// (textItem); a truth may be written True / False (truthWords); a line's values may stand one
// to a line (column); a subscript may be worked out from the indices (derived: a factor and a
// stage from one running index, so that a species' lines and its responses share one block,
// the species' own lines onlyWhere the running index is at its first or last); a value may be
// one the reading keeps for itself (keptByReading: a count of the file that the model does not
// keep, the writer writing its own), and a value that decides the lines after it says so
// (shapingLaterLines: a flag a later line's `when` reads; a count does by itself); a block
// may repeat to the end of the file (toEnd), and its rules may sum a value of its repeats in
// groups by another value of their lines (sumAtMostBy: the links' diet shares by predator).
#pragma once
#include "platform/basic/basic.h"
#include "platform/inputs/input_report.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace inputs {

class Staged;

// Where one value stands: the indices of the repeats around its line and its place on it; and,
// while a file is read, what it has given so far (`soFar`, null while a file is written or an
// editor checks a value), for the description's callbacks to read through asReadSoFar.
struct At {
    int outer = 0, inner = 0, place = 1;
    const Staged* soFar = nullptr;
};

// How a value is read and written: a single-precision number, a 32- or 16-bit whole number,
// a truth value (#TRUE# / #FALSE#), or a text: a whole line (the only value of a Text line) or,
// on a line of values, one item read freely (up to a comma or the line's end, quotes dropped)
// and written in print zones as a name, quoted only where it must be to read back (nameItem),
// so there the line's last item; on a comma line quoted.
enum class Kind { Single, Long, Integer, Truth, Text };

// One subscript of an array element: an index of the repeats or the place, plus an offset.
struct Sub {
    enum From { Outer, Inner, Place, Fixed } from = Fixed; // Fixed: `plus` itself
    int plus = 0;
    // Set: the subscript worked out from the indices (a habitat factor and a life stage from
    // one running index), in place of the rest.
    std::function<int(const At&)> by = {};
    int of(const At& at) const {
        if (by)
            return by(at);
        return plus + (from == Outer   ? at.outer
                       : from == Inner ? at.inner
                       : from == Place ? at.place
                                       : 0);
    }
};

// The variable a value fills, told as a number either way (every kind a file holds is exact
// as a double). A staged copy is what a reader fills; only a whole file's copies are swapped in.
class Target {
public:
    struct Holder {
        virtual ~Holder() = default;
        virtual const void* variable() const = 0;
        virtual double get(const void* var, const At& at) const = 0;
        virtual void set(void* var, const At& at, double v) const = 0;
        // A copy of the variable to read into: an array as it is dimensioned now, all zero, or
        // as the file read so far (at.soFar) dimensions it.
        virtual std::shared_ptr<void> staged(const At& at) const = 0;
        virtual void swapIn(void* staged) const = 0;
        // A text variable's value (Kind::Text); a number has none.
        virtual std::string text(const void* /*var*/, const At& /*at*/) const { return {}; }
        virtual void setText(void* /*var*/, const At& /*at*/, const std::string& /*v*/) const {}
    };
    explicit Target(std::shared_ptr<const Holder> h) : h_(std::move(h)) {}
    const Holder& operator*() const { return *h_; }
    const Holder* operator->() const { return h_.get(); }

private:
    std::shared_ptr<const Holder> h_;
};

// The range of one repeat, taken when the file is read or written (the river's reaches, its
// tributaries), from the file read so far where it follows a count of the file (At::soFar).
struct Repeat {
    std::function<int(const At&)> first, last;
};

// One value of a line (or `count` values of one kind, at places `place`.. on).
struct Value {
    std::string name; // "{1}", "{2}", "{p}" stand for the indices and the place
    Target target;
    Domain domain;
    Kind kind = Kind::Single;
    int count = 1;
    // Set: the number of values, from the indices (a species' ages), in place of `count`.
    std::function<int(const At&)> countAt = {};
    // Set: the value is a count that sizes later tables. When the whole file is taken it is
    // put in place first and this called (to dimension the tables that follow it), and only
    // then are the file's other values put in place. A count shapes the lines after it too.
    std::function<void()> sizesLaterTables = {};
    // Set: the name from the indices and what the file has given so far (a species' name
    // read before it, through asReadSoFar()), in place of `name`.
    std::function<std::string(const At&)> nameOf = {};
    // Set: the domain from what the file has given so far (a type number up to the file's
    // species count and its three food types), in place of `domain`.
    std::function<Domain(const At&)> domainOf = {};
    // A Truth written as the words True and False rather than #TRUE# and #FALSE#.
    bool words = false;
    // The reading keeps the value for itself (the number of habitat factors a file holds,
    // where the model always keeps all of them): its variable is never put in place and keeps
    // what it holds, and the writer writes that. asReadSoFar() gives what the file said while
    // it is read.
    bool keptByReading = false;
    // The value decides the shape of the lines after it (a count of rows, a flag that a later
    // line's `when` reads): the bounds walk tries it outside its domain but keeps it as it
    // stands in its mixes, so that the lines walked stay the lines written.
    bool shapesLaterLines = false;
};

// Values summed as the model adds them: in single precision, one after another in file order
// (the sand a month brings split by SandDest(1) + SandDest(2) + SandDest(3), a predator's diet
// shares added link by link). Every rule that sums, and every test that makes values hold a
// rule, sums so, so that a file the reader takes is one whose shares the model finds whole.
float addedAsTheModel(float sum, double next);
float sumAsTheModel(const std::vector<double>& values);

// The name and the domain of `v` at `at`, as the reader tells them.
std::string nameOf(const Value& v, const At& at);
Domain domainOf(const Value& v, const At& at = {});

// A rule over the values at places first..last of one line: their sum at most `bound`, or
// above it, or each not below the one before it (Ascending); `says` is what the refusal names
// them as ("the shares of SandDest()", for Ascending each value: "the mile of point {p}") or,
// for a sum that must lie above the bound, the whole refusal.
// WholeOrNone: their sum lies within `tolerance` of `bound`, or they are all 0 ("the effort
// shares of the reaches sum to .75; they must sum to 1 (or all be 0)").
//
// SumAtMostBy (a block's rule only): through the block's repeats, the values at place `first`
// summed in groups by the value at place `key` of the same line (the diet shares of the links
// by their predator's type), each group's sum at most `bound` as single precision adds them
// in file order (addedAsTheModel); `says` names a group, "{k}" standing for its key ("the
// LinkFoodProp of the trophic links in which type {k} is the predator"), and the refusal adds the
// group's lines:
// "... (lines 330, 331) sum to 1.1; they must sum to at most 1".
struct Rule {
    enum Kind { SumAtMost, SumAbove, Ascending, WholeOrNone, SumAtMostBy } kind = SumAtMost;
    double bound = 1;
    int first = 1, last = 1;
    std::string says;
    double tolerance = 0;
    int key = 0; // SumAtMostBy: the place of the value that groups
    // Set: what the refusal names from the indices and what the file has given so far, in
    // place of `says`.
    std::function<std::string(const At&)> saysOf = {};
};

// Heads: a quoted name, the outer index as a number, nothing; Text: the line is one whole
// text, read into its Text value or, with none, the fixed `label` (passed over when read,
// written as it stands); Seek: the reading passes over lines up to one that reads `label` in
// any case (refused when there is none), and the writer writes `label`; Rest: the lines up to
// the end of the file or of its section, kept as they stand in the list of texts its Text value
// fills (keptLines), and written back so.
struct Line {
    enum Head { Name, Index, None, Text, Seek, Rest } head = Name;
    std::string label; // the head's name; "{1}", "{2}" stand for the indices
    std::vector<Value> values;
    std::vector<Rule> rules;
    // Set: the head's name from the indices (a month's name), in place of `label`.
    std::function<std::string(const At&)> labelOf = {};
    // Set: the line is there only where this holds (read through asReadSoFar(), so that a value
    // read before it on the file decides).
    std::function<bool(const At&)> when = {};
    // The values written in print zones (a leading blank or minus sign, a trailing blank,
    // 14-character zones) rather than separated by commas; read alike.
    bool zoned = false;
    // Not empty: a quoted label after the values (12,"S"), read and passed over.
    std::string tail = {};
    // The values one to a line (a column: a species' monthly weights), each as a line of print
    // zones holds it; read alike. The line's rules are told naming the lines its values span
    // ("lines 17 to 28: ").
    bool column = false;
};

// A block repeated to the end of the file (the trophic links after the species): the outer
// index runs 1, 2, ... while anything but blank lines is left, the number of repeats read is
// put in `tally` (staged and put in place with the file), the writer and forEachValue take
// as many repeats as `tally` holds, and more than `most` repeats are refused: "line 340: the
// file holds more than 200 trophic links" (`what` names them).
struct ToEnd {
    Target tally;
    int most = 0;
    std::string what;
};

// What a block's lines hold, and what its outer repeat runs over where the river sets it, for
// the words of the river's shape check (riverMismatch): the "beach curves" of each one "reach"
// of many "reaches" that "the river simulates". `one` empty: the block's repeats are fixed.
struct Holds {
    std::string what;
    std::string one = {}, many = {}, river = {};
};

struct Block {
    std::vector<Line> lines;
    Repeat outer, inner; // unset: once
    // Rules over the values at places first..last of the block's lines through all its
    // repeats, told naming the lines they span.
    std::vector<Rule> rules = {};
    // Set: the block's outer repeat runs to the end of the file, in place of `outer`.
    std::shared_ptr<const ToEnd> toEnd = {};
    Holds holds = {};
};

struct ParameterFile {
    std::string kind; // "physical parameter file"
    std::vector<Block> blocks;
    // Not empty: the file is a section of a longer one, ended by a line that reads this in any
    // case (the angling section before "RAFTING"); else it ends with the file.
    std::string sectionEndsAt = {};
};

// Why a file's lines (`lines`, as the reader holds them) do not have the shape the blocks give
// for the river as it stands, worked out from the blocks that say what they hold (Holds), or
// "" when they do; `from`, when given, is set to the line (1 first) the reason concerns: the
// first of the block it counts. The first line is the file's own (its head and values), the
// blocks of fixed repeats hold the lines the writer writes for them, a block whose repeats the
// river sets (Holds::one) holds a repeat for each: rows headed by their number are counted
// ("was written for 1 tributary, but the river has 2"), and the last block's lines are
// counted, with the outer index its first line's head names ("holds beach curves for reaches 2
// to 4, but the river simulates reaches 2 to 5"). A blank line inside the file is told where
// it stands. The reader adds the reason to its refusal of a line that departs from the
// description at or after the line the reason concerns.
std::string riverMismatch(const ParameterFile& file, const std::vector<std::string>& lines,
                          int* from = nullptr, const Staged* soFar = nullptr);

// A file whose lines do not have the shape its description gives (a line of a value more or
// less, another head, a blank line, lines after the last), for the river as it stands.
struct Misshapen : Refused {
    using Refused::Refused;
};

// The items a line holds at `at` as the writer writes it: its head, its values and its tail.
int itemsWritten(const Line& line, const At& at);
// The lines the writer writes for the outer index `outer` of `b` (every inner repeat's lines),
// as the repeats stand now (or as the file read so far, `soFar`, sets them).
int linesOfRepeat(const Block& b, int outer, const Staged* soFar = nullptr);
// The lines the writer writes for every outer repeat of `b`, as the repeats stand now.
int linesOfBlock(const Block& b, const Staged* soFar = nullptr);

// "{1}", "{2}" and "{p}" of a name replaced by the indices and the place.
std::string nameAt(const std::string& name, const At& at);

// Reads the file at `path` as `file` describes it, line by line: each line must hold the head
// and the number of values the description lays out there, and nothing but blank lines may
// follow the last (or the line that ends the file's section); the first line that departs
// raises Misshapen naming it ("line 1 holds 45 values; the description gives 5", "line 26 is
// "BeachMax-2-1" where "FinesSettleDays" belongs", with riverMismatch's reason where a block the
// river sizes starts at or before it). Each value is checked against its domain and
// each line against its rules, into staged copies of the variables it fills; only when the
// whole file is taken are they swapped into place. A value outside its domain or a broken rule
// raises Refused naming the line ("line 14: ErodeRate is -.01; it must lie in 0 to 1"); what
// the text layer raises (a missing file, a number that is none) goes up as it is; either way
// no variable has changed.
void readWhole(const ParameterFile& file, const std::string& path);

// Where a reading is: the line and the name of the value being read, so that a caller that
// tells a file that could not be read names the value the text layer stopped at ("could not
// be read at line 13, species 1 (Chub), Fec: ...").
struct Reading {
    int line = 1;
    std::string value;
};

// A file read whole into staged copies, not yet in place: apply() swaps them in (the counts
// first, then the tables they size), as readWhole does at once.
class FileReader;
class Staged {
public:
    void apply();
    // The file's value of `live` as staged (a count to check before the file is put in
    // place), or null when the file gives it none.
    template <class T> const T* valueInFile(const T& live) const {
        return static_cast<const T*>(copyOf(&live));
    }
    // The same untyped, for a holder that reads it.
    const void* copyOf(const void* variable) const {
        const auto it = copies_.find(variable);
        return it == copies_.end() ? nullptr : it->second.copy.get();
    }

private:
    friend class FileReader;
    struct Copy {
        const Target::Holder* holder = nullptr;
        std::shared_ptr<void> copy;
        const Value* count = nullptr; // the value, when it is a count that sizes tables
        bool keptByReading = false;
    };
    std::map<const void*, Copy> copies_;
};
// Reads as readWhole does and keeps what it read staged.
Staged stage(const ParameterFile& file, const std::string& path);
// The same, telling in `reading` the line and the name of each value as it is read.
Staged stage(const ParameterFile& file, const std::string& path, Reading& reading);

// The variable as the file being read (at.soFar) has it so far, else as it stands: for the
// repeats, the conditions and the table sizes that follow a value of the same file (a count, a
// flag).
template <class T> const T& asReadSoFar(const At& at, const T& live) {
    const T* s = at.soFar ? at.soFar->valueInFile(live) : nullptr;
    return s ? *s : live;
}

// Writes the variables in the file's layout.
void writeFile(const ParameterFile& file, basic::TextOut& out);

// Every value of the file with its place, in file order, as the indices stand now.
void forEachValue(const ParameterFile& file,
                  const std::function<void(const Value&, const At&)>& visit);
// The same with the line of the file that the writer puts each value on (1 first), for a
// checker that names where each value stands.
void forEachValueByLine(const ParameterFile& file,
                        const std::function<void(const Value&, const At&, int line)>& visit);

// For an editor: "" when `typed` may be stored in `variable` at `at`, else the reader's
// message ("ErodeRate is 2; it must lie in 0 to 1"), without its line. A variable the file
// does not hold has no rule. A table described in several blocks by its rows is checked
// against the block laid out for the row of `at` (the dam's monthly volumes at outer 0, a
// tributary's flows at its number). A value of one place on its line is found by its variable
// (and the indices) alone, so that an editor need not know where on the line it stands. A
// place of 0 takes the variable's value wherever it stands on its line (a species' table, one
// value of a line of many).
std::string editRefusal(const ParameterFile& file, const void* variable, const At& at,
                        double typed);
// The rules of the line that holds `variable` against the editor's typed values of that line
// (by place, 1 first): "" when they hold.
std::string editRuleRefusal(const ParameterFile& file, const void* variable,
                            const std::vector<double>& typed);
// The value that holds `variable` at `at` (its row and place as editRefusal finds them), or null:
// for an editor that names a value in its own words, with valueRefusal.
const Value* describedValue(const ParameterFile& file, const void* variable, const At& at);
// The same for a value the file must describe (an editor's sketch, its limits): one it does not
// is a fault of the program, raised as an internal error naming `what` ("the physical
// parameter file describes no beach curve").
const Value& describedValueOf(const ParameterFile& file, const void* variable, const At& at,
                              const std::string& what);
// The rules through the repeats of the block that holds `variable` (SumAtMostBy, WholeOrNone,
// ...) against an editor's whole table: `rows` holds each repeat's values by place, 1 first,
// as they would stand with the typed value (a trophic link's four). "" when they hold, else
// the reader's words without the lines.
std::string editBlockRuleRefusal(const ParameterFile& file, const void* variable,
                                 const std::vector<std::vector<double>>& rows);
// The reader's check of `typed` for `v`, told under `name`: "" when it is taken.
std::string valueRefusal(const Value& v, const std::string& name, double typed, const At& at = {});

// The description's building blocks.
namespace layout {

template <class T> class ScalarHolder final : public Target::Holder {
public:
    explicit ScalarHolder(T& v) : v_(v) {}
    const void* variable() const override { return &v_; }
    double get(const void* var, const At&) const override {
        return static_cast<double>(*static_cast<const T*>(var));
    }
    void set(void* var, const At&, double v) const override {
        *static_cast<T*>(var) = static_cast<T>(v);
    }
    std::shared_ptr<void> staged(const At&) const override { return std::make_shared<T>(v_); }
    void swapIn(void* staged) const override { v_ = *static_cast<T*>(staged); }

private:
    T& v_;
};

template <class E> class EntryHolder final : public Target::Holder {
public:
    // `stagedStart`, when set, gives what the staged copy starts as (the table dimensioned as
    // the file being read sizes it, all zero; or the table as it stands).
    EntryHolder(basic::Array<E>& a, std::vector<Sub> subs,
                std::function<basic::Array<E>(const At&)> stagedStart = {})
        : a_(a), subs_(std::move(subs)), stagedStart_(std::move(stagedStart)) {}
    const void* variable() const override { return &a_; }
    double get(const void* var, const At& at) const override {
        if constexpr (std::is_arithmetic_v<E>)
            return static_cast<double>(
                cell(*const_cast<basic::Array<E>*>(static_cast<const basic::Array<E>*>(var)), at));
        else
            return 0;
    }
    void set(void* var, const At& at, double v) const override {
        if constexpr (std::is_arithmetic_v<E>)
            cell(*static_cast<basic::Array<E>*>(var), at) = static_cast<E>(v);
    }
    std::string text(const void* var, const At& at) const override {
        if constexpr (std::is_same_v<E, std::string>)
            return cell(*const_cast<basic::Array<E>*>(static_cast<const basic::Array<E>*>(var)),
                        at);
        else
            return {};
    }
    void setText(void* var, const At& at, const std::string& v) const override {
        if constexpr (std::is_same_v<E, std::string>)
            cell(*static_cast<basic::Array<E>*>(var), at) = v;
    }
    std::shared_ptr<void> staged(const At& at) const override {
        if (stagedStart_)
            return std::make_shared<basic::Array<E>>(stagedStart_(at));
        auto copy = std::make_shared<basic::Array<E>>(a_);
        for (std::size_t i = 0; i < copy->size(); ++i)
            copy->data()[i] = E{};
        return copy;
    }
    void swapIn(void* staged) const override {
        a_ = std::move(*static_cast<basic::Array<E>*>(staged));
    }

private:
    E& cell(basic::Array<E>& a, const At& at) const {
        switch (subs_.size()) {
        case 1:
            return a(subs_[0].of(at));
        case 2:
            return a(subs_[0].of(at), subs_[1].of(at));
        case 3:
            return a(subs_[0].of(at), subs_[1].of(at), subs_[2].of(at));
        default: // a curve's point of a species' response to a factor at a stage
            return a(subs_[0].of(at), subs_[1].of(at), subs_[2].of(at), subs_[3].of(at));
        }
    }
    basic::Array<E>& a_;
    std::vector<Sub> subs_;
    std::function<basic::Array<E>(const At&)> stagedStart_;
};

template <class T> Target scalar(T& v) {
    return Target(std::make_shared<ScalarHolder<T>>(v));
}
template <class E> Target entry(basic::Array<E>& a, std::vector<Sub> subs) {
    return Target(std::make_shared<EntryHolder<E>>(a, std::move(subs)));
}
// An entry of a table whose staged copy starts as `stagedStart` gives it: a table that a count
// of the file sizes, dimensioned as the file being read sizes it, all zero.
template <class E>
Target
entryStagedFrom(basic::Array<E>& a, std::vector<Sub> subs,
                std::type_identity_t<std::function<basic::Array<E>(const At&)>> stagedStart) {
    return Target(std::make_shared<EntryHolder<E>>(a, std::move(subs), std::move(stagedStart)));
}
// An entry of a table whose entries the file does not reach (beyond its counts, outside its
// reaches) keep what they hold: its staged copy starts as the table stands.
template <class E> Target entryKeepingUnread(basic::Array<E>& a, std::vector<Sub> subs) {
    return entryStagedFrom(a, std::move(subs), [&a](const At&) { return a; });
}
inline Sub outer(int plus = 0) {
    return {Sub::Outer, plus};
}
inline Sub inner(int plus = 0) {
    return {Sub::Inner, plus};
}
inline Sub place(int plus = 0) {
    return {Sub::Place, plus};
}
inline Sub fixed(int subscript) {
    return {Sub::Fixed, subscript};
}

template <class T> Value value(std::string name, T& v, Domain d, Kind k = Kind::Single) {
    return {std::move(name), scalar(v), d, k, 1};
}
inline Value value(std::string name, Target t, Domain d, Kind k = Kind::Single) {
    return {std::move(name), std::move(t), d, k, 1};
}
inline Value values(int count, std::string name, Target t, Domain d, Kind k = Kind::Single) {
    return {std::move(name), std::move(t), d, k, count};
}
inline Value truth(std::string name, basic::Boolean& v) {
    return {std::move(name), scalar(v), within(-1, 0), Kind::Truth, 1};
}
inline Value truth(std::string name, Target t) {
    return {std::move(name), std::move(t), within(-1, 0), Kind::Truth, 1};
}
// Values whose number follows the indices.
inline Value values(std::function<int(const At&)> count, std::string name, Target t, Domain d,
                    Kind k = Kind::Single) {
    Value v{std::move(name), std::move(t), d, k, 0};
    v.countAt = std::move(count);
    return v;
}
// A count that sizes later tables (Value::sizesLaterTables), and so shapes the lines after it.
template <class T>
Value count(std::string name, T& v, Domain d, std::function<void()> sizesLaterTables) {
    Value c{std::move(name), scalar(v), d, Kind::Integer, 1};
    c.sizesLaterTables = std::move(sizesLaterTables);
    c.shapesLaterLines = true;
    return c;
}
inline Line line(std::string label, std::vector<Value> v, std::vector<Rule> rules = {}) {
    return {Line::Name, std::move(label), std::move(v), std::move(rules)};
}
// A line headed by its outer index as a number ("0,900000,780000,...").
inline Line indexedLine(std::vector<Value> v, std::vector<Rule> rules = {}) {
    return {Line::Index, {}, std::move(v), std::move(rules)};
}
// A line of values alone, with a quoted label after them when `tail` is not empty.
inline Line lineOfValues(std::vector<Value> v, std::string tail = {}) {
    Line l{Line::None, {}, std::move(v), {}};
    l.tail = std::move(tail);
    return l;
}
// A line of values alone in print zones.
inline Line zoned(std::vector<Value> v) {
    Line l{Line::None, {}, std::move(v), {}};
    l.zoned = true;
    return l;
}
// A text item of a line of values (Kind::Text): a name among numbers.
inline Value textItem(std::string name, Target t) {
    return {std::move(name), std::move(t), {}, Kind::Text, 1};
}
// The value `v` named from the indices and what the file has given so far (Value::nameOf).
inline Value named(std::function<std::string(const At&)> nameOf, Value v) {
    v.nameOf = std::move(nameOf);
    return v;
}
// Values one to a line, in print zones (" .4 ", then " .6 " below it).
inline Line column(std::vector<Value> v, std::vector<Rule> rules = {}) {
    Line l{Line::None, {}, std::move(v), std::move(rules)};
    l.zoned = true;
    l.column = true;
    return l;
}
// A line headed by a name worked out from the indices.
inline Line line(std::function<std::string(const At&)> label, std::vector<Value> v,
                 std::vector<Rule> rules = {}) {
    Line l{Line::Name, {}, std::move(v), std::move(rules)};
    l.labelOf = std::move(label);
    return l;
}
// A line that is one fixed text, or one text read into `t`.
inline Line textLine(std::string fixedText) {
    return {Line::Text, std::move(fixedText), {}, {}};
}
inline Line textLine(std::string name, Target t) {
    return {Line::Text, {}, {{std::move(name), std::move(t), {}, Kind::Text, 1}}, {}};
}
// The lines up to the end of the file or its section, kept as texts in `lines` (one a place).
class ListHolder final : public Target::Holder {
public:
    explicit ListHolder(std::vector<std::string>& v) : v_(v) {}
    const void* variable() const override { return &v_; }
    double get(const void* var, const At&) const override { // the number of lines
        return static_cast<double>(static_cast<const std::vector<std::string>*>(var)->size());
    }
    void set(void*, const At&, double) const override {}
    std::shared_ptr<void> staged(const At&) const override {
        return std::make_shared<std::vector<std::string>>();
    }
    void swapIn(void* staged) const override {
        v_ = std::move(*static_cast<std::vector<std::string>*>(staged));
    }
    std::string text(const void* var, const At& at) const override {
        const auto& v = *static_cast<const std::vector<std::string>*>(var);
        return at.place >= 1 && at.place <= static_cast<int>(v.size()) ? v[at.place - 1] : "";
    }
    void setText(void* var, const At& at, const std::string& t) const override {
        auto& v = *static_cast<std::vector<std::string>*>(var);
        if (at.place < 1)
            return;
        if (static_cast<int>(v.size()) < at.place)
            v.resize(static_cast<std::size_t>(at.place));
        v[at.place - 1] = t;
    }

private:
    std::vector<std::string>& v_;
};
inline Line keptLines(std::string name, std::vector<std::string>& lines) {
    return {Line::Rest,
            {},
            {{std::move(name), Target(std::make_shared<ListHolder>(lines)), {}, Kind::Text, 1}},
            {}};
}
// The heading line a section starts after.
inline Line seek(std::string heading) {
    return {Line::Seek, std::move(heading), {}, {}};
}
// The line `l`, there only where `when` holds.
inline Line onlyWhere(std::function<bool(const At&)> when, Line l) {
    l.when = std::move(when);
    return l;
}
// A subscript worked out from the indices (Sub::by).
inline Sub derived(std::function<int(const At&)> by) {
    Sub s;
    s.by = std::move(by);
    return s;
}
// A truth written True / False.
inline Value truthWords(std::string name, Target t) {
    Value v{std::move(name), std::move(t), within(-1, 0), Kind::Truth, 1};
    v.words = true;
    return v;
}
// `v` with its domain from the file so far (Value::domainOf).
inline Value bounded(std::function<Domain(const At&)> domainOf, Value v) {
    v.domainOf = std::move(domainOf);
    return v;
}
// `v`, a value the reading keeps for itself (Value::keptByReading).
inline Value keptByReading(Value v) {
    v.keptByReading = true;
    return v;
}
// `v`, a value that shapes the lines after it (Value::shapesLaterLines).
inline Value shapingLaterLines(Value v) {
    v.shapesLaterLines = true;
    return v;
}
// A line of values alone in print zones, with rules.
inline Line zoned(std::vector<Value> v, std::vector<Rule> rules) {
    Line l = zoned(std::move(v));
    l.rules = std::move(rules);
    return l;
}
// A rule whose words come from the indices and the file so far (Rule::saysOf).
inline Rule saying(std::function<std::string(const At&)> saysOf, Rule r) {
    r.saysOf = std::move(saysOf);
    return r;
}
inline Rule sumAtMostBy(double bound, int place, int key, std::string says) {
    Rule r{Rule::SumAtMostBy, bound, place, place, std::move(says)};
    r.key = key;
    return r;
}
// `b` repeated to the end of the file (Block::toEnd).
inline Block toEnd(Block b, Target tally, int most, std::string what) {
    b.toEnd = std::make_shared<const ToEnd>(ToEnd{std::move(tally), most, std::move(what)});
    return b;
}
inline Rule sumAtMost(double bound, int first, int last, std::string says) {
    return {Rule::SumAtMost, bound, first, last, std::move(says)};
}
inline Rule sumAbove(double bound, int first, int last, std::string refusal) {
    return {Rule::SumAbove, bound, first, last, std::move(refusal)};
}
inline Rule ascending(int first, int last, std::string says) {
    return {Rule::Ascending, 0, first, last, std::move(says)};
}
inline Rule wholeOrNone(double bound, double tolerance, int first, int last, std::string says) {
    return {Rule::WholeOrNone, bound, first, last, std::move(says), tolerance};
}
// A bound of a repeat: a number, or worked out with no context (the river's reaches) or from
// the file read so far (a count it gave before).
template <class F> std::function<int(const At&)> repeatBound(F bound) {
    if constexpr (std::is_invocable_r_v<int, F, const At&>)
        return bound;
    else if constexpr (std::is_invocable_r_v<int, F>)
        return [bound](const At&) { return bound(); };
    else
        return [bound](const At&) { return static_cast<int>(bound); };
}
template <class F, class L> Repeat repeat(F first, L last) {
    return {repeatBound(std::move(first)), repeatBound(std::move(last))};
}
inline Block block(std::vector<Line> lines, Repeat outer = {}, Repeat inner = {},
                   std::vector<Rule> rules = {}) {
    return {std::move(lines), std::move(outer), std::move(inner), std::move(rules)};
}
// `b`, told by riverMismatch as holding `h`.
inline Block holding(Holds h, Block b) {
    b.holds = std::move(h);
    return b;
}

} // namespace layout

} // namespace inputs
