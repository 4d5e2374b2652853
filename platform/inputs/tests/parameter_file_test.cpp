// A small parameter file described once: written and read back as it was, each refusal naming
// the line and the value, a refused file leaving every variable as it was, and the editors'
// check giving the reader's words.
#include "platform/basic/tests/scratch_dir.h"
#include "platform/inputs/parameter_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
            {block({line("Rate", {value("Rate", rate, inputs::within(0, 1))}),
                    line("On", {truth("On", on)}),
                    line("Shares()",
                         {values(3, "Shares({p})", entry(shares, {place()}), inputs::within(0, 1))},
                         {sumAtMost(1, 1, 3, "the shares")})}),
             block({line("Reach-{1}", {value("the scale of reach {1}", entry(scale, {outer()}),
                                             inputs::within(0, 100), inputs::Kind::Integer)}),
                    indexedLine({values(3, "mile {p} of reach {1}",
                                        entry(miles, {outer(), place()}), inputs::within(0, 1000))},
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
    const TestFolder folder;
    const std::string path = folder.path("small.par");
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

// The lines the writer writes for a block, worked out from it; a file for fewer reaches is
// refused where it ends, whole.
TEST(ParameterFile, TheLinesOfABlockAreCountedAndAFileForFewerRepeatsEndsEarly) {
    Small s;
    const auto& top = s.file.blocks[0];
    const auto& reach = s.file.blocks[1];
    EXPECT_EQ(inputs::linesOfRepeat(top, 0), 3);
    EXPECT_EQ(inputs::linesOfRepeat(reach, 1), 2);
    EXPECT_EQ(inputs::itemsWritten(top.lines[2], {}), 4);   // "Shares()" and its three
    EXPECT_EQ(inputs::itemsWritten(reach.lines[1], {}), 4); // the index and three miles
    Array<float> column3;
    column3.ReDim(basic::Bnd(1, 3));
    EXPECT_EQ(
        inputs::linesOfRepeat(
            block({column({values(3, "c", entry(column3, {place()}), inputs::within(0, 1))})}), 0),
        3); // a column is a line a value

    // A file written for two reaches, read for three: it ends where the third belongs, and
    // nothing of it is taken.
    const TestFolder folder;
    const std::string path = folder.path("small.par");
    inputs::writeFileReplacing(path, [&](basic::TextOut& out) { inputs::writeFile(s.file, out); });
    inputs::readWhole(s.file, path);
    s.reaches = 3, s.rate = 0.125f;
    try {
        inputs::readWhole(s.file, path);
        ADD_FAILURE() << "taken";
    } catch (const inputs::Misshapen& e) {
        EXPECT_STREQ(e.what(), "it ends at line 7, where \"Reach-3\" was to follow");
    }
    EXPECT_FLOAT_EQ(s.rate, 0.125f);
}

// The river's shape check of any file, from what its blocks say they hold: a gauging file of a
// heading, a row for each of the river's stations, a fixed line, and each simulated reach's
// curve last. A line added to a block moves every count with it, and the words are the file's.
TEST(ParameterFile, TheRiversShapeIsToldInTheWordsOfTheBlocks) {
    float head = 1, fixedRate = 0.5f;
    Array<float> rows, scale, curve;
    rows.ReDim(basic::Bnd(1, 3), basic::Bnd(1, 2));
    scale.ReDim(basic::Bnd(1, 9));
    curve.ReDim(basic::Bnd(1, 9), basic::Bnd(1, 2));
    int stations = 2, firstReach = 2, lastReach = 3;
    const inputs::Domain any = inputs::within(0, 1000);
    auto described = [&](bool extraFixedLine) {
        std::vector<inputs::Line> fixed = {line("Rate", {value("Rate", fixedRate, any)})};
        if (extraFixedLine)
            fixed.push_back(line("Rate again", {value("Rate again", fixedRate, any)}));
        return inputs::ParameterFile{
            "gauging file",
            {block({line("Gauges", {value("Gauges", head, any)})}),
             holding({"the station table", "station", "stations", "the gauge list has"},
                     block({indexedLine({values(2, "flow {p} of station {1}",
                                                entry(rows, {outer(), place()}), any)})},
                           repeat([] { return 1; }, [&] { return stations; }))),
             holding({"settings"}, block(fixed)),
             holding({"rating curves", "reach", "reaches", "the river simulates"},
                     block({line("Curve-{1}", {value("scale {1}", entry(scale, {outer()}), any)}),
                            lineOfValues({values(2, "point {p} of curve {1}",
                                                 entry(curve, {outer(), place()}), any)})},
                           repeat([&] { return firstReach; }, [&] { return lastReach; })))}};
    };
    const std::vector<std::string> good = {"\"Gauges\",1",  "1,5,6", "2,7,8",         "\"Rate\",.5",
                                           "\"Curve-2\",3", "1,2",   "\"Curve-3\",4", "3,4"};
    auto without = [&](std::size_t k) {
        auto l = good;
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(k));
        return l;
    };
    auto with = [&](std::size_t k, const std::string& text) {
        auto l = good;
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(k), text);
        return l;
    };
    auto renamed = [&](const std::string& a, const std::string& b) {
        auto l = good;
        l[4] = a, l[6] = b;
        return l;
    };
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string says;
    } cases[] = {
        {"the file as written", good, ""},
        {"blank lines after the last", with(8, "  "), ""},
        {"an empty file", {}, "is not a gauging file: line 1 is not \"Gauges\" and its value"},
        {"another file",
         {"a letter", "of two lines"},
         "is not a gauging file: line 1 is not \"Gauges\" and its value"},
        {"a station fewer", without(2), "was written for 1 station, but the gauge list has 2"},
        {"a station more", with(3, "3,9,9"),
         "was written for 3 stations, but the gauge list has 2"},
        {"a blank among the stations", with(2, ""),
         "line 3 is blank, where a line of the station table belongs"},
        {"a blank among the curves", with(6, ""),
         "line 7 is blank, where a line of rating curves belongs"},
        {"curves of other reaches", renamed("\"Curve-5\",3", "\"Curve-6\",4"),
         "holds rating curves for reaches 5 to 6, but the river simulates reaches 2 to 3"},
        {"a curve's line missing", without(7),
         "holds 3 lines of rating curves, but the river simulates reaches 2 to 3, which need 4"},
        {"one curve, unnamed",
         {"\"Gauges\",1", "1,5,6", "2,7,8", "\"Rate\",.5", "x", "1,2"},
         "holds rating curves for 1 reach, but the river simulates reaches 2 to 3"},
    };
    const inputs::ParameterFile file = described(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inputs::riverMismatch(file, c.lines), c.says);
    }
    // A fixed line more in the description, none in the file: the reading names the line at
    // fault, not the curves that now start a line late.
    {
        const TestFolder folder;
        const std::string path = folder.path("gauges.par");
        std::string written;
        for (const auto& l : good)
            written += l + "\r\n";
        std::ofstream(path, std::ios::binary) << written;
        try {
            inputs::readWhole(described(true), path);
            ADD_FAILURE() << "taken";
        } catch (const inputs::Misshapen& e) {
            EXPECT_STREQ(e.what(), "line 5 is \"Curve-2\" where \"Rate again\" belongs");
        }
    }
    EXPECT_EQ(inputs::riverMismatch(described(true), with(4, "\"Rate again\",.5")), "");
    // The river as it stands when the file is read: a third station, a reach more.
    stations = 3, lastReach = 4;
    EXPECT_EQ(inputs::riverMismatch(file, good),
              "was written for 2 stations, but the gauge list has 3");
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

// A file of two sections: the first with shares of the reaches that must be whole or none,
// months headed by their names and a line that only a flag before it brings; the second found
// by its heading, with a count that sizes the tables after it, texts, print zones and a label
// after a value.
struct Sectioned {
    Array<float> shares, ages;
    Array<basic::Boolean> flag;
    float jan = 3;
    basic::Integer n = 2, size = 5;
    Array<std::string> names;
    Array<float> table;
    int sized = 0; // the times the count sized the tables
    inputs::ParameterFile first, second;
    Array<std::string> freshNames(const inputs::At& at) const {
        Array<std::string> a;
        a.ReDim(basic::Bnd(1, inputs::asReadSoFar(at, n)));
        return a;
    }
    Array<float> freshTable(const inputs::At& at) const {
        Array<float> a;
        a.ReDim(basic::Bnd(1, inputs::asReadSoFar(at, n)), basic::Bnd(1, 2));
        return a;
    }
    Sectioned() {
        shares.ReDim(basic::Bnd(1, 2));
        flag.ReDim(basic::Bnd(1, 2));
        ages.ReDim(basic::Bnd(1, 2), basic::Bnd(1, 3));
        names.ReDim(basic::Bnd(1, 2));
        table.ReDim(basic::Bnd(1, 2), basic::Bnd(1, 2));
        shares(1) = 0.25f, shares(2) = 0.75f;
        flag(1) = basic::True;
        ages(1, 1) = 0.125f, ages(1, 2) = 0.5f;
        names(1) = "first trip", names(2) = "second, and last";
        table(1, 1) = 1, table(1, 2) = 0.5f, table(2, 1) = -2, table(2, 2) = 4;
        const inputs::Domain share = inputs::within(0, 1);
        first = {"first section",
                 {block({indexedLine(
                            {value("the share of reach {1}", entry(shares, {outer()}), share)})},
                        repeat(1, 2), {}, {wholeOrNone(1, 1e-5, 1, 1, "the shares")}),
                  block({line([](const inputs::At&) { return std::string("jan"); },
                              {value("jan", jan, inputs::within(0, 10))})}),
                  block({indexedLine({truth("flag {1}", entry(flag, {outer()}))}),
                         onlyWhere(
                             [this](const inputs::At& at) {
                                 return inputs::asReadSoFar(at, flag)(at.outer) != basic::False;
                             },
                             line("Ages", {values([](const inputs::At& at) { return at.outer + 1; },
                                                  "age {p} of {1}", entry(ages, {outer(), place()}),
                                                  share)}))},
                        repeat(1, 2))},
                 "SECTION"};
        second = {
            "second section",
            {block({seek("SECTION"),
                    zoned({count("the count", n, inputs::within(1, 9),
                                 [this] {
                                     ++sized;
                                     names.ReDim(basic::Bnd(1, n));
                                     table.ReDim(basic::Bnd(1, n), basic::Bnd(1, 2));
                                 })}),
                    textLine("Names")}),
             block(
                 {textLine("name {1}", entryStagedFrom(names, {outer()},
                                                       [this](const inputs::At& at) {
                                                           return freshNames(at);
                                                       }))},
                 repeat(1,
                        [this](const inputs::At& at) { return int(inputs::asReadSoFar(at, n)); })),
             block(
                 {zoned({values(
                     2, "cell {1}-{p}",
                     entryStagedFrom(table, {outer(), place()},
                                     [this](const inputs::At& at) { return freshTable(at); }),
                     inputs::within(-10, 10))})},
                 repeat(1,
                        [this](const inputs::At& at) { return int(inputs::asReadSoFar(at, n)); })),
             block({lineOfValues(
                 {value("the size", size, inputs::within(0, 99), inputs::Kind::Integer)}, "S")})}};
    }
    void write(const std::string& path) {
        inputs::writeFileReplacing(path, [&](basic::TextOut& out) {
            inputs::writeFile(first, out);
            inputs::writeFile(second, out);
        });
    }
};

TEST(ParameterFile, SectionsCountsTextsAndWholeSharesAreReadAsWritten) {
    Sectioned s;
    const TestFolder folder;
    const std::string path = folder.path("sectioned.par");
    s.write(path);
    const std::string good = text(path);
    EXPECT_EQ(good, "1,.25\r\n2,.75\r\n\"jan\",3\r\n1,#TRUE#\r\n\"Ages\",.125,.5\r\n2,#FALSE#\r\n"
                    "SECTION\r\n 2 \r\nNames\r\nfirst trip\r\nsecond, and last\r\n"
                    " 1             .5 \r\n-2             4 \r\n5,\"S\"\r\n");

    // Three trips: the count sizes the tables, put in place before what fills them.
    std::string three = good;
    three.replace(three.find(" 2 \r\nNames"), 3, " 3 ");
    three.replace(three.find("-2 "), 0, " 7             8 \r\n");
    three.replace(three.find("second, and last\r\n") + 18, 0, "third\r\n");
    std::ofstream(path, std::ios::binary) << three;
    inputs::Staged staged = inputs::stage(s.second, path);
    EXPECT_EQ(s.n, 2); // staged only
    EXPECT_EQ(s.names(2), "second, and last");
    staged.apply();
    EXPECT_EQ(s.sized, 1);
    EXPECT_EQ(s.n, 3);
    EXPECT_EQ(s.names(3), "third");
    EXPECT_FLOAT_EQ(s.table(2, 2), 8);
    EXPECT_FLOAT_EQ(s.table(3, 1), -2);
    inputs::readWhole(s.first, path);
    EXPECT_FLOAT_EQ(s.ages(1, 2), 0.5f);

    const struct {
        std::string from, to, says;
    } cases[] = {
        {"1,.25\r\n", "1,.5\r\n",
         "lines 1 to 2: the shares sum to 1.25; they must sum to 1 (or all be 0)"},
        {"SECTION", "SECTIONS", "it has no line \"SECTION\" that starts its second section"},
        {" 2 \r\n", " 0 \r\n", "line 8: the count is 0; it must lie in 1 to 9"},
        {"5,\"S\"", "-5,\"S\"", "line 14: the size is -5; it must lie in 0 to 99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string t = good;
        t.replace(t.find(c.from), c.from.size(), c.to);
        std::ofstream(path, std::ios::binary) << t;
        try {
            inputs::readWhole(c.from == "1,.25\r\n" ? s.first : s.second, path);
            ADD_FAILURE() << "taken";
        } catch (const inputs::Refused& e) {
            EXPECT_EQ(e.what(), c.says);
        }
        EXPECT_FLOAT_EQ(s.shares(1), 0.25f);
        EXPECT_EQ(s.n, 3);
    }
    // Shares of none are taken; without its flag a line is neither read nor written.
    s.shares(1) = s.shares(2) = 0;
    s.flag(1) = basic::False;
    s.write(path);
    EXPECT_EQ(text(path).find("Ages"), std::string::npos);
    s.shares(2) = 0.5f;
    inputs::readWhole(s.first, path);
    EXPECT_FLOAT_EQ(s.shares(2), 0);
}

// Kinds of a file of names among numbers: a name line, a line of print zones that mixes a
// rate, a whole level and a tag last, and a column of shares one to a line whose number follows
// the count read before them; the rate named with the kind's name as the file gives it.
struct Kinds {
    basic::Integer n = 2;
    Array<std::string> name, tag;
    Array<float> rate, share;
    Array<basic::Integer> level;
    inputs::ParameterFile file;
    Kinds() {
        using inputs::asReadSoFar;
        using inputs::At;
        name.ReDim(basic::Bnd(1, 3)), tag.ReDim(basic::Bnd(1, 3)), rate.ReDim(basic::Bnd(1, 3));
        level.ReDim(basic::Bnd(1, 3)), share.ReDim(basic::Bnd(1, 3), basic::Bnd(1, 3));
        for (int k = 1; k <= 3; ++k) {
            name(k) = k == 2 ? "a, b" : "reed";
            tag(k) = "t" + std::to_string(k);
            rate(k) = 0.25f * k;
            level(k) = static_cast<basic::Integer>(k - 3);
            for (int p = 1; p <= 3; ++p)
                share(k, p) = 0.125f * p;
        }
        const auto kinds = [this](const At& at) { return static_cast<int>(asReadSoFar(at, n)); };
        file = {
            "kinds file",
            {block({zoned({count("the number of kinds", n, inputs::within(0, 3), [] {})})}),
             block({zoned({textItem("the name of kind {1}", entryKeepingUnread(name, {outer()}))}),
                    zoned({named(
                               [this](const At& at) {
                                   return "the rate of kind " + std::to_string(at.outer) + " (" +
                                          asReadSoFar(at, name)(at.outer) + ")";
                               },
                               value("rate", entryKeepingUnread(rate, {outer()}),
                                     inputs::within(0, 1))),
                           value("the level of kind {1}", entryKeepingUnread(level, {outer()}),
                                 inputs::within(-5, 5), inputs::Kind::Integer),
                           textItem("the tag of kind {1}", entryKeepingUnread(tag, {outer()}))}),
                    column({values(kinds, "share {p} of kind {1}",
                                   entryKeepingUnread(share, {outer(), place()}),
                                   inputs::within(0, 1))})},
                   repeat(1, kinds))}};
    }
};

TEST(ParameterFile, NamesAmongNumbersAndColumnsAreReadAsWrittenAndTheRestKept) {
    Kinds s;
    const TestFolder folder;
    const std::string path = folder.path("kinds.par");
    inputs::writeFileReplacing(path, [&](basic::TextOut& out) { inputs::writeFile(s.file, out); });
    const std::string good = text(path);
    EXPECT_EQ(good, " 2 \r\nreed\r\n .25          -2            t1\r\n .125 \r\n .25 \r\n"
                    "\"a, b\"\r\n .5           -1            t2\r\n .125 \r\n .25 \r\n");
    // One kind of one share: the entries beyond the count keep what they held.
    std::ofstream(path, std::ios::binary)
        << " 1 \r\nreed\r\n .25          -2            t1\r\n .375 \r\n";
    s.name(1) = "", s.rate(2) = 0.875f, s.share(1, 2) = 0;
    inputs::readWhole(s.file, path);
    EXPECT_EQ(s.n, 1);
    EXPECT_EQ(s.name(1), "reed");
    EXPECT_EQ(s.tag(1), "t1");
    EXPECT_EQ(s.level(1), -2);
    EXPECT_FLOAT_EQ(s.share(1, 1), 0.375f);
    EXPECT_FLOAT_EQ(s.share(1, 2), 0); // beyond the count: as it was
    EXPECT_FLOAT_EQ(s.rate(2), 0.875f);
    EXPECT_EQ(s.name(2), "a, b");
    EXPECT_FLOAT_EQ(s.share(3, 3), 0.375f);

    // A value is named with the kind's name as the file gives it; an editor's check finds a
    // value of one place by its variable alone.
    std::string renamed = good;
    renamed.replace(renamed.find("\"a, b\""), 6, "sedge");
    renamed.replace(renamed.find(" .5 "), 4, " 2  ");
    std::ofstream(path, std::ios::binary) << renamed;
    try {
        inputs::readWhole(s.file, path);
        ADD_FAILURE() << "taken";
    } catch (const inputs::Refused& e) {
        EXPECT_EQ(std::string(e.what()),
                  "line 7: the rate of kind 2 (sedge) is 2; it must lie in 0 "
                  "to 1");
    }
    EXPECT_EQ(s.n, 1);
    EXPECT_EQ(s.name(2), "a, b");
    EXPECT_EQ(inputs::editRefusal(s.file, &s.level, {2, 0, 1}, 9),
              "the level of kind 2 is 9; it must lie in -5 to 5");
    EXPECT_EQ(inputs::editRefusal(s.file, &s.rate, {2, 0, 1}, -1),
              "the rate of kind 2 (a, b) is -1; it must lie in 0 to 1");
    EXPECT_EQ(inputs::editRefusal(s.file, &s.share, {1, 0, 2}, 0.5), "");
}

// The test's own folder, with a file of the given text written into it.
struct Folder : TestFolder {
    std::string file(const std::string& name, const std::string& text) const {
        const std::string at = path(name);
        std::ofstream(at, std::ios::binary) << text;
        return at;
    }
};

// What a refused reading says, or "" when the file is taken.
std::string refusal(const inputs::ParameterFile& f, const std::string& path,
                    inputs::Reading* reading = nullptr) {
    inputs::Reading r;
    try {
        inputs::stage(f, path, r);
    } catch (const std::exception& e) {
        if (reading)
            *reading = r;
        return e.what();
    }
    return {};
}

// A whole file is read at every start-up: a value's name is built only for a message.
TEST(ParameterFile, AValueIsNamedOnlyWhenTheReadingStopsOnIt) {
    Folder folder;
    int namings = 0;
    float a = 0, b = 0;
    const auto counted = [&namings](const char* name) {
        return [&namings, name](const inputs::At&) {
            ++namings;
            return std::string(name);
        };
    };
    const inputs::ParameterFile f{
        "counted file",
        {block(
            {line("A", {named(counted("the counted A"), value("A", a, inputs::within(0, 1)))}),
             line("B", {named(counted("the counted B"), value("B", b, inputs::within(0, 9)))})})}};
    inputs::readWhole(f, folder.file("good.par", "\"A\",.5\r\n\"B\",2\r\n"));
    EXPECT_EQ(namings, 0);
    EXPECT_FLOAT_EQ(b, 2);
    inputs::Reading at;
    EXPECT_EQ(refusal(f, folder.file("far.par", "\"A\",.5\r\n\"B\",20\r\n"), &at),
              "line 2: the counted B is 20; it must lie in 0 to 9");
    EXPECT_EQ(
        refusal(f, folder.file("text.par", "\"A\",.5\r\n\"B\",x\r\n"), &at).find("Type mismatch"),
        0u);
    EXPECT_EQ(at.line, 2);
    EXPECT_EQ(at.value, "the counted B");
}

// Values are read by position, so a line of a value fewer or more would put every value after
// it out of place: the first line that departs from the description is refused naming it,
// whether or not the values out of place lie in their domains, and so are lines after the
// last (blank lines and what follows a Ctrl-Z aside).
TEST(ParameterFile, TheFirstLineThatDepartsFromTheDescriptionIsRefused) {
    Folder folder;
    Small s;
    float z[10] = {};
    const auto any = inputs::AnySingle;
    const inputs::ParameterFile zonedFile{
        "zoned file",
        {block({zoned({value("A1", z[0], any), value("A2", z[1], any), value("A3", z[2], any),
                       value("A4", z[3], any), value("A5", z[4], any)}),
                zoned({value("B1", z[5], any), value("B2", z[6], any),
                       value("B3", z[7], inputs::within(0, 10)),
                       value("B4", z[8], inputs::within(0, 1e6)), value("B5", z[9], any)})})}};
    const std::string good = "\"Rate\",.5\r\n\"On\",#TRUE#\r\n\"Shares()\",.25,.25,.5\r\n"
                             "\"Reach-1\",10\r\n1,11,12,13\r\n\"Reach-2\",20\r\n2,21,22,23\r\n";
    const auto edited = [&](const std::string& from, const std::string& to) {
        return std::string(good).replace(good.find(from), from.size(), to);
    };
    const struct {
        const char* name;
        const inputs::ParameterFile& file;
        std::string text, says; // says: "" for a file that is taken
    } cases[] = {
        {"as written", s.file, good, ""},
        {"blank lines and a Ctrl-Z after the last", s.file, good + "\r\n  \r\n\x1Anot data", ""},
        {"a line of one value fewer", zonedFile, " 1 2 3 4\r\n 1 4 3 4 5\r\n",
         "line 1 holds 4 values; the description gives 5"},
        {"a line of one value more", zonedFile, " 1 2 3 4 5 6\r\n 1 2 3 4 5\r\n",
         "line 1 holds 6 values; the description gives 5"},
        {"a value refused in its place", zonedFile, " 1 2 3 4 5\r\n 1 4000 30 4000 5\r\n",
         "line 2: B3 is 30; it must lie in 0 to 10"},
        {"a headed line of one value fewer", s.file, edited(",.5\r\n\"Reach", "\r\n\"Reach"),
         "line 3 holds 2 values; the description gives 3"},
        {"a headed line of one value more", s.file, edited(",.5", ",.5,.7"),
         "line 1 holds 2 values; the description gives 1"},
        {"a row of one value fewer", s.file, edited("2,21,22,23", "2,21,22"),
         "line 7 holds 2 values; the description gives 3"},
        {"a blank line", s.file, edited("\"On\"", "\r\n\"On\""),
         "line 2 is blank, where \"On\" belongs"},
        {"another head", s.file, edited("\"On\"", "\"Off\""),
         "line 2 is \"Off\" where \"On\" belongs"},
        {"a head in another case", s.file, edited("\"On\"", "\"ON\""), ""},
        {"a row of another number", s.file, edited("2,21,22,23", "3,21,22,23"),
         "line 7 is \"3\" where row 2 belongs"},
        {"a line missing", s.file, edited("\"On\",#TRUE#\r\n", ""),
         "line 2 is \"Shares()\" where \"On\" belongs"},
        {"the last line missing", s.file, good.substr(0, good.find("2,21")),
         "it ends at line 6, where row 2 was to follow"},
        {"a line after the last", s.file, good + "\r\n3,31,32,33\r\n",
         "line 9 holds 4 values; the description ends at line 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.file, folder.file("shaped.par", c.text)), c.says);
    }
}

// One table described by its rows in two blocks, each with a domain of its own (a dam's
// monthly volumes and its tributaries' flows): an editor's check takes the domain of the row.
TEST(ParameterFile, AnEditorsCheckTakesTheDomainOfItsRow) {
    Array<float> flow;
    flow.ReDim(basic::Bnd(1, 3), basic::Bnd(1, 2));
    const inputs::ParameterFile f{
        "pattern file",
        {block({indexedLine({values(2, "the dam's volume", entry(flow, {outer(1), place()}),
                                    inputs::within(0, 100))})},
               repeat(0, 0)),
         block({indexedLine({values(2, "a tributary's flow", entry(flow, {outer(1), place()}),
                                    inputs::within(0, 10))})},
               repeat(1, 2))}};
    const struct {
        inputs::At at;
        double typed;
        const char* told;
    } cases[] = {
        {{0, 0, 1}, 50, ""},
        {{0, 0, 2}, 150, "the dam's volume is 150; it must lie in 0 to 100"},
        {{1, 0, 1}, 50, "a tributary's flow is 50; it must lie in 0 to 10"},
        {{2, 0, 2}, -1, "a tributary's flow is -1; it must lie in 0 to 10"},
        {{2, 0, 2}, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inputs::editRefusal(f, &flow, c.at, c.typed), c.told) << c.at.outer;
    const inputs::Value* v = inputs::describedValue(f, &flow, {1, 0, 2});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name, "a tributary's flow");
}

} // namespace

// Shares at the edge of a whole, summed as the model adds them (in single precision, one after
// another): a line's rule and a block's rule by groups take and refuse the same shares, in the
// file and in an editor alike, though a sum in double rounded once would differ on some.
TEST(ParameterFile, EveryRuleSumsSharesAsTheModelAddsThem) {
    Folder folder;
    Array<float> shares, links, keys;
    shares.ReDim(basic::Bnd(1, 3));
    links.ReDim(basic::Bnd(1, 3));
    keys.ReDim(basic::Bnd(1, 3));
    const auto share = inputs::within(0, 1);
    const inputs::ParameterFile lineFile{
        "shares file",
        {block({line("Shares()", {values(3, "Shares({p})", entry(shares, {place()}), share)},
                     {sumAtMost(1, 1, 3, "the shares")})})}};
    const inputs::ParameterFile groupFile{
        "links file",
        {block({indexedLine({value("the key of link {1}", entry(keys, {outer()}), share),
                             value("the share of link {1}", entry(links, {outer()}), share)})},
               repeat(1, 3), {}, {sumAtMostBy(1, 2, 1, "the shares of key {k}")})}};
    const struct {
        const char *a, *b, *c;
        bool taken;
    } cases[] = {
        {".3", ".2", ".5", true},
        {".1", ".2", ".7", true},
        {".2", ".292714", ".507286072", true},      // over 1 in double, 1 as the model adds
        {".15", ".537345231", ".312654823", false}, // 1 in double, over 1 as the model adds
        {".5", ".25", ".250000015", true},
        {".5", ".25", ".2500001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c);
        const std::string inLine =
            refusal(lineFile, folder.file("line.par", std::string("\"Shares()\",") + c.a + "," +
                                                          c.b + "," + c.c + "\r\n"));
        const std::string inGroup =
            refusal(groupFile, folder.file("links.par", std::string("1,0,") + c.a + "\r\n2,0," +
                                                            c.b + "\r\n3,0," + c.c + "\r\n"));
        EXPECT_EQ(inLine.empty(), c.taken) << inLine;
        EXPECT_EQ(inGroup.empty(), c.taken) << inGroup;
        const double a = basic::Val(c.a), b = basic::Val(c.b), z = basic::Val(c.c);
        const std::vector<double> typed = {static_cast<float>(a), static_cast<float>(b),
                                           static_cast<float>(z)};
        EXPECT_EQ(inputs::editRuleRefusal(lineFile, &shares, typed).empty(), c.taken);
        EXPECT_EQ(inputs::editBlockRuleRefusal(groupFile, &links,
                                               {{0, typed[0]}, {0, typed[1]}, {0, typed[2]}})
                      .empty(),
                  c.taken);
    }
}
