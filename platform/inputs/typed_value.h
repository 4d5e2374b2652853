// What a user types into an editor's box, read as the number it opens with and checked as the
// reader of the box's file checks it, a refusal told in the window's words: the
// box's caption and the text as typed.
#pragma once
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"

#include <functional>
#include <string>
#include <string_view>

namespace inputs {

// A box's text read as a number. `refusal` is "" when the number is taken; otherwise it says
// why, naming the box ("Erosion rate is "abc", which is no number"). `unfinished` marks a text
// that holds no number yet but may grow into one as the user goes on typing ("", "-", ".",
// "1E+"): a box checked at every keystroke passes over it rather than tell it.
struct Typed {
    double value = 0;
    std::string refusal;
    bool unfinished = false;
    bool taken() const { return refusal.empty(); }
};

// The number a text opens with, as Val reads it: ".5", "-3", "1E+08", "&HFF", "250 ft". A text
// that opens with no number ("abc", "", "-") is refused under `name`.
Typed typedNumber(std::string_view text, const std::string& name);

// The same, held within `domain`, the range the window can use: "Years to display is 0; it
// must lie in 1 to 50".
Typed typedWithin(std::string_view text, const std::string& name, const Domain& domain);

// The same, held against what the file's description takes for `variable` at `at` (as
// editRefusal finds it) and the range of the value's number type (a 16-bit count, a single):
// the refusal names the box by `caption`, shows the value as typed and gives the file's name
// of the value after the rule: "Maximum algae biomass is -6; it must lie in 0 to 10000
// (MaxAlgae in the production parameter file)". An empty caption names the value as the file
// does. A variable the file does not describe is only read as a number.
Typed typedValue(const ParameterFile& file, const void* variable, const At& at,
                 std::string_view text, const std::string& caption);

// A refusal as an editor's message, with what the box keeps and shows again: "<why>.\nIt stays
// <kept>."
std::string keptMessage(const std::string& why, const std::string& kept);

// For a box checked at every keystroke: true when `typed` is taken. A text that may still grow
// into a number is passed over, untold; a refused one is told with what the box keeps
// (keptMessage), and `showKept` puts that back into the box (a check that this runs again is
// false: the value kept is in place).
bool takeTyped(const Typed& typed, const std::string& kept,
               const std::function<void(const std::string&)>& showKept);

} // namespace inputs
