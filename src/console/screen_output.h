#pragma once
// Writing to the screen: characters at the cursor with wrapping and scrolling
// within lines 1 to 24, clearing, and the cursor the line editor moves.

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/pc_keys.h"

namespace acbus {

void clear_screen(Console& console);
void key_line_off(Console& console);
void write_char(Console& console, std::uint8_t code);
// Each character of `text` through write_char.
void write_text(Console& console, std::string_view text);

int screen_column(const Console& console);  // the cursor column counted from 0
int screen_width(const Console& console);

struct ScreenPosition {
    int line = 1;
    int column = 1;
    friend bool operator==(const ScreenPosition&, const ScreenPosition&) = default;
};
ScreenPosition cursor_position(const Console& console);
void set_cursor(Console& console, ScreenPosition position);

void show_cursor(Console& console, bool insert_shape);
void hide_cursor(Console& console);

// The line editor's alarm: a 1000 Hz then a 500 Hz tone.
void alarm(Console& console);

}  // namespace acbus
