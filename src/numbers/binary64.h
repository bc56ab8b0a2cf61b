#pragma once
// A Single as the IEEE binary64 of the same value. A binary64 has a 53-bit
// significand and exponents from −1022, so every Single (24 bits, 2^−128 to
// below 2^127) is one exactly, the smallest included; the conversion never
// rounds.

#include "numbers/single.h"

namespace acbus {

double to_binary64(Single value);

}  // namespace acbus
