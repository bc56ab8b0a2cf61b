/*
 * Appends to the caller's string the bytes that bring a terminal from the state held in a
 * TerminalPicture to that of a ScreenState. append_start puts terminal and picture into the same
 * blank state, and each append_update then works from the differences. Every step that adds bytes
 * also changes the picture, and later steps trust it, so the bytes must reach the terminal
 * complete and in order.
 */
#include "platform/terminal_output.h"

#include <algorithm>

#include "platform/code_page_437.h"

namespace acbus {
namespace {

constexpr std::string_view DEFAULT_COLOURS = "\x1b[0m";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view ERASE_DISPLAY = "\x1b[H\x1b[2J";
constexpr std::string_view UNDERLINE_SHAPE = "\x1b[3 q";
constexpr std::string_view BLOCK_SHAPE = "\x1b[1 q";

std::string cursor_move(int line, int column) {
    return "\x1b[" + std::to_string(line) + ';' + std::to_string(column) + 'H';
}

// Lives for one append_update only, as it holds references to the caller's picture and string.
struct Drawing {
    TerminalPicture& picture;
    TerminalSize size;
    GlyphSet glyphs;
    std::string& out;

    bool cursor_at(int line, int column) const {
        return picture.cursor_known && picture.cursor_line == line &&
               picture.cursor_column == column;
    }

    // To a cell: by a cursor move, or by drawing the few unchanged cells
    // between when that is shorter.
    void move_to(int line, int column) {
        if (cursor_at(line, column)) return;
        const std::string move = cursor_move(line, column);
        if (picture.cursor_known && picture.cursor_line == line && picture.cursor_column < column) {
            std::string between;
            for (int c = picture.cursor_column; c < column && between.size() < move.size(); ++c)
                between += glyph_bytes(picture.cells[line - 1][c - 1].character, glyphs);
            if (between.size() < move.size()) {
                out += between;
                picture.cursor_column = column;
                return;
            }
        }
        out += move;
        picture.cursor_line = line;
        picture.cursor_column = column;
        picture.cursor_known = true;
    }

    void hide_cursor() {
        if (!picture.cursor_shown) return;
        out += HIDE_CURSOR;
        picture.cursor_shown = false;
    }

    void draw_cell(int line, int column, const Cell& cell) {
        // Only the first cell drawn in an update can send the sequence; after it the picture says
        // hidden.
        hide_cursor();
        move_to(line, column);
        out += glyph_bytes(cell.character, glyphs);
        picture.cells[line - 1][column - 1] = cell;
        // In the last column the terminal's cursor stays put or wraps, as the
        // terminal likes: the next step moves it explicitly.
        if (column == size.columns) {
            picture.cursor_known = false;
        } else {
            picture.cursor_column = column + 1;
        }
    }

    void place_cursor(const ScreenState& screen, CursorLook look) {
        const int line = std::clamp(screen.cursor_row, 1, std::max(1, size.lines));
        // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its
        // bounds cross.
        const int last_column = std::max(1, std::min(size.columns, screen.width));
        move_to(line, std::clamp(screen.cursor_col, 1, last_column));
        if (look == CursorLook::hidden) return hide_cursor();
        // The shape goes out before the cursor is shown, so it never appears in the old one. The
        // first visible look always differs from the initial `hidden`.
        if (picture.cursor_shape != look) {
            out += look == CursorLook::block ? BLOCK_SHAPE : UNDERLINE_SHAPE;
            picture.cursor_shape = look;
        }
        if (!picture.cursor_shown) {
            out += SHOW_CURSOR;
            picture.cursor_shown = true;
        }
    }
};

}  // namespace

std::string glyph_bytes(std::uint8_t code, GlyphSet glyphs) {
    const char32_t code_point = glyph_code_point(code);
    if (glyphs == GlyphSet::utf8) {
        std::string bytes;
        append_utf8(bytes, code_point);
        return bytes;
    }
    // One byte for each glyph, so the columns still line up.
    return std::string(1, code_point < 0x80 ? static_cast<char>(code_point) : '?');
}

void append_start(TerminalPicture& picture, std::string& out) {
    out += DEFAULT_COLOURS;
    out += HIDE_CURSOR;
    out += ERASE_DISPLAY;
    for (ScreenLine& line : picture.cells) line.fill(Cell{});
    picture.cursor_line = 1;
    picture.cursor_column = 1;
    picture.cursor_known = true;
    picture.cursor_shown = false;
}

void append_update(TerminalPicture& picture, const ScreenState& screen, CursorLook cursor,
                   TerminalSize size, GlyphSet glyphs, std::string& out) {
    Drawing drawing{picture, size, glyphs, out};
    const int lines = std::min(SCREEN_LINES, size.lines);
    const int columns = std::min({screen.width, MAX_SCREEN_WIDTH, size.columns});
    for (int line = 1; line <= lines; ++line) {
        for (int column = 1; column <= columns; ++column) {
            const Cell& cell = screen.at(line, column);
            if (picture.cells[line - 1][column - 1] != cell) drawing.draw_cell(line, column, cell);
        }
    }
    // Last, because drawing cells moves the cursor.
    drawing.place_cursor(screen, cursor);
}

}  // namespace acbus
