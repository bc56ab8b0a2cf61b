// The screen model: start state, writing with wrapping and scrolling within
// lines 1 to 24, and the keyboard polls.

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "console/screen_output.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

// Writes bytes to a scripted console and compares the screen cells, the cursor and the session's
// transcript, then feeds scripted keys to the keyboard calls. The fixture starts an 80-column
// console on its session; tests that need another width or their own keys build both themselves.
// Lines and columns of the cursor count from 1, but screen_column counts from 0. The transcript
// receives lines when they leave the screen, by scrolling or clearing, not when they are written.
struct ScreenFixture : ::testing::Test {
    ScriptedSession session;
    Console console = console_start(scripted_host(session));

    void write(std::string_view text) {
        for (char c : text) write_char(console, static_cast<std::uint8_t>(c));
    }
    ScreenPosition cursor() const { return cursor_position(console); }
};

TEST_F(ScreenFixture, StartsBlankWithTheCursorHiddenAtTheTopLeft) {
    EXPECT_EQ(screen_lines(console.screen, 1, 25), std::vector<std::string>(25, ""));
    EXPECT_EQ(cursor(), (ScreenPosition{1, 1}));
    EXPECT_FALSE(console.screen.cursor_visible);
    EXPECT_FALSE(console.screen.key_line_on);
    // A copy, taken to show that turning off a key line that is already off touches no cell.
    const ScreenState before = console.screen;
    key_line_off(console);
    EXPECT_EQ(console.screen.cells, before.cells);
    EXPECT_EQ(session.transcript, "");
}

TEST_F(ScreenFixture, AFullLineMovesTheCursorOnAtOnce) {
    write(std::string(80, 'x'));
    EXPECT_EQ(cursor(), (ScreenPosition{2, 1}));
    EXPECT_EQ(screen_column(console), 0);
    write("\r");
    EXPECT_EQ(screen_line(console.screen, 1), std::string(80, 'x'));
    EXPECT_EQ(screen_line(console.screen, 2), "");
    EXPECT_EQ(cursor(), (ScreenPosition{3, 1}));
}

TEST_F(ScreenFixture, OutputScrollsLinesOneTo24AndLeavesLine25) {
    console.screen.at(25, 1).character = '#';
    for (int line = 1; line <= 26; ++line) write("line " + std::to_string(line) + "\r");
    for (int line = 1; line <= 23; ++line)
        EXPECT_EQ(screen_line(console.screen, line), "line " + std::to_string(line + 3));
    EXPECT_EQ(screen_line(console.screen, 24), "");
    EXPECT_EQ(screen_line(console.screen, 25), "#");
    EXPECT_EQ(cursor(), (ScreenPosition{24, 1}));
    EXPECT_EQ(session.transcript, "line 1\nline 2\nline 3\n");
}

TEST_F(ScreenFixture, CursorMovesWrapAtTheEdges) {
    write("\x1D");  // left at line 1, column 1 stays
    EXPECT_EQ(cursor(), (ScreenPosition{1, 1}));
    write("\r\x1D");
    EXPECT_EQ(cursor(), (ScreenPosition{1, 80}));
    write("\x1C");
    EXPECT_EQ(cursor(), (ScreenPosition{2, 1}));
    EXPECT_EQ(screen_line(console.screen, 1), "");
}

// Both lines on the screen go to the transcript before they are blanked, the unfinished "def"
// included, and a form feed on a line of its own marks the clearing.
TEST_F(ScreenFixture, ClearingBlanksTheScreenAndHomesTheCursor) {
    write("abc\rdef");
    clear_screen(console);
    EXPECT_EQ(screen_lines(console.screen, 1, 25), std::vector<std::string>(25, ""));
    EXPECT_EQ(cursor(), (ScreenPosition{1, 1}));
    EXPECT_EQ(session.transcript, "abc\ndef\n\f\n");
}

TEST(Screen, FortyColumnsWrapAfterTheFortiethCharacter) {
    ScriptedSession session;
    // Set before the console starts, which is why this test cannot use the fixture, whose console
    // is running before the test body begins.
    session.width = 40;
    Console console = console_start(scripted_host(session));
    EXPECT_EQ(screen_width(console), 40);
    for (int i = 0; i < 41; ++i) write_char(console, 'x');
    EXPECT_EQ(screen_line(console.screen, 1), std::string(40, 'x'));
    EXPECT_EQ(screen_line(console.screen, 2), "x");
}

TEST(Keyboard, PollGivesTheKeyTextWithoutWaiting) {
    ScriptedSession session;
    Console console = console_start(scripted_host(session));
    // The scripted keyboard has no key for a poll: the text is empty at once.
    EXPECT_EQ(poll_key(console), "");
    session.keys = {KeyEvent{KeyEvent::Kind::key, {'a', 0}}, KeyEvent{KeyEvent::Kind::key, KEY_F1},
                    KeyEvent{KeyEvent::Kind::key, KEY_UP}, break_request()};
    // A key with a character gives one byte; F1 and the up arrow give two, a zero and then the
    // key's code. The length 2 is spelled out because a string built from the literal alone would
    // end at the zero. A break request arrives as the byte 3.
    for (const std::string& expected :
         {std::string("a"), std::string("\0;", 2), std::string("\0H", 2), std::string("\x03")}) {
        wait_for_key(console);
        EXPECT_EQ(poll_key(console), expected);
    }
    // Polling echoes nothing to the screen.
    EXPECT_EQ(screen_line(console.screen, 1), "");
}

// Reading the break as a key also uses it up: no break may stay pending, or the same request could
// act a second time.
TEST(Keyboard, ABreakRequestReadsAsCtrlC) {
    ScriptedSession session;
    session.keys = {break_request()};
    Console console = console_start(scripted_host(session));
    EXPECT_EQ(read_key(console), (KeyPress{3, 0}));
    EXPECT_FALSE(console.break_pending);
}

}  // namespace
}  // namespace acbus::testing
