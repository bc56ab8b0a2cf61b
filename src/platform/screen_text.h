#pragma once
// The screen as plain UTF-8 text, and the transcript of a run without a
// terminal: what a person would have seen on a terminal with unlimited
// scroll-back, line by line.

#include <string>

#include "console/screen.h"

namespace acbus {

// Written as a line of its own after the lines of a screen that is cleared.
inline constexpr char FORM_FEED = '\f';

// Line `line` (1 to 25) from column 1 to the screen's width, as the glyphs of
// its characters, trailing blanks removed, without a line end.
std::string screen_line_text(const ScreenState& screen, int line);

// Line 1, about to scroll off the top, with its "\n" (a blank line too).
void append_scrolled_off_line(const ScreenState& screen, std::string& out);

// A screen about to be cleared: lines 1 to the last that holds a non-blank
// cell, each with its "\n", then a line holding only a form feed; nothing for
// a blank screen.
void append_cleared_screen(const ScreenState& screen, std::string& out);

// The screen at the end of the run: lines 1 to the last that holds a
// non-blank cell, each with its "\n"; nothing for a blank screen.
void append_finished_screen(const ScreenState& screen, std::string& out);

}  // namespace acbus
