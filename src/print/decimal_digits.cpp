#include "print/decimal_digits.h"

#include <array>
#include <cassert>
#include <cstdlib>

namespace acbus {
namespace {

constexpr int POWER_OF_TEN_COUNT = POWER_OF_TEN_MAX - POWER_OF_TEN_MIN + 1;

// Row i is 10^(i + POWER_OF_TEN_MIN), its significand rounded down to 32 bits.
constexpr std::array<TruncatedPowerOfTen, POWER_OF_TEN_COUNT> POWERS_OF_TEN{{
    {0xA2425FF7, -131},  // 10^-30
    {0xCAD2F7F5, -128},  // 10^-29
    {0xFD87B5F2, -125},  // 10^-28
    {0x9E74D1B7, -121},  // 10^-27
    {0xC6120625, -118},  // 10^-26
    {0xF79687AE, -115},  // 10^-25
    {0x9ABE14CD, -111},  // 10^-24
    {0xC16D9A00, -108},  // 10^-23
    {0xF1C90080, -105},  // 10^-22
    {0x971DA050, -101},  // 10^-21
    {0xBCE50864, -98},   // 10^-20
    {0xEC1E4A7D, -95},   // 10^-19
    {0x9392EE8E, -91},   // 10^-18
    {0xB877AA32, -88},   // 10^-17
    {0xE69594BE, -85},   // 10^-16
    {0x901D7CF7, -81},   // 10^-15
    {0xB424DC35, -78},   // 10^-14
    {0xE12E1342, -75},   // 10^-13
    {0x8CBCCC09, -71},   // 10^-12
    {0xAFEBFF0B, -68},   // 10^-11
    {0xDBE6FECE, -65},   // 10^-10
    {0x89705F41, -61},   // 10^-9
    {0xABCC7711, -58},   // 10^-8
    {0xD6BF94D5, -55},   // 10^-7
    {0x8637BD05, -51},   // 10^-6
    {0xA7C5AC47, -48},   // 10^-5
    {0xD1B71758, -45},   // 10^-4
    {0x83126E97, -41},   // 10^-3
    {0xA3D70A3D, -38},   // 10^-2
    {0xCCCCCCCC, -35},   // 10^-1
    {0x80000000, -31},   // 10^0
    {0xA0000000, -28},   // 10^1
    {0xC8000000, -25},   // 10^2
    {0xFA000000, -22},   // 10^3
    {0x9C400000, -18},   // 10^4
    {0xC3500000, -15},   // 10^5
    {0xF4240000, -12},   // 10^6
    {0x98968000, -8},    // 10^7
    {0xBEBC2000, -5},    // 10^8
    {0xEE6B2800, -2},    // 10^9
    {0x9502F900, 2},     // 10^10
    {0xBA43B740, 5},     // 10^11
    {0xE8D4A510, 8},     // 10^12
    {0x9184E72A, 12},    // 10^13
    {0xB5E620F4, 15},    // 10^14
    {0xE35FA931, 18},    // 10^15
    {0x8E1BC9BF, 22},    // 10^16
    {0xB1A2BC2E, 25},    // 10^17
    {0xDE0B6B3A, 28},    // 10^18
    {0x8AC72304, 32},    // 10^19
    {0xAD78EBC5, 35},    // 10^20
    {0xD8D726B7, 38},    // 10^21
    {0x87867832, 42},    // 10^22
    {0xA968163F, 45},    // 10^23
    {0xD3C21BCE, 48},    // 10^24
    {0x84595161, 52},    // 10^25
    {0xA56FA5B9, 55},    // 10^26
    {0xCECB8F27, 58},    // 10^27
    {0x813F3978, 62},    // 10^28
    {0xA18F07D7, 65},    // 10^29
    {0xC9F2C9CD, 68},    // 10^30
    {0xFC6F7C40, 71},    // 10^31
    {0x9DC5ADA8, 75},    // 10^32
    {0xC5371912, 78},    // 10^33
    {0xF684DF56, 81},    // 10^34
    {0x9A130B96, 85},    // 10^35
    {0xC097CE7B, 88},    // 10^36
    {0xF0BDC21A, 91},    // 10^37
    {0x96769950, 95},    // 10^38
    {0xBC143FA4, 98},    // 10^39
    {0xEB194F8E, 101},   // 10^40
    {0x92EFD1B8, 105},   // 10^41
    {0xB7ABC627, 108},   // 10^42
    {0xE596B7B0, 111},   // 10^43
    {0x8F7E32CE, 115},   // 10^44
    {0xB35DBF82, 118},   // 10^45
    {0xE0352F62, 121},   // 10^46
}};

// k, the power of two of a magnitude, runs from −128 (2^−128) to 126.
constexpr int LOWEST_BINARY_POWER = SINGLE_MIN_EXPONENT - 1;
constexpr int HIGHEST_BINARY_POWER = SINGLE_MAX_EXPONENT - 1;

// Row k − LOWEST_BINARY_POWER holds the smallest p with 2^k × 10^p ≥ 2^24.
// Since 10^p lies in [2^(j+31), 2^(j+32)), 10^p ≥ 2^(24−k) holds exactly when
// j + 31 ≥ 24 − k; no logarithm is needed.
constexpr auto DECIMAL_SCALES = [] {
    std::array<std::int8_t, HIGHEST_BINARY_POWER - LOWEST_BINARY_POWER + 1> scales{};
    for (int k = LOWEST_BINARY_POWER; k <= HIGHEST_BINARY_POWER; ++k) {
        int p = POWER_OF_TEN_MIN;
        while (POWERS_OF_TEN[p - POWER_OF_TEN_MIN].binary_exponent + 31 <
               SINGLE_SIGNIFICAND_BITS - k)
            ++p;
        scales[k - LOWEST_BINARY_POWER] = static_cast<std::int8_t>(p);
    }
    return scales;
}();

int decimal_scale(int k) {
    return DECIMAL_SCALES[k - LOWEST_BINARY_POWER];
}

// F × M scaled down by 2^24, with the truncations the digits are defined by:
// the low byte of M meets only the top byte of F, and what the first shift
// drops only sets the lowest bit. The exact product would change some last
// digits, and with them some printed ones. In plain form, with
// M = M_high × 2^8 + M_low and F_high = ⌊F / 2^16⌋:
//   ⌊F × M_high / 2^16⌋, its lowest bit set when the division leaves a rest,
//   plus ⌊M_low × F_high / 2^8⌋.
std::uint64_t scaled_product(std::uint32_t f, std::uint32_t m) {
    const std::uint64_t m_high = m >> 8;
    const std::uint64_t m_low = m & 0xFF;
    const std::uint64_t f_high = f >> 16;
    const std::uint64_t p = f * m_high;
    std::uint64_t r = p >> 16;
    if ((p & 0xFFFF) != 0) r |= 1;
    return r + ((m_low * f_high) >> 8);
}

// r / 2^t rounded to nearest, ties to even (t from 1 to 8).
std::uint64_t shift_rounded(std::uint64_t r, int t) {
    std::uint64_t n = r >> t;
    const std::uint64_t rest = r & ((std::uint64_t{1} << t) - 1);
    const std::uint64_t half = std::uint64_t{1} << (t - 1);
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    return n;
}

// 10^e for the counts of digits a Single's digit string can have.
std::uint32_t power_of_ten_integer(int e) {
    constexpr std::uint32_t POWERS[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};
    return e < static_cast<int>(std::size(POWERS)) ? POWERS[e] : 0;
}

}  // namespace

// Each power its own constant, so that no division instruction is needed.
std::uint32_t divided_by_power_of_ten(std::uint32_t x, int e) {
    switch (e) {
        case 0:
            return x;
        case 1:
            return x / 10;
        case 2:
            return x / 100;
        case 3:
            return x / 1000;
        case 4:
            return x / 10000;
        case 5:
            return x / 100000;
        case 6:
            return x / 1000000;
        case 7:
            return x / 10000000;
        case 8:
            return x / 100000000;
        case 9:
            return x / 1000000000;
        default:
            return 0;
    }
}

TruncatedPowerOfTen power_of_ten(int p) {
    assert(p >= POWER_OF_TEN_MIN && p <= POWER_OF_TEN_MAX);
    return POWERS_OF_TEN[p - POWER_OF_TEN_MIN];
}

// In plain form: with 2^k ≤ |value| < 2^(k+1) and p the smallest power for
// which 2^k × 10^p ≥ 2^24, the digits are |value| × 10^p rounded to a whole
// number N, and the exponent is −p. N has 8 or 9 digits, as
// 2^24 ≤ |value| × 10^p < 20 × 2^24. The tuned form takes 10^p as its
// truncated 32-bit significand M × 2^j and the product as scaled_product
// makes it, so that N is within one of the exact rounding.
PackedDigits packed_decimal_digits(Single value) {
    if (is_zero(value)) return {' ', 0, 1, 0};
    const char sign = value.negative() ? '-' : ' ';
    // The magnitude is F × 2^(k−23) with 2^k ≤ magnitude < 2^(k+1).
    const std::uint32_t f = value.significand();
    const int k = value.exponent() - 1;
    const int p = decimal_scale(k);
    const TruncatedPowerOfTen power = power_of_ten(p);
    // |value| × 10^p ≈ F × M × 2^(k − 23 + j) = (F × M / 2^24) / 2^t.
    const int t = -(k + power.binary_exponent + 1);
    assert(t >= 1 && t <= 8);
    const auto n =
        static_cast<std::uint32_t>(shift_rounded(scaled_product(f, power.significand), t));
    return {sign, n, n >= 100'000'000 ? 9 : 8, -p};
}

// In plain form, on the digit string: keep its first n digits, each digit cut
// off raising the exponent by one; when the first digit cut off is 5 or more,
// add one at the last digit kept, nines carrying over into a new leading 1
// (all that is left when nothing was kept); when nothing is kept and nothing
// carries, the string is "0" at the place of the first digit cut off; then
// drop trailing zeros, each raising the exponent by one. The tuned form does
// the same on the whole number: one division by a power of ten cuts, the last
// digit of its quotient decides, and a carry into a new digit shows as the
// digits reaching 10^n.
PackedDigits rounded_digits(PackedDigits d, int n) {
    assert(n >= 0);
    if (d.count > n) {
        const int cut = d.count - n;
        // Only the first digit cut off decides: 123456749 to 7 digits is 1234567.
        const std::uint32_t with_first_cut = divided_by_power_of_ten(d.digits, cut - 1);
        const std::uint32_t first_cut = with_first_cut % 10;
        d.digits = with_first_cut / 10;
        d.exponent += cut;
        d.count = n;
        if (first_cut >= 5) {
            ++d.digits;
            // All nines carried over, or nothing kept: the digit string is "1".
            if (d.digits == power_of_ten_integer(n)) {
                d.digits = 1;
                d.count = 1;
                d.exponent += n;
            }
        } else if (n == 0) {
            d.count = 1;
            --d.exponent;
        }
    }
    while (d.count > 1 && d.digits % 10 == 0) {
        d.digits /= 10;
        --d.count;
        ++d.exponent;
    }
    return d;
}

char* write_digits(std::uint32_t digits, int count, char* out) {
    for (int i = count; i-- > 0; digits /= 10) out[i] = static_cast<char>('0' + digits % 10);
    return out + count;
}

char* write_exponent_suffix(int power, char* out) {
    const int magnitude = std::abs(power);
    out[0] = 'E';
    out[1] = power >= 0 ? '+' : '-';
    out[2] = static_cast<char>('0' + magnitude / 10);
    out[3] = static_cast<char>('0' + magnitude % 10);
    return out + EXPONENT_SUFFIX_LENGTH;
}

}  // namespace acbus
