#pragma once
// Ticks of an axis: a step of 1, 2 or 5 times a power of ten, and the text of
// each tick written from whole numbers, so that no binary fraction shows.

#include <string>
#include <vector>

namespace acbus {

struct TickStep {
    int unit;   // 1, 2 or 5
    int power;  // of ten
    double step() const;
    // The value of tick k, k × step, the double nearest the decimal.
    double at(double k) const;
};

// The smallest step of at least `least` (above 0).
TickStep tick_step(double least);

// The next step up from `step`: 1, 2, 5, 10, 20...
TickStep next_step(const TickStep& step);

// The k of every tick k × step from `from` to `to`, in order. None when the
// range is not ordered, when its ends lie so far from 0 in steps that whole
// numbers of them cannot be told apart, or when it would hold more than
// MOST_TICKS: an axis is drawn in bounded time whatever its range.
inline constexpr int MOST_TICKS = 1000;
std::vector<long long> tick_multiples(double from, double to, const TickStep& step);

// The text of tick `k`, k × unit × 10^power: "250", "2.5", "-10".
std::string tick_text(long long k, const TickStep& step);

// The same, or where that is longer than `room` characters the whole
// multiple and its power of ten: "5e37", "-12e40", "5e-9".
std::string tick_text_within(long long k, const TickStep& step, std::size_t room);

}  // namespace acbus
