/*
 * Edits a typed line in place, working on integer key codes, and also supplies the alarm.
 * edit_line resets the text and index, then passes one code per key to Editor::act, which picks
 * the edit and reports when Enter ends the line. The edits share the caller's EntryBuffer: each
 * changes the text, redraws what moved, and brings the index, the cursor and the end position back
 * into agreement. Scrolling is caught in Editor::write, which shifts the stored positions by the
 * lines scrolled.
 */
#include "numbers/line_editor.h"

#include <array>
#include <optional>
#include <utility>

#include "console/keyboard.h"
#include "console/run_end.h"

namespace acbus {
namespace {

// Editing codes; extended keys are translated to them first.
enum EditCode : int {
    ERASE_TO_END = 5,
    MOVE_TO_END = 14,
    ERASE_ENTRY = 27,
    MOVE_RIGHT = 28,
    MOVE_LEFT = 29,
    ENTER = 13,
    BREAK = 3,
    TOGGLE_INSERT = 18,
    BACKSPACE = 8,
    DELETE = 127,
    TAB = 9,
};

// The first number of a pair is the extended key, the second the code that act receives. Some
// codes, such as 10 and 30, are there only to be refused.
constexpr std::array<std::pair<std::uint8_t, int>, 14> EXTENDED_KEYS{{
    {75, MOVE_LEFT},      // Left arrow
    {77, MOVE_RIGHT},     // Right arrow
    {28, 10},             // Alt-Enter
    {116, 6},             // Ctrl-Right arrow
    {115, 2},             // Ctrl-Left arrow
    {118, 1},             // Ctrl-PgDn
    {82, TOGGLE_INSERT},  // Ins
    {83, DELETE},         // Del
    {79, MOVE_TO_END},    // End
    {117, ERASE_TO_END},  // Ctrl-End
    {71, 11},             // Home
    {119, 12},            // Ctrl-Home
    {72, 30},             // Up arrow
    {80, 31},             // Down arrow
}};

// Searches the table in order; no match gives an empty result, which edit_line answers with the
// alarm.
std::optional<int> translate_extended(std::uint8_t extended) {
    for (const auto& [key, code] : EXTENDED_KEYS)
        if (key == extended) return code;
    return std::nullopt;
}

// Insert mode ends with cursor movement, the two larger erasures, Enter and a break. Backspace,
// Del and Tab leave it as it is.
bool switches_insert_off(int code) {
    return code == ERASE_TO_END || code == MOVE_TO_END || code == ERASE_ENTRY ||
           code == MOVE_RIGHT || code == MOVE_LEFT || code == ENTER || code == BREAK;
}

// Ctrl-F, Ctrl-B, Ctrl-6, Ctrl-minus, Ctrl-K, Ctrl-L, Ctrl-J and the keys
// translated to them: refused with the alarm.
bool is_refused(int code) {
    return code == 6 || code == 2 || code == 30 || code == 31 || code == 11 || code == 12 ||
           code == 10;
}

ScreenPosition moved_up(ScreenPosition position, long lines) {
    position.line = static_cast<int>(std::max(1L, position.line - lines));
    return position;
}

// Holds references only, so what it changes in the entry is seen by the caller, and insert_mode
// outlasts the editor.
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
        // Most writes end here; only a scroll makes the stored positions stale.
        if (scrolled == 0) return;
        entry.start = moved_up(entry.start, scrolled);
        entry.end = moved_up(entry.end, scrolled);
        if (held) *held = moved_up(*held, scrolled);
    }

    // Blanks the characters from the cursor to the end and drops them from the text. The cursor
    // position is held through the writes so that it follows a scroll, and then serves as the new
    // end.
    void erase_to_end() {
        ScreenPosition cursor = cursor_position(console);
        for (int i = entry.cursor_index; i < length(); ++i) write(' ', &cursor);
        set_cursor(console, cursor);
        entry.text.resize(entry.cursor_index);
        entry.end = cursor;
    }

    // The blanks are counted by the old length, so the text is cleared only after they are
    // written. The start is read again for the second set_cursor because a scroll may have moved
    // it.
    void erase_entry() {
        set_cursor(console, entry.start);
        for (int i = 0; i < length(); ++i) write(' ');
        set_cursor(console, entry.start);
        entry.text.clear();
        entry.cursor_index = 0;
        entry.end = entry.start;
    }

    void move_to_end() {
        set_cursor(console, entry.end);
        entry.cursor_index = length();
    }

    // At the end of the text the key is ignored, without an alarm; the index may equal length()
    // but not pass it.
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

    // Removes the character under the cursor; at the end of the text it does nothing. Deleting B
    // from "ABC" that starts at column 1 redraws C at column 2, takes column 3 as the new end,
    // blanks the old C there, and puts the cursor back at column 2.
    void delete_at_cursor() {
        if (entry.cursor_index >= length()) return;
        entry.text.erase(static_cast<std::size_t>(entry.cursor_index), 1);
        ScreenPosition cursor = cursor_position(console);
        for (int i = entry.cursor_index; i < length(); ++i) write(byte_at(i), &cursor);
        const ScreenPosition new_end = cursor_position(console);
        write(' ', &cursor);
        set_cursor(console, cursor);
        entry.end = new_end;
    }

    void backspace() {
        if (entry.cursor_index == 0) return;
        // Stepping left first puts the index on the character to be removed.
        move_left();
        delete_at_cursor();
    }

    void enter_character(std::uint8_t code) {
        if (entry.insert_mode && entry.cursor_index < length()) {
            // An insertion always lengthens the text, so a full entry refuses it wherever the
            // cursor is.
            if (length() == MAX_ENTRY_LENGTH) return alarm(console);
            entry.text.insert(entry.text.begin() + entry.cursor_index, static_cast<char>(code));
            ScreenPosition cursor = cursor_position(console);
            for (int i = entry.cursor_index; i < length(); ++i) write(byte_at(i), &cursor);
            entry.end = cursor_position(console);
            // The redraw left the cursor after the tail. It goes back to the inserted character,
            // and the cursor-right code then takes it past that one.
            set_cursor(console, cursor);
            write(CHAR_CURSOR_RIGHT);
            ++entry.cursor_index;
            return;
        }
        if (entry.cursor_index == MAX_ENTRY_LENGTH) return alarm(console);
        // Noted before the text changes, because after the push_back the index no longer equals
        // length(). Overwriting leaves the end where it was.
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
        // All the blanks are allowed for beforehand, so the loop cannot stop halfway at the length
        // limit. At column 13 there are 3 blanks, leading to column 16.
        if (length() + blanks >= MAX_ENTRY_LENGTH) return alarm(console);
        for (int i = 0; i < blanks; ++i) enter_character(' ');
    }

    // Goes through an unsigned byte so that codes from 128 up do not turn negative where char is
    // signed.
    std::uint8_t byte_at(int index) const {
        return static_cast<std::uint8_t>(entry.text[static_cast<std::size_t>(index)]);
    }

    // Acts on one key; true when it ends the entry.
    bool act(int code) {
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
            case ENTER:
                return true;
            case BREAK:
                // Leaves edit_line by exception, with insert mode already off and no text
                // returned.
                throw BreakRequest{};
            case TOGGLE_INSERT:
                entry.insert_mode = !entry.insert_mode;
                break;
            case BACKSPACE:
                backspace();
                break;
            case DELETE:
                delete_at_cursor();
                break;
            case TAB:
                tab();
                break;
            // A code with no case above and no refusal becomes text, and that includes the 1 from
            // Ctrl-PgDn.
            default:
                if (is_refused(code)) {
                    alarm(console);
                } else {
                    enter_character(static_cast<std::uint8_t>(code));
                }
        }
        return false;
    }
};

}  // namespace

void alarm(Console& console) {
    // The host may leave this hook empty; the alarm is then silent.
    if (console.host.display.alarm) console.host.display.alarm();
}

std::string edit_line(Console& console, EntryBuffer& entry) {
    entry.start = entry.end = cursor_position(console);
    entry.text.clear();
    entry.cursor_index = 0;
    Editor editor{console, entry};
    for (;;) {
        show_cursor(console, entry.insert_mode);
        const KeyPress key = read_key(console);
        hide_cursor(console);
        int code = key.code;
        // Code 0 means an extended key; one missing from the table is refused before act sees it.
        if (key.code == 0) {
            const std::optional<int> translated = translate_extended(key.extended);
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
