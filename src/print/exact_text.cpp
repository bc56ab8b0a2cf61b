#include "print/exact_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "numbers/binary64.h"

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE binary32");

namespace acbus {
namespace {

// The longest shortest text of a binary64, "-2.2250738585072014e-308", and
// of a tiny Single, a sign, 17 digits, a point and "e-39".
static_assert(EXACT_TEXT_ROOM >= 1 + 17 + 1 + 5);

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
char* shortest_tiny(Single value, char* out) {
    const double exact = to_binary64(value);
    for (int precision = 0;; ++precision) {
        const std::to_chars_result end = std::to_chars(out, out + EXACT_TEXT_ROOM, exact,
                                                       std::chars_format::scientific, precision);
        if (precision >= 16 || reads_back(std::string_view(out, end.ptr - out), value))
            return end.ptr;
    }
}

}  // namespace

char* exact_single_text(Single value, char* out) {
    if (is_zero(value) || value.exponent() >= LOWEST_FLOAT_EXPONENT)
        return std::to_chars(out, out + EXACT_TEXT_ROOM, static_cast<float>(to_binary64(value)))
            .ptr;
    return shortest_tiny(value, out);
}

std::string exact_single_text(Single value) {
    char text[EXACT_TEXT_ROOM];
    return std::string(text, exact_single_text(value, text));
}

std::string exact_binary64_text(double value) {
    char text[EXACT_TEXT_ROOM];
    return std::string(text, exact_binary64_text(value, text));
}

char* exact_binary64_text(double value, char* out) {
    return std::to_chars(out, out + EXACT_TEXT_ROOM, value).ptr;
}

}  // namespace acbus
