#pragma once
// The texts of numbers in a picture: a value's exact decimal expansion, a
// coordinate as the shortest text that reads back to the same binary64, and
// a timing with one decimal as labels show it.

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

// Every digit of the value: "83.33333587646484375", "-7.5", "0".
std::string exact_decimal(Single value);
std::string exact_decimal(double value);

// The shortest text that reads back to the same binary64: "350", "12.75".
std::string shortest_text(double value);
// The same text written at `out`, which has room for SHORTEST_TEXT_ROOM
// characters; returns the end of it.
inline constexpr std::size_t SHORTEST_TEXT_ROOM = 32;
char* write_shortest_text(double value, char* out);

// The value rounded half away from zero to one decimal, as the screen's
// field rounds it, without blanks and without a limit on its width: "132.5",
// "-7.5", "1250.0".
std::string one_decimal(Single value);

std::string_view trimmed_text(std::string_view text);

}  // namespace acbus
