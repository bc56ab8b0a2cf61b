#pragma once
// Sums and differences of Singles without any rounding. Every Single is a
// whole multiple of 2^−151 below 2^127 in magnitude, so a fixed-point number
// of 320 bits with its unit at 2^−151 holds the sum of any few of them
// exactly: the checks add at most eight.

#include <array>
#include <cstdint>

#include "numbers/single.h"
#include "print/number_text.h"

namespace acbus {

struct ExactSum {
    // Two's complement, least significant word first, in units of 2^−151.
    std::array<std::uint64_t, 5> words{};
};

ExactSum exact_sum_of(Single value);
void add_to(ExactSum& sum, Single value);
void subtract_from(ExactSum& sum, Single value);
ExactSum difference(const ExactSum& a, const ExactSum& b);

// −1, 0 or 1.
int sign_of(const ExactSum& sum);

// The binary64 nearest to the sum, ties to even.
double nearest_binary64(const ExactSum& sum);

// The sum counted in tenths, exactly.
DecimalTenths in_tenths(const ExactSum& sum);

}  // namespace acbus
