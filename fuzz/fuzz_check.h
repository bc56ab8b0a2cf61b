#pragma once
// What every fuzz target shares: the entry point libFuzzer calls (and the
// corpus replay calls the same way), and a check that stops the run on the
// first broken property with what broke.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "numbers/single.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace acbus::fuzz {

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A value holds its invariant: zero is the one plain zero, anything else has
// a 24-bit significand with its leading one and an exponent in range.
inline bool well_formed(Single v) {
    if (v.significand() == 0) return !v.negative() && v.exponent() == 0;
    return v.significand() >= SIGNIFICAND_LEAD && v.significand() < 2 * SIGNIFICAND_LEAD &&
           v.exponent() >= SINGLE_MIN_EXPONENT && v.exponent() <= SINGLE_MAX_EXPONENT;
}

// A Single from 32 bits: sign, a biased 8-bit exponent (0 for zero; the one
// pattern above 127 folds back into the range) and 23 fraction bits.
inline Single single_from_bits(std::uint32_t bits) {
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased == 0) return SINGLE_ZERO;
    const int exponent = biased - 128 > SINGLE_MAX_EXPONENT ? SINGLE_MAX_EXPONENT : biased - 128;
    return {(bits >> 31) != 0, SIGNIFICAND_LEAD | (bits & (SIGNIFICAND_LEAD - 1)), exponent};
}

}  // namespace acbus::fuzz
