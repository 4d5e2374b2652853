// Messages a month step can raise, told once per run: the first message of each key is shown
// at once; later ones of the same key are counted, and one summary at the end of the run (or
// at Stop, or when the run fails) tells how many there were, what they concerned and the
// largest or the first. So a fault that repeats month by month never stacks a box per month.
//
// A step reports through RunMessage:
//     Main::RunMessage("mass balance", "reach 3", "Lost 12674.5 tons in reach 3", 12674.5);
// `kind` groups the messages in the summary; `item` says what one concerns (a reach, a file,
// a setting): the first message of each (kind, item) is shown, the repeats are counted.
// `size` orders the messages of a kind that have one (an imbalance in tons): the summary
// quotes the message of the largest size (the first one when sizes are equal); a kind whose
// messages come without a size is summed up with its first message. Outside a run every
// message is shown.
#pragma once
#include <limits>
#include <string>

namespace Main {

void RunMessage(const std::string& kind, const std::string& item, const std::string& text,
                double size = std::numeric_limits<double>::quiet_NaN());

// The next message of `kind` is shown even when its item was shown before in this record (a
// preview that must tell its check each time it runs); the repeats counted so far stay in
// the summary, and the messages after that next one are counted again.
void RunMessageAgain(const std::string& kind);

// The run's message record: opened when a run starts, closed (with its summary) when it ends
// however it ends. The driver holds one for the length of RunSimulation.
class RunMessageScope {
public:
    RunMessageScope();
    ~RunMessageScope();
    RunMessageScope(const RunMessageScope&) = delete;
    RunMessageScope& operator=(const RunMessageScope&) = delete;
};

// The summary the current run would end with, "" when nothing was held back (for tests).
std::string RunMessageSummary();

} // namespace Main
