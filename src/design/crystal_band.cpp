#include "design/crystal_band.h"

namespace acbus {
namespace {

// m × (whole + parts) < 2^24 × 2^61, so 2^40 more still fits 128 bits, and
// the quotient by `whole` keeps at least 64 bits: far more than the 26 the
// rounding needs beside its sticky bit.
constexpr int QUOTIENT_SHIFT = 40;

}  // namespace

bool has_tolerance(const CrystalTolerance& tolerance) {
    return tolerance.parts != 0;
}

Single fastest_of_band(Single xtal_mhz, const CrystalTolerance& tolerance) {
    if (!has_tolerance(tolerance) || is_zero(xtal_mhz)) return xtal_mhz;
    const UInt128 scaled =
        (static_cast<UInt128>(xtal_mhz.significand()) * (tolerance.whole + tolerance.parts))
        << QUOTIENT_SHIFT;
    const UInt128 quotient = scaled / tolerance.whole;
    const bool sticky = scaled % tolerance.whole != 0;
    return round_to_single(xtal_mhz.negative(), quotient,
                           xtal_mhz.exponent() - SINGLE_SIGNIFICAND_BITS - QUOTIENT_SHIFT, sticky);
}

}  // namespace acbus
