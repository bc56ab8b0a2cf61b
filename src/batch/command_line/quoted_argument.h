#pragma once
// An argument as the program's messages name it: in double quotes, no longer
// than a line can hold, with every character that could act on the terminal
// or would not be seen there written out visibly.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/argument_sources.h"

namespace acbus {

// The most characters of an argument that a message shows; a longer one is
// cut there and ends in an ellipsis.
inline constexpr std::size_t MOST_QUOTED_CHARACTERS = 60;

// Printable ASCII and, on a UTF-8 terminal, whole visible UTF-8 characters
// stand as they are; ESC is "\e", any other control byte, a C1 control
// character and a byte of invalid UTF-8 "\x" and two hexadecimal digits; a
// character that shows nothing or hides what follows (a byte-order mark, a
// zero-width space, a direction override, a space other than the ASCII one)
// and, on a terminal that is not UTF-8, every character beyond ASCII is
// "\u{FEFF}"; a double quote and a backslash get a backslash before them.
// After MOST_QUOTED_CHARACTERS characters comes "…", or "..." where the
// terminal is not UTF-8.
std::string quoted(std::string_view text, MessageCharset charset);

// The length of the well-formed UTF-8 character of two to four bytes at the
// start of `text` that is no C1 control character, or 0: no overlong form,
// no surrogate, nothing beyond U+10FFFF.
std::size_t multibyte_character_length(std::string_view text);

}  // namespace acbus
