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

// The digits are rounded to 7 as rounded_digits does: only the first digit
// cut off counts, and all nines carry over into a new leading one.
char* free_format(Single value, char* out) {
    const PackedDigits d = packed_decimal_digits(value);
    if (d.digits == 0) {
        out[0] = ' ';
        out[1] = '0';
        return out + 2;
    }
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
            std::memcpy(text + 1, digits, WORD);
            std::memset(text + 1 + count, '0', WORD);
            length = 1 + static_cast<std::size_t>(before_point);
        } else if (before_point > 0) {
            std::memcpy(text + 1, digits, WORD);
            text[1 + before_point] = '.';
            std::memcpy(text + 2 + before_point, digits + before_point, WORD);
            length = 2 + static_cast<std::size_t>(count);
        } else {
            text[1] = '.';
            std::memset(text + 2, '0', WORD);
            std::memcpy(text + 2 - before_point, digits, WORD);
            length = 2 + static_cast<std::size_t>(count - before_point);
        }
    } else {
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
