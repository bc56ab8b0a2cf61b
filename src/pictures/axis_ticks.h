#pragma once
// Ticks of an axis: a step of 1, 2 or 5 times a power of ten, and the text of
// each tick written from whole numbers, so that no binary fraction shows.

#include <string>

namespace acbus {

struct TickStep {
    int unit;   // 1, 2 or 5
    int power;  // of ten
    double step() const;
};

// The smallest step of at least `least` (above 0).
TickStep tick_step(double least);

// The text of tick `k`, k × unit × 10^power: "250", "2.5", "-10".
std::string tick_text(long long k, const TickStep& step);

}  // namespace acbus
