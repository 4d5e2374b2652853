#include "state/Main_messages.h"

#include "platform/ui/ui_host.h"

#include <cmath>
#include <vector>

namespace Main {

namespace {

struct Item {
    std::string name;
    long repeats = 0; // raised again after the first, not shown
};

struct Kind {
    std::string name;
    std::vector<Item> items; // in the order first raised
    long repeats = 0;
    std::string firstText;
    bool sized = false; // some message of the kind came with a size
    double largest = -1;
    std::string largestText;
    bool showNext = false; // the next message is shown though its item was
};

struct Record {
    int depth = 0;
    std::vector<Kind> kinds; // in the order first raised
};

Record& record() {
    static Record r;
    return r;
}

Kind& kindOf(const std::string& name) {
    for (Kind& k : record().kinds)
        if (k.name == name)
            return k;
    record().kinds.push_back(Kind{name, {}, 0, {}, false, -1, {}, false});
    return record().kinds.back();
}

} // namespace

void RunMessage(const std::string& kind, const std::string& item, const std::string& text,
                double size) {
    if (record().depth == 0) {
        ui::MsgBox(text);
        return;
    }
    Kind& k = kindOf(kind);
    if (k.firstText.empty())
        k.firstText = text;
    if (std::isfinite(size)) {
        k.sized = true;
        if (std::fabs(size) > k.largest) {
            k.largest = std::fabs(size);
            k.largestText = text;
        }
    }
    const bool again = k.showNext;
    k.showNext = false;
    for (Item& i : k.items)
        if (i.name == item) {
            if (again) {
                ui::MsgBox(text);
                return;
            }
            ++i.repeats;
            ++k.repeats;
            return;
        }
    k.items.push_back(Item{item, 0});
    ui::MsgBox(text);
}

void RunMessageAgain(const std::string& kind) {
    if (record().depth > 0)
        kindOf(kind).showNext = true;
}

std::string RunMessageSummary() {
    std::string text;
    for (const Kind& k : record().kinds) {
        if (k.repeats == 0)
            continue;
        std::string items;
        // A message raised for no particular item (a reach, a species) is only counted.
        for (const Item& i : k.items) {
            if (i.repeats == 0 || i.name.empty())
                continue;
            items += (items.empty() ? "" : ", ") + i.name + " " + std::to_string(i.repeats) +
                     (i.repeats == 1 ? " time" : " times");
        }
        text += "\n\n" + k.name + ": " + std::to_string(k.repeats) +
                (k.repeats == 1 ? " more message" : " more messages") +
                (items.empty() ? "" : " (" + items + ")") +
                (k.sized ? ". The largest: " + k.largestText : ". The first: " + k.firstText);
    }
    if (text.empty())
        return {};
    return "Messages that came again during the run were counted, not shown again:" + text;
}

RunMessageScope::RunMessageScope() {
    if (record().depth++ == 0)
        record().kinds.clear();
}

RunMessageScope::~RunMessageScope() {
    if (--record().depth > 0)
        return;
    const std::string summary = RunMessageSummary();
    record().kinds.clear();
    if (!summary.empty()) {
        try {
            ui::MsgBox(summary);
        } catch (...) {
            // The run is already over; a box that cannot be shown loses only the summary.
        }
    }
}

} // namespace Main
