#include "platform/inputs/failed_load.h"

#include "platform/basic/basic.h"
#include "platform/basic/basic_unreadable.h"
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"

namespace inputs {

namespace {

std::string sentence(std::string text) {
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

} // namespace

bool holdsNothing(const std::string& path) {
    try {
        return basic::TextIn(path).eof();
    } catch (const std::exception&) {
        return false;
    }
}

std::string whyNotTaken(const std::exception& e, const std::string& path, const std::string& at) {
    if (auto* unread = dynamic_cast<const basic::UnreadableText*>(&e))
        return sentence(unread->why());
    // Whatever a reader met first in an empty file (the end of it, a first line that is not
    // the file's own), the file is empty.
    if (holdsNothing(path))
        return "is empty.";
    // A layout refusal says where the file leaves its description ("line 26 is ...", "it
    // ends at line 40, ..."), or, from a file's own check, what the file does ("holds 71
    // lines of beach curves, but ...", "is not a physical parameter file: ...").
    if (dynamic_cast<const Misshapen*>(&e)) {
        const std::string what = e.what();
        const bool saysWhatItIs = what.starts_with("is ") || what.starts_with("holds ");
        return sentence(saysWhatItIs ? what : "cannot be used: " + what);
    }
    if (dynamic_cast<const Refused*>(&e))
        return sentence("cannot be used, " + std::string(e.what()));
    return sentence("could not be read" + at + ": " + errorDescription(e, path));
}

} // namespace inputs
