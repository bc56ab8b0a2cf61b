// Placement of print items: print zones, the line-fit rule and line ends, on
// the 80-column screen, a 40-column screen and a file.

#include "print/print_channel.h"

#include <gtest/gtest.h>

#include <string>

#include "console/file_channel.h"
#include "console/screen_output.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

// The console's host keeps references to `session`, so `session` is declared first: it is built
// before the console and destroyed after it.
struct PrintFixture : ::testing::Test {
    ScriptedSession session;
    Console console = console_start(scripted_host(session));

    // Moves the screen cursor to `column` (from 0) of line 1.
    void at_column(int column) { set_cursor(console, ScreenPosition{1, column + 1}); }
    void print(const PrintItem& item, Separator separator) {
        print_item(console, SCREEN_CHANNEL, item, separator);
    }
    ScreenPosition cursor() const { return cursor_position(console); }
};

TEST_F(PrintFixture, TheZoneStepMovesToTheNextZone) {
    print("TOSC      ", Separator::zone);
    EXPECT_EQ(screen_column(console), 14);
    at_column(55);
    print("", Separator::zone);
    EXPECT_EQ(screen_column(console), 56);
    EXPECT_EQ(cursor().line, 1);
}

TEST_F(PrintFixture, FromColumn56TheZoneStepEndsTheLine) {
    for (int column : {56, 60, 70, 79}) {
        at_column(column);
        print("", Separator::zone);
        EXPECT_EQ(cursor(), (ScreenPosition{2, 1})) << column;
    }
    EXPECT_EQ(screen_line(console.screen, 1), "");
}

TEST_F(PrintFixture, ATextThatDoesNotFitStartsOnANewLine) {
    at_column(70);
    print("0123456789", Separator::none);
    EXPECT_EQ(screen_line(console.screen, 1), std::string(70, ' ') + "0123456789");
    EXPECT_EQ(cursor(), (ScreenPosition{2, 1}));
    // At the start of a line a zone step writes a whole zone.
    print("", Separator::zone);
    // ScreenPosition counts columns from 1, so 15 here is column 14 counted from 0.
    EXPECT_EQ(cursor(), (ScreenPosition{2, 15}));

    clear_screen(console);
    at_column(71);
    print("0123456789", Separator::none);
    EXPECT_EQ(screen_line(console.screen, 1), "");
    EXPECT_EQ(screen_line(console.screen, 2), "0123456789");
}

// " 1234" takes five columns and the blank after it a sixth: 74 + 6 = 80 stays on the line, 75 + 6
// = 81 moves to the next.
TEST_F(PrintFixture, ANumberNeedsItsTextAndOneBlank) {
    at_column(74);
    print(single_from_integer(1234), Separator::none);
    EXPECT_EQ(screen_line(console.screen, 1), std::string(74, ' ') + " 1234");
    EXPECT_EQ(cursor(), (ScreenPosition{2, 1}));
    at_column(75);
    print(single_from_integer(1234), Separator::none);
    EXPECT_EQ(screen_line(console.screen, 2), " 1234");
}

TEST_F(PrintFixture, AnEmptyTextWithEndLineOnlyEndsTheLine) {
    print("ab", Separator::none);
    print("", Separator::end_line);
    EXPECT_EQ(screen_line(console.screen, 1), "ab");
    EXPECT_EQ(cursor(), (ScreenPosition{2, 1}));
}

TEST_F(PrintFixture, AFormattedValueIsNeverMovedToANewLine) {
    at_column(75);
    print_formatted(console, SCREEN_CHANNEL, "###.# nS   ", single_from_integer(125),
                    Separator::none);
    EXPECT_EQ(screen_line(console.screen, 1), std::string(75, ' ') + "125.0");
    EXPECT_EQ(screen_line(console.screen, 2), " nS");
}

// A file has no line width to end a zone early: after 100 characters the step adds 12 blanks to
// reach 112, where "C" follows.
TEST_F(PrintFixture, OnAFileZonesAlwaysReachTheNextMultipleOf14) {
    open_output(console, 1, "ACBUSREP");
    const PrintChannel file = file_number_channel(1);
    print_item(console, file, "A", Separator::zone);
    print_item(console, file, "B", Separator::end_line);
    print_item(console, file, std::string(100, 'x'), Separator::zone);
    print_item(console, file, "C", Separator::none);
    print_item(console, file, "XTAL FREQ ", Separator::none);
    print_item(console, file, single_from_integer(16), Separator::none);
    print_item(console, file, "  MHz", Separator::end_line);
    // The memory host lists a file under its name only once it is committed, so the file is closed
    // before its bytes are looked up.
    close_all_files(console);
    const std::string text = file_text(session.files.files.at("ACBUSREP"));
    const std::string expected = "A" + std::string(13, ' ') + "B\r\n" + std::string(100, 'x') +
                                 std::string(12, ' ') + "CXTAL FREQ  16   MHz\r\n\x1A";
    // File contents grow by whole records, so only the part up to the end mark is compared.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(screen_line(console.screen, 1), "");
}

TEST(FortyColumns, ARowLineBreaksItsDescriptionAndWraps) {
    // A 40-column screen: the field still reaches column 15, the
    // description does not fit after it and starts a line of its own.
    const RunResult run = run_program(typed("16\r0\r "), {}, 40);
    const ScreenState& page_two = *run.session.final_screen;
    EXPECT_EQ(page_two.width, 40);
    const std::vector<std::string> lines = screen_lines(page_two, 1, 24);
    const std::vector<std::string> last_row = {"TRHAX min      32.5 nS",
                                               "AD8-15 HOLD After RD# Rising"};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end() - 2), last_row);
    EXPECT_EQ(screen_line(page_two, 23), "");
    EXPECT_EQ(page_two.cursor_row, 24);
}

}  // namespace
}  // namespace acbus::testing
