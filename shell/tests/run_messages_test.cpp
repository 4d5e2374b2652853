// Messages a month step raises during a run: once per run and item, then counted and told in
// one summary when the run ends.
#include "physical/Sediment.h"
#include "physical/Sediment_budget.h"
#include "platform/ui/ui_host.h"
#include "shell/Main.h"
#include "shell/tests/shell_fixture.h"
#include "state/Main_messages.h"
#include "state/Main_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

using testing::HasSubstr;

TEST(RunMessages, FirstOfEachItemShownRepeatsCountedLargestOrFirstQuoted) {
    ui::ScopedRecorder messages;
    {
        const Main::RunMessageScope run;
        Main::RunMessage("Mass balance", "reach 3", "Lost 1.0 tons in reach 3", -1);
        Main::RunMessage("Mass balance", "reach 3", "Lost 7.5 tons in reach 3", -7.5);
        Main::RunMessage("Mass balance", "reach 5", "Created 2.0 tons in reach 5", 2);
        Main::RunMessage("Mass balance", "reach 5", "Created 3.0 tons in reach 5", 3);
        Main::RunMessage("Mass balance", "reach 5", "Created 4.0 tons in reach 5", 4);
        Main::RunMessage("Missing files", "a.sts", "a.sts is missing");
        ASSERT_EQ(messages->messages().size(), 3u);
        EXPECT_EQ(messages->messages()[1].text, "Created 2.0 tons in reach 5");
    }
    ASSERT_EQ(messages->messages().size(), 4u);
    const std::string summary = messages->lastText();
    EXPECT_THAT(summary, HasSubstr("Mass balance: 3 more messages (reach 3 1 time, "
                                   "reach 5 2 times). The largest: Lost 7.5 tons in reach 3"));
    EXPECT_EQ(summary.find("Missing files"), std::string::npos); // nothing of it held back

    // Messages without a size are summed up with the first of them, never as "the largest".
    messages->clear();
    {
        const Main::RunMessageScope run;
        Main::RunMessage("Missing files", "a.sts", "a.sts is missing");
        Main::RunMessage("Missing files", "a.sts", "a.sts is missing again");
    }
    EXPECT_THAT(messages->lastText(), HasSubstr("(a.sts 1 time). The first: a.sts is missing"));
    EXPECT_THAT(messages->lastText(), testing::Not(HasSubstr("The largest")));

    // A new run starts with a clean record; outside a run every message is shown.
    messages->clear();
    Main::RunMessage("Mass balance", "reach 3", "outside");
    Main::RunMessage("Mass balance", "reach 3", "outside");
    {
        const Main::RunMessageScope run;
        Main::RunMessage("Mass balance", "reach 3", "inside");
    }
    EXPECT_EQ(messages->messages().size(), 3u);
}

// A kind told again shows its next message once more; the other kinds, and that kind's later
// messages, are still counted, and the summary keeps every repeat counted.
TEST(RunMessages, AKindToldAgainShowsItsNextMessageOnlyAndKeepsItsCounts) {
    ui::ScopedRecorder messages;
    {
        const Main::RunMessageScope run;
        Main::RunMessageAgain("Benthos"); // before any message of it: the first shows anyway
        Main::RunMessage("Benthos", "", "benthos 1");
        Main::RunMessage("Light", "BaseLightExt", "light 1");
        Main::RunMessage("Benthos", "", "benthos 2"); // counted
        Main::RunMessageAgain("Benthos");
        Main::RunMessage("Light", "BaseLightExt", "light 2"); // another kind: still counted
        Main::RunMessage("Benthos", "", "benthos 3");        // shown again
        Main::RunMessage("Benthos", "", "benthos 4");        // counted again
        std::vector<std::string> shown;
        for (const auto& m : messages->messages())
            shown.push_back(m.text);
        EXPECT_THAT(shown, testing::ElementsAre("benthos 1", "light 1", "benthos 3"));
    }
    ASSERT_EQ(messages->messages().size(), 4u);
    // Messages of no particular item are counted without an empty list of items.
    EXPECT_THAT(messages->lastText(), HasSubstr("Benthos: 2 more messages. The first: benthos 1"));
    EXPECT_THAT(messages->lastText(), HasSubstr("Light: 1 more message (BaseLightExt 1 time)"));

    // Outside a run every message shows, and telling a kind again changes nothing.
    messages->clear();
    Main::RunMessageAgain("Benthos");
    Main::RunMessage("Benthos", "", "outside");
    Main::RunMessage("Benthos", "", "outside");
    EXPECT_EQ(messages->messages().size(), 2u);
}

// The sample river with its sand shares broken on purpose (they sum to 0.3, so sand is lost
// in every reach every month): each reach's imbalance is shown once, then one summary.
TEST(RunMessages, BrokenSandBudgetShowsOneMessagePerReachThenASummary) {
    shelltest::ResetProgramState();
    basic::SetAppDir(KESTRAVA_APP_DIR);
    ui::ScopedRecorder messages;
    Main::SplashChoiceMade = basic::True;
    Main::PhysicalOnly = basic::True;
    ASSERT_TRUE(Main::Initialize()) << messages->lastText();
    messages->clear();
    Sediment::SandDest(1) = Sediment::SandDest(2) = Sediment::SandDest(3) = 0.1f;
    Main::HeadlessPanel().startYear = "48";
    Main::HeadlessPanel().nYears = "2";
    Main::PrepareRun();
    Main::RunSimulation();
    EXPECT_EQ(Main::CumMonth, 24);

    const auto& shown = messages->messages();
    ASSERT_GE(shown.size(), 2u);
    std::map<std::string, int> perReach;
    const std::regex imbalance("(Lost|Created) +[0-9.]+ tons in reach ([0-9]+)");
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(shown[i].text, m, imbalance)) << shown[i].text;
        ++perReach[m[2]];
    }
    for (const auto& [reach, count] : perReach)
        EXPECT_EQ(count, 1) << "reach " << reach;
    const std::string& summary = shown.back().text;
    EXPECT_THAT(summary, HasSubstr("Mass balance: "));
    EXPECT_THAT(summary, HasSubstr("The largest: Lost "));
    for (const auto& [reach, count] : perReach)
        EXPECT_THAT(summary, HasSubstr("reach " + reach + " "));
}

} // namespace
