/*
 * Reads one line of typed text, echoing and editing it on the screen. edit_line takes the cursor
 * position as the start of the entry, then loops: it reads a key, turns an extended key into a
 * character code and hands the code to Editor::act, until Enter ends the line or a break throws.
 * The text, the index into it and its screen positions live in the caller's EntryBuffer, and an
 * edit has to keep them in agreement. Characters reach the screen through Editor::write, because a
 * scroll shifts the recorded positions.
 */
#include "dialogue/line_editor.h"

#include <array>
#include <optional>
#include <utility>

#include "console/keyboard.h"
#include "console/run_end.h"
#include "numbers/parse_number.h"

namespace acbus {
namespace {

// Extended keys are translated to the character codes they edit as.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 14> EXTENDED_KEYS{{
    {EXT_LEFT, CHAR_CURSOR_LEFT},
    {EXT_RIGHT, CHAR_CURSOR_RIGHT},
    {EXT_ALT_ENTER, CHAR_LINE_FEED},
    {EXT_CTRL_RIGHT, CHAR_CTRL_F},
    {EXT_CTRL_LEFT, CHAR_CTRL_B},
    {EXT_CTRL_PGDN, CHAR_CTRL_A},
    {EXT_INS, CHAR_CTRL_R},
    {EXT_DEL, CHAR_DELETE},
    {EXT_END, CHAR_CTRL_N},
    {EXT_CTRL_END, CHAR_CTRL_E},
    {EXT_HOME, CHAR_CTRL_K},
    {EXT_CTRL_HOME, CHAR_CTRL_L},
    {EXT_UP, CHAR_CTRL_6},
    {EXT_DOWN, CHAR_CTRL_MINUS},
}};

// What each code does at the editor's key.
constexpr std::uint8_t ERASE_TO_END = CHAR_CTRL_E;
constexpr std::uint8_t MOVE_TO_END = CHAR_CTRL_N;
constexpr std::uint8_t ERASE_ENTRY = CHAR_ESCAPE;
constexpr std::uint8_t MOVE_RIGHT = CHAR_CURSOR_RIGHT;
constexpr std::uint8_t MOVE_LEFT = CHAR_CURSOR_LEFT;
constexpr std::uint8_t END_ENTRY = CHAR_RETURN;
constexpr std::uint8_t BREAK_OFF = CHAR_BREAK;
constexpr std::uint8_t TOGGLE_INSERT = CHAR_CTRL_R;
constexpr std::uint8_t ERASE_LEFT = CHAR_BACKSPACE;
constexpr std::uint8_t ERASE_AT_CURSOR = CHAR_DELETE;
constexpr std::uint8_t TAB_STOP = CHAR_TAB;

// An empty result means the key has no editing code; edit_line then gives the alarm and leaves the
// entry untouched.
std::optional<std::uint8_t> translate_extended(std::uint8_t extended) {
    for (const auto& [key, code] : EXTENDED_KEYS)
        if (key == extended) return code;
    return std::nullopt;
}

// Typed characters, Tab, Backspace and Del are absent here, so insert mode stays on through them.
bool switches_insert_off(std::uint8_t code) {
    return code == ERASE_TO_END || code == MOVE_TO_END || code == ERASE_ENTRY ||
           code == MOVE_RIGHT || code == MOVE_LEFT || code == END_ENTRY || code == BREAK_OFF;
}

// Refused with the alarm: these and the extended keys translated to them.
bool is_refused(std::uint8_t code) {
    return code == CHAR_CTRL_F || code == CHAR_CTRL_B || code == CHAR_CTRL_6 ||
           code == CHAR_CTRL_MINUS || code == CHAR_CTRL_K || code == CHAR_CTRL_L ||
           code == CHAR_LINE_FEED;
}

ScreenPosition moved_up(ScreenPosition position, long lines) {
    position.line = static_cast<int>(std::max(1L, position.line - lines));
    return position;
}

// Between keys entry.cursor_index stays within 0 to length(), where length() stands for the place
// just after the last character. The methods move the index and the screen cursor in step.
struct Editor {
    Console& console;
    EntryBuffer& entry;

    int length() const { return static_cast<int>(entry.text.size()); }

    // Writes through the screen and keeps the recorded positions on their
    // characters when the screen scrolls under them.
    void write(std::uint8_t code, ScreenPosition* held = nullptr) {
        const long before = console.scroll_count;
        write_char(console, code);
        const long scrolled = console.scroll_count - before;
        if (scrolled == 0) return;
        entry.start = moved_up(entry.start, scrolled);
        entry.end = moved_up(entry.end, scrolled);
        // A caller that holds a position in a local passes it here; otherwise its later set_cursor
        // would land too low after a scroll.
        if (held) *held = moved_up(*held, scrolled);
    }

    // One position left, as the cursor moves left: from column 1 to the last
    // column of the line above, and no further than line 1.
    ScreenPosition one_left(ScreenPosition position) const {
        if (position.column > 1) {
            --position.column;
        } else if (position.line > 1) {
            --position.line;
            position.column = screen_width(console);
        }
        return position;
    }

    // Overwrites the tail with blanks, then cuts the text. The blanks are counted by length(), so
    // the resize has to come after the loop. The cursor does not move in the end, and its place
    // becomes the new end of the entry.
    void erase_to_end() {
        ScreenPosition cursor = cursor_position(console);
        for (int i = entry.cursor_index; i < length(); ++i) write(' ', &cursor);
        set_cursor(console, cursor);
        entry.text.resize(entry.cursor_index);
        entry.end = cursor;
    }

    void erase_entry() {
        set_cursor(console, entry.start);
        for (int i = 0; i < length(); ++i) write(' ');
        // Reads entry.start afresh, since the blanks may have scrolled the screen and moved it.
        set_cursor(console, entry.start);
        entry.text.clear();
        entry.cursor_index = 0;
        entry.end = entry.start;
    }

    void move_to_end() {
        set_cursor(console, entry.end);
        entry.cursor_index = length();
    }

    void move_right() {
        if (entry.cursor_index >= length()) return;
        write(CHAR_CURSOR_RIGHT);
        ++entry.cursor_index;
    }

    void move_left() {
        if (entry.cursor_index <= 0) return;
        write(CHAR_CURSOR_LEFT);
        --entry.cursor_index;
    }

    // Closes the gap by redrawing the tail one place to the left. With "ABCD" from column 10 and
    // the cursor on B, C and D are redrawn at columns 11 and 12, the blank covers the old D at 13,
    // the cursor returns to 11, and the end goes from 14 to 13.
    void delete_at_cursor() {
        if (entry.cursor_index >= length()) return;
        entry.text.erase(static_cast<std::size_t>(entry.cursor_index), 1);
        ScreenPosition cursor = cursor_position(console);
        for (int i = entry.cursor_index; i < length(); ++i) write(byte_at(i), &cursor);
        // The blank goes over the old last position, not where the redraw
        // stopped: a code 7 in the rest of the entry takes no position, and
        // then the two differ.
        set_cursor(console, one_left(entry.end));
        write(' ', &cursor);
        set_cursor(console, cursor);
        // Computed again after the blank is written, because that write may have scrolled
        // entry.end.
        entry.end = one_left(entry.end);
    }

    void backspace() {
        // Without this test move_left would do nothing at index 0 and the deletion would take the
        // first character.
        if (entry.cursor_index == 0) return;
        move_left();
        delete_at_cursor();
    }

    // Inserts only in insert mode with text under the cursor; otherwise it overwrites, or appends
    // at the end. Inserting X at index 1 of "AB" gives "AXB": X and B are drawn, the end is taken
    // after B, and the cursor goes back to X and one step right, to index 2.
    void enter_character(std::uint8_t code) {
        if (entry.insert_mode && entry.cursor_index < length()) {
            if (length() == MAX_ENTRY_LENGTH) return alarm(console);
            entry.text.insert(entry.text.begin() + entry.cursor_index, static_cast<char>(code));
            ScreenPosition cursor = cursor_position(console);
            for (int i = entry.cursor_index; i < length(); ++i) write(byte_at(i), &cursor);
            entry.end = cursor_position(console);
            set_cursor(console, cursor);
            write(CHAR_CURSOR_RIGHT);
            ++entry.cursor_index;
            return;
        }
        // Only an append can meet this limit, so a full entry can still be overwritten.
        if (entry.cursor_index == MAX_ENTRY_LENGTH) return alarm(console);
        const bool appended = entry.cursor_index == length();
        if (appended) {
            entry.text.push_back(static_cast<char>(code));
        } else {
            entry.text[entry.cursor_index] = static_cast<char>(code);
        }
        write(code);
        ++entry.cursor_index;
        if (appended) entry.end = cursor_position(console);
    }

    // Blanks up to the next column that is a multiple of 8.
    void tab() {
        const int blanks = 8 - cursor_position(console).column % 8;
        // Tested before the first blank, so a tab goes in whole or not at all. From column 10 it
        // takes 6 blanks, from column 16 it takes 8. In overwrite mode the blanks replace the
        // characters they pass.
        if (length() + blanks >= MAX_ENTRY_LENGTH) return alarm(console);
        for (int i = 0; i < blanks; ++i) enter_character(' ');
    }

    std::uint8_t byte_at(int index) const {
        return static_cast<std::uint8_t>(entry.text[static_cast<std::size_t>(index)]);
    }

    // Acts on one key; true when it ends the entry.
    bool act(std::uint8_t code) {
        // Done before the switch, so that Enter and the break, which leave act at once, also
        // switch insert mode off.
        if (switches_insert_off(code)) entry.insert_mode = false;
        switch (code) {
            case ERASE_TO_END:
                erase_to_end();
                break;
            case MOVE_TO_END:
                move_to_end();
                break;
            case ERASE_ENTRY:
                erase_entry();
                break;
            case MOVE_RIGHT:
                move_right();
                break;
            case MOVE_LEFT:
                move_left();
                break;
            case END_ENTRY:
                return true;
            case BREAK_OFF:
                throw BreakRequest{};
            case TOGGLE_INSERT:
                entry.insert_mode = !entry.insert_mode;
                break;
            case ERASE_LEFT:
                backspace();
                break;
            case ERASE_AT_CURSOR:
                delete_at_cursor();
                break;
            case TAB_STOP:
                tab();
                break;
            default:
                if (is_refused(code)) {
                    alarm(console);
                } else {
                    enter_character(code);
                }
        }
        return false;
    }
};

}  // namespace

// Call it with the prompt already written, as the entry begins at the cursor. insert_mode is not
// reset here; the Enter that ends an entry does that.
std::string edit_line(Console& console, EntryBuffer& entry) {
    entry.start = entry.end = cursor_position(console);
    entry.text.clear();
    entry.cursor_index = 0;
    Editor editor{console, entry};
    for (;;) {
        show_cursor(console, entry.insert_mode);
        const KeyPress key = read_key(console);
        hide_cursor(console);
        std::uint8_t code = key.code;
        // Code 0 marks an extended key, identified by key.extended instead.
        if (key.code == 0) {
            const std::optional<std::uint8_t> translated = translate_extended(key.extended);
            if (!translated) {
                alarm(console);
                continue;
            }
            code = *translated;
        }
        if (editor.act(code)) return entry.text;
    }
}

}  // namespace acbus
