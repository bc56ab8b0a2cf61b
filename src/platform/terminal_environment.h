#pragma once
// What the process's environment says about its terminal: whether there is
// one to draw on, its size and the screen width that size allows, and whether
// it takes UTF-8.

#include <optional>
#include <string>

namespace acbus {

inline constexpr int MIN_TERMINAL_COLUMNS = 40;
inline constexpr int MIN_TERMINAL_LINES = 24;  // output never reaches line 25

struct TerminalSize {
    int lines = MIN_TERMINAL_LINES;
    int columns = 80;
};

// TERM names a terminal the program can draw on: set, not empty, not "dumb".
bool names_a_terminal(const char* term);

// The locale's character set is UTF-8, by the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty (as the C library picks it).
bool locale_uses_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

// The size of the terminal on `fd`, if it tells one.
std::optional<TerminalSize> terminal_size_of(int fd);

// 80 columns on a terminal of 80 columns or more, 40 (the 40-column mode) on
// one of 40 to 79; nothing on one with fewer than 40 columns or 24 lines.
std::optional<int> screen_width_for(TerminalSize size);

// The one line that refuses a terminal too small for the screen.
std::string too_small_message(TerminalSize size);

}  // namespace acbus
