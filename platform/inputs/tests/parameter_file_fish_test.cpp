// A small file of fish populations described once: names and truths among the values, a
// column of values, a count read only to shape the reading, names and domains that follow what
// the file has given, and links that run to the end of the file with their sums by type.
#include "platform/basic/tests/scratch_dir.h"
#include "platform/inputs/parameter_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using namespace inputs::layout;
using basic::Array;
using basic::Integer;

// The lambdas in `file` capture `this`, so a Herd must stay where it was built: a copy's
// description would still ask the first Herd for its names and counts.
struct Herd {
    Integer n = 2, rowsInFile = 2, links = 2;
    Array<std::string> names;
    Array<basic::Boolean> wild;
    Array<float> weights, food, grid;
    Array<Integer> pred;
    inputs::ParameterFile file;
    // The name is taken as the file being read gives it so far, so a refusal speaks of the animal
    // in the file and not of the one held before.
    std::string who(const inputs::At& at) const {
        return "animal " + std::to_string(at.outer) + " (" +
               inputs::asReadSoFar(at, names)(at.outer) + ")";
    }
    Herd() {
        // The arrays have room for more than the two animals and two links filled in: three
        // animals, the most the herd count's domain allows, and four links, the most the last
        // block takes.
        names.ReDim(basic::Bnd(1, 3));
        wild.ReDim(basic::Bnd(1, 3));
        weights.ReDim(basic::Bnd(1, 3), basic::Bnd(1, 3));
        grid.ReDim(basic::Bnd(1, 2), basic::Bnd(1, 2));
        pred.ReDim(basic::Bnd(1, 4));
        food.ReDim(basic::Bnd(1, 4));
        // The comma makes the writer put this name in quotes, while "deer" is written bare; both
        // forms must read back.
        names(1) = "elk, red", names(2) = "deer";
        wild(1) = basic::True;
        // Quarters are exact in single precision, so they are written as .25, .5 and .75 with no
        // stray digits.
        for (int a = 1; a <= 2; ++a)
            for (int m = 1; m <= 3; ++m)
                weights(a, m) = static_cast<float>(m) / 4;
        grid(1, 1) = 1, grid(1, 2) = 2, grid(2, 1) = 3, grid(2, 2) = 4;
        pred(1) = 1, food(1) = 0.5f, pred(2) = 2, food(2) = 0.25f;
        // This local hides the member of the same name, hence `this->who` inside. `what` is
        // captured by value because the inner function is called long after the argument is gone.
        const auto who = [this](const std::string& what) {
            return [this, what](const inputs::At& at) {
                return this->who(at) + ", " + inputs::nameAt(what, at);
            };
        };
        // The counts stand in the first block because the repeats and domains of the later blocks
        // ask for them while the file is still being read.
        file = {"herd file",
                {block({zoned(
                     {value("the herd count", n, inputs::within(1, 3), inputs::Kind::Integer),
                      shapingLaterLines(
                          keptByReading(value("the grid rows", rowsInFile, inputs::within(0, 2),
                                              inputs::Kind::Integer)))})}),
                 block({zoned({textItem("the name of animal {1}", entry(names, {outer()}))}),
                        zoned({named(who("wild"), truthWords("wild", entry(wild, {outer()})))}),
                        column({named(who("weight {p}"),
                                      values(3, "weight {p}", entry(weights, {outer(), place()}),
                                             inputs::within(0, 1)))},
                               {saying(
                                   [this](const inputs::At& at) {
                                       return this->who(at) + ", the weights are all 0";
                                   },
                                   sumAbove(0, 1, 3, {}))})},
                       repeat(1,
                              [this](const inputs::At& at) {
                                  // Asks for the count just read: nothing reaches `n` itself until
                                  // the whole file is staged and applied.
                                  return int(inputs::asReadSoFar(at, n));
                              })),
                 // One running index over the grid's rows and columns.
                 block({zoned({value("cell {1}",
                                     entry(grid, {derived([](const inputs::At& at) {
                                                      // With two columns a row, index 3 gives row (3 - 1)
                                                      // / 2 + 1 = 2 and, below, column (3 - 1) % 2 + 1 =
                                                      // 1, so the third line is grid(2, 1).
                                                      return (at.outer - 1) / 2 + 1;
                                                  }),
                                                  derived([](const inputs::At& at) {
                                                      return (at.outer - 1) % 2 + 1;
                                                  })}),
                                     inputs::within(0, 9))})},
                       repeat(1,
                              [this](const inputs::At& at) {
                                  // Two lines for each grid row: a count of 1 brings two cells, a
                                  // count of 0 none.
                                  return 2 * inputs::asReadSoFar(at, rowsInFile);
                              })),
                 toEnd(block({zoned({bounded(
                                         [this](const inputs::At& at) {
                                             // The upper bound is the herd count of the same file,
                                             // so in a file of two animals a link to animal 3 is
                                             // refused.
                                             return inputs::within(1, inputs::asReadSoFar(at, n));
                                         },
                                         value("link {1}, its predator", entry(pred, {outer()}), {},
                                               inputs::Kind::Integer)),
                                     value("link {1}, its food", entry(food, {outer()}),
                                           inputs::within(0, 1))})},
                             {}, {}, {sumAtMostBy(1, 2, 1, "the food of the links of animal {k}")}),
                       scalar(links), 4, "links")}};
    }
};

std::string text(const std::string& path) {
    // Binary mode keeps each \r\n as it stands, so the comparison sees the line ends too.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const std::string& path, const std::string& t) {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before it is read.
    std::ofstream(path, std::ios::binary) << t;
}

// Gives the message of a refused file, or "" once the file is staged and applied to `h`; `at` is
// filled only on a refusal.
std::string refusal(Herd& h, const std::string& path, inputs::Reading* at = nullptr) {
    inputs::Reading reading;
    try {
        inputs::stage(h.file, path, reading).apply();
    } catch (const std::exception& e) {
        if (at)
            *at = reading;
        return e.what();
    }
    return {};
}

TEST(ParameterFileOfSpecies, WrittenAndReadBackWithItsNamesColumnsAndLinksToTheEnd) {
    Herd h;
    const TestFolder folder;
    const std::string path = folder.path("herd.txt");
    inputs::writeFileReplacing(path, [&](basic::TextOut& out) { inputs::writeFile(h.file, out); });
    const std::string good = text(path);
    EXPECT_EQ(good, " 2             2 \r\n"
                    "\"elk, red\"\r\nTrue\r\n .25 \r\n .5 \r\n .75 \r\n"
                    "deer\r\nFalse\r\n .25 \r\n .5 \r\n .75 \r\n"
                    " 1 \r\n 2 \r\n 3 \r\n 4 \r\n"
                    " 1             .5 \r\n 2             .25 \r\n");

    // Blank lines after the links make none; a file of one grid row leaves the other as it
    // was, and its count is read only to shape the reading.
    write(path, " 2  1\r\nelk\r\nTrue\r\n.1\r\n.2\r\n.3\r\nroe\r\nFalse\r\n0\r\n0\r\n.5\r\n"
                " 7 \r\n 8 \r\n"
                " 2  .5\r\n\r\n\r\n");
    h.grid(2, 1) = 6;
    // Set away from what the file gives, so that the 0 found after the reading must have come from
    // it.
    h.weights(2, 1) = 1;
    EXPECT_EQ(refusal(h, path), "");
    EXPECT_EQ(h.names(2), "roe");
    EXPECT_EQ(h.wild(1), basic::True);
    EXPECT_EQ(h.weights(1, 3), 0.3f);
    EXPECT_EQ(h.weights(2, 1), 0);
    // One grid row makes two cells, so 7 and 8 fill the first row and the next line is already a
    // link.
    EXPECT_EQ(h.grid(1, 2), 8);
    EXPECT_EQ(h.grid(2, 1), 0); // staged afresh: the file leaves it out
    // The file says 1, which shaped the reading but was not stored; the link count just below does
    // follow the file.
    EXPECT_EQ(h.rowsInFile, 2);
    EXPECT_EQ(h.links, 1);
    EXPECT_EQ(h.pred(1), 2);

    // Only the first match is replaced, so `from` must carry enough of its surroundings to pick
    // the place: the "deer" after the weights picks those of animal 1.
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const struct {
        std::string text, says;
    } cases[] = {
        {edit(" .25 \r\n .5 \r\n .75 \r\ndeer", " 0 \r\n 0 \r\n 0 \r\ndeer"),
         "lines 4 to 6: animal 1 (elk, red), the weights are all 0"},
        {edit("False\r\n .25 ", "False\r\n 2 "),
         "line 9: animal 2 (deer), weight 1 is 2; it must lie in 0 to 1"},
        {edit(" 2             .25 ", " 3             .25 "),
         "line 17: link 2, its predator is 3; it must lie in 1 to 2"},
        {edit(" 2             2 ", " 2             3 "),
         "line 1: the grid rows is 3; it must lie in 0 to 2"},
        {edit(" 2             .25 ", " 1             .75 "),
         "line 17: the food of the links of animal 1 (lines 16, 17) sum to 1.25; they must sum "
         "to at most 1"},
        {good + " 1  0\r\n 1  0\r\n 1  0\r\n", "line 20: the file holds more than 4 links"},
    };
    for (const auto& c : cases) {
        write(path, c.text);
        // A new Herd for each case, so the checks below show that a refused file changed neither
        // names nor links.
        Herd fresh;
        EXPECT_EQ(refusal(fresh, path), c.says) << c.text;
        EXPECT_EQ(fresh.names(1), "elk, red");
        EXPECT_EQ(fresh.links, 2);
    }
    // A text-layer fault names the value being read.
    write(path, edit(" .5 \r\n .75 \r\ndeer", " .5 \r\n many \r\ndeer"));
    inputs::Reading at;
    Herd fresh;
    EXPECT_NE(refusal(fresh, path, &at), "");
    EXPECT_EQ(at.line, 6);
    EXPECT_EQ(at.value, "animal 1 (elk, red), weight 3");
    std::remove(path.c_str());
}

TEST(ParameterFileOfSpecies, EditorsAreCheckedByPlaceAndBySumsOfTheirGroups) {
    Herd h;
    // Place 0: wherever the value stands on its line.
    EXPECT_EQ(inputs::editRefusal(h.file, &h.food, {1, 0, 0}, 2),
              "link 1, its food is 2; it must lie in 0 to 1");
    const inputs::Value* v = inputs::describedValue(h.file, &h.food, {1, 0, 0});
    ASSERT_NE(v, nullptr);
    // The name comes from the caller here, not from the description.
    EXPECT_EQ(inputs::valueRefusal(*v, "food", -1), "food is -1; it must lie in 0 to 1");
    // Each pair is an animal and a food share: animal 1 sums to .5 + .5 = 1, just allowed. In the
    // next check animal 2 sums to .75 + .5 = 1.25.
    EXPECT_EQ(inputs::editBlockRuleRefusal(h.file, &h.food, {{1, .5}, {2, .75}, {1, .5}}), "");
    EXPECT_EQ(inputs::editBlockRuleRefusal(h.file, &h.food, {{1, .5}, {2, .75}, {2, .5}}),
              "the food of the links of animal 2 sum to 1.25; they must sum to at most 1");
    // The walk takes the links as many as there are, the weights one a place.
    int walked = 0;
    inputs::forEachValue(h.file, [&](const inputs::Value&, const inputs::At&) { ++walked; });
    // Two counts, a name, a truth and three weights for each of two animals, four cells, and two
    // values for each of two links: 2 + 10 + 4 + 4 = 20.
    EXPECT_EQ(walked, 2 + 2 * (2 + 3) + 4 + 2 * 2);
}

} // namespace
