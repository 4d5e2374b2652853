// Number formatting of the output file and item reading of the input files.
#include "dispatch/dovx_text.h"
#include "dovx_fixture.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace dovxbat;

TEST(DispatchFormat, WidthAndDecimals) {
    struct Case {
        double x;
        int w, d;
        const char* text;
    } cases[] = {
        {0.125, 0, 2, "0.13"}, // an exact half goes away from zero
        {-0.125, 0, 2, "-0.13"},
        {2.5, 6, 0, "     3"},
        {-2.5, 0, 0, "-3"},
        {0.5, 0, 0, "1"},
        {2.675, 0, 2, "2.67"},    // stored just below the half
        {1.005, 0, 2, "1.00"},    // likewise
        {99.995, 0, 2, "100.00"}, // stored just above it
        {9.9999, 6, 2, " 10.00"}, // the carry adds a digit
        {1.0, 6, 5, "1.00000"},
        {1.8, 5, 2, " 1.80"},
        {3677.7, 6, 1, "3677.7"},
        {0, 6, 1, "   0.0"},
        {-0.4, 3, 0, "  0"}, // no sign on a printed zero
        {0.000004, 0, 5, "0.00000"},
        {0.000005, 0, 5, "0.00001"},
        {123456.789, 5, 0, "123457"}, // longer than the width: written whole
        {123456789.125, 11, 2, "123456789.13"},
        {1e20, 0, 0, "100000000000000000000"},
        {1e36, 0, 2, "1.00000000000000E+36"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReal(c.x, c.w, c.d), c.text) << c.x << ":" << c.w << ":" << c.d;
    EXPECT_EQ(FormatInt(7, 3), "  7");
    EXPECT_EQ(FormatInt(-1234, 3), "-1234");
    EXPECT_EQ(PadLeft("peakshav.par", 12), "peakshav.par");
    EXPECT_EQ(PadLeft("a.par", 12), "       a.par");
    EXPECT_EQ(PadLeft("a-very-long.par", 12), "a-very-long.par");
}

TEST(DispatchFormat, IndependentOfTheLocale) {
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!set)
        set = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(FormatReal(1234.5, 0, 1), "1234.5");
    EXPECT_EQ(FormatReal(1e40, 0, 0), "1.00000000000000E+40");
    dovxtest::ScratchDir dir;
    dovxtest::writeFile(dir.file("n.txt"), "2.5 .5\n");
    InputText in;
    ASSERT_TRUE(in.open(dir.file("n.txt"), "n.txt"));
    double a = 0, b = 0;
    EXPECT_TRUE(in.readNumber(a));
    EXPECT_TRUE(in.readNumber(b));
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(b, 0.5);
    std::setlocale(LC_ALL, "C");
}

TEST(DispatchReading, NumberItemsCrossBlanksAndLineEnds) {
    dovxtest::ScratchDir dir;
    // Saved by an editor that marks UTF-8 files: the mark is no part of the first number.
    dovxtest::writeFile(dir.file("in.txt"),
                        "\xEF\xBB\xBF  12  \t.5 {a label}\r\n\r\n -2.5E+07\n+3 0.25\nlast line\x1a"
                        "after");
    InputText in;
    ASSERT_TRUE(in.open(dir.file("in.txt"), "in.txt"));
    double v = 0;
    ASSERT_TRUE(in.readNumber(v));
    EXPECT_EQ(v, 12);
    ASSERT_TRUE(in.readNumber(v));
    EXPECT_EQ(v, 0.5);
    in.skipLine(); // the label
    ASSERT_TRUE(in.readNumber(v));
    EXPECT_EQ(v, -2.5e7);
    EXPECT_EQ(in.line(), 3);
    long long n = 0;
    in.skipLine();
    ASSERT_TRUE(in.readInteger(n));
    EXPECT_EQ(n, 3);
    in.skipLine();
    EXPECT_EQ(in.readLine(), "last line");
    // The Ctrl-Z ends the file: nothing after it is read.
    EXPECT_FALSE(in.readNumber(v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(in.readLine(), "");
    EXPECT_EQ(in.lineCount(), 5);
}

TEST(DispatchReading, WhatIsNotANumberNamesTheFileAndLine) {
    dovxtest::ScratchDir dir;
    dovxtest::writeFile(dir.file("bad.par"), "1\n2\n 3x {label}\n");
    InputText in;
    ASSERT_TRUE(in.open(dir.file("bad.par"), "bad.par"));
    double v = 0;
    in.readNumber(v);
    in.readNumber(v);
    try {
        in.readNumber(v);
        FAIL() << "read " << v;
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "bad.par, line 3: \"3x\" is not a number");
    }
    for (const char* bad : {"nan", "inf", "0x10", "1e999", "--1", "1.2.3", "+"}) {
        dovxtest::writeFile(dir.file("one.txt"), bad);
        ASSERT_TRUE(in.open(dir.file("one.txt"), "one.txt"));
        EXPECT_THROW(in.readNumber(v), InputError) << bad;
    }
    dovxtest::writeFile(dir.file("h.txt"), "744.0\n");
    ASSERT_TRUE(in.open(dir.file("h.txt"), "h.txt"));
    long long n = 0;
    EXPECT_THROW(in.readInteger(n), InputError);
    EXPECT_FALSE(in.open(dir.file("missing.txt"), "missing.txt"));
}
