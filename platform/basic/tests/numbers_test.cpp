// The number rules every module leans on: rounding into integers, the checked arithmetic,
// Val's reading of awkward texts and the number texts the windows and files show.
#include "platform/basic/basic.h"

#include <new>
#include <stdexcept>
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace basic;

// Halves go to the even neighbour, and the range is checked on the rounded value, so the two
// limits are not symmetric. 32767.5 rounds to 32768 and raises, while -32768.5 rounds to the even
// -32768 and still fits; -32768.6 goes on to -32769 and raises.
TEST(Rounding, CIntAndCLngHalveToEvenAndOverflow) {
    struct Case {
        double v;
        // Left at 0 and not compared when `err` is set.
        int expect;
        bool err; // error 6 "Overflow" expected instead
    };
    const Case cases[] = {
        {0.5, 0, false},           {1.5, 2, false},           {2.5, 2, false},
        {-0.5, 0, false},          {-1.5, -2, false},         {-2.5, -2, false},
        {2.4999, 2, false},        {2.5001, 3, false},        {-0.4, 0, false},
        {32767.0, 32767, false},   {32767.4, 32767, false},   {32767.5, 0, true},
        {-32768.0, -32768, false}, {-32768.5, -32768, false}, {-32768.6, 0, true},
        {1e10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        if (c.err)
            EXPECT_EQ(errorOf([&] { CInt(c.v); }), ErrOverflow);
        else
            EXPECT_EQ(CInt(c.v), c.expect);
    }
    // A NaN compares false with both limits, so a check that only asks whether a value lies
    // outside them would let it through to a cast that C++ leaves undefined.
    EXPECT_EQ(errorOf([] { CInt(std::nan("")); }), ErrOverflow);
    EXPECT_EQ(errorOf([] { CInt(std::numeric_limits<double>::infinity()); }), ErrOverflow);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    // The same rule at 32 bits: the half below the minimum goes back to the even -2147483648,
    // while the half above the maximum goes to 2147483648, which does not fit.
    EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<Long>::min());
    // A tie whose even side lies below; the result is also beyond 16 bits, which CInt would
    // refuse.
    EXPECT_EQ(CLng(40000.5), 40000);
    EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), ErrOverflow);
    EXPECT_EQ(errorOf([] { CLng(std::nan("")); }), ErrOverflow);
}

TEST(Rounding, IntFixAndCheckedIntegerArithmetic) {
    // Int goes down to the next whole number and Fix cuts towards zero, so they part only on
    // negative values with a fraction.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.9), 2);
    EXPECT_EQ(Fix(2.9), 2);
    EXPECT_EQ(I16(32767), 32767);
    // The argument is wider than the result, so a value one past the limit reaches the check whole
    // instead of wrapped.
    EXPECT_EQ(errorOf([] { I16(32768); }), ErrOverflow);
    EXPECT_EQ(errorOf([] { I16(-32769); }), ErrOverflow);
    EXPECT_EQ(errorOf([] { I32(2147483648LL); }), ErrOverflow);
    EXPECT_EQ(IntDiv(7, 2), 3);
    // The quotient is cut towards zero, not floored, and the remainder takes the sign of the
    // dividend: -7 is 3 * -2 with -1 left, and 7 is -3 * -2 with 1 left.
    EXPECT_EQ(IntDiv(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(Mod(7, -3), 1);
    EXPECT_EQ(errorOf([] { IntDiv(1, 0); }), ErrDivByZero);
    EXPECT_EQ(errorOf([] { Mod(1, 0); }), ErrDivByZero);
    // The operands fit 16 bits but the quotient 32768 does not. The remainder of the same pair is
    // 0, which fits, so Mod must answer where IntDiv raises.
    EXPECT_EQ(errorOf([] { IntDiv(-32768, -1); }), ErrOverflow);
    EXPECT_EQ(Mod(-32768, -1), 0);
}

TEST(Rounding, DivisionRaisesWhereTheQuotientIsNoNumber) {
    EXPECT_FLOAT_EQ(DivS(1.0f, 4.0f), 0.25f);
    EXPECT_DOUBLE_EQ(DivD(-1.0, 8.0), -0.125);
    // A zero divisor is error 11 only under a nonzero dividend; zero over zero counts as an
    // overflow, so a test of the divisor alone would give the wrong number.
    EXPECT_EQ(errorOf([] { DivS(1.0f, 0.0f); }), ErrDivByZero);
    EXPECT_EQ(errorOf([] { DivD(-3.0, 0.0); }), ErrDivByZero);
    EXPECT_EQ(errorOf([] { DivS(0.0f, 0.0f); }), ErrOverflow);
    // Neither divisor is zero, but 3e41 is past the largest float and 1e318 past the largest
    // double; the infinity that plain division gives must not get out.
    EXPECT_EQ(errorOf([] { DivS(3e38f, 1e-3f); }), ErrOverflow);
    EXPECT_EQ(errorOf([] { DivD(1e308, 1e-10); }), ErrOverflow);
}

TEST(ValReading, AwkwardTexts) {
    struct Case {
        const char* text;
        double expect;
    };
    // Reading stops at the first character that cannot go on with the number and keeps what came
    // before, so "1e+" is 1 and "1,000" is 1. Blanks are passed over even between digits ("1 2" is
    // 12), as are tabs and line feeds, but a carriage return stops it. Up to four hex digits fill
    // a signed 16-bit value, so &HFFFF is -1, while &H10000 is taken at 32 bits. A number too
    // large is held at the largest double rather than raised.
    const Case cases[] = {
        {"  -1.5e3x", -1500},
        {"1 2", 12},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&O17", 15},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {".5", 0.5},
        {"", 0},
        {"abc", 0},
        {"1D2", 100},
        {"+3", 3},
        {"-", 0},
        {"1e", 1},
        {"1e+", 1},
        {"1.2.3", 1.2},
        {"\t\n 42", 42},
        {"- 5", -5},
        {"1,000", 1},
        {"2.5E+07", 2.5e7},
        {"1E-06", 1e-6},
        {"  7 kcfs", 7},
        {"-.25", -0.25},
        {"12abc", 12},
        {".", 0},
        {"&", 0},
        {"&X1", 0},
        {"3e-400", 0},

        {"-1000e306", -std::numeric_limits<double>::max()},
        {"1e999", std::numeric_limits<double>::max()},
        {"\r5", 0},
        {"0.000001", 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This comparison allows a few units in the last place, so the table does not pin the last
        // bit of a result.
        EXPECT_DOUBLE_EQ(Val(c.text), c.expect);
    }
    // Far below the smallest double though the exponent is positive: it reads as 0.
    EXPECT_EQ(Val("0." + std::string(400, '0') + "1e5"), 0.0);
}

TEST(NumberText, GeneralFormsOfSingleAndDouble) {
    struct CaseS {
        float v;
        const char* gen;
    };
    // A single shows at most seven significant digits. 1234567 stays plain, but 12345678 needs
    // eight and turns to the exponent form, rounded to 1.234568E+07. On the small side .00001 is
    // still plain and 1E-06 is not. Negative zero loses its sign.
    const CaseS singles[] = {
        {0.0f, "0"},
        {48.0f, "48"},
        {0.5f, ".5"},
        {-0.25f, "-.25"},
        {0.1f, ".1"},
        {1.1f, "1.1"},
        {2.5e7f, "2.5E+07"},
        {1e-6f, "1E-06"},
        {0.00001f, ".00001"},
        {-1.2345678e10f, "-1.234568E+10"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1.0f / 3.0f, ".3333333"},
        {9.9999999f, "10"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {123456.7f, "123456.7"},
        {3.0e-10f, "3E-10"},
        {1.5e-38f, "1.5E-38"},
    };
    for (const CaseS& c : singles) {
        SCOPED_TRACE(c.gen);
        EXPECT_EQ(GenS(c.v), c.gen);
    }
    struct CaseD {
        double v;
        const char* gen;
    };
    // A double shows up to fifteen digits, so 25000000 is plain here where the single needs an
    // exponent, and 1E+15, with sixteen, is not. Cutting to fifteen also hides the binary
    // remainder of 0.1 + 0.2.
    const CaseD doubles[] = {
        {0.1, ".1"},
        {1.0 / 3.0, ".333333333333333"},
        {2.5e7, "25000000"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {-1e-6, "-1E-06"},
        {0.1 + 0.2, ".3"},
        {1e100, "1E+100"},
        {2.675, "2.675"},
    };
    for (const CaseD& c : doubles) {
        SCOPED_TRACE(c.gen);
        EXPECT_EQ(GenD(c.v), c.gen);
    }
}

TEST(NumberText, StrAndCStr) {
    // Str keeps a blank where the minus would stand and drops the zero before the point; CStr does
    // neither, so the two texts are not interchangeable in a file's columns.
    EXPECT_EQ(Str(48), " 48");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(0.5f), " .5");
    EXPECT_EQ(Str(-0.5), "-.5");
    EXPECT_EQ(Str(2.5e7f), " 2.5E+07");
    // Whole number types print all their digits, however many, without the exponent form that a
    // single takes at eight.
    EXPECT_EQ(Str(12345678901LL), " 12345678901");
    EXPECT_EQ(Str(std::size_t{7}), " 7");
    EXPECT_EQ(CStr(Integer(-32768)), "-32768");
    EXPECT_EQ(CStr(0.5f), "0.5");
    EXPECT_EQ(CStr(-0.25), "-0.25");
    EXPECT_EQ(CStr(48), "48");
    EXPECT_EQ(CStr(1e-6), "1E-06");
    EXPECT_EQ(CStr(3.0f), "3");
}

TEST(NumberText, FormatPatterns) {
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    // Format rounds halves away from zero, unlike CInt: 2.5 gives 3 here and 2 there. It rounds
    // the decimal digits, not the stored binary value: 1.005 is held slightly below itself, yet
    // gives 1.01. Rounding comes before grouping and before the sign is chosen, so 999.5 becomes
    // 1,000 and -0.4 becomes 0 without a minus. A # shows nothing for a zero, and a point with no
    // decimals after it goes too. The minus stands before the dollar sign.
    const Case cases[] = {
        {0, "0", "0"},
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},
        {1234.5, "0", "1235"},
        {0, "0.0", "0.0"},
        {12.25, "0.0", "12.3"},
        {-0.05, "0.0", "-0.1"},
        {0.04, "0.0", "0.0"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {0, "0.00", "0.00"},
        {0.0005, "0.000", "0.001"},
        {3.14159, "0.000", "3.142"},
        {1.0 / 3.0, "0.000000", "0.333333"},
        {2.0000005, "0.000000", "2.000001"},
        {0, "#.###", ""},
        {0.5, "#.###", ".5"},
        {1.23456, "#.###", "1.235"},
        {0.0004, "#.###", ""},
        {5, "#.###", "5"},
        {0, "###", ""},
        {0.5, "###", "1"},
        {0.4, "###", ""},
        {1234, "###", "1234"},
        {12.345, "###.##", "12.35"},
        {0, "###.##", ""},
        {-7.5, "###.##", "-7.5"},
        {0.05, "####.#", ".1"},
        {123.44, "####.#", "123.4"},
        {0, "######0.0##", "0.0"},
        {2.5, "######0.0##", "2.5"},
        {0.12345, "######0.0##", "0.123"},
        {0.0125, "######0.0##", "0.013"},
        {10, "######0.0##", "10.0"},
        {0, "###,##0", "0"},
        {1234567.5, "###,##0", "1,234,568"},
        {999.5, "###,##0", "1,000"},
        {0, "###,###,###", ""},
        {1234567, "###,###,###", "1,234,567"},
        {-1234, "###,###,###", "-1,234"},
        {0, "###,###,##0", "0"},
        {12, "###,###,##0", "12"},
        {1234567890123.0, "###,###,###,##0", "1,234,567,890,123"},
        {0, "###,###,###,###", ""},
        {1000, "###,###,###,###", "1,000"},
        {0, "$0", "$0"},
        {1234.5, "$0", "$1235"},
        {1234.5, "$#,##0", "$1,235"},
        {-1234.5, "$#,##0", "-$1,235"},
        {0, "$#,##0", "$0"},
        {0.5, "$#,##0", "$1"},
        {1234567.49, "$###,###,##0", "$1,234,567"},
        {0, "$###,###,##0", "$0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " of " + GenD(c.v));
        EXPECT_EQ(Format(c.v, c.pattern), c.text);
    }
}

TEST(NumberText, FormatOfSinglesAndWholeNumbers) {
    // A single rounds on the digits it shows, not on the double it widens to.
    EXPECT_EQ(Format(2.675f, "0.00"), "2.68");
    EXPECT_EQ(Format(0.15f, "0.0"), "0.2");
    // The float nearest to this is 1234567.875; the seven digits of GenS would round it to
    // 1234568, so Format has to work from more digits than that.
    EXPECT_EQ(Format(1234567.9f, "0.0"), "1234567.9");
    EXPECT_EQ(Format(-0.005f, "0.00"), "-0.01");
    EXPECT_EQ(Format(Integer(-1234), "$#,##0"), "-$1,234");
    EXPECT_EQ(Format(1234567890LL, "###,###,###,###"), "1,234,567,890");
    EXPECT_EQ(Format(3, ""), "3");
    EXPECT_EQ(Format(0.5f, ""), ".5");
}

TEST(NumberText, ErrorTexts) {
    const std::pair<int, const char*> texts[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {51, "Internal error"},
        {53, "File not found"},
        {62, "Input past end of file"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {94, "Invalid use of Null"},
    };
    // Both sides are C strings, so the comparison must be of characters; EXPECT_EQ would compare
    // addresses.
    for (const auto& [n, t] : texts)
        EXPECT_STREQ(errorText(n), t);
    EXPECT_EQ(Error(6).runTimeText(), "Run-time error 6: Overflow");
    // The detail follows the standard text after a colon; without one, as in the line above, no
    // colon is left hanging.
    EXPECT_EQ(Error(53, "Reaches.csv").runTimeText(),
              "Run-time error 53: File not found: Reaches.csv");
    // Unqualified, the name could also mean the C library's raise, which takes a signal number.
    EXPECT_EQ(errorOf([] { basic::raise(ErrPathAccess); }), ErrPathAccess);
}

TEST(NumberText, LibraryFailuresShowThePlatformsText) {
    // Stands for an error the program words itself, whose text must reach the user unchanged.
    struct OwnStop : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    EXPECT_EQ(messageOf(std::bad_alloc()), "Out of memory");
    // The words of a library exception name its internals, so they are replaced: a container asked
    // to grow past its limit counts as out of memory, a failed conversion as an internal error.
    EXPECT_EQ(messageOf(std::length_error("vector::_M_default_append")), "Out of memory");
    EXPECT_EQ(messageOf(std::invalid_argument("stoi")), "Internal error");
    EXPECT_EQ(messageOf(std::out_of_range("stoi")), "Internal error");
    EXPECT_EQ(messageOf(Error(ErrOverflow, "flows.txt, line 3: 1E+39")),
              "Overflow: flows.txt, line 3: 1E+39");
    EXPECT_EQ(messageOf(OwnStop("The reach file holds no reaches")),
              "The reach file holds no reaches");
    // Zero means the exception is not one of the library's failures, in line with its text being
    // kept above.
    EXPECT_EQ(libraryFailure(OwnStop("x")), 0);
    EXPECT_EQ(libraryFailure(std::bad_alloc()), ErrOutOfMemory);
}

TEST(NumberText, WholeItemNumbers) {
    // Stricter than Val, which reads 12 from both "12abc" and "1 2": here the item must be a
    // number to its end, with blanks allowed only around it. An exponent needs digits, and a
    // prefixed number needs digits of its own base, so &O8 fails.
    const std::pair<const char*, bool> cases[] = {
        {"6.2166", true},     {" -1.5E+07 ", true}, {".5", true},      {"5.", true},
        {"1D-3", true},       {"&HFF", true},       {"&o17", true},     {"+0", true},
        {"6.2166l7", false},  {"1E", false},        {"1E+", false},     {".", false},
        {"-", false},         {"", false},          {"&H", false},      {"&HFG", false},
        {"&O8", false},       {"1 2", false},       {"12abc", false},   {"--1", false},
    };
    for (const auto& [text, whole] : cases)
        EXPECT_EQ(IsNumberText(text), whole) << text;
    // A plain scan: an item of any length is checked without deep recursion.
    EXPECT_TRUE(IsNumberText(std::string(200000, '7')));
    // The refusal comes only at the last character, so the long run of blanks must be passed once,
    // without recursion or a fresh try from each blank.
    EXPECT_FALSE(IsNumberText(std::string(200000, ' ') + "x"));
}
