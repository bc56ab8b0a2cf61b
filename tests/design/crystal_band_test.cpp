// The fastest crystal of a band, worked out by hand: the exact product of the
// crystal's 24-bit value and 1 + T, rounded once to 24 bits, ties to even.

#include "design/crystal_band.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "numbers/parse_number.h"

namespace acbus::testing {
namespace {

Single entry(std::string_view text) {
    return *accept_entry(text);
}

struct BandCase {
    const char* what;
    Single xtal;
    CrystalTolerance tolerance;
    Single fastest;
};

TEST(FastestOfBand, RoundsTheExactProductOnce) {
    // m = 8388900 (2097225 / 2^17 MHz) with 0.5 %: m x 201 / 200 is
    // 8430844.5, a tie, which goes to the even 8430844; 8388916 gives
    // 8430860.58, which goes up. 20 MHz with 100 ppm is 20.002 exactly, whose
    // nearest 24-bit value is the one an entry of 20.002 gives. 19.998 is
    // 10484711 / 2^19, and with 100 ppm 10485759.4711 / 2^19, which goes down.
    const BandCase cases[] = {
        {"a tie to the even value below",
         Single{false, 8388900, 5},
         {5, 1000},
         Single{false, 8430844, 5}},
        {"above a tie, up", Single{false, 8388916, 5}, {5, 1000}, Single{false, 8430861, 5}},
        {"an exact decimal product", entry("20"), {100, 1000000}, entry("20.002")},
        {"below half, down", entry("19.998"), {100, 1000000}, Single{false, 10485759, 5}},
        {"no tolerance, the crystal itself", entry("19.998"), {0, 1}, entry("19.998")},
        {"the finest ppm", entry("16"), {1, MOST_TOLERANCE_WHOLE}, entry("16")},
        {"a negative crystal grows in magnitude", entry("-16"), {1, 100}, entry("-16.16")},
        {"zero stays zero", SINGLE_ZERO, {1, 100}, SINGLE_ZERO},
    };
    for (const BandCase& c : cases)
        EXPECT_EQ(fastest_of_band(c.xtal, c.tolerance).pattern(), c.fastest.pattern()) << c.what;
}

}  // namespace
}  // namespace acbus::testing
