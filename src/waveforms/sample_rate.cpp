/*
 * Turns the text of a sample rate into the length of one sample in ns, as a reduced fraction. The
 * digits are gathered as one whole number with a power of ten for the decimals, the unit gives a
 * multiplier, and the fraction is then inverted. Text that does not parse, a rate of zero and
 * values too large for 64 bits give nullopt.
 */
#include "waveforms/sample_rate.h"

#include <cstdint>
#include <numeric>

#include "numbers/single.h"

namespace acbus {

std::optional<SampleStep> step_of_sample_rate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    std::uint64_t whole = 0;
    std::uint64_t fraction_scale = 1;
    bool point = false;
    std::size_t i = 0;
    bool any_digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Tested before the multiplication, so whole stays below about 10^13 and cannot wrap.
            if (whole > 1000000000000ULL) return std::nullopt;
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) fraction_scale *= 10;
            any_digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return std::nullopt;
    std::string_view unit = text.substr(i);
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    // Zero stands for a unit not in the list; a bare number counts as Hz.
    std::uint64_t multiplier = 0;
    if (unit.empty() || unit == "Hz") multiplier = 1;
    if (unit == "kHz") multiplier = 1000;
    if (unit == "MHz") multiplier = 1000000;
    if (unit == "GHz") multiplier = 1000000000;
    if (unit == "THz") multiplier = 1000000000000;
    if (multiplier == 0) return std::nullopt;
    // rate = whole × multiplier / fraction_scale Hz; a sample lasts 1e9 / rate ns.
    const UInt128 rate_numerator = static_cast<UInt128>(whole) * multiplier;
    if (rate_numerator == 0 || rate_numerator > UINT64_MAX) return std::nullopt;
    std::uint64_t numerator = 1000000000ULL;
    std::uint64_t denominator = static_cast<std::uint64_t>(rate_numerator);
    const UInt128 scaled = static_cast<UInt128>(numerator) * fraction_scale;
    if (scaled > UINT64_MAX) return std::nullopt;
    numerator = static_cast<std::uint64_t>(scaled);
    // "2.5 kHz" gives whole 25 and fraction_scale 10, so 10^10 / 25000, which reduces to 400000 /
    // 1 ns.
    const std::uint64_t common = std::gcd(numerator, denominator);
    return SampleStep{numerator / common, denominator / common};
}

}  // namespace acbus
