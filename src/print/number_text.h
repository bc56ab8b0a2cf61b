#pragma once
// The texts of numbers beside the screen's own, one function for each rule:
// the shortest text that reads back to the same value, for scripts; every
// digit of the value, for a reader who checks the rounding; and one decimal
// as the screen shows a timing.

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

// The fewest characters whose nearest Single is the value, in exponent form
// where that is shorter: "62.5", "83.333336", "-7.5", "1e-04", "1e+09".
std::string shortest_text(Single value);
// The fewest characters whose nearest binary64 is the value, the same way,
// and never "-0": "59.96721649169922", "120", "1.92e+09".
std::string shortest_text(double value);

// The shortest digits that read back to the same binary64, in plain form
// wherever the value is a whole multiple of 2^−24 that takes at most 15
// characters so, and otherwise as shortest_text: "350", "12.75",
// "1920000000", never "-0". A picture's coordinates.
std::string plain_shortest_text(double value);
// The same text written at `out`, which has room for SHORTEST_TEXT_ROOM
// characters; returns the end of it.
inline constexpr std::size_t SHORTEST_TEXT_ROOM = 32;
char* write_plain_shortest_text(double value, char* out);

// Every digit of the value: "83.33333587646484375", "-7.5", "0".
std::string full_decimal(Single value);
std::string full_decimal(double value);

// The value with one decimal as the screen's field shows it, rounded half up
// in magnitude on the Single's own decimal digits, without blanks and without
// a limit on its width below 10^7: "132.5", "-7.5", "1250.0", "2048.5" for
// 2048.449951171875.
std::string one_decimal_as_shown(Single value);

// A value in free format without the blanks around it: "16", "-16", ".5",
// "1E+07".
std::string free_format_trimmed(Single value);

// The text without the blanks and tabs before and after it: a label
// ("TAVYV max " is "TAVYV max"), a free format, an item typed by a user.
std::string_view trimmed(std::string_view text);

}  // namespace acbus
