// A small parameter file described once: written and read back as it was, each refusal naming
// the line and the value, a refused file leaving every variable as it was, and the editors'
// check giving the reader's words.
#include "platform/inputs/parameter_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using namespace inputs::layout;
using basic::Array;

struct Small {
    float rate = 0.5f;
    basic::Boolean on = basic::True;
    Array<float> shares, miles;
    Array<basic::Integer> scale;
    int reaches = 2;
    inputs::ParameterFile file;
    Small() {
        shares.ReDim(basic::Bnd(1, 3));
        miles.ReDim(basic::Bnd(1, 2), basic::Bnd(1, 3));
        scale.ReDim(basic::Bnd(1, 2));
        shares(1) = 0.25f, shares(2) = 0.25f, shares(3) = 0.5f;
        for (int r = 1; r <= 2; ++r) {
            scale(r) = static_cast<basic::Integer>(10 * r);
            for (int p = 1; p <= 3; ++p)
                miles(r, p) = static_cast<float>(r * 10 + p);
        }
        file = {
            "small file",
            {block(
                 {line("Rate", {value("Rate", rate, inputs::within(0, 1))}),
                  line("On", {truth("On", on)}),
                  line("Shares()",
                       {values(3, "Shares({p})", element(shares, {place()}), inputs::within(0, 1))},
                       {sumAtMost(1, 1, 3, "the shares")})}),
             block(
                 {line("Reach-{1}", {value("the scale of reach {1}", element(scale, {outer()}),
                                           inputs::within(0, 100), inputs::Kind::Integer)}),
                  indexedLine({values(3, "mile {p} of reach {1}",
                                      element(miles, {outer(), place()}), inputs::within(0, 1000))},
                              {ascending(1, 3, "mile {p} of reach {1}")})},
                 repeat([] { return 1; }, [this] { return reaches; }))}};
    }
};

std::string text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ParameterFile, WrittenReadBackAndRefusedWholeNamingTheLine) {
    Small s;
    // The program's own, since a test is run again by itself beside the whole program.
    const std::string path = testing::TempDir() + "/small_" + std::to_string(::getpid()) + ".par";
    inputs::writeFileReplacing(path, [&](basic::TextOut& out) { inputs::writeFile(s.file, out); });
    const std::string good = text(path);
    EXPECT_EQ(good, "\"Rate\",.5\r\n\"On\",#TRUE#\r\n\"Shares()\",.25,.25,.5\r\n\"Reach-1\",10\r\n"
                    "1,11,12,13\r\n\"Reach-2\",20\r\n2,21,22,23\r\n");
    s.rate = 0, s.shares(3) = 0, s.miles(2, 3) = 0;
    inputs::readWhole(s.file, path);
    EXPECT_FLOAT_EQ(s.rate, 0.5f);
    EXPECT_FLOAT_EQ(s.shares(3), 0.5f);
    EXPECT_FLOAT_EQ(s.miles(2, 3), 23);

    const struct {
        const char *from, *to, *says;
    } cases[] = {
        {"\"Rate\",.5", "\"Rate\",2", "line 1: Rate is 2; it must lie in 0 to 1"},
        {".25,.25,.5", ".5,.25,.5", "line 3: the shares sum to 1.25; they must sum to at most 1"},
        {"\"Reach-2\",20", "\"Reach-2\",-20", "line 6: the scale of reach 2 is -20; it must lie"},
        {"2,21,22,23", "2,21,20,23",
         "line 7: mile 2 of reach 2 is 20; it must not lie below 21, the value before it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string t = good;
        t.replace(t.find(c.from), std::string(c.from).size(), c.to);
        std::ofstream(path, std::ios::binary) << t;
        s.rate = 0.125f, s.shares(1) = 0.125f, s.scale(1) = 7;
        try {
            inputs::readWhole(s.file, path);
            ADD_FAILURE() << "taken";
        } catch (const inputs::Refused& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
        // Nothing of the file is taken, not even the values before the refused one.
        EXPECT_FLOAT_EQ(s.rate, 0.125f);
        EXPECT_FLOAT_EQ(s.shares(1), 0.125f);
        EXPECT_EQ(s.scale(1), 7);
    }
}

TEST(ParameterFile, EditorsAreCheckedWithTheReadersWordsAndEveryValueIsWalked) {
    Small s;
    EXPECT_EQ(inputs::editRefusal(s.file, &s.rate, {}, 1.5), "Rate is 1.5; it must lie in 0 to 1");
    EXPECT_EQ(inputs::editRefusal(s.file, &s.rate, {}, 0.75), "");
    EXPECT_EQ(inputs::editRefusal(s.file, &s.shares, {0, 0, 2}, -1),
              "Shares(2) is -1; it must lie in 0 to 1");
    EXPECT_EQ(inputs::editRuleRefusal(s.file, &s.shares, {0.5, 0.5, 0.5}),
              "the shares sum to 1.5; they must sum to at most 1");
    EXPECT_EQ(inputs::editRuleRefusal(s.file, &s.shares, {0.5, 0.25, 0.25}), "");
    std::vector<std::string> names;
    inputs::forEachValue(s.file, [&](const inputs::Value& v, const inputs::At& at) {
        names.push_back(inputs::nameAt(v.name, at));
    });
    s.reaches = 1; // a repeat follows its count as it stands
    std::size_t fewer = 0;
    inputs::forEachValue(s.file, [&](const inputs::Value&, const inputs::At&) { ++fewer; });
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(fewer, 9u);
    EXPECT_EQ(names[2], "Shares(1)");
    EXPECT_EQ(names.back(), "mile 3 of reach 2");
}

} // namespace
