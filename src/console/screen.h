#pragma once
// The text screen as the program sees it: 25 lines of cells with a cursor.
// Lines and columns are counted from 1.

#include <array>
#include <cstdint>

namespace acbus {

inline constexpr int SCREEN_LINES = 25;
inline constexpr int SCROLL_LINES = 24;  // output scrolls within lines 1 to 24
inline constexpr int MAX_SCREEN_WIDTH = 80;
inline constexpr std::uint8_t NORMAL_ATTRIBUTE = 7;  // light grey on black

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = NORMAL_ATTRIBUTE;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using ScreenLine = std::array<Cell, MAX_SCREEN_WIDTH>;

struct ScreenState {
    std::array<ScreenLine, SCREEN_LINES> cells{};  // cells[line − 1][column − 1]
    int cursor_row = 1;
    int cursor_col = 1;
    int width = MAX_SCREEN_WIDTH;  // 80, or 40 when the display started in 40 columns
    std::uint8_t text_attribute = NORMAL_ATTRIBUTE;
    std::uint8_t fill_attribute = NORMAL_ATTRIBUTE;
    bool cursor_visible = false;
    bool insert_shape = false;  // the cursor, when shown, is the half-height insert block
    bool key_line_on = false;   // line 25 shows function-key labels

    const Cell& at(int line, int column) const { return cells[line - 1][column - 1]; }
    Cell& at(int line, int column) { return cells[line - 1][column - 1]; }
};

}  // namespace acbus
