#include "platform/inputs/typed_value.h"

#include "platform/basic/basic_numbers.h"
#include "platform/inputs/parameter_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace inputs {

namespace {

std::string_view trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return t;
}

// The typed text as the message shows it: whole, but a run of hundreds of digits cut short.
std::string asTyped(std::string_view t) {
    constexpr std::size_t most = 24;
    return t.size() <= most ? std::string(t) : std::string(t.substr(0, most - 4)) + "...";
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the text opens with a number, as Val reads it: a sign, a point and a digit, or a hex
// or octal prefix and a digit of its base (blanks after the sign are passed over, as Val does).
bool opensWithNumber(std::string_view t) {
    std::size_t i = 0;
    if (t.size() >= 3 && t[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(t[1])));
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[2])));
        return (kind == 'H' && (isDigit(c) || (c >= 'A' && c <= 'F'))) ||
               (kind == 'O' && c >= '0' && c <= '7');
    }
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    if (i < t.size() && t[i] == '.')
        ++i;
    return i < t.size() && isDigit(t[i]);
}

// Whether the text is the start of a number still being typed: nothing yet, a sign, a point or
// a hex / octal prefix with no digit after it.
bool unfinishedNumber(std::string_view t) {
    return t.empty() || t == "-" || t == "+" || t == "." || t == "-." || t == "+." || t == "&" ||
           t == "&H" || t == "&h" || t == "&O" || t == "&o";
}

// The caption as a message's subject: its colon and blanks dropped.
std::string subject(const std::string& caption) {
    std::string s(trimmed(caption));
    while (!s.empty() && (s.back() == ':' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The range a value's number type holds, for a text that does not fit it.
Domain typeRange(Kind kind) {
    switch (kind) {
    case Kind::Integer:
        return within(std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
    case Kind::Long:
        return within(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    default:
        return AnySingle;
    }
}

} // namespace

Typed typedNumber(std::string_view text, const std::string& name) {
    const std::string_view t = trimmed(text);
    Typed typed;
    if (opensWithNumber(t)) {
        typed.value = basic::Val(t);
        return typed;
    }
    typed.unfinished = unfinishedNumber(t);
    typed.refusal = subject(name) + (t.empty() ? " is empty, which is no number"
                                               : " is \"" + asTyped(t) + "\", which is no number");
    return typed;
}

Typed typedWithin(std::string_view text, const std::string& name, const Domain& domain) {
    Typed typed = typedNumber(text, name);
    if (typed.taken() && !domain.holds(typed.value))
        typed.refusal = subject(name) + " is " + asTyped(trimmed(text)) + "; it " + domain.rule();
    return typed;
}

Typed typedValue(const ParameterFile& file, const void* variable, const At& at,
                 std::string_view text, const std::string& caption) {
    const Value* described = describedValue(file, variable, at);
    // The file's own name of the value, taken from the reader's words ("MaxAlgae is -6; it
    // ..."), so that an indexed name reads as the reader gives it ("TribAccessLength(3)").
    const auto fileName = [&](const std::string& said) {
        const std::size_t rule = said.rfind("; it ");
        const std::size_t is = said.rfind(" is ", rule);
        return is == std::string::npos ? said : said.substr(0, is);
    };
    const std::string name =
        caption.empty() ? described ? nameOf(*described, at) : std::string() : caption;
    Typed typed = typedNumber(text, name);
    if (!typed.taken() || !described)
        return typed;
    const std::string said = editRefusal(file, variable, at, typed.value);
    const Domain fits = typeRange(described->kind);
    std::string rule, told;
    if (!said.empty()) {
        rule = said.substr(said.rfind("; it ") + 5);
        told = fileName(said);
    } else if (!fits.holds(typed.value)) {
        rule = fits.rule();
        told = nameOf(*described, at);
    } else {
        return typed;
    }
    typed.refusal = subject(caption.empty() ? told : caption) + " is " + asTyped(trimmed(text)) +
                    "; it " + rule;
    if (!caption.empty())
        typed.refusal += " (" + told + " in the " + file.kind + ")";
    return typed;
}

std::string keptMessage(const std::string& why, const std::string& kept) {
    return why + ".\nIt stays " + std::string(trimmed(kept)) + ".";
}

bool takeTyped(const Typed& typed, const std::string& kept,
               const std::function<void(const std::string&)>& showKept) {
    // Telling the refusal takes the focus from the box, and putting the kept text back runs
    // the box's check again: those rounds store nothing (the box still holds the refused text,
    // or the value is in place) and neither tell nor put back anything more, even where the
    // value kept is one the box would not take.
    static bool telling = false;
    if (telling)
        return false;
    if (typed.taken())
        return true;
    if (typed.unfinished)
        return false;
    telling = true;
    struct Done {
        ~Done() { telling = false; }
    } done;
    showInputMessage(keptMessage(typed.refusal, kept));
    showKept(kept);
    return false;
}

} // namespace inputs
