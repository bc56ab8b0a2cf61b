#include "print/free_format.h"

#include "print/decimal_digits.h"

namespace acbus {
namespace {

// The lowest decimal place the plain form shows, 10^−7.
constexpr int PLAIN_LOWEST_PLACE = -7;

std::string exponent_form(const std::string& digits, int exponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const int power = exponent + static_cast<int>(digits.size()) - 1;
    return text + exponent_suffix(power);
}

// `before_point` is the number of digits before the point, 7 at most. Neither
// a "0" before the point nor trailing zeros after it are written.
std::string plain_form(const std::string& digits, int before_point) {
    const int count = static_cast<int>(digits.size());
    if (before_point >= count) return digits + std::string(before_point - count, '0');
    if (before_point > 0) return digits.substr(0, before_point) + "." + digits.substr(before_point);
    return "." + std::string(-before_point, '0') + digits;
}

}  // namespace

std::string free_format(Single value) {
    const DecimalDigits d = rounded_digits(decimal_digits(value), FREE_FORMAT_DIGITS);
    const int before_point = d.exponent + static_cast<int>(d.digits.size());
    const bool plain = d.exponent >= PLAIN_LOWEST_PLACE && before_point <= FREE_FORMAT_DIGITS;
    return d.sign +
           (plain ? plain_form(d.digits, before_point) : exponent_form(d.digits, d.exponent));
}

}  // namespace acbus
