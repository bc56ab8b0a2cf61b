#pragma once
// The scaling factors of decimal conversion, one row per power of ten k from
// 0 to 55:
//   U(k), the Wide factor: 10^k rounded to the nearest 56-bit significand
//         (exact for k ≤ 24; for larger k no power falls on a tie);
//   T(k), the Single factor: 10^k rounded to the nearest 24-bit significand,
//         the Single nearest to 10^k (exact for k ≤ 10). Rounding U(k) to 24
//         bits, half up, gives the same T(k) for every k.
// From k = 39 on, 10^k lies beyond the range of Single and Wide, so these rows
// hold U(k) / 2^128 and T(k) / 2^128. Only division uses them: the dividend is
// lowered by 2^128 first, which leaves the quotient exactly as by 10^k itself.

#include <array>

#include "numbers/single.h"
#include "numbers/wide.h"

namespace acbus {

struct PowerOfTen {
    Wide wide;      // U(k), or U(k) / 2^128 from k = 39
    Single single;  // T(k), or T(k) / 2^128 from k = 39
};

inline constexpr int LARGEST_POWER_OF_TEN = 55;
inline constexpr int FIRST_SCALED_DOWN_POWER = 39;
inline constexpr int SCALED_DOWN_BITS = 128;

using PowerOfTenTable = std::array<PowerOfTen, LARGEST_POWER_OF_TEN + 1>;
extern const PowerOfTenTable POWER_OF_TEN_TABLE;

// value × 10^n for n from 0 to 38, value / 10^−n for n from −55 to −1, by the
// rounded factors and rounded as the arithmetic of the type rounds; `value`
// is a non-zero whole number of at least 1 in magnitude.
Single scale_by_power_of_ten(Single value, int n);
Wide scale_by_power_of_ten(Wide value, int n);

}  // namespace acbus
