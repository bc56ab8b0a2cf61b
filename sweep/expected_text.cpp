/*
 * Lays out a sign, a whole number n and a power of ten x as the two printed forms, and takes a
 * free-format text apart into the same three pieces. Both layouts round in integers first, then
 * pick plain or exponent form from the number of digits left, so a carry is settled before the
 * form is chosen. The functions share no state.
 */
#include "sweep/expected_text.h"

namespace acbus::sweep {
namespace {

// The decimal digits of n, most significant first, without leading zeros
// (none for 0).
ShortText digits_of(std::uint64_t n) {
    // The largest 64-bit value has 20 digits; they come out last digit first, hence the reversal.
    char reversed[20];
    int count = 0;
    for (; n != 0; n /= 10) reversed[count++] = static_cast<char>('0' + n % 10);
    ShortText text;
    while (count > 0) text.push(reversed[--count]);
    return text;
}

void push_power(ShortText& text, int power) {
    // The magnitude must stay below 100, as there is room for two digits.
    const int magnitude = power < 0 ? -power : power;
    text.push(power >= 0 ? "E+" : "E-");
    text.push(static_cast<char>('0' + magnitude / 10));
    text.push(static_cast<char>('0' + magnitude % 10));
}

// `tenths` × 10^g tenths, to three significant digits half up: two before the
// point and one after, then the power of ten.
ShortText exponent_field(bool negative, const ShortText& tenths, int g) {
    // Needs at least three digits, which both calls provide. For 123456789 tenths and g = 0, z is
    // 123 and the power 9 − 3 = 6, giving "% 12.3E+06".
    const char* t = tenths.chars;
    int z = (t[0] - '0') * 100 + (t[1] - '0') * 10 + (t[2] - '0');
    int power = tenths.size - 3 + g;
    if (tenths.size > 3 && t[3] >= '5') ++z;
    // 99.9 rounded up is 100.0, written as 10.0 with the next power.
    if (z == 1000) {
        z = 100;
        ++power;
    }
    ShortText text;
    text.push('%');
    text.push(negative ? '-' : ' ');
    text.push(static_cast<char>('0' + z / 100));
    text.push(static_cast<char>('0' + z / 10 % 10));
    text.push('.');
    text.push(static_cast<char>('0' + z % 10));
    push_power(text, power);
    return text;
}

}  // namespace

ShortText expected_value_field(bool negative, std::uint64_t n, int x) {
    ShortText text;
    if (n == 0) {
        text.push("  0.0");
        return text;
    }
    // n has 8 or 9 digits: with three more zeros of tenths the whole part has
    // at least 10 digits, and only the exponent form is left.
    if (x + 1 >= 3) return exponent_field(negative, digits_of(n), x + 1);
    // The number of digits of n below the tenths. For 12345678 × 10^−7, cut is 6 and (12345678 +
    // 500000) / 10^6 gives 12 tenths, so "  1.2".
    const int cut = -(x + 1);
    // Stays 0 when cut exceeds 18: n is then far below half a tenth, and unit need not grow
    // towards 64-bit overflow.
    std::uint64_t tenths = 0;
    if (cut <= 0) {
        tenths = n;
        for (int i = 0; i < -cut; ++i) tenths *= 10;
    } else if (cut <= 18) {
        std::uint64_t unit = 1;
        for (int i = 0; i < cut; ++i) unit *= 10;
        tenths = (n + unit / 2) / unit;
    }
    const std::uint64_t whole = tenths / 10;
    const char fraction = static_cast<char>('0' + tenths % 10);
    const ShortText whole_digits = digits_of(whole);
    // The sign takes up a position. A whole part of 0 has no digits here, so its "0" is allowed
    // for in the padding: −0.04 becomes " -0.0", sign kept.
    const int need = whole_digits.size + (negative ? 1 : 0);
    if (need <= 3) {
        // A "0" before the point when there is no whole part.
        text.repeat(' ', 3 - need - (whole == 0 ? 1 : 0));
        if (negative) text.push('-');
        text.push(whole == 0 ? std::string_view("0") : whole_digits.view());
    } else if (need <= 7) {
        text.push('%');
        if (negative) text.push('-');
        text.push(whole_digits.view());
    } else {
        return exponent_field(negative, digits_of(tenths), 0);
    }
    text.push('.');
    text.push(fraction);
    return text;
}

ShortText expected_free_format(bool negative, std::uint64_t n, int x) {
    ShortText text;
    text.push(negative ? '-' : ' ');
    if (n == 0) {
        text.push('0');
        return text;
    }
    std::uint64_t kept = n;
    // Dropping a ninth digit unrounded is harmless, since the eighth alone decides half up.
    while (kept >= 100'000'000) {
        kept /= 10;
        ++x;
    }
    if (kept >= 10'000'000) {
        const bool up = kept % 10 >= 5;
        kept /= 10;
        ++x;
        // The carry out of 9999999 leaves 10^7, kept as 1 with seven more powers: 99999995 × 10^−7
        // ends as 1 × 10^1.
        if (up && ++kept == 10'000'000) {
            kept = 1;
            x += 7;
        }
    }
    // Ends because kept is not zero here.
    while (kept % 10 == 0) {
        kept /= 10;
        ++x;
    }
    const ShortText digits = digits_of(kept);
    const std::string_view d = digits.view();
    const int count = digits.size;
    // Digits left of the point; zero or less means zeros follow the point. 1234567 × 10^−3 gives 4
    // and "1234.567", 5 × 10^−3 gives −2 and ".005", and 15 × 10^−8 has x below −7 and becomes
    // "1.5E-07".
    const int before_point = x + count;
    if (x < -7 || before_point > 7) {
        text.push(d[0]);
        if (count > 1) {
            text.push('.');
            text.push(d.substr(1));
        }
        push_power(text, before_point - 1);
    } else if (before_point >= count) {
        text.push(d);
        text.repeat('0', before_point - count);
    } else if (before_point > 0) {
        text.push(d.substr(0, static_cast<std::size_t>(before_point)));
        text.push('.');
        text.push(d.substr(static_cast<std::size_t>(before_point)));
    } else {
        text.push('.');
        text.repeat('0', -before_point);
        text.push(d);
    }
    return text;
}

std::optional<WrittenDecimal> read_written_decimal(std::string_view text) {
    if (text.empty() || (text[0] != ' ' && text[0] != '-')) return std::nullopt;
    WrittenDecimal d{text[0] == '-', 0, 0};
    std::size_t i = 1;
    int digit_count = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Zeros count too, which still admits ".0000015"; the limit also keeps the digits
            // within 32 bits.
            if (++digit_count > 7) return std::nullopt;
            d.digits = d.digits * 10 + static_cast<std::uint32_t>(c - '0');
            if (point) --d.exponent;
        } else {
            return std::nullopt;
        }
    }
    if (digit_count == 0) return std::nullopt;
    if (i < text.size()) {
        // The length must match exactly, so anything after the two power digits is refused.
        if (text.size() != i + 4 || (text[i + 1] != '+' && text[i + 1] != '-')) return std::nullopt;
        const char high = text[i + 2], low = text[i + 3];
        if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
        const int power = (high - '0') * 10 + (low - '0');
        // Adds to the places counted after the point: "1.5E-07" gives 15 and −1 − 7 = −8.
        d.exponent += text[i + 1] == '-' ? -power : power;
    }
    return d;
}

}  // namespace acbus::sweep
