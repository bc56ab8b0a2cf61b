#include "print/free_format.h"

#include <cstdint>
#include <cstring>

#include "print/decimal_digits.h"

namespace acbus {
namespace {

// The lowest decimal place the plain form shows, 10^−7.
constexpr int PLAIN_LOWEST_PLACE = -7;
constexpr std::uint32_t TEN_TO_THE_DIGITS = 10'000'000;

// Each piece of the text is written as a whole word into a roomy scratch
// text, and only what the text holds is passed on; that spares the short
// variable-length copies that would cost more than the digits themselves.
constexpr std::size_t SCRATCH = 32;
constexpr std::size_t WORD = 8;

// The 7 digits of n, from 10^6 to below 10^7.
void write_seven_digits(std::uint32_t n, char* out) {
    const std::uint32_t high = n / 10000;  // 3 digits
    const std::uint32_t low = n % 10000;   // 4 digits
    out[0] = static_cast<char>('0' + high / 100);
    out[1] = static_cast<char>('0' + high / 10 % 10);
    out[2] = static_cast<char>('0' + high % 10);
    out[3] = static_cast<char>('0' + low / 1000);
    out[4] = static_cast<char>('0' + low / 100 % 10);
    out[5] = static_cast<char>('0' + low / 10 % 10);
    out[6] = static_cast<char>('0' + low % 10);
}

// The trailing "0" digits of n, a number of 7 digits: each test stands
// alone, so none waits for another.
int trailing_zeros(std::uint32_t n) {
    return (n % 10 == 0) + (n % 100 == 0) + (n % 1000 == 0) + (n % 10000 == 0) + (n % 100000 == 0) +
           (n % 1000000 == 0);
}

}  // namespace

// In plain form:
//   d = rounded_digits(packed_decimal_digits(value), 7), the digits
//       d1 ... dn (n from 1 to 7, no trailing zero), the last at 10^exponent,
//       the first at 10^(before_point − 1);
//   plain form while 10^−7 ≤ 10^exponent and 10^(before_point − 1) ≤ 10^6:
//       the digits with the point before_point places from the left, zeros
//       filling between the digits and the point, and no point after the
//       last place 10^0;
//   else d1, "." and d2 ... dn when n > 1, then "E", the sign and two digits
//       of before_point − 1.
// The sign position comes first: a blank, or "-". The tuned form rounds on
// whole numbers in two divisions (only the first digit cut off counts, and
// all nines carry over into a new leading one), and writes each piece as a
// whole word into the scratch text.
char* free_format(Single value, char* out) {
    const PackedDigits d = packed_decimal_digits(value);
    if (d.digits == 0) {
        out[0] = ' ';
        out[1] = '0';
        return out + 2;
    }
    // The 8 or 9 digits cut to 8, then rounded half up to 7: the 7 leading
    // digits, one more where the first digit cut off is 5 or more.
    const std::uint32_t with_first_cut = d.count == 9 ? d.digits / 10 : d.digits;
    std::uint32_t kept = (with_first_cut + 5) / 10;
    int exponent = d.exponent + d.count - FREE_FORMAT_DIGITS;
    if (kept == TEN_TO_THE_DIGITS) {
        kept /= 10;
        ++exponent;
    }
    char digits[2 * WORD] = {};
    write_seven_digits(kept, digits);
    const int zeros = trailing_zeros(kept);
    const int count = FREE_FORMAT_DIGITS - zeros;
    exponent += zeros;
    const int before_point = exponent + count;

    char text[SCRATCH];
    text[0] = d.sign;
    std::size_t length;
    if (exponent >= PLAIN_LOWEST_PLACE && before_point <= FREE_FORMAT_DIGITS) {
        // Neither a "0" before the point nor trailing zeros after it.
        if (before_point >= count) {
            // A whole number: the digits and before_point − count zeros
            // (1234500: d = 12345, before_point 7, " 1234500").
            std::memcpy(text + 1, digits, WORD);
            std::memset(text + 1 + count, '0', WORD);
            length = 1 + static_cast<std::size_t>(before_point);
        } else if (before_point > 0) {
            // The point among the digits (12.5: d = 125, before_point 2,
            // " 12.5").
            std::memcpy(text + 1, digits, WORD);
            text[1 + before_point] = '.';
            std::memcpy(text + 2 + before_point, digits + before_point, WORD);
            length = 2 + static_cast<std::size_t>(count);
        } else {
            // The point, −before_point zeros, the digits (.00125: d = 125,
            // before_point −2, " .00125").
            text[1] = '.';
            std::memset(text + 2, '0', WORD);
            std::memcpy(text + 2 - before_point, digits, WORD);
            length = 2 + static_cast<std::size_t>(count - before_point);
        }
    } else {
        // The first digit, the point and the others, then the power of the
        // first digit; a single digit has no point, as the suffix is written
        // over it (12345678: d = 1234568, " 1.234568E+07"; 10^−8: " 1E-08").
        text[1] = digits[0];
        text[2] = '.';
        std::memcpy(text + 3, digits + 1, WORD);
        const std::size_t at = count > 1 ? 2 + static_cast<std::size_t>(count) : 2;
        write_exponent_suffix(exponent + count - 1, text + at);
        length = at + EXPONENT_SUFFIX_LENGTH;
    }
    std::memcpy(out, text, FREE_FORMAT_MAX_LENGTH);
    return out + length;
}

std::string free_format(Single value) {
    char text[FREE_FORMAT_MAX_LENGTH];
    return std::string(text, free_format(value, text));
}

}  // namespace acbus
