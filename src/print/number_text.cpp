#include "print/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numbers/binary64.h"
#include "print/free_format.h"
#include "print/numeric_field.h"

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE binary32");

namespace acbus {
namespace {

const FormatText& value_format() {
    static const FormatText format = read_format(VALUE_FORMAT);
    return format;
}

const NumericField& value_field() {
    return value_format().field;
}

// Wide enough that no value below 10^7 ns takes the "%" form of a full field.
constexpr NumericField LABEL_FIELD{7, true, 1};

// A binary64 below 2^1024 whose lowest bit is 2^−k has exactly k digits
// after the point, and k is at most 1074.
constexpr std::size_t EXACT_TEXT_ROOM = 309 + 1074 + 3;

// The exact expansion of the value in fixed form, with at least `fraction`
// digits after the point (and no point when that is 0 and the value is whole).
std::string exact_fixed(double value, int fraction) {
    int exponent = 0;
    const double significand = std::frexp(std::fabs(value), &exponent);
    if (significand != 0) {
        const auto bits = static_cast<std::uint64_t>(std::ldexp(significand, 53));
        fraction = std::max(fraction, 53 - exponent - std::countr_zero(bits));
    }
    char text[EXACT_TEXT_ROOM];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, fraction);
    return std::string(text, end.ptr);
}

// The exact text of a value that is a whole multiple of 2^-24 below 2^39 in
// magnitude, written at `out` (room for 64 characters): the whole part, then
// each digit of the 24-bit fraction by multiplying it by 10. Nothing when the
// value is not such a multiple. With at most 15 digits no shorter decimal
// lies within half a binary64 unit of the value, so the text is then also the
// shortest that reads back to it.
constexpr int FAST_FRACTION_BITS = 24;
constexpr std::size_t FAST_TEXT_ROOM = 64;
constexpr std::ptrdiff_t SHORTEST_FAST_LENGTH = 15;

char* write_short_binary_text(double value, char* out) {
    const double scaled = std::ldexp(std::abs(value), FAST_FRACTION_BITS);
    if (!(scaled < 0x1p63) || scaled != std::trunc(scaled)) return nullptr;
    const auto units = static_cast<std::uint64_t>(scaled);
    constexpr std::uint64_t FRACTION_MASK = (std::uint64_t{1} << FAST_FRACTION_BITS) - 1;
    char* at = out;
    if (value < 0 && units != 0) *at++ = '-';
    at = std::to_chars(at, out + FAST_TEXT_ROOM, units >> FAST_FRACTION_BITS).ptr;
    std::uint64_t fraction = units & FRACTION_MASK;
    if (fraction != 0) *at++ = '.';
    while (fraction != 0) {
        fraction *= 10;
        *at++ = static_cast<char>('0' + (fraction >> FAST_FRACTION_BITS));
        fraction &= FRACTION_MASK;
    }
    return at;
}

// From E = −124 on a Single is a binary32 normal of the same value whose
// neighbours on both sides are the Single's neighbours too, so the shortest
// text of the float reads back to the Single. Lower down binary32 holds fewer
// bits (or, at 2^−126, a wider gap below).
constexpr int LOWEST_FLOAT_EXPONENT = -124;

// Whether the decimal `text` reads back to `value`. Its nearest binary64 lies
// on the same side of every midpoint between two Singles as the text itself
// (a midpoint has 25 bits, so it is a binary64, and would be nearer), unless
// it is that midpoint: then the text is not taken.
bool reads_back(std::string_view text, Single value) {
    double read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(read), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    // The 29 bits below a Single's 24: a midpoint has only the first of them.
    constexpr std::uint64_t HALF = std::uint64_t{1} << 28;
    if ((significand & (2 * HALF - 1)) == HALF) return false;
    return round_to_single(read < 0, significand, exponent - 53) == value;
}

// Below the binary32 normals: the fewest significant digits, correctly
// rounded from the exact value, that read back.
std::string shortest_tiny(Single value) {
    const double exact = to_binary64(value);
    char text[64];
    for (int precision = 0;; ++precision) {
        const std::to_chars_result end = std::to_chars(text, text + sizeof text, exact,
                                                       std::chars_format::scientific, precision);
        if (precision >= 16 || reads_back(std::string_view(text, end.ptr - text), value))
            return std::string(text, end.ptr);
    }
}

// The tenths with one decimal, one tenth further from zero when `up`.
std::string with_one_decimal(const DecimalTenths& value, bool up) {
    std::string digits = value.whole_tenths;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(0, "1");
        else
            ++digits[i - 1];
    }
    if (digits.size() < 2) digits.insert(0, "0");
    std::string shown = value.negative ? "-" : "";
    shown += digits.substr(0, digits.size() - 1);
    shown += '.';
    shown += digits.back();
    return shown;
}

}  // namespace

// The longest shortest text of a binary64, "-2.2250738585072014e-308", and
// of a tiny Single, a sign, 17 digits, a point and "e-39".
static_assert(SHORTEST_TEXT_ROOM >= 1 + 17 + 1 + 5);

std::string shortest_text(Single value) {
    char text[SHORTEST_TEXT_ROOM];
    return std::string(text, write_shortest_text(value, text));
}

char* write_shortest_text(Single value, char* out) {
    if (is_zero(value) || value.exponent() >= LOWEST_FLOAT_EXPONENT) {
        const float binary32 = static_cast<float>(to_binary64(value));
        return std::to_chars(out, out + SHORTEST_TEXT_ROOM, binary32).ptr;
    }
    const std::string tiny = shortest_tiny(value);
    return std::copy(tiny.begin(), tiny.end(), out);
}

std::string shortest_text(double value) {
    char text[SHORTEST_TEXT_ROOM];
    return std::string(text, write_shortest_text(value, text));
}

char* write_shortest_text(double value, char* out) {
    if (value == 0) value = 0;  // no "-0"
    return std::to_chars(out, out + SHORTEST_TEXT_ROOM, value).ptr;
}

char* write_plain_shortest_text(double value, char* out) {
    // A coordinate is mostly a whole number or has a few binary places.
    char fast[FAST_TEXT_ROOM];
    if (char* end = write_short_binary_text(value, fast); end && end - fast <= SHORTEST_FAST_LENGTH)
        return std::copy(fast, end, out);
    if (value == 0) value = 0;  // no "-0"
    return std::to_chars(out, out + SHORTEST_TEXT_ROOM, value).ptr;
}

std::string plain_shortest_text(double value) {
    char buffer[SHORTEST_TEXT_ROOM];
    return std::string(buffer, write_plain_shortest_text(value, buffer));
}

std::string full_decimal(double value) {
    char fast[FAST_TEXT_ROOM];
    if (char* end = write_short_binary_text(value, fast)) return std::string(fast, end);
    std::string text = exact_fixed(value, 0);
    if (text == "-0") text = "0";
    return text;
}

std::string full_decimal(Single value) {
    return full_decimal(to_binary64(value));
}

std::string field_text(Single value) {
    return format_field(value, value_field());
}

char* write_trimmed_field_text(Single value, char* out) {
    // The field's positions are fewer than the format's characters.
    static_assert(FIELD_TEXT_ROOM >= VALUE_FORMAT.size() + field_text_room({0, false, 0}));
    char* const end = format_field(value, value_field(), out);
    // The text has blanks only before its first character.
    char* const first = std::find_if(out, end, [](char c) { return c != ' '; });
    return std::copy(first, end, out);
}

std::size_t field_width() {
    const NumericField& field = value_field();
    return field.integer_positions + (field.point ? 1 : 0) + field.fraction_positions;
}

std::string_view field_unit() {
    return value_format().after;
}

bool overflowed(std::string_view field) {
    return field.find('%') != std::string_view::npos;
}

std::string one_decimal_as_shown(Single value) {
    return std::string(trimmed(format_field(value, LABEL_FIELD)));
}

DecimalTenths in_tenths(double value) {
    const std::string digits = exact_fixed(value, 1);
    DecimalTenths out;
    out.negative = digits.front() == '-';
    const std::size_t point = digits.find('.');
    const std::size_t lead = out.negative ? 1 : 0;
    out.whole_tenths = digits.substr(lead, point - lead) + digits[point + 1];
    out.whole_tenths.erase(
        0, std::min(out.whole_tenths.find_first_not_of('0'), out.whole_tenths.size() - 1));
    const std::string_view below = std::string_view(digits).substr(point + 2);
    const bool more = below.find_first_not_of('0', 1) != std::string_view::npos;
    if (below.empty() || (below.front() == '0' && !more))
        out.below = BelowTenths::nothing;
    else if (below.front() < '5')
        out.below = BelowTenths::under_half;
    else if (below.front() == '5' && !more)
        out.below = BelowTenths::half;
    else
        out.below = BelowTenths::over_half;
    return out;
}

std::string one_decimal_half_away(const DecimalTenths& value) {
    return with_one_decimal(
        value, value.below == BelowTenths::half || value.below == BelowTenths::over_half);
}

std::string one_decimal_margin(const DecimalTenths& value) {
    return with_one_decimal(value, value.below != BelowTenths::nothing);
}

std::string free_format_trimmed(Single value) {
    return std::string(trimmed(free_format(value)));
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view BLANKS = " \t";
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

}  // namespace acbus
