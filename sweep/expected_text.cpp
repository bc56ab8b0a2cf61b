#include "sweep/expected_text.h"

namespace acbus::sweep {
namespace {

// Decimal digits of n, most significant first, without leading zeros ("" for 0).
std::string digits_of(std::uint64_t n) {
    char buffer[20];
    int i = 20;
    while (n != 0) {
        buffer[--i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return std::string(buffer + i, buffer + 20);
}

// `tenths` × 10^g tenths, to three significant digits half up: two before the
// point and one after, then the power of ten.
std::string exponent_field(bool negative, const std::string& tenths, int g) {
    int z = (tenths[0] - '0') * 100 + (tenths[1] - '0') * 10 + (tenths[2] - '0');
    int power = static_cast<int>(tenths.size()) - 3 + g;
    if (tenths.size() > 3 && tenths[3] >= '5') ++z;
    if (z == 1000) {
        z = 100;
        ++power;
    }
    const int magnitude = power < 0 ? -power : power;
    const char text[] = {'%',
                         negative ? '-' : ' ',
                         static_cast<char>('0' + z / 100),
                         static_cast<char>('0' + z / 10 % 10),
                         '.',
                         static_cast<char>('0' + z % 10),
                         'E',
                         power >= 0 ? '+' : '-',
                         static_cast<char>('0' + magnitude / 10),
                         static_cast<char>('0' + magnitude % 10)};
    return std::string(text, sizeof text);
}

}  // namespace

std::string expected_value_field(bool negative, std::uint64_t n, int x) {
    if (n == 0) return "  0.0";
    // n has 8 or 9 digits: with three more zeros of tenths the whole part has
    // at least 10 digits, and only the exponent form is left.
    if (x + 1 >= 3) return exponent_field(negative, digits_of(n), x + 1);
    const int cut = -(x + 1);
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
    std::string integer = digits_of(whole);
    if (negative) integer.insert(integer.begin(), '-');
    if (integer.size() <= 3) {
        if (whole == 0) integer += '0';
        std::string text(3 - integer.size(), ' ');
        text += integer;
        text += '.';
        text += fraction;
        return text;
    }
    if (integer.size() <= 7) {
        std::string text = "%";
        text += integer;
        text += '.';
        text += fraction;
        return text;
    }
    return exponent_field(negative, digits_of(tenths), 0);
}

std::string expected_free_format(bool negative, std::uint64_t n, int x) {
    if (n == 0) return " 0";
    std::string digits = digits_of(n);
    if (digits.size() > 7) {
        const bool up = digits[7] >= '5';
        x += static_cast<int>(digits.size()) - 7;
        std::uint64_t kept = n;
        while (kept >= 10'000'000) kept /= 10;
        if (up && ++kept == 10'000'000) {
            kept = 1;
            x += 7;
        }
        digits = digits_of(kept);
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++x;
    }
    const int count = static_cast<int>(digits.size());
    const int before_point = x + count;
    std::string text(1, negative ? '-' : ' ');
    if (x < -7 || before_point > 7) {
        const int power = before_point - 1;
        const int magnitude = power < 0 ? -power : power;
        text += digits[0];
        if (count > 1) text += "." + digits.substr(1);
        text += power >= 0 ? "E+" : "E-";
        text += static_cast<char>('0' + magnitude / 10);
        text += static_cast<char>('0' + magnitude % 10);
    } else if (before_point >= count) {
        text += digits + std::string(static_cast<std::size_t>(before_point - count), '0');
    } else if (before_point > 0) {
        text += digits.substr(0, static_cast<std::size_t>(before_point)) + "." +
                digits.substr(static_cast<std::size_t>(before_point));
    } else {
        text += "." + std::string(static_cast<std::size_t>(-before_point), '0') + digits;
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
            if (++digit_count > 7) return std::nullopt;
            d.digits = d.digits * 10 + static_cast<std::uint32_t>(c - '0');
            if (point) --d.exponent;
        } else {
            return std::nullopt;
        }
    }
    if (digit_count == 0) return std::nullopt;
    if (i < text.size()) {
        if (text.size() != i + 4 || (text[i + 1] != '+' && text[i + 1] != '-')) return std::nullopt;
        const char high = text[i + 2], low = text[i + 3];
        if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
        const int power = (high - '0') * 10 + (low - '0');
        d.exponent += text[i + 1] == '-' ? -power : power;
    }
    return d;
}

}  // namespace acbus::sweep
