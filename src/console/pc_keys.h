#pragma once
// The PC keyboard's keys and the character codes the program gives a meaning:
// the one spelling of each, for the console, the line editor, the key decoder
// of every host and the tests.

#include <cstdint>

namespace acbus {

// A key as the PC keyboard delivers it: an ordinary key has a non-zero
// character code; an extended key has code 0 and its extended code.
struct KeyPress {
    std::uint8_t code = 0;
    std::uint8_t extended = 0;
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Character codes. On the screen 7 rings the bell, 10 and 13 end the line,
// 28 and 29 move the cursor; at the keyboard they are the keys named.
inline constexpr std::uint8_t CHAR_CTRL_A = 1;  // also what Ctrl-PgDn edits as
inline constexpr std::uint8_t CHAR_CTRL_B = 2;
inline constexpr std::uint8_t CHAR_BREAK = 3;  // Ctrl-C, and what a break request reads as
inline constexpr std::uint8_t CHAR_CTRL_E = 5;
inline constexpr std::uint8_t CHAR_CTRL_F = 6;
inline constexpr std::uint8_t CHAR_BELL = 7;
inline constexpr std::uint8_t CHAR_BACKSPACE = 8;
inline constexpr std::uint8_t CHAR_TAB = 9;
inline constexpr std::uint8_t CHAR_LINE_FEED = 10;  // Ctrl-J, Ctrl-Enter
inline constexpr std::uint8_t CHAR_CTRL_K = 11;
inline constexpr std::uint8_t CHAR_CTRL_L = 12;
inline constexpr std::uint8_t CHAR_RETURN = 13;  // Enter
inline constexpr std::uint8_t CHAR_CTRL_N = 14;
inline constexpr std::uint8_t CHAR_CTRL_Q = 17;
inline constexpr std::uint8_t CHAR_CTRL_R = 18;
inline constexpr std::uint8_t CHAR_CTRL_S = 19;
inline constexpr std::uint8_t CHAR_CTRL_Z = 26;
inline constexpr std::uint8_t CHAR_ESCAPE = 27;
inline constexpr std::uint8_t CHAR_CURSOR_RIGHT = 28;  // also Ctrl-backslash
inline constexpr std::uint8_t CHAR_CURSOR_LEFT = 29;
inline constexpr std::uint8_t CHAR_CTRL_6 = 30;
inline constexpr std::uint8_t CHAR_CTRL_MINUS = 31;
inline constexpr std::uint8_t CHAR_DELETE = 127;

// Extended codes of the keys the program knows by name.
inline constexpr std::uint8_t EXT_CTRL_AT = 3;  // Ctrl-2
inline constexpr std::uint8_t EXT_ALT_ENTER = 28;
inline constexpr std::uint8_t EXT_F1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t EXT_F10 = 68;
inline constexpr std::uint8_t EXT_HOME = 71;
inline constexpr std::uint8_t EXT_UP = 72;
inline constexpr std::uint8_t EXT_PGUP = 73;
inline constexpr std::uint8_t EXT_LEFT = 75;
inline constexpr std::uint8_t EXT_RIGHT = 77;
inline constexpr std::uint8_t EXT_END = 79;
inline constexpr std::uint8_t EXT_DOWN = 80;
inline constexpr std::uint8_t EXT_PGDN = 81;
inline constexpr std::uint8_t EXT_INS = 82;
inline constexpr std::uint8_t EXT_DEL = 83;
inline constexpr std::uint8_t EXT_CTRL_LEFT = 115;
inline constexpr std::uint8_t EXT_CTRL_RIGHT = 116;
inline constexpr std::uint8_t EXT_CTRL_END = 117;
inline constexpr std::uint8_t EXT_CTRL_PGDN = 118;
inline constexpr std::uint8_t EXT_CTRL_HOME = 119;
// No PC key sends it: what a host key without a PC counterpart arrives as.
inline constexpr std::uint8_t EXT_UNASSIGNED = 0xFF;

constexpr KeyPress extended_key(std::uint8_t extended) {
    return KeyPress{0, extended};
}
constexpr KeyPress character_key(std::uint8_t code) {
    return KeyPress{code, 0};
}

inline constexpr KeyPress KEY_ENTER = character_key(CHAR_RETURN);
inline constexpr KeyPress KEY_BACKSPACE = character_key(CHAR_BACKSPACE);
inline constexpr KeyPress KEY_TAB = character_key(CHAR_TAB);
inline constexpr KeyPress KEY_ESC = character_key(CHAR_ESCAPE);
inline constexpr KeyPress KEY_CTRL_C = character_key(CHAR_BREAK);
inline constexpr KeyPress KEY_CTRL_AT = extended_key(EXT_CTRL_AT);
inline constexpr KeyPress KEY_ALT_ENTER = extended_key(EXT_ALT_ENTER);
inline constexpr KeyPress KEY_F1 = extended_key(EXT_F1);
inline constexpr KeyPress KEY_HOME = extended_key(EXT_HOME);
inline constexpr KeyPress KEY_UP = extended_key(EXT_UP);
inline constexpr KeyPress KEY_PGUP = extended_key(EXT_PGUP);
inline constexpr KeyPress KEY_LEFT = extended_key(EXT_LEFT);
inline constexpr KeyPress KEY_RIGHT = extended_key(EXT_RIGHT);
inline constexpr KeyPress KEY_END = extended_key(EXT_END);
inline constexpr KeyPress KEY_DOWN = extended_key(EXT_DOWN);
inline constexpr KeyPress KEY_PGDN = extended_key(EXT_PGDN);
inline constexpr KeyPress KEY_INS = extended_key(EXT_INS);
inline constexpr KeyPress KEY_DEL = extended_key(EXT_DEL);
inline constexpr KeyPress KEY_CTRL_LEFT = extended_key(EXT_CTRL_LEFT);
inline constexpr KeyPress KEY_CTRL_RIGHT = extended_key(EXT_CTRL_RIGHT);
inline constexpr KeyPress KEY_CTRL_END = extended_key(EXT_CTRL_END);
inline constexpr KeyPress KEY_CTRL_PGDN = extended_key(EXT_CTRL_PGDN);
inline constexpr KeyPress KEY_CTRL_HOME = extended_key(EXT_CTRL_HOME);
inline constexpr KeyPress UNASSIGNED_KEY = extended_key(EXT_UNASSIGNED);

}  // namespace acbus
