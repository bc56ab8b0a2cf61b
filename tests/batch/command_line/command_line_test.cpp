// Reading the program's arguments: which action they ask for, the values of
// the lists, and the one-line usage errors.

#include "batch/command_line/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/command_line/title_option.h"
#include "support/command_lines.h"
#include "support/exact_value.h"

namespace acbus::testing {
namespace {

using Arguments = std::vector<std::string_view>;
using Values = std::vector<std::string>;
using Action = CommandLine::Action;

Values exact(const ValueList& values) {
    Values text;
    for_each_value(values, [&](Single value) { text.push_back(exact_decimal(value)); });
    // The list states its count apart from the values it yields, so each use of this helper also
    // checks that the two agree. EXPECT lets the values still be returned and compared when they
    // don't.
    EXPECT_EQ(text.size(), values.count);
    return text;
}

// Zero or negative times gives an empty string. The tests need it for units of more than one byte,
// which the fill constructor of std::string can't repeat.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// An empty argument list is no usage error, although a run with options but without --xtal and
// --wait is one.
TEST(CommandLine, NoArgumentsIsTheDialogue) {
    EXPECT_EQ(read_command_line({}).action, Action::dialogue);
}

TEST(CommandLine, HelpAndVersionAnswerAtOnceFromLeftToRight) {
    EXPECT_EQ(read_command_line({"--help"}).action, Action::help);
    EXPECT_EQ(read_command_line({"--version"}).action, Action::version);
    // Reading stops at --help, so the unknown --bogus after it is not reported. With the two
    // swapped, as two lines below, the unknown argument comes first and wins.
    EXPECT_EQ(read_command_line({"--help", "--bogus"}).action, Action::help);
    // The -w at the end has no value, which would be a usage error by itself, but --version has
    // already answered before it is reached.
    EXPECT_EQ(read_command_line({"-x", "16", "--version", "-w"}).action, Action::version);
    EXPECT_EQ(read_command_line({"--bogus", "--help"}).action, Action::usage_error);
    // Only the start of the version text is fixed, so a new version number doesn't break the test.
    EXPECT_TRUE(version_text().starts_with("acbus "));
}

// The rows cover errors found while an argument is read, such as an unknown name or a missing
// value, and errors found once the options are seen together, such as --title without a page or a
// picture. The expected text is the whole message, so a change of wording in the program has to be
// made here too.
TEST(CommandLine, UsageErrors) {
    // Where a picture is refused, the message gives the value that was read and not the text
    // typed: -w 0.5 comes back as ".5". From the list 16,-8 it names -8 alone, the one crystal
    // that can't be drawn.
    const struct {
        // The arguments are views of string literals, which live as long as the program, so the
        // rows need no strings of their own.
        Arguments arguments;
        const char* message;
    } rows[] = {
        {{"16"}, "unknown argument \"16\" (see acbus --help)"},
        {{"-h"}, "unknown argument \"-h\" (see acbus --help)"},
        {{""}, "unknown argument \"\" (see acbus --help)"},
        {{"--xtals", "16"}, "unknown argument \"--xtals\" (see acbus --help)"},
        {{"-x"}, "-x needs a value (see acbus --help)"},
        {{"-x", "16", "--wait"}, "--wait needs a value (see acbus --help)"},
        {{"-x", "16"},
         "a run without the dialogue needs both --xtal and --wait (see acbus --help)"},
        {{"--report"},
         "a run without the dialogue needs both --xtal and --wait (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--format", "xml"},
         "unknown format \"xml\": report, table, csv, json, svg, html or vcd"},
        {{"-x", "16", "-w", "0", "--format=CSV"},
         "unknown format \"CSV\": report, table, csv, json, svg, html or vcd"},
        {{"-x", "12,16", "-w", "0", "--format", "svg"},
         "--format svg takes one crystal and one wait-state value"},
        {{"-x", "16", "-w", "0.5", "--format", "svg"},
         "a picture needs a whole number of wait states from 0 to 15, not --xtal \"16\" "
         "--wait \".5\""},
        {{"-x", "16", "-w", "16", "--format", "svg"},
         "a picture needs a whole number of wait states from 0 to 15, not --xtal \"16\" "
         "--wait \"16\""},
        {{"-x", "16,-8", "-w", "0", "--format", "html"},
         "a picture needs a crystal above 0 MHz, not --xtal \"-8\" --wait \"0\""},
        {{"-x", "0", "-w", "0", "--format", "svg"},
         "a picture needs a crystal above 0 MHz, not --xtal \"0\" --wait \"0\""},
        {{"-x", "12,16", "-w", "0", "--report"},
         "--report takes one crystal and one wait-state value"},
        {{"-x", "16", "-w", "0-1", "--report"},
         "--report takes one crystal and one wait-state value"},
        // The work is shown in the table and on the page alone.
        {{"--explain"},
         "a run without the dialogue needs both --xtal and --wait (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--explain=yes"},
         "unknown argument \"--explain=yes\" (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--explain", "--format", "report"},
         "--explain does not go with --format report: table or html"},
        {{"-x", "16", "-w", "0", "--format=csv", "--explain"},
         "--explain does not go with --format csv: table or html"},
        {{"-x", "16", "-w", "0", "--explain", "--format", "json"},
         "--explain does not go with --format json: table or html"},
        {{"-x", "16", "-w", "0", "--explain", "--format", "svg"},
         "--explain does not go with --format svg: table or html"},
        {{"-x", "16", "-w", "0", "--explain", "--format", "vcd"},
         "--explain does not go with --format vcd: table or html"},
        {{"-x", "16", "-w", "0", "--capture", "bus.vcd", "--explain"},
         "--explain does not go with --capture"},
        // A title only where there is a page or a picture for it to head, and
        // only text that one can hold.
        {{"-x", "16", "-w", "0", "--format", "svg", "--title"},
         "--title needs a value (see acbus --help)"},
        {{"-x", "16", "-w", "0", "--title", "x"}, "--title goes with --format svg or html"},
        {{"-x", "16", "-w", "0", "--title=x", "--format", "csv"},
         "--title goes with --format svg or html"},
        {{"-x", "16", "-w", "0", "--title", "x", "--device", "tACC=150"},
         "--title goes with --format svg or html"},
        {{"-x", "16", "-w", "0", "--format", "vcd", "--title", "x"},
         "--title goes with --format svg or html"},
        {{"-x", "16", "-w", "0", "--capture", "bus.vcd", "--title", "x"},
         "--title goes with --format svg or html"},
        {{"-x", "16", "-w", "0", "--format", "svg", "--title="}, "--title needs a text"},
        {{"-x", "16", "-w", "0", "--format", "svg", "--title", "a\tb"},
         "--title value \"a\\x09b\" holds a control character or a byte that is not UTF-8"},
        {{"-x", "16", "-w", "0", "--format", "svg", "--title", "a\x7f"},
         "--title value \"a\\x7f\" holds a control character or a byte that is not UTF-8"},
        {{"-x", "16", "-w", "0", "--format", "svg", "--title", "\xc2\x85"},
         "--title value \"\\xc2\\x85\" holds a control character or a byte that is not UTF-8"},
        {{"-x", "16", "-w", "0", "--format", "svg", "--title", "\xc3("},
         "--title value \"\\xc3(\" holds a control character or a byte that is not UTF-8"},
        {{"-x", "16", "-w", "0", "--format", "svg", "--title", "\xed\xa0\x80"},
         "--title value \"\\xed\\xa0\\x80\" holds a control character or a byte that is not "
         "UTF-8"},
        // The first error ends the reading.
        {{"-x", "16MHZ", "--bogus"}, "-x value \"16MHZ\" is not a number"},
    };
    // EXPECT and not ASSERT, so one wrong row doesn't hide the rows after it. The message is
    // streamed into the check of the action because the loop gives no other sign of which row
    // failed.
    for (const auto& row : rows) {
        const CommandLine command = read_command_line(row.arguments);
        EXPECT_EQ(command.action, Action::usage_error) << row.message;
        EXPECT_EQ(command.usage_error, row.message);
    }
}

// An argument in a message never acts on the terminal nor hides from it:
// control bytes, C1 control characters, bytes that are not UTF-8 and
// characters that show nothing are written out, and a long one is cut.
TEST(CommandLine, MessagesQuoteArgumentsVisibly) {
    // Some literals are split in two because a \x escape takes in every hexadecimal digit that
    // follows: "\xae" written in one piece with "CCA" would be one oversized escape. "1\0" stands
    // apart from "2" for a like reason, since \02 is a single octal escape.
    const struct {
        // A std::string and not a pointer, because one row holds a zero byte. That row is built
        // with its length of 3, as a construction from the pointer alone would end at the zero and
        // leave just "1".
        std::string argument;
        // The limit of sixty counts what is shown and not bytes. 59 letters and an escape byte
        // make sixty, so the characters after them become the ellipsis. 58 letters, a euro sign
        // and a zero-width space also make sixty, and nothing is cut.
        std::string quoted;
    } rows[] = {
        {"\x1b]0;x\a\x1b[2J", R"("\e]0;x\x07\e[2J")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\t\r\n\x7f", R"("\x09\x0d\x0a\x7f")"},
        {std::string("1\0"
                     "2",
                     3),
         R"("1\x002")"},
        // Whole UTF-8 characters of two, three and four bytes stay.
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
        // U+009B, the one-character CSI; a lone lead byte; a stray
        // continuation byte; an overlong "/"; a surrogate; beyond U+10FFFF.
        {"\xc2\x9b", R"("\xc2\x9b")"},
        {"\xc3", R"("\xc3")"},
        {"\xa9x", R"("\xa9x")"},
        {"\xc0\xaf", R"("\xc0\xaf")"},
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},
        {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
        {"\xe2\x82", R"("\xe2\x82")"},
        // A byte-order mark, a zero-width space, a right-to-left override
        // that shows "tACC" for "t\u202eCCA", a no-break space, a soft hyphen,
        // a combining accent and a noncharacter.
        {"\xef\xbb\xbftDF", R"("\u{FEFF}tDF")"},
        {"16\xe2\x80\x8b", R"("16\u{200B}")"},
        {"t\xe2\x80\xae"
         "CCA",
         R"("t\u{202E}CCA")"},
        {"1\xc2\xa0"
         "5",
         R"("1\u{00A0}5")"},
        {"1\xc2\xad"
         "5",
         R"("1\u{00AD}5")"},
        {"e\xcc\x81", R"("e\u{0301}")"},
        {"\xf4\x8f\xbf\xbf", R"("\u{10FFFF}")"},
        // Sixty characters stand whole; after them the rest is cut, each
        // written-out byte or character counting as one.
        {std::string(60, 'a'), "\"" + std::string(60, 'a') + "\""},
        {std::string(61, 'a'), "\"" + std::string(60, 'a') + "\u2026\""},
        {std::string(59, 'a') + "\x1b\xe2\x82\xac\xe2\x80\x8b",
         "\"" + std::string(59, 'a') + "\\e\u2026\""},
        {std::string(58, 'a') + "\xe2\x82\xac\xe2\x80\x8b",
         "\"" + std::string(58, 'a') + "\xe2\x82\xac\\u{200B}\""},
        {std::string(100'000, '\0'), "\"" + repeated("\\x00", 60) + "\u2026\""},
    };
    for (const auto& row : rows) {
        // None of the texts is an option, so each comes back quoted in the same unknown-argument
        // message. That makes this the shortest way to see the quoting by itself.
        const CommandLine command = read_command_line({row.argument});
        EXPECT_EQ(command.usage_error, "unknown argument " + row.quoted + " (see acbus --help)");
    }
    // The same quoting has to hold where a value is refused and not only for an unknown argument,
    // so one escape sequence is sent through -x as well.
    EXPECT_EQ(read_command_line({"-x", "16\x1b[2J", "-w", "0"}).usage_error,
              R"(-x value "16\e[2J" is not a number)");
}

// A terminal that is not UTF-8 would show a UTF-8 character as bytes of
// its own character set: there every character beyond ASCII is written out,
// and a cut ends in three points.
TEST(CommandLine, MessagesForATerminalThatIsNotUtf8QuoteInAscii) {
    // Starts from the sources the tests share and changes the character set alone, so the quoting
    // is the one thing that differs from the test above.
    ArgumentSources ascii = argument_sources_for_tests();
    ascii.charset = MessageCharset::ascii;
    // Kept in a variable because the rows hold views: a view of a temporary string would dangle
    // before the loop reads it. Of the seventy letters sixty are shown, then three points in place
    // of the ellipsis.
    const std::string long_value = std::string(70, 'z');
    const struct {
        Arguments arguments;
        std::string message;
    } rows[] = {
        {{"-x", "16\xc2\xb5s", "-w", "0"}, R"(-x value "16\u{00B5}s" is not a number)"},
        {{"-x", "16", "-w", "0", "--device",
          "t\xe2\x80\xae"
          "CCA=5"},
         R"(--device name "t\u{202E}CCA" is not a device or board value (see acbus --help))"},
        {{"-x", long_value, "-w", "0"},
         "-x value \"" + std::string(60, 'z') + "...\" is not a number"},
        {{"--format", "\xf0\x9f\x98\x80"},
         R"(unknown format "\u{1F600}": report, table, csv, json, svg, html or vcd)"},
    };
    // The qualified name picks the function of acbus that takes the sources as its second
    // argument. The calls without sources elsewhere have no place to set the character set.
    for (const auto& row : rows)
        EXPECT_EQ(acbus::read_command_line(row.arguments, ascii).usage_error, row.message);
}

// Every value is read as a typed entry is accepted.
TEST(CommandLine, CrystalValuesReadAsEntries) {
    // Blanks inside a number drop out, D serves as an exponent letter like E, &H is hexadecimal,
    // and & with or without an O is octal, so &17 is 15. The marks #, ! and % may end a number
    // without changing its value here.
    const struct {
        const char* list;
        // The expected values are what a Single holds. Near 123456789 neighbouring Singles lie 8
        // apart, so it becomes 123456792, the nearest multiple of 8. 1E-45 is taken as 0 and not
        // refused.
        Values values;
    } rows[] = {
        {"16", {"16"}},
        {" 1 6 ", {"16"}},
        {"12.5,16", {"12.5", "16"}},
        {"1e1,1D1,1.E+1", {"10", "10", "10"}},
        {"&H10,&h10,&o17,&17", {"16", "16", "15", "15"}},
        {"-16", {"-16"}},
        {"0.1", {"0.100000001490116119384765625"}},
        {"12#,12!,12%", {"12", "12", "12"}},
        {"0,&H0,-.0E5", {"0", "0", "0"}},
        {"1E-45", {"0"}},
        {"123456789", {"123456792"}},
    };
    for (const auto& row : rows) {
        // The single wait state is there because a crystal alone would be refused as an incomplete
        // run.
        const CommandLine command = read_command_line({"--xtal", row.list, "-w", "0"});
        // ASSERT ends the test at the first refused row, as the lists of a usage error say nothing
        // about the values. The streamed usage error tells why the row was refused.
        ASSERT_EQ(command.action, Action::batch) << row.list << ": " << command.usage_error;
        EXPECT_EQ(exact(command.batch.xtal_mhz), row.values) << row.list;
    }
}

TEST(CommandLine, WaitStatesTakeRangesOfWholeNumbers) {
    // A minus sign is either a sign or the dash of a range, by where it stands. In "-1-1" the
    // first is a sign and the second the dash, giving -1, 0, 1. In "5--3" the dash comes first and
    // the sign second, giving nine values from 5 down to -3.
    const struct {
        const char* list;
        // The order counts as well as the values: "3-0" runs downwards and "0,2-3,1" keeps the
        // order typed, without sorting.
        Values values;
    } rows[] = {
        {"0-3", {"0", "1", "2", "3"}},
        {"3-0", {"3", "2", "1", "0"}},
        {"-1-1", {"-1", "0", "1"}},
        {"-3--2", {"-3", "-2"}},
        {" 0 - 2 ", {"0", "1", "2"}},
        {"2-2", {"2"}},
        {"0,2-3,1", {"0", "2", "3", "1"}},
        {"&H2-&H3", {"2", "3"}},
        {"1E1-11", {"10", "11"}},
        // An entry with a minus sign of its own is a value, not a range.
        {"1E-1", {"0.100000001490116119384765625"}},
        {"-2", {"-2"}},
        {".5", {"0.5"}},
        {"5--3", {"5", "4", "3", "2", "1", "0", "-1", "-2", "-3"}},
        {"16777214-16777215", {"16777214", "16777215"}},
        {"-16777215--16777214", {"-16777215", "-16777214"}},
    };
    for (const auto& row : rows) {
        const CommandLine command = read_command_line({"-x", "16", "--wait", row.list});
        // A refused row ends the test here, before its lists are compared.
        ASSERT_EQ(command.action, Action::batch) << row.list << ": " << command.usage_error;
        EXPECT_EQ(exact(command.batch.wait_states), row.values) << row.list;
    }
    // Both ends belong to a range, so 0-999 holds 1000 values, the most that is taken. The test of
    // refused values has 0-1000, which is one more.
    const CommandLine longest = read_command_line({"-x", "16", "-w", "0-999"});
    ASSERT_EQ(longest.action, Action::batch);
    EXPECT_EQ(longest.batch.wait_states.count, 1000u);
    // The last value is checked as well as the count, so a range of the right length that starts
    // or steps wrongly doesn't pass.
    EXPECT_EQ(exact(longest.batch.wait_states).back(), "999");
}

// The longest entry the line editor takes is the longest value.
TEST(CommandLine, AValueOfTheLongestEntryIsTaken) {
    // Three characters and 252 zeros make 255. The zeros come after the point, so the entry is as
    // long as it can be while its value stays 16.
    const std::string sixteen = "16." + std::string(252, '0');
    // Two characters, 252 blanks and the final 3 make 255 again. The whole text of a range has to
    // fit the length of one entry, blanks included, and not each end by itself.
    const std::string range = "0-" + std::string(252, ' ') + "3";
    // Checks the sums of the test itself: if a text were shorter than 255 characters, the limit
    // would go untested while the test still passed.
    ASSERT_EQ(sixteen.size(), 255u);
    ASSERT_EQ(range.size(), 255u);
    const CommandLine command = read_command_line({"-x", sixteen, "-w", range});
    ASSERT_EQ(command.action, Action::batch) << command.usage_error;
    EXPECT_EQ(exact(command.batch.xtal_mhz), (Values{"16"}));
    EXPECT_EQ(exact(command.batch.wait_states), (Values{"0", "1", "2", "3"}));
}

// What the dialogue refuses with "?Redo from start" or "Overflow" is refused
// here, by name.
TEST(CommandLine, RefusedValuesAreUsageErrorsThatNameThem) {
    // One character more than the 255 that an entry may have, the other side of the bound that the
    // test above keeps within.
    const std::string long_value(256, '1');
    // Order matters where a value has more than one fault: -1E38-1E38 would also hold far more
    // than 1000 values, but its ends are judged first. -999-999 has ends within bounds and fails
    // for its 1999 values. In a list just the faulty item is named, so "12,16 MHZ" reports "16
    // MHZ".
    const struct {
        Arguments arguments;
        // 0E39 is an overflow although its value would be zero, so the exponent is judged whatever
        // stands before it. 2e38 is refused although an IEEE single would hold it. 8-16 is no
        // number for -x, as ranges are for wait states alone. The option is named as it was typed,
        // -x or --xtal.
        std::string message;
    } rows[] = {
        {{"-x", "16MHZ", "-w", "0"}, "-x value \"16MHZ\" is not a number"},
        {{"--xtal", "12,16 MHZ", "-w", "0"}, "--xtal value \"16 MHZ\" is not a number"},
        {{"--xtal=1.2.3", "-w", "0"}, "--xtal value \"1.2.3\" is not a number"},
        {{"-x", "12!E2", "-w", "0"}, "-x value \"12!E2\" is not a number"},
        {{"-x", "-&H10", "-w", "0"}, "-x value \"-&H10\" is not a number"},
        {{"-x", "8-16", "-w", "0"}, "-x value \"8-16\" is not a number"},
        {{"-x", "1e40", "-w", "0"}, "-x value \"1e40\": Overflow"},
        {{"-x", "16,0E39", "-w", "0"}, "-x value \"0E39\": Overflow"},
        {{"-x", "&H10000", "-w", "0"}, "-x value \"&H10000\": Overflow"},
        {{"-x", "16", "-w", "x"}, "-w value \"x\" is not a number or a range"},
        {{"-x", "16", "-w", "0-1e40"}, "-w value \"0-1e40\" is not a number or a range"},
        {{"-x", "16", "-w", "1-2-3"}, "-w value \"1-2-3\" is not a number or a range"},
        {{"-x", "16", "-w", "2e38"}, "-w value \"2e38\": Overflow"},
        {{"-x", "16", "--wait", "0.5-3"}, "--wait range \"0.5-3\" needs whole-number ends"},
        {{"-x", "16", "-w", "0-1000"}, "-w range \"0-1000\" holds more than 1000 values"},
        {{"-x", "16", "-w", "-999-999"}, "-w range \"-999-999\" holds more than 1000 values"},
        // Beyond 2^24 a Single does not hold every whole number.
        {{"-x", "16", "-w", "16777216-16777220"},
         "-w range \"16777216-16777220\" needs ends between -16777215 and 16777215"},
        {{"-x", "16", "-w", "16777217-16777216"},
         "-w range \"16777217-16777216\" needs ends between -16777215 and 16777215"},
        {{"-x", "16", "-w", "-16777216--16777215"},
         "-w range \"-16777216--16777215\" needs ends between -16777215 and 16777215"},
        {{"-x", "16", "-w", "-1E38-1E38"},
         "-w range \"-1E38-1E38\" needs ends between -16777215 and 16777215"},
        // What the dialogue takes as 0 for want of a digit.
        {{"-x", "", "-w", "0"}, "-x value \"\" is empty"},
        {{"-x", "16,", "-w", "0"}, "-x value \"\" is empty"},
        {{"-x", "16,,20", "-w", "0"}, "-x value \"\" is empty"},
        {{"-x", "16", "-w", " "}, "-w value \" \" is empty"},
        {{"-x", "d", "-w", "0"}, "-x value \"d\" has no digit"},
        {{"-x", "e", "-w", "0"}, "-x value \"e\" has no digit"},
        {{"-x", ".", "-w", "0"}, "-x value \".\" has no digit"},
        {{"-x", "-", "-w", "0"}, "-x value \"-\" has no digit"},
        {{"-x", "+", "-w", "0"}, "-x value \"+\" has no digit"},
        {{"-x", "&H", "-w", "0"}, "-x value \"&H\" has no digit"},
        {{"-x", "&", "-w", "0"}, "-x value \"&\" has no digit"},
        {{"-x", "16", "-w", "%"}, "-w value \"%\" has no digit"},
        {{"-x", "E5", "-w", "0"}, "-x value \"E5\" has no digit before its exponent"},
        {{"-x", "16", "-w", "-.D-2"}, "-w value \"-.D-2\" has no digit before its exponent"},
        // A range end without a digit, as an empty one.
        {{"-x", "16", "-w", "5-"}, "-w range \"5-\" has an end without a digit"},
        {{"-x", "16", "-w", "-5-"}, "-w range \"-5-\" has an end without a digit"},
        {{"-x", "16", "-w", "--"}, "-w range \"--\" has an end without a digit"},
        {{"-x", "16", "-w", ".-3"}, "-w range \".-3\" has an end without a digit"},
        {{"-x", "16", "-w", "1-&H"}, "-w range \"1-&H\" has an end without a digit"},
        {{"-x", long_value, "-w", "0"},
         "-x value \"" + long_value.substr(0, 60) +
             "\u2026\" is longer than an entry (255 characters)"},
    };
    // The first row has two sound options around its fault and others have the fault last, so the
    // action is checked apart from the text: no part of the run may start once a value is refused.
    for (const auto& row : rows) {
        const CommandLine command = read_command_line(row.arguments);
        EXPECT_EQ(command.action, Action::usage_error) << row.message;
        EXPECT_EQ(command.usage_error, row.message);
    }
}

TEST(CommandLine, OptionsInEveryFormAndListsThatAddUp) {
    // Short and long names and both ways of giving a value are mixed on purpose. Each further -x
    // or --xtal adds to one list and doesn't replace it, and the wait states collect the same way
    // in a list of their own. The = form also carries a value that begins with a minus sign, here
    // -20.
    const CommandLine command = read_command_line(
        {"-x", "12", "--wait=0", "--xtal", "16", "-w", "1-2", "--xtal=-20", "--format=csv"});
    ASSERT_EQ(command.action, Action::batch) << command.usage_error;
    // The values stand in the order they were given, whichever form of the option brought them.
    EXPECT_EQ(exact(command.batch.xtal_mhz), (Values{"12", "16", "-20"}));
    EXPECT_EQ(exact(command.batch.wait_states), (Values{"0", "1", "2"}));
    EXPECT_EQ(command.batch.format, OutputFormat::csv);
    // Six combinations were asked for, and the report file is written on --report alone, which is
    // missing here.
    EXPECT_FALSE(command.batch.write_report_file);
}

TEST(CommandLine, ATitleHeadsAPageOrAPicture) {
    // The title bound is in bytes, and each é takes two. The halving drops a remainder, so the
    // pairs and the final x make exactly MOST_TITLE_BYTES only while that constant is odd. If it
    // is ever made even, this title becomes one byte too long and the string has to be built
    // differently.
    const std::string longest = repeated("\xc3\xa9", MOST_TITLE_BYTES / 2) + "x";
    const struct {
        Arguments arguments;
        // The title is expected back just as typed, with its markup characters untouched: reading
        // the arguments doesn't escape them for the page or the picture.
        std::string_view title;
    } rows[] = {
        {{"-x", "16", "-w", "0", "--format", "svg", "--title", "<script>&\""}, "<script>&\""},
        {{"--title=Board 2, rev. B", "-x", "16,20", "-w", "0", "--format", "html"},
         "Board 2, rev. B"},
        {{"-x", "16", "-w", "0", "--format", "html", "--device", "tACC=150", "--title", longest},
         longest},
    };
    for (const auto& row : rows) {
        const CommandLine command = read_command_line(row.arguments);
        ASSERT_EQ(command.action, Action::batch) << command.usage_error;
        EXPECT_EQ(command.batch.title, row.title);
    }
    // Without --title there is no title at all, which a reader of the batch can tell from a text.
    // An empty text can't arise from the option, since "--title=" is refused.
    EXPECT_FALSE(read_command_line({"-x", "16", "-w", "0", "--format", "svg"}).batch.title);
    // One byte over the bound. The bound counts bytes but the quoting counts characters, so sixty
    // é, which are 120 bytes, are shown before the cut. The joined string is a temporary that
    // lives until the end of this statement, long enough for the view of it.
    EXPECT_EQ(
        read_command_line({"-x", "16", "-w", "0", "--format", "svg", "--title", longest + "x"})
            .usage_error,
        "--title value \"" + repeated("\xc3\xa9", 60) + "\xe2\x80\xa6\" is longer than " +
            std::to_string(MOST_TITLE_BYTES) + " bytes");
}

TEST(CommandLine, TheFormatFollowsTheNumberOfCombinations) {
    // One combination gives the report and more than one the table, whichever list has the second
    // value. A format that is named wins over both rules, and --explain or --device makes the
    // table the default even for one combination.
    const struct {
        Arguments arguments;
        OutputFormat format;
        // Separate from the format: with --report and --format json the output is JSON and the
        // report file is written as well.
        bool report_file;
    } rows[] = {
        {{"-x", "16", "-w", "0"}, OutputFormat::report, false},
        {{"-x", "16", "-w", "0", "--report"}, OutputFormat::report, true},
        {{"--report", "-x", "16", "-w", "0", "--format", "json"}, OutputFormat::json, true},
        {{"-x", "12,16", "-w", "0"}, OutputFormat::table, false},
        {{"-x", "16", "-w", "0-1"}, OutputFormat::table, false},
        {{"-x", "12,16", "-w", "0", "--format", "report"}, OutputFormat::report, false},
        {{"-x", "16", "-w", "0", "--format", "table"}, OutputFormat::table, false},
        // The work is shown in the table, which one combination then takes.
        {{"-x", "16", "-w", "0", "--explain"}, OutputFormat::table, false},
        {{"--explain", "-x", "16", "-w", "0", "--report"}, OutputFormat::table, true},
        {{"-x", "16", "-w", "0", "--explain", "--format", "html"}, OutputFormat::html, false},
        {{"-x", "16", "-w", "0", "--device", "tACC=5", "--explain"}, OutputFormat::table, false},
    };
    for (const auto& row : rows) {
        const CommandLine command = read_command_line(row.arguments);
        // A row that was refused would compare the format of a run that isn't to happen, so the
        // test ends here instead.
        ASSERT_EQ(command.action, Action::batch) << command.usage_error;
        EXPECT_EQ(command.batch.format, row.format);
        EXPECT_EQ(command.batch.write_report_file, row.report_file);
    }
}

// The work is written in the signs of the terminal's character set.
TEST(CommandLine, ExplainTakesTheTerminalsCharacterSet) {
    for (const MessageCharset charset : {MessageCharset::utf8, MessageCharset::ascii}) {
        // Made anew in each round, so that nothing set for one character set is left over in the
        // next.
        ArgumentSources sources = argument_sources_for_tests();
        sources.charset = charset;
        const CommandLine command =
            acbus::read_command_line({"-x", "16", "-w", "0", "--explain"}, sources);
        // Both fields are needed later on: explain says that the work is to be shown, and charset
        // says with which signs.
        EXPECT_TRUE(command.batch.explain);
        EXPECT_EQ(command.batch.charset, charset);
    }
    // The work is shown on request alone, never by default.
    EXPECT_FALSE(read_command_line({"-x", "16", "-w", "0"}).batch.explain);
}

}  // namespace
}  // namespace acbus::testing
