#pragma once
// A measured interval against a computed limit, exactly: the interval is a
// whole number of a capture's ticks, each a fraction of a ns, give or take a
// fraction of a tick; the limit is one Single or the sum of two. Nothing is
// rounded: both sides are scaled to whole numbers before they are compared.

#include <cstdint>
#include <initializer_list>

#include "numbers/single.h"
#include "waveforms/capture_changes.h"

namespace acbus {

// ticks + offset_numerator / offset_denominator ticks, in ns by `base`.
struct TickInterval {
    std::int64_t ticks = 0;
    std::int64_t offset_numerator = 0;
    std::uint64_t offset_denominator = 1;
};

// −1, 0 or 1 as the interval is below, at or above the sum of `terms` (ns).
// Throws std::range_error where a product would not fit in 127 bits, which
// no capture at a crystal a bus runs at comes near.
int compare_interval(const TickInterval& interval, const TimeBase& base,
                     std::initializer_list<Single> terms);

// The interval in ns, nearest binary64: for showing, never for comparing.
double interval_ns(const TickInterval& interval, const TimeBase& base);

}  // namespace acbus
