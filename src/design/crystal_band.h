#pragma once
// A crystal's tolerance: a crystal marked f runs anywhere in its band, up to
// f × (1 + T), and every check is made at the fastest crystal of that band,
// where each available time is shortest. The tolerance is held as the exact
// fraction its decimal gives.

#include <cstdint>

#include "numbers/single.h"

namespace acbus {

// T = parts / whole, 0 ≤ T < 1; whole is a power of ten of at most 10^18.
struct CrystalTolerance {
    std::uint64_t parts = 0;
    std::uint64_t whole = 1;
};

inline constexpr std::uint64_t MOST_TOLERANCE_WHOLE = 1'000'000'000'000'000'000u;

bool has_tolerance(const CrystalTolerance& tolerance);

// The exact product of `xtal_mhz` and 1 + T, rounded once to the nearest
// Single (ties to even): the crystal a check at `xtal_mhz` is made at. A
// product of 2^127 or more raises "Overflow" as the arithmetic does.
Single fastest_of_band(Single xtal_mhz, const CrystalTolerance& tolerance);

}  // namespace acbus
