/*
 * Turns the cells of a screen into UTF-8 lines and appends them to a string the caller owns. The
 * append functions differ in how many lines they take; one shared loop trims each line and ends
 * it. Nothing is kept between calls, so the text reflects the cells as they stand at the call.
 */
#include "platform/screen_text.h"

#include <algorithm>

#include "platform/code_page_437.h"

namespace acbus {
namespace {

// Code 0 shows as a blank, so it is one too.
bool is_blank(const Cell& cell) {
    return cell.character == ' ' || cell.character == 0;
}

int shown_width(const ScreenState& screen) {
    // Keeps the column scans within 1 to MAX_SCREEN_WIDTH, whatever width the screen holds.
    return std::clamp(screen.width, 1, MAX_SCREEN_WIDTH);
}

int last_text_column(const ScreenState& screen, int line) {
    for (int column = shown_width(screen); column >= 1; --column) {
        if (!is_blank(screen.at(line, column))) return column;
    }
    return 0;
}

// The last line that holds a non-blank cell, 0 when the screen is blank.
int last_text_line(const ScreenState& screen) {
    for (int line = SCREEN_LINES; line >= 1; --line) {
        if (last_text_column(screen, line) != 0) return line;
    }
    return 0;
}

void append_lines(const ScreenState& screen, int last_line, std::string& out) {
    for (int line = 1; line <= last_line; ++line) {
        out += screen_line_text(screen, line);
        out += '\n';
    }
}

}  // namespace

std::string screen_line_text(const ScreenState& screen, int line) {
    std::string text;
    int last_column = last_text_column(screen, line);
    for (int column = 1; column <= last_column; ++column) {
        append_utf8(text, glyph_code_point(screen.at(line, column).character));
    }
    return text;
}

void append_scrolled_off_line(const ScreenState& screen, std::string& out) {
    append_lines(screen, 1, out);
}

void append_cleared_screen(const ScreenState& screen, std::string& out) {
    int last_line = last_text_line(screen);
    // Without this return a blank screen would still add a form feed line.
    if (last_line == 0) return;
    append_lines(screen, last_line, out);
    out += FORM_FEED;
    out += '\n';
}

void append_finished_screen(const ScreenState& screen, std::string& out) {
    // For a blank screen the last line is 0, so the loop adds nothing.
    append_lines(screen, last_text_line(screen), out);
}

}  // namespace acbus
