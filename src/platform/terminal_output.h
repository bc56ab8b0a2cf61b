#pragma once
// What the program sends to a terminal to show the screen model. The picture
// of what the terminal shows (the front buffer) is compared with the model
// (the back buffer), and only the cells that differ are drawn, into one string
// that the terminal host sends in one write.
//
// Sequences sent (ESC is 0x1B; the keys read back are listed in key_decoder.h):
//
//   ESC [ 0 m            default colours       at the start; attribute 7 is drawn in them
//   ESC [ ? 25 l         hide the cursor       at the start and before cells are drawn
//   ESC [ H ESC [ 2 J    home, erase display   at the start and before a full redraw
//   ESC [ r ; c H        cursor to r, c        before a changed cell, and to the model's cursor
//   ESC [ 3 SP q         blinking underline    the cursor's normal shape (DECSCUSR)
//   ESC [ 1 SP q         blinking block        the cursor in insert mode (DECSCUSR)
//   ESC [ ? 25 h         show the cursor       while the line editor waits, and at every end
//   ESC [ 0 SP q         default shape         at every end (DECSCUSR)
//   BEL                  the bell              the alarm, and code 7 reaching the screen
//   glyphs               the characters        UTF-8 of their code page 437 glyphs, or ASCII
//                                              with "?" for every other glyph
//
// No alternate screen, no scrolling region, no line wrap: a cell in the
// terminal's last column is followed by a cursor move, and cells beyond the
// terminal's size are not drawn. What the program showed stays on the terminal
// after it ends.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "platform/terminal_environment.h"

namespace acbus {

enum class GlyphSet { utf8, ascii };

enum class CursorLook { hidden, underline, block };

// What the terminal shows, as far as the program has drawn it.
struct TerminalPicture {
    std::array<ScreenLine, SCREEN_LINES> cells{};  // cells[line − 1][column − 1]
    int cursor_line = 1;
    int cursor_column = 1;
    // False when the terminal's cursor position is not known: before the
    // start, and after a cell in its last column (where it may wrap).
    bool cursor_known = false;
    bool cursor_shown = true;  // until the start hides it
    // The shape last sent, underline or block; `hidden` while the cursor has
    // the terminal's own shape.
    CursorLook cursor_shape = CursorLook::hidden;
};

// Leaves the cursor visible in the terminal's default shape.
inline constexpr std::string_view CURSOR_RESTORE = "\x1b[0 q\x1b[?25h";
inline constexpr char BELL = '\a';

// The glyph of a character code as the terminal is sent it.
std::string glyph_bytes(std::uint8_t code, GlyphSet glyphs);

// Default colours, the cursor hidden, the display erased; the picture becomes a
// blank screen, so the next update draws every cell that is not blank.
void append_start(TerminalPicture& picture, std::string& out);

// The cells of `screen` that differ from the picture, as far as `size` reaches
// (lines 1 to 25 and columns 1 to the screen's width at most), then the cursor
// at the model's cursor in the look given. The cursor is hidden before any
// cell is drawn. The picture follows.
void append_update(TerminalPicture& picture, const ScreenState& screen, CursorLook cursor,
                   TerminalSize size, GlyphSet glyphs, std::string& out);

}  // namespace acbus
