// The line editor driven by any stream of keys, entry after entry on one
// screen: the entry stays within 255 characters, the cursor within the entry
// and the screen, nothing reaches the cells right of the screen's width, and
// while no bell code takes a position the screen shows the entry from its
// start with the cursor on the character it acts on.
//
// Input: the first byte picks the width (40 or 80 columns), the next two the
// line and column the first entry starts at; then each byte is a key, 0
// followed by an extended code for an extended key.

#include <algorithm>

#include "console/run_end.h"
#include "console/screen_output.h"
#include "dialogue/line_editor.h"
#include "fuzz/fuzz_check.h"
#include "numbers/parse_number.h"

namespace {

using namespace acbus;

struct Session {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t next = 0;
    Console* console = nullptr;
    EntryBuffer entry;
    ScreenPosition first_position;  // where the current entry began
    long scrolls_at_start = 0;
    // A bell code takes no screen position, so once one has been in the
    // entry the screen and the entry part until Esc starts the entry again.
    bool bell_entered = false;
};

ScreenPosition advanced(ScreenPosition from, int positions, int width) {
    const int offset = from.column - 1 + positions;
    return {from.line + offset / width, offset % width + 1};
}

bool on_screen(ScreenPosition p, int width) {
    return p.line >= 1 && p.line <= SCROLL_LINES && p.column >= 1 && p.column <= width;
}

void check(Session& s) {
    if (s.entry.text.find('\a') != std::string::npos) s.bell_entered = true;
    const Console& console = *s.console;
    const ScreenState& screen = console.screen;
    const int width = screen.width;
    const int length = static_cast<int>(s.entry.text.size());
    fuzz::require(length <= MAX_ENTRY_LENGTH, "the entry holds at most 255 characters");
    fuzz::require(s.entry.cursor_index >= 0 && s.entry.cursor_index <= length,
                  "the cursor stays within the entry");
    const ScreenPosition cursor{screen.cursor_row, screen.cursor_col};
    fuzz::require(on_screen(cursor, width), "the cursor stays on the screen");
    fuzz::require(on_screen(s.entry.start, width) && on_screen(s.entry.end, width),
                  "the entry's ends lie on the screen");
    // Where the entry still starts on the screen and never held a bell code,
    // every character takes one cell from its start.
    const long scrolled = console.scroll_count - s.scrolls_at_start;
    const long start_line = s.first_position.line - scrolled;
    if (start_line < 1 || s.bell_entered) return;
    const ScreenPosition start{static_cast<int>(start_line), s.first_position.column};
    fuzz::require(s.entry.start == start, "the start follows the entry up the screen");
    fuzz::require(s.entry.end == advanced(start, length, width), "the end is just after the entry");
    fuzz::require(cursor == advanced(start, s.entry.cursor_index, width),
                  "the cursor is on the character it acts on");
    for (int i = 0; i < length; ++i) {
        const ScreenPosition p = advanced(start, i, width);
        fuzz::require(screen.at(p.line, p.column).character ==
                          static_cast<std::uint8_t>(s.entry.text[static_cast<std::size_t>(i)]),
                      "the screen shows the entry");
    }
}

// Nothing else writes there, so a stray cell would still show at the end.
void check_right_of_width(const ScreenState& screen) {
    for (int line = 1; line <= SCREEN_LINES; ++line) {
        for (int column = screen.width + 1; column <= MAX_SCREEN_WIDTH; ++column) {
            fuzz::require(screen.at(line, column) == Cell{},
                          "nothing is written right of the screen's width");
        }
    }
}

KeyEvent next_key(Session& s) {
    if (s.next >= s.size) return KeyEvent{KeyEvent::Kind::break_request, {}};
    KeyPress key{s.data[s.next++], 0};
    if (key.code == 0 && s.next < s.size) key.extended = s.data[s.next++];
    // Esc writes the entry's blanks from its start and starts it again there.
    if (key.code == CHAR_ESCAPE) s.bell_entered = false;
    return KeyEvent{KeyEvent::Kind::key, key};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    Session s;
    s.data = data + 3;
    s.size = size - 3;
    Host host;
    host.display.width = (data[0] & 1) != 0 ? 40 : MAX_SCREEN_WIDTH;
    host.display.showing = [&s](const ScreenState&) { check(s); };
    host.keyboard.next = [&s](KeyWait wait) {
        return wait == KeyWait::poll ? KeyEvent{} : next_key(s);
    };
    Console console = console_start(host);
    s.console = &console;
    set_cursor(console, {1 + data[1] % SCROLL_LINES, 1 + data[2] % console.screen.width});
    try {
        for (;;) {
            s.first_position = cursor_position(console);
            s.scrolls_at_start = console.scroll_count;
            s.bell_entered = false;
            const std::string text = edit_line(console, s.entry);
            fuzz::require(text == s.entry.text, "Enter gives the whole entry");
            fuzz::require(!s.entry.insert_mode, "Enter switches insert mode off");
            check(s);
            check_right_of_width(console.screen);
        }
    } catch (const BreakRequest&) {
    }
    check_right_of_width(console.screen);
    return 0;
}
