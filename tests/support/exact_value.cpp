/*
 * Expands a Single by arithmetic on a list of decimal digits, so no step rounds. The float
 * conversions carry sign, significand and exponent across unchanged in value, as both forms hold
 * 24 significant bits.
 */
#include "support/exact_value.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace acbus::testing {
namespace {

// Decimal digits, least significant first.
using Digits = std::vector<int>;

void multiply_by(Digits& digits, int factor) {
    int carry = 0;
    for (int& digit : digits) {
        const int product = digit * factor + carry;
        digit = product % 10;
        carry = product / 10;
    }
    // The last carry may have more than one digit, so it is split up as well.
    for (; carry != 0; carry /= 10) digits.push_back(carry % 10);
}

Digits digits_of(std::uint64_t value) {
    Digits digits;
    for (; value != 0; value /= 10) digits.push_back(static_cast<int>(value % 10));
    return digits;
}

}  // namespace

std::string exact_decimal(Single value) {
    if (is_zero(value)) return "0";
    Digits digits = digits_of(value.significand());
    int scale = value.exponent() - 24;  // value = significand × 2^scale
    int fraction_digits = 0;
    for (; scale > 0; --scale) multiply_by(digits, 2);
    // Halving is multiplying by 5 and moving the point one place. For 0.5 this gives 2^23 × 5^24,
    // a 5 and 23 zeros, with 24 fraction digits; the padding below adds the 0 before the point.
    for (; scale < 0; ++scale, ++fraction_digits) multiply_by(digits, 5);
    while (static_cast<int>(digits.size()) <= fraction_digits) digits.push_back(0);

    std::string text = value.negative() ? "-" : "";
    for (int i = static_cast<int>(digits.size()) - 1; i >= fraction_digits; --i)
        text += static_cast<char>('0' + digits[i]);
    std::string fraction;
    for (int i = fraction_digits - 1; i >= 0; --i) fraction += static_cast<char>('0' + digits[i]);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

float to_float(Single value) {
    if (is_zero(value)) return 0.0f;
    const float magnitude =
        std::ldexp(static_cast<float>(value.significand()), value.exponent() - 24);
    return value.negative() ? -magnitude : magnitude;
}

Single from_float(float value) {
    // Negative zero compares equal too and becomes SINGLE_ZERO.
    if (value == 0.0f) return SINGLE_ZERO;
    // Subnormals have no implied leading bit, which the result below always sets; infinities and
    // NaN have no Single at all.
    if (!std::isnormal(value)) throw std::invalid_argument("not a normal binary32");
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    // binary32 1.f × 2^(b−127) is 0.1f × 2^(b−126).
    return Single{(bits >> 31) != 0, (bits & 0x7FFFFF) | SIGNIFICAND_LEAD, biased - 126};
}

}  // namespace acbus::testing
