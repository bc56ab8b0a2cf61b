#pragma once
// The decimal digits of a Single as a digit string: the form the tests state
// their cases in, and an independent reference for the rounding that the
// program carries out on the packed form.

#include <string>

#include "numbers/single.h"

namespace acbus {

struct DecimalDigits {
    char sign;           // ' ' for a positive value or zero, '-' for a negative value
    std::string digits;  // 1 to 9 digits, no leading "0"; "0" alone stands for zero
    int exponent;        // the magnitude is `digits` read as an integer × 10^exponent
    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// packed_decimal_digits as a digit string.
DecimalDigits decimal_digits(Single value);

// The same number cut to at most n significant digits (n ≥ 0), rounded half up
// in magnitude on the digit string, trailing zeros removed.
DecimalDigits rounded_digits(DecimalDigits d, int n);

}  // namespace acbus
