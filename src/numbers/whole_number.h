#pragma once
// A Single as the whole number it stands for, when it stands for one.

#include <optional>

#include "numbers/single.h"

namespace acbus {

__extension__ typedef __int128 Int128;

// The value as a whole number, or nothing when it has a fraction. Every Single
// is below 2^127 in magnitude, so every whole one fits.
std::optional<Int128> whole_number(Single value);

}  // namespace acbus
