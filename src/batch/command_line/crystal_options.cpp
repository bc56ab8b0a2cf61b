/*
 * Turns option text into exact integers without floating point, so a typed decimal is not rounded.
 * plain_decimal reduces the number to its significant digits and a count of decimals;
 * read_tolerance shifts the point by the unit to form a fraction, and read_xtal_max pads the
 * digits to kHz. Both return an error text, or nothing on success, and write their output
 * parameter only on success.
 */
#include "batch/command_line/crystal_options.h"

#include <cctype>
#include <cstdint>

#include "batch/command_line/quoted_argument.h"
#include "design/design_solver.h"
#include "print/number_text.h"

namespace acbus {
namespace {

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digits of a decimal without its point, leading zeros and the
// fraction's trailing zeros dropped: "0.0500" is "5" with 2 decimals.
struct PlainDecimal {
    bool negative = false;
    std::string digits;  // empty for zero
    int decimals = 0;
    std::size_t end = 0;  // just after the number
};

// A sign, digits with at most one point among them and at least one digit;
// nothing when `text` does not start so.
std::optional<PlainDecimal> plain_decimal(std::string_view text) {
    PlainDecimal read;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) read.negative = text[at++] == '-';
    bool any_digit = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (is_digit(text[at])) {
            any_digit = true;
            if (!(read.digits.empty() && text[at] == '0')) read.digits += text[at];
            // Skipped zeros count too: "0.05" keeps only "5" but has 2 decimals, which gives the 5
            // its place.
            if (point) ++read.decimals;
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return std::nullopt;
    // Zero has no digits left, so with decimals still counted back() below would read an empty
    // string.
    if (read.digits.empty()) read.decimals = 0;
    // Only zeros after the point go: "100" keeps all three digits, "1.50" becomes "15" with 1
    // decimal.
    while (read.decimals > 0 && read.digits.back() == '0') {
        read.digits.pop_back();
        --read.decimals;
    }
    read.end = at;
    return read;
}

bool unit_is(std::string_view unit, std::string_view name) {
    if (unit.size() != name.size()) return false;
    for (std::size_t i = 0; i < unit.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(unit[i])) != name[i]) return false;
    return true;
}

std::uint64_t power_of_ten(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// A fraction's denominator is 10^(decimals + this) at most 10^18.
constexpr int MOST_WHOLE_DIGITS = 18;

}  // namespace

std::optional<std::string> read_tolerance(std::string_view option, std::string_view text,
                                          MessageCharset charset, CrystalTolerance& tolerance) {
    const std::string named = std::string(option) + " value " + quoted(text, charset);
    const std::string_view given = trimmed(text);
    const std::optional<PlainDecimal> number = plain_decimal(given);
    const std::string not_a_tolerance = named + " is not a decimal number with ppm or % after it";
    if (!number) return not_a_tolerance;
    const std::string_view unit = trimmed(given.substr(number->end));
    int unit_digits = 0;  // 1 ppm is 10^−6, 1 % 10^−2
    if (unit_is(unit, "ppm")) {
        unit_digits = 6;
    } else if (unit == "%") {
        unit_digits = 2;
    } else {
        return unit.empty() ? named + " has no unit: the tolerance is in ppm or %"
                            : not_a_tolerance;
    }
    // "-0 ppm" passes as 0, for zero leaves no digits.
    if (number->negative && !number->digits.empty()) return named + " is negative";
    // "0.5 %" has digits "5" and 1 + 2 = 3 here, so it is 5 / 1000; "100 ppm" is 100 / 10^6.
    const int whole_digits = number->decimals + unit_digits;
    // The tolerance is digits / 10^whole_digits, which reaches 1 when the
    // digits, no leading zero among them, are more than whole_digits.
    if (static_cast<int>(number->digits.size()) > whole_digits)
        return named + " is not below 100 %";
    // With the check above this leaves at most 18 digits, so neither the power of ten nor
    // std::stoull overflows 64 bits. It allows 12 decimals in ppm and 16 in %.
    if (whole_digits > MOST_WHOLE_DIGITS)
        return named + " has more decimals than " +
               std::to_string(MOST_WHOLE_DIGITS - unit_digits) + " in " +
               (unit_digits == 6 ? "ppm" : "%");
    tolerance.whole = power_of_ten(whole_digits);
    tolerance.parts = number->digits.empty() ? 0 : std::stoull(number->digits);
    return std::nullopt;
}

std::optional<std::string> read_xtal_max(std::string_view option, std::string_view text,
                                         MessageCharset charset, int& khz) {
    const std::string named = std::string(option) + " value " + quoted(text, charset);
    const std::string_view given = trimmed(text);
    const std::optional<PlainDecimal> number = plain_decimal(given);
    // Anything after the number is refused, even a unit as in "12 MHz".
    if (!number || number->end != given.size()) return named + " is not a number of MHz";
    if (number->negative && !number->digits.empty()) return named + " is negative";
    if (number->decimals > 3)
        return named + " is not a whole number of kHz: the crystals go in steps of 0.001 MHz";
    if (number->digits.empty())
        return named + " is below " + khz_text(SLOWEST_CRYSTAL_KHZ) + " MHz";
    // "3.5" is "35" with 1 decimal and gets two zeros: 3500 kHz. More than 3 decimals were refused
    // above, so the count cannot go negative.
    const std::string in_khz =
        number->digits + std::string(static_cast<std::size_t>(3 - number->decimals), '0');
    const std::string most = std::to_string(MOST_CRYSTAL_KHZ);
    // Without leading zeros the longer text is the larger number and equal lengths compare digit
    // by digit, so a value of any length is refused before std::stoi converts it.
    if (in_khz.size() > most.size() || (in_khz.size() == most.size() && in_khz > most))
        return named + " is above " + khz_text(MOST_CRYSTAL_KHZ) + " MHz";
    khz = std::stoi(in_khz);
    return std::nullopt;
}

}  // namespace acbus
