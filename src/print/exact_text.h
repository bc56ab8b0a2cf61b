#pragma once
// Texts that give a value back exactly: the shortest decimal that reads back
// to the same Single, or to the same binary64. For scripts, which should
// never compare against the screen's one decimal.

#include <cstddef>
#include <string>

#include "numbers/single.h"

namespace acbus {

// The shortest decimal whose nearest Single is the value: "62.5",
// "83.33334", "-7.5", "1e-30".
std::string exact_single_text(Single value);

// The same text written at `out`, which has room for EXACT_TEXT_ROOM
// characters; returns the end of it.
inline constexpr std::size_t EXACT_TEXT_ROOM = 32;
char* exact_single_text(Single value, char* out);

// The shortest decimal whose nearest binary64 is the value: "59.96721649169922".
std::string exact_binary64_text(double value);
// The same text written at `out`, which has room for EXACT_TEXT_ROOM
// characters; returns the end of it.
char* exact_binary64_text(double value, char* out);

}  // namespace acbus
