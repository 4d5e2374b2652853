// A small river for the input tests: a scratch folder made current, a reach table set as the
// reach-breaks file would set it, the per-reach arrays dimensioned, messages recorded.
#pragma once
#include "physical/Physical.h"
#include "platform/basic/tests/scratch_dir.h"
#include "platform/ui/ui_host.h"
#include "platform/workbook/workbook.h"
#include "shell/Main.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

class RiverTest : public ScratchDir {
protected:
    // Reaches by upstream and downstream mile, numbered from 1; first..last simulated.
    void river(const std::vector<std::pair<float, float>>& miles, int first, int last) {
        Main::NReaches = static_cast<basic::Integer>(miles.size());
        Main::FirstReach = static_cast<basic::Integer>(first);
        Main::LastReach = static_cast<basic::Integer>(last);
        Physical::NSlices = 50;
        Physical::SliceThick = 2;
        static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
        for (int m = 1; m <= 12; ++m)
            Main::MonthName(m) = months[m - 1];
        Main::AllocReachArrays();
        for (int i = 1; i <= Main::NReaches; ++i) {
            Main::ReachName(i) = "Reach " + std::to_string(i);
            Main::ReachMiles(i).StartRM = miles[i - 1].first;
            Main::ReachMiles(i).EndRM = miles[i - 1].second;
            Main::ReachLength(i) = miles[i - 1].second - miles[i - 1].first;
        }
    }
    // A workbook of sheets given as CSV text, by sheet name (without "$").
    static void workbook(const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& sheets) {
        std::vector<wb::Sheet> built;
        for (const auto& [name, csv] : sheets)
            built.push_back(wb::sheetFromCsv(name, csv));
        wb::Workbook::create(std::move(built)).saveAs(path);
    }
    const std::vector<ui::MessageRecorder::Message>& messages() { return msgs_->messages(); }
    // The texts of the messages told so far, in order: for a test that expects each of them.
    std::vector<std::string> told() {
        std::vector<std::string> texts;
        for (const auto& m : messages())
            texts.push_back(m.text);
        return texts;
    }
    ui::ScopedRecorder msgs_;
};
