/*
 * Keeps the text screen's cells and cursor in step with the characters written. write_text passes
 * its bytes one at a time to write_char, which stores a cell or moves the cursor, and a move past
 * the right edge goes through next_line, which scrolls at the bottom. The state lies in the
 * Console's ScreenState. Display hooks may be unset, so each is tested before its call.
 */
#include "console/screen_output.h"

namespace acbus {
namespace {

void blank_line(ScreenState& screen, int line) {
    // Fills the full 80 cells, even on a 40-column screen.
    for (Cell& cell : screen.cells[line - 1]) cell = Cell{' ', screen.fill_attribute};
}

// The cursor goes to column 1 of the next line; from line 24 the lines 1 to
// 24 scroll up and line 25 is left alone.
void next_line(Console& console) {
    ScreenState& screen = console.screen;
    screen.cursor_col = 1;
    if (screen.cursor_row < SCROLL_LINES) {
        ++screen.cursor_row;
        return;
    }
    if (console.host.display.scrolling_off) console.host.display.scrolling_off(screen);
    for (int line = 1; line < SCROLL_LINES; ++line) screen.cells[line - 1] = screen.cells[line];
    blank_line(screen, SCROLL_LINES);
    screen.cursor_row = SCROLL_LINES;
    ++console.scroll_count;
}

void cursor_right(Console& console) {
    if (++console.screen.cursor_col > console.screen.width) next_line(console);
}

void cursor_left(ScreenState& screen) {
    if (screen.cursor_col > 1) {
        --screen.cursor_col;
    } else if (screen.cursor_row > 1) {
        --screen.cursor_row;
        screen.cursor_col = screen.width;
    }
}

}  // namespace

void clear_screen(Console& console) {
    ScreenState& screen = console.screen;
    if (console.host.display.clearing) console.host.display.clearing(screen);
    for (int line = 1; line <= SCREEN_LINES; ++line) blank_line(screen, line);
    // Line 25 is drawn as the key line requires; with the line off, blank.
    screen.cursor_row = 1;
    screen.cursor_col = 1;
}

void key_line_off(Console& console) {
    if (!console.screen.key_line_on) return;
    console.screen.key_line_on = false;
    blank_line(console.screen, SCREEN_LINES);
}

void write_char(Console& console, std::uint8_t code) {
    ScreenState& screen = console.screen;
    switch (code) {
        // Either code alone starts a new line, so a return followed by a line feed moves down two.
        case CHAR_RETURN:
        case CHAR_LINE_FEED:
            next_line(console);
            return;
        case CHAR_CURSOR_LEFT:
            cursor_left(screen);
            return;
        case CHAR_CURSOR_RIGHT:
            cursor_right(console);
            return;
        case CHAR_BELL:
            // The bell takes no screen position.
            if (console.host.display.bell) console.host.display.bell();
            return;
        default:
            screen.at(screen.cursor_row, screen.cursor_col) = Cell{code, screen.text_attribute};
            cursor_right(console);
    }
}

void write_text(Console& console, std::string_view text) {
    for (char c : text) write_char(console, static_cast<std::uint8_t>(c));
}

int screen_column(const Console& console) {
    return console.screen.cursor_col - 1;
}
int screen_width(const Console& console) {
    return console.screen.width;
}

ScreenPosition cursor_position(const Console& console) {
    return {console.screen.cursor_row, console.screen.cursor_col};
}

void set_cursor(Console& console, ScreenPosition position) {
    // Stored unchecked: a later write indexes the cells with these values less 1.
    console.screen.cursor_row = position.line;
    console.screen.cursor_col = position.column;
}

void show_cursor(Console& console, bool insert_shape) {
    console.screen.cursor_visible = true;
    console.screen.insert_shape = insert_shape;
}

void hide_cursor(Console& console) {
    console.screen.cursor_visible = false;
}

void alarm(Console& console) {
    if (console.host.display.alarm) console.host.display.alarm();
}

}  // namespace acbus
