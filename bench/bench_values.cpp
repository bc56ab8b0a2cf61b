/*
 * Draws operands from a seeded generator and converts between the two number forms by moving bit
 * fields, without rounding. Source supplies one Single at a time; values and pairs collect them
 * with their binary32 twins, and pairs narrows the exponents of b once a is known. Each call seeds
 * its own generator with a constant, so the two sides of a comparison, which call separately, get
 * equal inputs.
 */
#include "bench_values.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "print/free_format.h"

namespace acbus::bench {
namespace {

constexpr std::size_t COUNT = 4096;
// binary32 is normal from 2^−126 on, where a Single has E = −125.
constexpr int LOWEST_SHARED_EXPONENT = -125;
constexpr int HIGHEST_EXPONENT = SINGLE_MAX_EXPONENT;

// A Single's significand counts as a fraction from 0.5 to below 1, so the exponent field is E +
// 126: 1.0 has E = 1 and field 127. E must be at least −125, which gives field 1, the lowest
// normal one. The lead bit is masked off because binary32 implies it.
float binary32_of(Single s) {
    const std::uint32_t bits = (static_cast<std::uint32_t>(s.negative()) << 31) |
                               (static_cast<std::uint32_t>(s.exponent() + 126) << 23) |
                               (s.significand() & (SIGNIFICAND_LEAD - 1));
    return std::bit_cast<float>(bits);
}

// The inverse of binary32_of, for normal values only: a zero would wrongly gain the lead bit.
Single single_of(float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    return Single{(bits >> 31) != 0, (bits & (SIGNIFICAND_LEAD - 1)) | SIGNIFICAND_LEAD,
                  static_cast<int>((bits >> 23) & 0xFF) - 126};
}

struct Source {
    std::mt19937_64 random;
    Spread spread;

    // Within the exponents given on the whole range; the timing spread has its own.
    Single next(int low_exponent, int high_exponent) {
        const bool negative = std::bernoulli_distribution(0.5)(random);
        if (spread == Spread::timings) {
            std::uniform_real_distribution<double> logarithm(std::log(0.001), std::log(10000.0));
            // Rounded to binary32 first, so that the Single made from it has exactly the same
            // value.
            const float magnitude = static_cast<float>(std::exp(logarithm(random)));
            return single_of(negative ? -magnitude : magnitude);
        }
        std::uniform_int_distribution<std::uint32_t> significand(SIGNIFICAND_LEAD, (1u << 24) - 1);
        std::uniform_int_distribution<int> exponent(low_exponent, high_exponent);
        // Braces evaluate the two draws from left to right, which keeps the sequence fixed for a
        // seed.
        return Single{negative, significand(random), exponent(random)};
    }
};

Value value_of(Single s) {
    return Value{s, binary32_of(s)};
}

}  // namespace

const char* spread_name(Spread spread) {
    return spread == Spread::whole_range ? "whole_range" : "0.001_to_10000";
}

std::vector<Value> values(Spread spread) {
    Source source{std::mt19937_64(196), spread};
    std::vector<Value> result;
    for (std::size_t i = 0; i < COUNT; ++i)
        result.push_back(value_of(source.next(LOWEST_SHARED_EXPONENT, HIGHEST_EXPONENT)));
    return result;
}

std::vector<Pair> pairs(Spread spread, PairKind kind) {
    Source source{std::mt19937_64(1996), spread};
    std::vector<Pair> result;
    // A sum of two magnitudes below 2^126 stays below 2^127.
    const int high = kind == PairKind::sum ? HIGHEST_EXPONENT - 1 : HIGHEST_EXPONENT;
    while (result.size() < COUNT) {
        const Single a = source.next(LOWEST_SHARED_EXPONENT, high);
        int low_b = LOWEST_SHARED_EXPONENT;
        int high_b = high;
        if (kind == PairKind::sum && result.size() % 2 == 0) {
            low_b = std::max(low_b, a.exponent() - 3);
            high_b = std::min(high_b, a.exponent() + 3);
        } else if (kind == PairKind::product) {
            // The product lies in [2^(Ea+Eb−2), 2^(Ea+Eb)).
            low_b = std::max(low_b, -124 - a.exponent());
            // For Ea = 100, b goes up to E = 26 and the product stays below 2^126; for Ea = −120,
            // b starts at E = −4 and the product is at least 2^−126.
            high_b = std::min(high_b, 126 - a.exponent());
        } else if (kind == PairKind::quotient) {
            // The quotient lies in (2^(Ea−Eb−1), 2^(Ea−Eb+1)).
            low_b = std::max(low_b, a.exponent() - 125);
            // For Ea = 100, b starts at E = −25; for Ea = −120, it ends at E = 5.
            high_b = std::min(high_b, a.exponent() + 125);
        }
        // uniform_int_distribution requires low ≤ high.
        if (low_b > high_b) continue;
        const Single b = source.next(low_b, high_b);
        result.push_back({value_of(a), value_of(b)});
    }
    return result;
}

std::vector<std::string> texts(Spread spread) {
    std::vector<std::string> result;
    for (const Value& v : values(spread)) {
        const std::string text = free_format(v.single);
        // from_chars does not skip a leading blank, so " 62.5" must become "62.5"; a minus sign
        // stays.
        result.push_back(text[0] == ' ' ? text.substr(1) : text);
    }
    return result;
}

}  // namespace acbus::bench
