#include "design/check_text.h"

#include <charconv>

namespace acbus {

// A binary64 of magnitude below 2^1024 whose lowest bit is 2^−k has exactly
// k digits after the point, and no design time has a lowest bit below
// 2^−260 (a Single's lowest bit is 2^−151, the nearest binary64 of a sum
// lies within 53 bits of its lead): so 280 digits give every value exactly,
// and the rounding below is the rounding of the exact value.
std::string one_decimal(double value, DecimalRounding rounding) {
    constexpr int EXACT_DIGITS = 280;
    char text[EXACT_DIGITS + 400];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, EXACT_DIGITS);
    std::string digits(text, end.ptr);
    const bool minus = digits.front() == '-';
    if (minus) digits.erase(0, 1);
    const std::size_t point = digits.find('.');
    // The value's digits in tenths, and whether anything lies below them.
    std::string tenths = digits.substr(0, point) + digits[point + 1];
    const std::string_view below = std::string_view(digits).substr(point + 2);
    const bool up = rounding == DecimalRounding::away_from_zero
                        ? below.find_first_not_of('0') != std::string_view::npos
                        : below.front() >= '5';
    if (up) {
        std::size_t i = tenths.size();
        while (i > 0 && tenths[i - 1] == '9') tenths[--i] = '0';
        if (i == 0)
            tenths.insert(0, "1");
        else
            ++tenths[i - 1];
    }
    std::string shown = minus ? "-" : "";
    shown += tenths.substr(0, tenths.size() - 1);
    shown += '.';
    shown += tenths.back();
    return shown;
}

std::string one_decimal(const ExactSum& value, DecimalRounding rounding) {
    const SumInTenths tenths = in_tenths(value);
    std::string digits = tenths.whole_tenths;
    const bool up =
        rounding == DecimalRounding::away_from_zero
            ? tenths.below != BelowTenths::nothing
            : tenths.below == BelowTenths::half || tenths.below == BelowTenths::over_half;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(0, "1");
        else
            ++digits[i - 1];
    }
    if (digits.size() < 2) digits.insert(0, "0");
    std::string shown = tenths.negative ? "-" : "";
    shown += digits.substr(0, digits.size() - 1);
    shown += '.';
    shown += digits.back();
    return shown;
}

std::string available_text(const CheckResult& result) {
    return one_decimal(exact_available(result), DecimalRounding::half_away_from_zero);
}

std::string required_text(const CheckResult& result) {
    return one_decimal(result.required_ns, DecimalRounding::half_away_from_zero);
}

std::string margin_text(const CheckResult& result) {
    return one_decimal(exact_margin(result), result.passes ? DecimalRounding::half_away_from_zero
                                                           : DecimalRounding::away_from_zero);
}

std::string_view result_word(const CheckResult& result) {
    return result.passes ? "pass" : "fail";
}

std::string_view mended_word(const CheckResult& result) {
    return mended_by_wait_states(*result.check) ? "yes" : "no";
}

}  // namespace acbus
