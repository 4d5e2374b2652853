// What a user types into an editor's box: a text that opens with a number reads as Val reads
// it, any other is refused naming the box (or passed over while it may still grow into a
// number), and a described value is checked as the reader checks it, told under the
// box's caption with the text as typed.
#include "platform/basic/basic_numbers.h"
#include "platform/inputs/parameter_file.h"
#include "platform/inputs/typed_value.h"
#include "platform/ui/ui_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace inputs::layout;

TEST(TypedValue, TextThatOpensWithANumberReadsAsValReadsIt) {
    for (const char* text :
         {"0", ".5", "-.25", " 48", "48 ", "1E+08", "2.5D-3", "-3e38", "&HFF", "&O17", "99999999",
          "+7", "- 5", ".5 per year", "250.5 ft2", "1E", "1E+999"}) {
        const inputs::Typed t = inputs::typedNumber(text, "Erosion rate");
        EXPECT_TRUE(t.taken()) << text << ": " << t.refusal;
        EXPECT_EQ(t.value, basic::Val(text)) << text;
    }
}

TEST(TypedValue, TextThatHoldsNoNumberIsRefusedNamingTheBox) {
    const struct {
        const char* text;
        bool unfinished; // may still grow into a number as the user types on
        const char* told;
    } cases[] = {
        {"abc", false, "Erosion rate is \"abc\", which is no number"},
        {"x12", false, "Erosion rate is \"x12\", which is no number"},
        {"e5", false, "Erosion rate is \"e5\", which is no number"},
        {"--1", false, "Erosion rate is \"--1\", which is no number"},
        {"&HG", false, "Erosion rate is \"&HG\", which is no number"},
        {"", true, "Erosion rate is empty, which is no number"},
        {"  ", true, "Erosion rate is empty, which is no number"},
        {"-", true, "Erosion rate is \"-\", which is no number"},
        {".", true, "Erosion rate is \".\", which is no number"},
        {"&H", true, "Erosion rate is \"&H\", which is no number"},
    };
    for (const auto& c : cases) {
        // The caption's colon is not part of the name.
        const inputs::Typed t = inputs::typedNumber(c.text, "Erosion rate:");
        EXPECT_FALSE(t.taken()) << c.text;
        EXPECT_EQ(t.refusal, c.told) << c.text;
        EXPECT_EQ(t.unfinished, c.unfinished) << c.text;
    }
}

TEST(TypedValue, DescribedValuesAreToldUnderTheCaptionAsTyped) {
    float rate = 0.5f;
    basic::Integer count = 3;
    const inputs::ParameterFile file{
        "small file",
        {block(
            {line("Rate", {value("Rate", rate, inputs::within(0, 1000000))}),
             line("Count", {value("Count", count, inputs::AnySingle, inputs::Kind::Integer)})})}};
    const struct {
        const void* variable;
        std::string text;
        const char* caption;
        const char* told; // "" when taken
    } cases[] = {
        {&rate, "400", "Accessible length (ft):", ""},
        {&rate, "99999999", "Accessible length (ft):",
         "Accessible length (ft) is 99999999; it must lie in 0 to 1000000 (Rate in the small "
         "file)"},
        {&rate, "-1E+39", "Accessible length (ft)",
         "Accessible length (ft) is -1E+39; it must lie in 0 to 1000000 (Rate in the small file)"},
        {&rate, "3.4028236E+38", "Accessible length (ft)",
         "Accessible length (ft) is 3.4028236E+38; it must lie in 0 to 1000000 (Rate in the small "
         "file)"},
        // Hundreds of digits are told cut short.
        {&rate, std::string(400, '9'), "Accessible length (ft)",
         "Accessible length (ft) is 99999999999999999999...; it must lie in 0 to 1000000 (Rate "
         "in the small file)"},
        {&rate, "abc", "Accessible length (ft)",
         "Accessible length (ft) is \"abc\", which is no number"},
        // No caption: the value named as the file names it.
        {&rate, "-6", "", "Rate is -6; it must lie in 0 to 1000000"},
        // A whole number beyond the 16 bits of its type, though its domain is any single.
        {&count, "40000", "Number of reaches",
         "Number of reaches is 40000; it must lie in -32768 to 32767 (Count in the small file)"},
        {&count, "32767", "Number of reaches", ""},
    };
    for (const auto& c : cases) {
        const inputs::Typed t = inputs::typedValue(file, c.variable, {}, c.text, c.caption);
        EXPECT_EQ(t.refusal, c.told) << c.text;
    }
    EXPECT_EQ(inputs::typedValue(file, &rate, {}, " 400 ", "x").value, 400);
    EXPECT_EQ(inputs::keptMessage("Rate is -6; it must lie in 0 to 1", " .5"),
              "Rate is -6; it must lie in 0 to 1.\nIt stays .5.");
}

// Telling a refusal takes the focus from the box, and a box checked when it is left checks
// the same refused text again while the message stands: the user is told once, and the kept
// value is put back once, also when the put-back text runs the check again.
TEST(TypedValue, ARefusalIsToldOnceWhileItsMessageRunsTheBoxsCheckAgain) {
    struct Refocusing : ui::MessageRecorder {
        std::function<void()> onShow;
        int msgBox(const std::string& text, int buttons, const std::string& title) override {
            const int answer = ui::MessageRecorder::msgBox(text, buttons, title);
            if (onShow)
                onShow();
            return answer;
        }
    } recorder;
    ui::Host* before = ui::installHost(&recorder);
    std::string box = "-6";
    int putBack = 0, taken = 0;
    std::function<void()> check = [&] {
        const inputs::Typed t =
            inputs::typedWithin(box, "Maximum algae biomass", inputs::within(0, 10000));
        if (inputs::takeTyped(t, "6", [&](const std::string& kept) {
                box = kept;
                ++putBack;
                check(); // the box's change event
            }))
            ++taken;
    };
    int refocused = 0;
    recorder.onShow = [&] { // the focus leaving the box, once
        if (refocused++ == 0)
            check();
    };
    check();
    ui::installHost(before);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.lastText(),
              "Maximum algae biomass is -6; it must lie in 0 to 10000.\nIt stays 6.");
    EXPECT_EQ(box, "6");
    EXPECT_EQ(putBack, 1);
    EXPECT_EQ(taken, 0);
    check(); // left again, holding the kept value
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(recorder.messages().size(), 1u);
}

} // namespace
