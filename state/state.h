// The state room: every module variable the river model shares is declared once, in the
// module's state header, with what it is dimensioned by and what an editor's preview may
// change of it. From those declarations come the sizing to the river when a reach-breaks file
// is read, the reset to a just-started program and the keeping of a paused run's state
// while an editor previews on it.
#pragma once
#include "platform/basic/basic.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace state {

// What a module variable takes part in besides sizing and reset.
enum Tags : unsigned {
    Plain = 0,
    // An editor's preview during a run may change it: kept and put back around the preview.
    Preview = 1u << 0,
    // The population set-up writes it: kept for a window that runs the set-up to look at it.
    PopSetUp = 1u << 1,
    // A result of the run's own years: every run starts with it as a just-started program has
    // it for the river read, so that no run carries what the runs before it left.
    RunResult = 1u << 2,
    // Dimensioned by its own reader or step alone (SizeAfresh, SizeBy, Fresh), by its
    // declaration: empty at the start and left as it is when the reach-breaks file is read, so
    // that empty tells its users it is not found yet.
    StepSized = 1u << 4,
};

// One dimension of a module array: fixed bounds, bounds taken from the reach table and the
// slice and indicator-population counts when the reach-breaks file is read, or bounds that
// follow a count its reader or step sets (the catalogue's graphs, the legends, the trip types).
struct Dim {
    enum Kind : unsigned char { Fixed, Reaches, SimReaches, Slices, IndPops, Counted };
    Kind kind = Fixed;
    int lo = 0;
    int hi = -1;
    // Counted: lo To times * count + hi, at least `least`.
    const basic::Integer* count = nullptr;
    int times = 1;
    int least = -1;
    Dim(basic::Bnd b) : kind(Fixed), lo(b.lo), hi(b.hi) {}
    Dim(int upper) : Dim(basic::Bnd(upper)) {}
    constexpr Dim(Kind k, int lower) : kind(k), lo(lower) {}
    // The bounds now; a counted one whose count leaves it empty has hi below lo. With
    // `standIn`, a dimension that follows that count takes `value` for it.
    basic::Bnd bounds(const basic::Integer* standIn = nullptr, int value = 0) const;
};
inline const Dim Reaches{Dim::Reaches, 1};       // 1 To NReaches
// lower To NReaches
inline Dim ReachesFrom(int lower) {
    return {Dim::Reaches, lower};
}
inline const Dim SimReaches{Dim::SimReaches, 0}; // FirstReach To LastReach
inline Dim Slices(int lower) { return {Dim::Slices, lower}; }   // lower To NSlices
inline Dim IndPops(int lower) { return {Dim::IndPops, lower}; } // lower To NIndPops
// lower To times * count + plus, but at least `least`: sized afresh by SizeBy(count) once the
// reader has set the count, undimensioned while it leaves the dimension empty.
inline Dim Counted(int lower, const basic::Integer& count, int times = 1, int plus = 0,
                   int least = -1) {
    Dim d{Dim::Counted, lower};
    d.count = &count;
    d.times = times;
    d.hi = plus;
    d.least = least;
    return d;
}

// One declared variable.
class Entry {
public:
    Entry(const char* module, const char* name, unsigned tags);
    virtual ~Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    std::string name() const { return std::string(module_) + "::" + name_; }
    unsigned tags() const { return tags_; }
    // Dimensioned by the reach table: sized afresh (all zero) when the reach-breaks file is read.
    virtual bool sizedByRiver() const { return false; }
    virtual void sizeToRiver() {}
    // Has a dimension that follows `count`.
    virtual bool follows(const basic::Integer* /*count*/) const { return false; }
    // Dimensioned afresh (all zero) by its declaration as the counts stand now.
    virtual void sizeAfresh() {}
    // Dimensioned by its declaration as the counts stand now, keeping what it holds (only its
    // last dimension may change).
    virtual void sizeKeeping() {}
    // The bounds its declaration gives now, `standIn` taken at `value` (none for a scalar).
    virtual std::vector<basic::Bnd> bounds(const basic::Integer* /*standIn*/ = nullptr,
                                           int /*value*/ = 0) const {
        return {};
    }
    // The variable itself.
    virtual const void* object() const = 0;
    // Back to what a just-started program has, before any file is read.
    virtual void resetToStart() = 0;
    // A copy of the value now; calling the result puts it back.
    virtual std::function<void()> keep() const = 0;

private:
    const char* module_;
    const char* name_;
    unsigned tags_;
};

// Every declared variable of the modules linked in.
const std::vector<Entry*>& Entries();
// Dimensions every variable sized by the reach table afresh for the current reach table.
void SizeToRiver();
// Dimensions afresh every array with a dimension that follows `count`, for its value now.
void SizeBy(const basic::Integer& count);
// The same, keeping what each holds: for a count that grows or shrinks by the last dimension.
void SizeByKeeping(const basic::Integer& count);
// Dimensions each of the declared arrays afresh by its declaration, for a reader or step that
// starts them anew each time.
template <class... E> void SizeAfresh(basic::Array<E>&... a);
// Puts every declared variable back as a just-started program has it.
void ResetToStart();
// Puts every run result back as a just-started program has it, sized to the current river.
void ResetRunResults();
// Copies of every variable carrying one of `tags`; calling the result puts them back.
std::function<void()> Keep(unsigned tags);

// The declared variable at `object`; error 9 for one that is not declared.
Entry& EntryOf(const void* object);
template <class... E> void SizeAfresh(basic::Array<E>&... a) {
    (EntryOf(&a).sizeAfresh(), ...);
}

// Dimensions `a` with the bounds `b` (none, or an empty one: undimensioned), afresh or keeping
// what it holds.
template <class E>
void dimension(basic::Array<E>& a, const std::vector<basic::Bnd>& b, bool keep = false) {
    for (const basic::Bnd& d : b)
        if (d.hi < d.lo) {
            a.Erase();
            return;
        }
    switch (b.size()) {
    case 1:
        keep ? a.ReDimPreserve(b[0]) : a.ReDim(b[0]);
        break;
    case 2:
        keep ? a.ReDimPreserve(b[0], b[1]) : a.ReDim(b[0], b[1]);
        break;
    case 3:
        keep ? a.ReDimPreserve(b[0], b[1], b[2]) : a.ReDim(b[0], b[1], b[2]);
        break;
    case 4:
        keep ? a.ReDimPreserve(b[0], b[1], b[2], b[3]) : a.ReDim(b[0], b[1], b[2], b[3]);
        break;
    case 5:
        keep ? a.ReDimPreserve(b[0], b[1], b[2], b[3], b[4])
             : a.ReDim(b[0], b[1], b[2], b[3], b[4]);
        break;
    default: a.Erase(); break;
    }
}

// A new table dimensioned (all zero) as the declaration of `declared` gives it now, for a
// reader that builds a table whole and puts it in place only when the file is read.
template <class E> basic::Array<E> Fresh(const basic::Array<E>& declared) {
    basic::Array<E> a;
    dimension(a, EntryOf(&declared).bounds());
    return a;
}
// The same with `count` taken at `value`: for a reader that learns the count partway through
// the file and sets it only when the file is read.
template <class E>
basic::Array<E> Fresh(const basic::Array<E>& declared, const basic::Integer& count, int value) {
    basic::Array<E> a;
    dimension(a, EntryOf(&declared).bounds(&count, value));
    return a;
}

// A scalar, text or record; it starts as its declaration initialises it.
template <class T> class Value final : public Entry {
public:
    Value(T& v, const char* module, const char* name, unsigned tags)
        : Entry(module, name, tags), v_(v), start_(v) {}
    void resetToStart() override { v_ = start_; }
    std::function<void()> keep() const override {
        return [&v = v_, copy = v_] { v = copy; };
    }
    const void* object() const override { return &v_; }

private:
    T& v_;
    const T start_;
};

// An array with its dimensions: none (dimensioned by its own reader or step, empty at start),
// all fixed (dimensioned so from the start), or some taken from the reach table or a count
// (empty until the reach-breaks file is read or the count's reader sizes it). A StepSized one
// is empty until its reader or step sizes it, whatever its dimensions.
template <class E> class Table final : public Entry {
public:
    Table(basic::Array<E>& a, const char* module, const char* name, unsigned tags,
          std::vector<Dim> dims = {})
        : Entry(module, name, tags), a_(a), dims_(std::move(dims)) {
        for (const Dim& d : dims_) {
            river_ = river_ || (d.kind != Dim::Fixed && d.kind != Dim::Counted);
            fixed_ = fixed_ && d.kind == Dim::Fixed;
        }
        if ((tags & StepSized) != 0)
            river_ = fixed_ = false;
        resetToStart();
    }
    bool sizedByRiver() const override { return river_; }
    void sizeToRiver() override {
        if (river_)
            sizeAfresh();
    }
    bool follows(const basic::Integer* count) const override {
        for (const Dim& d : dims_)
            if (d.kind == Dim::Counted && d.count == count)
                return true;
        return false;
    }
    void sizeAfresh() override { dimension(a_, bounds()); }
    void sizeKeeping() override { dimension(a_, bounds(), true); }
    std::vector<basic::Bnd> bounds(const basic::Integer* standIn = nullptr,
                                   int value = 0) const override {
        std::vector<basic::Bnd> b;
        for (const Dim& d : dims_)
            b.push_back(d.bounds(standIn, value));
        return b;
    }
    void resetToStart() override {
        if (fixed_ && !dims_.empty())
            sizeAfresh();
        else
            a_.Erase();
    }
    std::function<void()> keep() const override {
        return [&a = a_, copy = a_] { a = copy; };
    }
    const void* object() const override { return &a_; }

private:
    basic::Array<E>& a_;
    std::vector<Dim> dims_;
    bool river_ = false;
    bool fixed_ = true;
};

// An object of a floor above the room that the model writes and a window may show (a headless
// chart's series and captions, a label's text), or an array of them: the reset puts back what
// a new one holds through its ResetContents, and leaves the widget bound to it as it is.
template <class T> class Contents final : public Entry {
public:
    Contents(T& o, const char* module, const char* name) : Entry(module, name, Plain), o_(o) {}
    const void* object() const override { return &o_; }
    void resetToStart() override {
        if constexpr (std::is_array_v<T>)
            for (auto& each : o_)
                each.ResetContents();
        else
            o_.ResetContents();
    }
    std::function<void()> keep() const override {
        if constexpr (std::is_array_v<T>) {
            std::vector<std::function<void()>> kept;
            for (const auto& each : o_)
                kept.push_back(each.KeepContents());
            return [kept = std::move(kept)] {
                for (const auto& put : kept)
                    put();
            };
        } else {
            return o_.KeepContents();
        }
    }

private:
    T& o_;
};

// A procedure a higher floor lends a lower floor's step, which cannot call up the floors (the
// floods' damage to the vegetation during the sand budget). Start-up binds it in so many words;
// a step that meets it unbound raises error 51 naming it, rather than silently leaving its part
// out, and the reset puts it back unbound, as a just-started program has it.
template <class Signature> class Hook;
template <class R, class... A> class Hook<R(A...)> final : public Entry {
public:
    using Procedure = R (*)(A...);
    Hook(const char* module, const char* name) : Entry(module, name, Plain) {}
    void bind(Procedure p) { p_ = p; }
    bool bound() const { return p_ != nullptr; }
    // The procedure bound; error 51 naming the hook when there is none.
    Procedure require() const {
        if (!p_)
            basic::raise(basic::ErrInternal, "the hook " + name() + " is not bound at start-up");
        return p_;
    }
    R operator()(A... a) const { return require()(a...); }
    const void* object() const override { return this; }
    void resetToStart() override { p_ = nullptr; }
    std::function<void()> keep() const override {
        return [h = const_cast<Hook*>(this), p = p_] { h->p_ = p; };
    }

private:
    Procedure p_ = nullptr;
};

} // namespace state

// Opens a module's state header, inside the module's namespace: names the module for the
// declarations that follow and brings in the basic types they are written with.
#define KESTRAVA_STATE_MODULE(module)                                                              \
    inline constexpr const char* StateModule = #module;                                            \
    using ::basic::Boolean;                                                                        \
    using ::basic::Integer;                                                                        \
    using ::basic::Long

// Declares a module variable in a state header (after KESTRAVA_STATE_MODULE):
// KESTRAVA_VAR(type, name, tags[, initial value]),
// KESTRAVA_ARRAY(element type, name, tags[, dimensions...]) and a hook of a lower floor,
// KESTRAVA_HOOK(signature, name). A state header only declares them; the room defines them
// once, in state_definitions.cpp, which includes every state header under
// KESTRAVA_STATE_DEFINITIONS. Defined in every file that includes the header, each variable's
// entry would be built (and compiled) once per file: the most of what a module's file cost to
// compile.
// KESTRAVA_DEFINE_VAR, _ARRAY and _HOOK define one in a module's own file, for a variable of
// that file alone.
#define KESTRAVA_DEFINE_VAR(T, name, tags, ...)                                                \
    T name{__VA_ARGS__};                                                                       \
    ::state::Value<T> name##_state_ { name, StateModule, #name, tags }
#define KESTRAVA_DEFINE_ARRAY(E, name, tags, ...)                                              \
    ::basic::Array<E> name;                                                                    \
    ::state::Table<E> name##_state_ { name, StateModule, #name, tags, {__VA_ARGS__} }
#define KESTRAVA_DEFINE_HOOK(Signature, name)                                                  \
    ::state::Hook<Signature> name { StateModule, #name }
#define KESTRAVA_DECLARE_VAR(T, name, tags, ...) extern T name
#define KESTRAVA_DECLARE_ARRAY(E, name, tags, ...) extern ::basic::Array<E> name
#define KESTRAVA_DECLARE_HOOK(Signature, name) extern ::state::Hook<Signature> name
#ifdef KESTRAVA_STATE_DEFINITIONS
#define KESTRAVA_VAR KESTRAVA_DEFINE_VAR
#define KESTRAVA_ARRAY KESTRAVA_DEFINE_ARRAY
#define KESTRAVA_HOOK KESTRAVA_DEFINE_HOOK
#else
#define KESTRAVA_VAR KESTRAVA_DECLARE_VAR
#define KESTRAVA_ARRAY KESTRAVA_DECLARE_ARRAY
#define KESTRAVA_HOOK KESTRAVA_DECLARE_HOOK
#endif
// Registers an object a window shows, beside its definition in a module's file (after its state
// header): KESTRAVA_CONTENTS(object).
#define KESTRAVA_CONTENTS(object)                                                              \
    ::state::Contents<decltype(object)> object##_state_ { object, StateModule, #object }
