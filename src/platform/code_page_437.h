#pragma once
// The PC character set (code page 437) as Unicode: how a cell of the screen is
// shown on a host that speaks UTF-8, and which byte a typed Unicode character
// stands for.

#include <cstdint>
#include <optional>
#include <string>

namespace acbus {

// The glyph of a character code: the PC symbols for the control codes 1 to 31
// and 127, ASCII for 32 to 126, the upper half for 128 to 255. Code 0 shows
// as a blank.
char32_t glyph_code_point(std::uint8_t code);

// The glyph of a character code, encoded as UTF-8.
std::string glyph_utf8(std::uint8_t code);

// The byte 128 to 255 whose glyph is `code_point`, if the upper half has one.
// Glyphs of the control codes and of ASCII are not looked up here: a typed
// ASCII character is its own byte already, and a control glyph is no key.
std::optional<std::uint8_t> upper_half_code(char32_t code_point);

// The UTF-8 encoding of one code point (U+0000 to U+10FFFF).
void append_utf8(std::string& out, char32_t code_point);

}  // namespace acbus
