// The numeric entry on a scripted console: what keys make of an entry, what
// the screen shows, and when the alarm sounds.

#include "dialogue/numeric_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_end.h"
#include "console/screen_output.h"
#include "support/exact_value.h"
#include "support/scripted_console.h"

namespace acbus::testing {
namespace {

struct Entry {
    ScriptedSession session;
    Single value;
    ScreenState screen;
};

// One read_number at the start of line 1 (or after `before` was written).
Entry enter(const std::vector<KeyEvent>& script, std::string_view prompt = "XTAL FREQ      ",
            std::string_view before = "") {
    Entry entry;
    entry.session.keys.assign(script.begin(), script.end());
    Console console = console_start(scripted_host(entry.session));
    for (char c : before) write_char(console, static_cast<std::uint8_t>(c));
    EntryBuffer buffer;
    entry.value = read_number(console, buffer, prompt);
    entry.screen = console.screen;
    return entry;
}

struct KeysCase {
    const char* name;
    std::vector<KeyEvent> keys;
    const char* value;
};

TEST(NumericEntry, KeysEditTheEntry) {
    for (const KeysCase& c : std::vector<KeysCase>{
             {"backspace", typed("176") + keys({KEY_BACKSPACE, KEY_BACKSPACE}) + typed("6\r"),
              "16"},
             {"overwrite", typed("123") + keys({KEY_LEFT, KEY_LEFT}) + typed("9\r"), "193"},
             {"insert", typed("123") + keys({KEY_LEFT, KEY_LEFT, KEY_INS}) + typed("9\r"), "1923"},
             {"left switches insert off",
              typed("123") + keys({KEY_INS, KEY_LEFT, KEY_LEFT}) + typed("9\r"), "193"},
             {"delete", typed("123") + keys({KEY_LEFT, KEY_LEFT, KEY_DEL}) + typed("\r"), "13"},
             {"escape", typed("123") + keys({KEY_ESC}) + typed("45\r"), "45"},
             {"erase to end",
              typed("12345") + keys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_CTRL_END}) + typed("\r"),
              "12"},
             {"end", typed("12345") + keys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_END}) + typed("6\r"),
              "123456"},
             {"right",
              typed("123") + keys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_RIGHT}) + typed("9\r"), "193"},
             {"right at the end", typed("12") + keys({KEY_RIGHT}) + typed("3\r"), "123"},
             {"backspace at the start", keys({KEY_BACKSPACE}) + typed("7\r"), "7"},
             {"Enter anywhere takes the whole entry",
              typed("123") + keys({KEY_LEFT, KEY_LEFT}) + typed("\r"), "123"},
             {"blanks between the digits", typed("1 2 . 5\r"), "12.5"},
         }) {
        const Entry entry = enter(c.keys);
        EXPECT_EQ(exact_decimal(entry.value), c.value) << c.name;
        EXPECT_EQ(entry.session.alarms, 0) << c.name;
    }
}

TEST(NumericEntry, TheScreenFollowsTheEdits) {
    const Entry entry =
        enter(typed("123") + keys({KEY_LEFT, KEY_LEFT, KEY_INS}) + typed("9") + keys({KEY_END}) +
              typed("45") + keys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_DEL}) + typed("\r"));
    EXPECT_EQ(screen_line(entry.screen, 1), "XTAL FREQ      19245");
    EXPECT_EQ(exact_decimal(entry.value), "19245");

    const Entry deleted =
        enter(typed("12345") + keys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_DEL}) + typed("\r"));
    EXPECT_EQ(screen_line(deleted.screen, 1), "XTAL FREQ      1245");
    EXPECT_EQ(deleted.screen.cursor_row, 2);
    EXPECT_EQ(deleted.screen.cursor_col, 1);

    const Entry erased = enter(typed("12345") + keys({KEY_ESC}) + typed("7\r"));
    EXPECT_EQ(screen_line(erased.screen, 1), "XTAL FREQ      7");
}

// Code 7 takes no screen position, so after it the screen and the entry part:
// Del and Backspace still blank the old last position and move the end one
// position left, wherever the redraw stopped. The entry starts in column 16.
struct BellCodeCase {
    const char* name;
    std::vector<KeyEvent> keys;
    std::vector<std::string> lines;
    const char* value;
};

TEST(NumericEntry, DelAndBackspaceMoveTheEndOnePositionLeftPastABellCode) {
    const std::vector<KeyEvent> three_left =
        typed("12\a3") + keys({KEY_LEFT, KEY_LEFT, KEY_LEFT});  // the cursor on the 1
    for (const BellCodeCase& c : std::vector<BellCodeCase>{
             // Del redraws the code 7 and the 3 from column 16, blanks column
             // 18 and leaves the end there; the 2 in column 17 stays.
             {"Del, End, 9",
              three_left + keys({KEY_DEL, KEY_END}) + typed("9\r5\r"),
              {"XTAL FREQ      329", "?Redo from start", "XTAL FREQ      5"},
              "5"},
             {"Del, Enter",
              three_left + keys({KEY_DEL}) + typed("\r5\r"),
              {"XTAL FREQ      32", "?Redo from start", "XTAL FREQ      5"},
              "5"},
             // The second Del deletes the code 7: the 3 is drawn again in
             // column 16 and column 17 is blanked.
             {"Del twice",
              three_left + keys({KEY_DEL, KEY_DEL}) + typed("\r"),
              {"XTAL FREQ      3", "", ""},
              "13"},
             // Backspace from the 3: one position left onto the 1, then as Del.
             {"Backspace, End, 9",
              typed("12\a3") + keys({KEY_LEFT, KEY_LEFT, KEY_BACKSPACE, KEY_END}) + typed("9\r5\r"),
              {"XTAL FREQ      329", "?Redo from start", "XTAL FREQ      5"},
              "5"},
             // Backspace over a code 7 at the end blanks column 16, the 1.
             {"Backspace at the end",
              typed("1\a") + keys({KEY_BACKSPACE}) + typed("2\r"),
              {"XTAL FREQ      2", "", ""},
              "12"},
         }) {
        const Entry entry = enter(c.keys);
        EXPECT_EQ(screen_lines(entry.screen, 1, 3), c.lines) << c.name;
        EXPECT_EQ(exact_decimal(entry.value), c.value) << c.name;
    }
}

// The cursor at each key wait, one letter a key: 'n' the normal cursor, 'i'
// the insert block, '-' hidden.
struct CursorCase {
    const char* name;
    std::vector<KeyEvent> keys;
    const char* shapes;
    const char* value;
};

TEST(NumericEntry, TheCursorShowsAtEveryKeyWaitInTheShapeOfTheMode) {
    const std::vector<KeyEvent> inside = typed("123") + keys({KEY_LEFT, KEY_LEFT, KEY_INS});
    for (const CursorCase& c : std::vector<CursorCase>{
             {"Ins switches over and back", inside + typed("9") + keys({KEY_INS}) + typed("4\r"),
              "nnnnnniinn", "1943"},
             {"typing, Del and Backspace keep insert mode",
              typed("1234") + keys({KEY_LEFT, KEY_LEFT, KEY_INS, KEY_DEL, KEY_BACKSPACE}) +
                  typed("9\r"),
              "nnnnnnniiii", "194"},
             {"a refused key keeps insert mode", keys({KEY_INS, KEY_F1}) + typed("5\r"), "niii",
              "5"},
             // Each of these switches insert mode off before it acts, so the
             // next character overwrites.
             {"Ctrl-End", inside + keys({KEY_CTRL_END}) + typed("9\r"), "nnnnnninn", "19"},
             {"Ctrl-E", inside + keys({character_key(CHAR_CTRL_E)}) + typed("9\r"), "nnnnnninn",
              "19"},
             {"End", inside + keys({KEY_END}) + typed("9\r"), "nnnnnninn", "1239"},
             {"Ctrl-N", inside + keys({character_key(CHAR_CTRL_N)}) + typed("9\r"), "nnnnnninn",
              "1239"},
             {"Esc", inside + keys({KEY_ESC}) + typed("9\r"), "nnnnnninn", "9"},
             {"Right", inside + keys({KEY_RIGHT}) + typed("9\r"), "nnnnnninn", "129"},
             {"Ctrl-backslash", inside + keys({character_key(CHAR_CURSOR_RIGHT)}) + typed("9\r"),
              "nnnnnninn", "129"},
             {"Left", inside + keys({KEY_LEFT}) + typed("9\r"), "nnnnnninn", "923"},
             {"Ctrl-]", inside + keys({character_key(CHAR_CURSOR_LEFT)}) + typed("9\r"),
              "nnnnnninn", "923"},
         }) {
        const Entry entry = enter(c.keys);
        EXPECT_EQ(cursor_shapes(entry.session.key_waits), c.shapes) << c.name;
        EXPECT_EQ(exact_decimal(entry.value), c.value) << c.name;
        // Between keys, and once the entry is taken, the cursor is hidden.
        EXPECT_FALSE(entry.screen.cursor_visible) << c.name;
    }
}

TEST(NumericEntry, EnterAndABreakSwitchInsertModeOff) {
    ScriptedSession session;
    const std::vector<KeyEvent> script = typed("12") + keys({KEY_LEFT, KEY_INS, KEY_ENTER}) +
                                         typed("12") + keys({KEY_LEFT, KEY_INS, KEY_CTRL_C});
    session.keys.assign(script.begin(), script.end());
    Console console = console_start(scripted_host(session));
    EntryBuffer buffer;
    EXPECT_EQ(edit_line(console, buffer), "12");
    EXPECT_FALSE(buffer.insert_mode);
    // The break ends the run, so only the buffer can show it.
    EXPECT_THROW(edit_line(console, buffer), BreakRequest);
    EXPECT_FALSE(buffer.insert_mode);
    EXPECT_EQ(cursor_shapes(session.key_waits), "nnnninnnni");
}

TEST(NumericEntry, TabEntersBlanksToTheNextStop) {
    // The prompt leaves the entry at column 16; the Tab from column 17 stops
    // at column 24.
    const Entry entry = enter(typed("1\t2\r"));
    EXPECT_EQ(screen_line(entry.screen, 1), "XTAL FREQ      1       2");
    EXPECT_EQ(exact_decimal(entry.value), "12");
}

TEST(NumericEntry, AFullEntryRefusesMoreWithTheAlarm) {
    const std::string full(255, '0');
    const Entry too_long = enter(typed(full + "0\r"));
    EXPECT_EQ(too_long.session.alarms, 1);
    // The prompt and 255 characters take three whole lines and 30 columns.
    EXPECT_EQ(screen_line(too_long.screen, 4), std::string(30, '0'));
    EXPECT_EQ(too_long.screen.cursor_row, 5);

    const Entry inserted = enter(typed(full) + keys({KEY_LEFT, KEY_INS}) + typed("1\r"));
    EXPECT_EQ(inserted.session.alarms, 1);
    EXPECT_EQ(exact_decimal(inserted.value), "0");
}

TEST(NumericEntry, ATabThatWouldFillTheEntryIsRefused) {
    // 248 characters from column 16 leave the cursor at column 24 of the
    // fourth line: 248 + 8 would reach 255.
    const std::string digits(248, '0');
    const Entry entry = enter(typed(digits) + keys({KEY_TAB}) + typed("\r"));
    EXPECT_EQ(entry.session.alarms, 1);
    EXPECT_EQ(exact_decimal(entry.value), "0");
}

TEST(NumericEntry, KeysWithoutAnEditingMeaningSoundTheAlarm) {
    const Entry entry = enter(
        keys({KEY_HOME, KEY_UP, KEY_F1, KEY_DOWN, KEY_CTRL_HOME, KEY_ALT_ENTER, UNASSIGNED_KEY}) +
        typed("8\r"));
    EXPECT_EQ(entry.session.alarms, 7);
    EXPECT_EQ(exact_decimal(entry.value), "8");
    EXPECT_EQ(screen_line(entry.screen, 1), "XTAL FREQ      8");
}

TEST(NumericEntry, RefusedEntriesAreAskedForAgain) {
    const Entry entry = enter(typed("16MHZ\r1e40\r16\r"));
    EXPECT_EQ(
        screen_lines(entry.screen, 1, 7),
        (std::vector<std::string>{"XTAL FREQ      16MHZ", "?Redo from start", "XTAL FREQ      1e40",
                                  "Overflow", "?Redo from start", "XTAL FREQ      16", ""}));
    EXPECT_EQ(entry.screen.cursor_row, 7);
    EXPECT_EQ(exact_decimal(entry.value), "16");
}

TEST(NumericEntry, CtrlGRingsTheBellAndIsRefused) {
    const Entry entry = enter(typed("1\a2\r3\r"));
    EXPECT_EQ(entry.session.bells, 1);
    EXPECT_EQ(
        screen_lines(entry.screen, 1, 3),
        (std::vector<std::string>{"XTAL FREQ      12", "?Redo from start", "XTAL FREQ      3"}));
    EXPECT_EQ(exact_decimal(entry.value), "3");
}

TEST(NumericEntry, ControlCodesShowAsTheirSymbols) {
    const Entry entry = enter(keys({KEY_CTRL_PGDN}) + typed("\x04\r5\r"));
    EXPECT_EQ(screen_line(entry.screen, 1), "XTAL FREQ      \x01\x04");
    EXPECT_EQ(exact_decimal(entry.value), "5");
}

TEST(NumericEntry, AnEntryThatScrollsKeepsItsStartOnScreen) {
    // From line 24 an entry of 100 characters wraps and scrolls; Esc still
    // erases it from its first character.
    const std::string lines(23, '\r');
    const Entry entry = enter(typed(std::string(100, '1')) + keys({KEY_ESC}) + typed("2\r"),
                              "XTAL FREQ      ", lines);
    EXPECT_EQ(screen_line(entry.screen, 23), "XTAL FREQ      2");
    EXPECT_EQ(screen_line(entry.screen, 24), "");
    EXPECT_EQ(exact_decimal(entry.value), "2");
}

}  // namespace
}  // namespace acbus::testing
