#include "pictures/number_text.h"

#include <charconv>
#include <cmath>

#include "numbers/binary64.h"
#include "print/numeric_field.h"

namespace acbus {
namespace {

// Wide enough that no value below 10^7 ns takes the "%" form of a full field.
constexpr NumericField LABEL_FIELD{7, true, 1};

// Enough fractional digits for the exact expansion of any binary64 that a
// Single or a sum of a few Singles is: none has a unit below 2^−160.
constexpr int EXACT_FRACTION_DIGITS = 170;

}  // namespace

std::string exact_decimal(double value) {
    char buffer[EXACT_FRACTION_DIGITS + 400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, EXACT_FRACTION_DIGITS);
    std::string text(buffer, result.ptr);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

std::string exact_decimal(Single value) {
    return exact_decimal(to_binary64(value));
}

std::string shortest_text(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    return text == "-0" ? "0" : text;
}

std::string one_decimal(Single value) {
    return std::string(trimmed_text(format_field(value, LABEL_FIELD)));
}

std::string_view trimmed_text(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace acbus
