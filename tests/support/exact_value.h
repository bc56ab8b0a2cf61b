#pragma once
// Exact views of a Single for assertions: its full decimal expansion, and the
// conversions to and from the host's binary32 where both hold the same value.

#include <string>

#include "numbers/single.h"

namespace acbus::testing {

// Every digit of the value, e.g. "0.100000001490116119384765625", "-7.5", "0".
std::string exact_decimal(Single value);

// The binary32 with the same value; only for values in [2^−126, 2^127) or zero.
float to_float(Single value);
// The Single with the same value as a normal binary32 or zero.
Single from_float(float value);

}  // namespace acbus::testing
