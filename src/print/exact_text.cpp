#include "print/exact_text.h"

#include <charconv>
#include <limits>

#include "numbers/binary64.h"

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE binary32");

namespace acbus {
namespace {

template <class Number>
std::string shortest(Number value) {
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

// From E = −124 on a Single is a binary32 normal of the same value whose
// neighbours on both sides are the Single's neighbours too, so the shortest
// text of the float reads back to the Single. Lower down binary32 holds fewer
// bits (or, at 2^−126, a wider gap below), and the text of the binary64 is
// used: it lies within half a binary64 step of the value, far closer than
// any other Single, though it may be longer than it needs to be.
constexpr int LOWEST_FLOAT_EXPONENT = -124;

}  // namespace

std::string exact_single_text(Single value) {
    const double exact = to_binary64(value);
    if (is_zero(value) || value.exponent() >= LOWEST_FLOAT_EXPONENT)
        return shortest(static_cast<float>(exact));
    return shortest(exact);
}

std::string exact_binary64_text(double value) {
    return shortest(value);
}

}  // namespace acbus
