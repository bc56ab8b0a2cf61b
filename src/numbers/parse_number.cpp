#include "numbers/parse_number.h"

#include <algorithm>
#include <cstdint>

#include "console/runtime_error.h"
#include "numbers/power_of_ten.h"
#include "numbers/wide.h"

namespace acbus {
namespace {

constexpr int END_OF_TEXT = -1;
// Below 2^24 the digit integer is exact as a Single and takes the single path.
constexpr std::uint64_t SINGLE_PATH_LIMIT = std::uint64_t{1} << SINGLE_SIGNIFICAND_BITS;
// Digits are collected while the integer is below 6553 × 2^48, tested after
// each digit. That stops at 20 significant digits at most, so the integer
// never leaves 64 bits.
constexpr std::uint64_t DIGIT_LIMIT = std::uint64_t{6553} << 48;
constexpr std::int64_t EXPONENT_DIGITS_CAP = 32767;
constexpr std::int64_t LARGEST_DECIMAL_EXPONENT = 38;
constexpr std::int64_t SMALLEST_DECIMAL_EXPONENT = -LARGEST_POWER_OF_TEN;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The text read one character at a time, with the blanks before each
// character passed over.
struct Reader {
    std::string_view text;
    std::size_t position = 0;

    // The next character in upper case, or END_OF_TEXT; not consumed.
    int peek() {
        while (position < text.size() && is_blank(text[position])) ++position;
        if (position == text.size()) return END_OF_TEXT;
        const int c = static_cast<unsigned char>(text[position]);
        return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    }
    void take() { ++position; }
    bool take_if(int wanted) {
        if (peek() != wanted) return false;
        take();
        return true;
    }
};

// The value of `c` as a digit of `base`, or −1.
int digit_value(int c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// What the text of a number says: ±D × 10^n, plus a non-zero amount in digits
// dropped after D when `sticky` is set.
struct TypedNumber {
    bool negative = false;
    std::uint64_t digits = 0;   // D
    std::int64_t exponent = 0;  // n; its steps are bounded by the text's length and the cap
    bool sticky = false;
    bool has_digits = false;
};

// After the "&": a 16-bit pattern, read as two's complement.
TypedNumber read_based_number(Reader& reader) {
    int base = 8;
    int digit_bits = 3;
    if (reader.take_if('H')) {
        base = 16;
        digit_bits = 4;
    } else {
        reader.take_if('O');
    }
    std::uint32_t pattern = 0;
    bool has_digits = false;
    for (int digit; (digit = digit_value(reader.peek(), base)) >= 0; reader.take()) {
        has_digits = true;
        if ((pattern >> (16 - digit_bits)) != 0) raise_error(ERROR_OVERFLOW);
        pattern = (pattern << digit_bits) | static_cast<std::uint32_t>(digit);
    }
    const bool negative = pattern >= 0x8000;
    return TypedNumber{negative, negative ? 0x10000 - pattern : pattern, 0, false, has_digits};
}

TypedNumber read_decimal_number(Reader& reader) {
    TypedNumber number;
    if (reader.take_if('-')) {
        number.negative = true;
    } else {
        reader.take_if('+');
    }
    // Digits, blanks and the point take most of the characters of a number,
    // so they are read straight from the text here.
    bool after_point = false;
    for (; reader.position < reader.text.size(); ++reader.position) {
        const char c = reader.text[reader.position];
        const auto digit = static_cast<unsigned>(c - '0');
        if (digit > 9) {
            if (is_blank(c)) continue;
            if (c == '.' && !after_point) {
                after_point = true;
                continue;
            }
            break;
        }
        number.has_digits = true;
        if (number.digits < DIGIT_LIMIT) {
            number.digits = number.digits * 10 + digit;
            if (after_point) --number.exponent;
        } else {
            // A dropped digit still counts for the place of the point.
            if (!after_point) ++number.exponent;
            if (digit != 0) number.sticky = true;
        }
    }
    return number;
}

// A type mark ends the number; "E" or "D" brings a decimal exponent.
void read_ending(Reader& reader, TypedNumber& number) {
    const int c = reader.peek();
    if (c == '%' || c == '#' || c == '!') {
        reader.take();
        return;
    }
    if (c != 'E' && c != 'D') return;
    reader.take();
    bool negative = false;
    if (reader.take_if('-')) {
        negative = true;
    } else {
        reader.take_if('+');
    }
    std::int64_t value = 0;
    for (int digit; (digit = digit_value(reader.peek(), 10)) >= 0; reader.take())
        value = std::min(value * 10 + digit, EXPONENT_DIGITS_CAP);
    number.exponent += negative ? -value : value;
}

Single value_of(const TypedNumber& number) {
    if (number.exponent > LARGEST_DECIMAL_EXPONENT) raise_error(ERROR_OVERFLOW);
    if (number.exponent < SMALLEST_DECIMAL_EXPONENT || number.digits == 0) return SINGLE_ZERO;
    const int n = static_cast<int>(number.exponent);
    if (number.digits < SINGLE_PATH_LIMIT) {
        const auto digits = static_cast<std::int64_t>(number.digits);
        return scale_by_power_of_ten(single_from_integer(number.negative ? -digits : digits), n);
    }
    const Wide digits = wide_from_digits(number.negative, number.digits, number.sticky);
    return round_to_single(scale_by_power_of_ten(digits, n));
}

}  // namespace

ParsedNumber parse_number(std::string_view text) {
    Reader reader{text};
    TypedNumber number =
        reader.take_if('&') ? read_based_number(reader) : read_decimal_number(reader);
    read_ending(reader, number);
    const Single value = value_of(number);
    reader.peek();
    return ParsedNumber{value, reader.position, number.has_digits};
}

std::optional<Single> accept_entry(std::string_view text) {
    const ParsedNumber parsed = parse_number(text);
    if (parsed.end != text.size()) return std::nullopt;
    return parsed.value;
}

}  // namespace acbus
