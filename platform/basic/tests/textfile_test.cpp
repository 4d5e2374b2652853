// The comma and zoned file forms as the parameter and results files are written, and free
// and line reading of what such files hold, byte for byte.
#include "platform/basic/basic.h"
#include "platform/basic/basic_unreadable.h"
#include "scratch_dir.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace basic;

using CommaAndZonedFiles = ScratchDir;

// The UTF-8 byte-order mark.
const std::string Bom = "\xEF\xBB\xBF";

TEST_F(CommaAndZonedFiles, CommaFormBytes) {
    {
        TextOut f("flows.rec");
        f.write({"abc", 1.5, Bool(True), -3});
        f.write({0.5f, 2.5e7f, 2.5e7, 1e-6f, Bool(False), Integer(-1)});
        f.write({"Lees Ferry", 12}, true);
        f.write({"Glen, Canyon"});
        f.write({});
        f.write({"Volumes"}, true);
        f.printLine(); // a line left open keeps its comma
        f.write({1});
    }
    EXPECT_EQ(readBytes("flows.rec"), "\"abc\",1.5,#TRUE#,-3\r\n"
                                      ".5,2.5E+07,25000000,1E-06,#FALSE#,-1\r\n"
                                      "\"Lees Ferry\",12,\"Glen, Canyon\"\r\n"
                                      "\r\n"
                                      "\"Volumes\",\r\n"
                                      "1\r\n");
}

TEST_F(CommaAndZonedFiles, ZonedFormBytes) {
    {
        TextOut f("dump.out");
        f.print({"Reach", Sep::Zone, 48, Sep::Join, -3, Sep::Zone, 0.5f});
        f.print({"12345678901234", Sep::Zone, "x"});
        f.print({"flow:", Sep::Join});
        f.print({2.5e7f, Sep::Join, Bool(True)});
        f.printLine("plain");
        f.printLine();
    }
    EXPECT_EQ(readBytes("dump.out"), "Reach          48 -3         .5 \r\n"
                                     "12345678901234              x\r\n"
                                     "flow: 2.5E+07 True\r\n"
                                     "plain\r\n"
                                     "\r\n");
}

TEST_F(CommaAndZonedFiles, WrittenValuesReadBack) {
    {
        TextOut f("params.phy");
        f.write({"Glen Canyon Dam, reach 1", 0.5f, 2.5e7f, Bool(True), Bool(False)});
        f.write({"  padded  ", -0.25, 1.2345678e-10f, 32767});
    }
    TextIn in("params.phy");
    EXPECT_EQ(in.inputString(), "Glen Canyon Dam, reach 1");
    EXPECT_EQ(in.inputSingle(), 0.5f);
    EXPECT_EQ(in.inputSingle(), 2.5e7f);
    EXPECT_EQ(in.inputBool(), True);
    EXPECT_EQ(in.inputBool(), False);
    EXPECT_EQ(in.lineNumber(), 2);
    EXPECT_EQ(in.inputString(), "  padded  ");
    EXPECT_EQ(in.inputNumber(), -0.25);
    EXPECT_FLOAT_EQ(in.inputSingle(), 1.2345678e-10f);
    EXPECT_EQ(in.inputInteger(), 32767);
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(errorOf([&] { in.inputNumber(); }), ErrPastEnd);
}

// One read of a free-reading script: n number, s string, b Boolean, l line.
struct Read {
    char kind;
    std::string text; // expected string, or the number's general form
};

TEST_F(CommaAndZonedFiles, FreeAndLineReading) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"blanks and both fraction forms",
         "a b ,  2.5E+07 , 0.5,.5\r\n",
         {{'s', "a b"}, {'n', "25000000"}, {'n', ".5"}, {'n', ".5"}}},
        {"LF only", "1\n2\nlast\n", {{'n', "1"}, {'n', "2"}, {'l', "last"}}},
        {"blank last line", "x\r\n\r\n", {{'s', "x"}}},
        {"trailing Ctrl-Z", "1,2\r\n\x1a", {{'n', "1"}, {'n', "2"}}},
        {"Ctrl-Z ends the data",
         "7\r\n\x1a"
         "8\r\n",
         {{'n', "7"}}},
        {"numbers end at blanks", "1 2  3\r\n4", {{'n', "1"}, {'n', "2"}, {'n', "3"}, {'n', "4"}}},
        {"line end after the last item",
         "1,2\r\nnext line, with comma\r\n3",
         {{'n', "1"}, {'n', "2"}, {'l', "next line, with comma"}, {'n', "3"}}},
        {"number on a later line", "1,\r\n\r\n2", {{'n', "1"}, {'n', "2"}}},
        {"Booleans",
         "#TRUE#,#FALSE#,True,false,0,-1,\"#TRUE#\"",
         {{'b', "-1"}, {'b', "0"}, {'b', "-1"}, {'b', "0"}, {'b', "0"}, {'b', "-1"}, {'b', "-1"}}},
        {"empty items",
         "1,,3\r\n,x\r\n",
         {{'n', "1"}, {'n', "0"}, {'n', "3"}, {'s', ""}, {'s', "x"}}},
        {"bare strings",
         "  Lees Ferry   ,x\r\nPhantom Ranch\r\n",
         {{'s', "Lees Ferry"}, {'s', "x"}, {'s', "Phantom Ranch"}}},
        {"quoted strings",
         "\"a,b\" , \"\",\"open\r\n\"c\"junk,9",
         {{'s', "a,b"}, {'s', ""}, {'s', "open"}, {'s', "c"}, {'n', "9"}}},
        {"empty lines read as lines",
         "a\r\n\r\n\r\nb",
         {{'l', "a"}, {'l', ""}, {'l', ""}, {'l', "b"}}},
        {"exponent and Boolean numbers",
         "-1.234568E+10 1E-06,#TRUE#",
         {{'n', "-12345680000"}, {'n', "1E-06"}, {'n', "-1"}}},
        {"CR only line ends", "a\rb\r", {{'l', "a"}, {'s', "b"}}},
        // An editor's UTF-8 byte-order mark is no part of the first item, whatever it is.
        {"byte-order mark before a name",
         Bom + "noaction.sts,steady\r\n",
         {{'s', "noaction.sts"}, {'s', "steady"}}},
        {"byte-order mark before a number", Bom + "12\r\n", {{'n', "12"}}},
        {"byte-order mark before a line", Bom + "RAFTING\r\n", {{'l', "RAFTING"}}},
        {"a mark later on is text", "a\r\n" + Bom + "b", {{'l', "a"}, {'l', Bom + "b"}}},
        {"many blank lines before a number and after the last",
         "1\r\n" + std::string(3000, '\n') + "2\r\n\r\n \r\n" + std::string(3000, '\n'),
         {{'n', "1"}, {'n', "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("case.txt", c.bytes);
        TextIn in("case.txt");
        for (const Read& r : c.reads) {
            ASSERT_FALSE(in.eof()) << "before " << r.text;
            switch (r.kind) {
            case 'n':
                EXPECT_EQ(GenD(in.inputNumber()), r.text);
                break;
            case 's':
                EXPECT_EQ(in.inputString(), r.text);
                break;
            case 'b':
                EXPECT_EQ(std::to_string(in.inputBool()), r.text);
                break;
            default:
                EXPECT_EQ(in.lineInput(), r.text);
            }
        }
        EXPECT_TRUE(in.eof());
    }
}

TEST_F(CommaAndZonedFiles, NumbersReadAsValReadsTheirText) {
    // Plain decimals (read the short way), and every other form beside them, give exactly the
    // double that Val gives for the item's text.
    const std::vector<std::string> items = {
        "0", "-0", "12.5", "0.1", "-.5", ".5", "5.", "007", "-3.14159265358979323846264338",
        "123456789012345678901234567890", "0.000000000000000000000000000000000001",
        "1" + std::string(70, '0'), "-0." + std::string(70, '0') + "7", "1E5", "+3", "&H10",
        "2.5D-3", "\"2.5\"", "\" 475 \"", "5.E+3",
        // Either side of the exact short form: 15 and 16 digits, 22 and 23 decimals.
        "123456789012345", "-99999999999999.9", "1234567890123456", "9007199254740993",
        "0.0000000000000000000001", "0.00000000000000000000001", "4.35", "0.3", "-1234.5678"};
    std::string bytes;
    for (const std::string& t : items)
        bytes += t + ",";
    writeBytes("numbers.txt", bytes + "\r\n");
    TextIn in("numbers.txt");
    for (const std::string& t : items) {
        const double read = in.inputNumber();
        const std::string text = t[0] == '"' ? t.substr(1, t.size() - 2) : t;
        const double val = Val(text);
        EXPECT_EQ(std::memcmp(&read, &val, sizeof read), 0) << t << ": " << read << " " << val;
        // A reader that checks its items takes the same short way to the same double.
        double item = 0;
        EXPECT_TRUE(NumberItem(text, item)) << t;
        EXPECT_EQ(std::memcmp(&item, &val, sizeof item), 0) << t << ": " << item << " " << val;
    }
    EXPECT_TRUE(in.eof());
}

TEST_F(CommaAndZonedFiles, ReadingFaultsNameTheFile) {
    writeBytes("empty.txt", "");
    TextIn empty("empty.txt");
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(errorOf([&] { empty.lineInput(); }), ErrPastEnd);
    EXPECT_EQ(errorOf([&] { empty.inputString(); }), ErrPastEnd);

    writeBytes("bad.rec", "1\r\nreach,2\r\n");
    TextIn bad("bad.rec");
    bad.inputNumber();
    try {
        bad.inputNumber();
        ADD_FAILURE() << "a word read as a number";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrTypeMismatch);
        EXPECT_STREQ(e.what(), "Type mismatch: bad.rec, line 2: \"reach\"");
    }
    // A token of control bytes is quoted with them escaped, never raw.
    writeBytes("ctl.rec", std::string("\x01x\x1b[2J\x7f", 7) + "\r\n1e39\x07\r\n");
    try {
        TextIn again("ctl.rec");
        again.inputNumber();
        ADD_FAILURE() << "control bytes read as a number";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Type mismatch: ctl.rec, line 1: \"\\x01x\\x1B[2J\\x7F\"");
    }
    try {
        TextIn again("ctl.rec");
        again.lineInput();
        again.inputSingle();
        ADD_FAILURE() << "1e39 and a bell read as a single";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Type mismatch: ctl.rec, line 2: \"1e39\\x07\"");
    }
    writeBytes("big.rec", "1,\r\n\r\n40000\r\n");
    TextIn big("big.rec");
    big.inputInteger();
    try {
        big.inputInteger();
        ADD_FAILURE() << "40000 read as a 16-bit integer";
    } catch (const Error& e) {
        EXPECT_EQ(e.runTimeText(), "Run-time error 6: Overflow: big.rec, line 3: 40000");
    }
    writeBytes("bool.rec", "maybe\r\n");
    TextIn b("bool.rec");
    EXPECT_EQ(errorOf([&] { b.inputBool(); }), ErrTypeMismatch);

    try {
        TextIn missing("nowhere.rec");
        ADD_FAILURE() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(e.runTimeText(), "Run-time error 53: File not found: nowhere.rec");
    }
    TextIn closed;
    EXPECT_EQ(errorOf([&] { closed.inputNumber(); }), ErrBadFile);
    EXPECT_EQ(errorOf([] { TextOut f("no/such/folder/x.out"); }), ErrPathNotFound);
    TextOut notOpen;
    EXPECT_EQ(errorOf([&] { notOpen.printLine("x"); }), ErrBadFile);
}

// Text saved in units of two or four bytes (as some editors save "Unicode") is refused naming
// the file and its encoding, with or without its byte-order mark, where read as bytes it gave
// NULs and names no file bears; a UTF-8 mark is passed over, and text of single bytes (UTF-8,
// Latin-1) is read as it stands, byte for byte.
TEST_F(CommaAndZonedFiles, TextInUnitsOfSeveralBytesIsRefusedNamingFileAndEncoding) {
    // Each character of `text` (ASCII or Latin-1) as a unit of `width` bytes.
    const auto units = [](const std::string& text, int width, bool little) {
        std::string bytes;
        for (const char c : text) {
            std::string unit(static_cast<std::size_t>(width), '\0');
            unit[little ? 0 : unit.size() - 1] = c;
            bytes += unit;
        }
        return bytes;
    };
    const std::string text = "noaction\r\nlowsteady\r\n";
    const std::string latin1 = "caf\xE9 M\xFChle\r\n";
    const std::string utf32Le = "\xFF\xFE" + std::string(2, '\0');
    const std::string utf32Be = std::string(2, '\0') + "\xFE\xFF";
    const struct {
        const char* what;
        std::string bytes;
        const char* encoding; // refused as; null: read
        std::string first = "noaction";
    } cases[] = {
        {"UTF-8 without a mark", "caf\xC3\xA9\r\n", nullptr, "caf\xC3\xA9"},
        {"UTF-8 with its mark", Bom + text, nullptr},
        {"Latin-1", latin1, nullptr, "caf\xE9 M\xFChle"},
        {"plain text of one character", "7", nullptr, "7"},
        {"UTF-16LE with its mark", "\xFF\xFE" + units(text, 2, true), "UTF-16"},
        {"UTF-16BE with its mark", "\xFE\xFF" + units(text, 2, false), "UTF-16"},
        {"UTF-16LE without a mark", units(text, 2, true), "UTF-16"},
        {"UTF-16BE without a mark", units(text, 2, false), "UTF-16"},
        {"one character of UTF-16LE", units("7", 2, true), "UTF-16"},
        {"UTF-16LE of Latin-1 letters", units(latin1, 2, true), "UTF-16"},
        {"UTF-32LE with its mark", utf32Le + units(text, 4, true), "UTF-32"},
        {"UTF-32BE with its mark", utf32Be + units(text, 4, false), "UTF-32"},
        {"UTF-32LE without a mark", units(text, 4, true), "UTF-32"},
        {"UTF-32BE without a mark", units(text, 4, false), "UTF-32"},
        {"one character of UTF-32BE", units("7", 4, false), "UTF-32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("list.txt", c.bytes);
        try {
            TextIn in("list.txt");
            const std::string first = in.lineInput();
            EXPECT_EQ(c.encoding, nullptr) << "read as " << printable(first);
            EXPECT_EQ(first, c.first) << printable(first);
        } catch (const UnreadableText& e) {
            ASSERT_NE(c.encoding, nullptr) << e.what();
            const std::string why = std::string("is saved as ") + c.encoding +
                                    " text, which is not read: save it as plain text (ANSI or "
                                    "UTF-8) and load it again";
            EXPECT_EQ(e.why(), why);
            // The file opened: the words are the file's own, not those of a failed access.
            EXPECT_EQ(std::string(e.what()), "list.txt " + why);
            EXPECT_EQ(e.number(), ErrPathAccess);
        }
    }
}

TEST_F(CommaAndZonedFiles, NamesFoundWithoutRegardToCase) {
    std::filesystem::create_directory("Hydro");
    writeBytes("Hydro/Flows.STS", "42\r\n");
    TextIn in("hydro/flows.sts");
    EXPECT_EQ(in.inputNumber(), 42);
    {
        // Rewriting under another case replaces the one file instead of making a second.
        TextOut out("HYDRO/flows.sts");
        out.write({43});
    }
    EXPECT_EQ(readBytes("Hydro/Flows.STS"), "43\r\n");
    EXPECT_EQ(ListFiles("Hydro", "*").size(), 1u);
}

TEST_F(CommaAndZonedFiles, AppendKeepsWhatIsThere) {
    {
        TextOut f("log.txt");
        f.printLine("one");
    }
    {
        TextOut f("log.txt", TextOut::Mode::Append);
        f.print({"two", Sep::Zone, 2});
    }
    EXPECT_EQ(readBytes("log.txt"), "one\r\ntwo            2 \r\n");
}

TEST_F(CommaAndZonedFiles, NumbersBeyondTheirFormRefused) {
    // Single precision: a number beyond its range is error 6 naming the file, line and item,
    // as the integer readers do; the largest single and the smallest still read.
    writeBytes("reach.txt", "3.4028234E+38,-1E-45\r\n\r\n1E+39\r\n-1e400\r\n");
    TextIn in("reach.txt");
    EXPECT_EQ(in.inputSingle(), 3.4028234E+38f);
    EXPECT_EQ(in.inputSingle(), -1E-45f);
    try {
        in.inputSingle();
        ADD_FAILURE() << "1E+39 read as a single";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Overflow: reach.txt, line 3: 1E+39");
    }
    EXPECT_EQ(errorOf([&] { in.inputSingle(); }), ErrOverflow);
}

TEST_F(CommaAndZonedFiles, ItemsThatAreMoreThanANumberRefused) {
    // An item that only opens with a number is no number, whatever the reading asks for: read
    // by its leading digits it would change a parameter without a word. The item before it, and
    // an empty item, still read.
    const std::string items[] = {
        "3O",          "0x10", ".0\xEF\xBC\x90", "6.2166l7", "1.5.3", "1-2",    "12abc",
        "1E",          "1E+",  "&H1G",           "&O8",      "-",     "\"3O\"", "\"1 2\"",
        "\"#TRUE#x\"", "TRUE5"};
    using Reading = std::function<void(TextIn&)>;
    const std::pair<const char*, Reading> readings[] = {
        {"number", [](TextIn& in) { in.inputNumber(); }},
        {"single", [](TextIn& in) { in.inputSingle(); }},
        {"integer", [](TextIn& in) { in.inputInteger(); }},
        {"long", [](TextIn& in) { in.inputLong(); }},
        {"Boolean", [](TextIn& in) { in.inputBool(); }},
    };
    for (const std::string& item : items)
        for (const auto& [kind, read] : readings) {
            SCOPED_TRACE(item + " as " + kind);
            writeBytes("pars.txt", " 475 ,,\r\n 2 " + item + " 9\r\n\x1a");
            TextIn in("pars.txt");
            EXPECT_EQ(in.inputInteger(), 475);
            EXPECT_EQ(in.inputNumber(), 0);
            EXPECT_EQ(in.inputSingle(), 2.0f);
            const std::string shown = item[0] == '"' ? item.substr(1, item.size() - 2) : item;
            try {
                read(in);
                ADD_FAILURE() << "read as a number";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), ErrTypeMismatch);
                EXPECT_EQ(std::string(e.what()),
                          "Type mismatch: pars.txt, line 2: \"" + shown + "\"");
            }
        }
}

TEST_F(CommaAndZonedFiles, EndOfFileNamesTheLastLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"1\r\n2\r\n\r\n", "Input past end of file: t.txt, after line 2"},
        {"1\r2\r3", "Input past end of file: t.txt, after line 3"},
        {"1\n\n2 \n", "Input past end of file: t.txt, after line 3"},
        {"", "Input past end of file: t.txt, which is empty"},
        {Bom + "\r\n", "Input past end of file: t.txt, which is empty"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        writeBytes("t.txt", bytes);
        TextIn in("t.txt");
        try {
            while (true)
                in.inputString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrPastEnd);
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
    // A lone CR ends a line for the line numbers of messages too.
    writeBytes("cr.txt", "1\r2\rx\r");
    TextIn cr("cr.txt");
    cr.inputNumber();
    cr.inputNumber();
    try {
        cr.inputNumber();
        ADD_FAILURE() << "x read as a number";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Type mismatch: cr.txt, line 3: \"x\"");
    }
}
