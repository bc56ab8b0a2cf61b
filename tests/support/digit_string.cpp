/*
 * Converts a Single to a digit string and rounds that string by decimal carrying. The exponent
 * goes up by one for each digit dropped from the end, so the remaining digits keep their place
 * value.
 */
#include "support/digit_string.h"

#include <cassert>

#include "print/decimal_digits.h"

namespace acbus {

DecimalDigits decimal_digits(Single value) {
    const PackedDigits d = packed_decimal_digits(value);
    return {d.sign, std::to_string(d.digits), d.exponent};
}

DecimalDigits rounded_digits(DecimalDigits d, int n) {
    assert(n >= 0);
    std::string& digits = d.digits;
    if (static_cast<int>(digits.size()) > n) {
        // Only the first digit cut off decides: 123456749 to 7 digits is 1234567.
        const char first_cut = digits[n];
        d.exponent += static_cast<int>(digits.size()) - n;
        digits.resize(n);
        if (first_cut >= '5') {
            // Nines carry leftwards: 9996 to 3 digits is cut to 999, loses all three, and becomes
            // 1 with exponent 4.
            while (!digits.empty() && digits.back() == '9') {
                digits.pop_back();
                ++d.exponent;
            }
            if (digits.empty()) {
                digits = "1";
            } else {
                ++digits.back();
            }
        } else if (n == 0) {
            digits = "0";
            --d.exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++d.exponent;
    }
    return d;
}

}  // namespace acbus
