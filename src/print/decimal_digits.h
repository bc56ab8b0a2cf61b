#pragma once
// The decimal digits of a Single, the one source of every digit the system
// shows: 8 or 9 significant digits made by a fixed-point product with a 32-bit
// power of ten, then cut and rounded half up to the digits a layout needs.
// The digits are held as a whole number, which the layouts write straight
// into their caller's buffer.

#include <cstddef>
#include <cstdint>

#include "numbers/single.h"

namespace acbus {

// 10^p truncated to a 32-bit significand: M × 2^j ≤ 10^p < (M + 1) × 2^j with
// 2^31 ≤ M < 2^32. Exact for 0 ≤ p ≤ 13.
struct TruncatedPowerOfTen {
    std::uint32_t significand;  // M
    int binary_exponent;        // j
};

// The powers the digit generation reaches: −30 for the largest magnitudes,
// 46 for the smallest.
inline constexpr int POWER_OF_TEN_MIN = -30;
inline constexpr int POWER_OF_TEN_MAX = 46;

// p from POWER_OF_TEN_MIN to POWER_OF_TEN_MAX.
TruncatedPowerOfTen power_of_ten(int p);

// The digit string is `digits` written with exactly `count` decimal digits;
// zero is digits 0 with count 1 (the string "0").
struct PackedDigits {
    char sign;             // ' ' for a positive value or zero, '-' for a negative value
    std::uint32_t digits;  // 8 or 9 digits for a value other than zero, fewer once rounded
    int count;
    int exponent;  // the magnitude is `digits` × 10^exponent
};

PackedDigits packed_decimal_digits(Single value);

// The same number cut to at most n significant digits (n ≥ 0), rounded half up
// in magnitude on the digit string, trailing zeros removed.
PackedDigits rounded_digits(PackedDigits d, int n);

// x / 10^e for e from 0 to 9, without a division instruction.
std::uint32_t divided_by_power_of_ten(std::uint32_t x, int e);

// Writes the `count` digits of `digits` at `out` and returns the end.
char* write_digits(std::uint32_t digits, int count, char* out);

// The power of ten of an exponent form, written at `out`: "E", its sign and
// exactly two digits ("E+07", "E-39"); every Single's power fits in two.
// Returns the end.
inline constexpr std::size_t EXPONENT_SUFFIX_LENGTH = 4;
char* write_exponent_suffix(int power, char* out);

}  // namespace acbus
