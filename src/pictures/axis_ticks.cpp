/*
 * Places axis ticks at whole multiples of a step of 1, 2 or 5 times a power of ten and writes them
 * as decimal text. A tick travels as its whole number k: tick_multiples finds the k inside a
 * range, and the text functions build the digits from k and the step in integers, so no
 * floating-point error shows in a label.
 */
#include "pictures/axis_ticks.h"

#include <cmath>

namespace acbus {
namespace {

// Beyond this a double no longer holds every whole number.
constexpr double WHOLE_LIMIT = 0x1p53;

}  // namespace

double TickStep::step() const {
    return unit * std::pow(10.0, power);
}

TickStep next_step(const TickStep& step) {
    if (step.unit == 1) return {2, step.power};
    if (step.unit == 2) return {5, step.power};
    return {1, step.power + 1};
}

TickStep tick_step(double least) {
    TickStep step{1, static_cast<int>(std::floor(std::log10(least)))};
    while (step.step() < least) step = next_step(step);
    return step;
}

double TickStep::at(double k) const {
    // A negative power divides by an exact power of ten, so that 3 × 0.1
    // is 0.3 as the decimal reads, not the product of two roundings.
    return power >= 0 ? k * unit * std::pow(10.0, power) : k * unit / std::pow(10.0, -power);
}

std::vector<long long> tick_multiples(double from, double to, const TickStep& step) {
    const double size = step.step();
    std::vector<long long> multiples;
    // The negated tests also catch a not-a-number, which fails every comparison.
    if (!(from <= to) || !(size > 0)) return multiples;
    const double first = std::ceil(from / size);
    const double last = std::floor(to / size);
    if (!(std::abs(first) < WHOLE_LIMIT && std::abs(last) < WHOLE_LIMIT) ||
        last - first >= MOST_TICKS)
        return multiples;
    // The quotients are rounded: the ends are decided by the ticks' values.
    double k = first - 1;
    if (step.at(k) < from) ++k;
    // One candidate past `last` is tried because 0.3 / 0.1 falls just below 3 and floors to 2,
    // though tick 3 is at 0.3.
    for (; k <= last + 1 && step.at(k) <= to; ++k) multiples.push_back(static_cast<long long>(k));
    return multiples;
}

std::string tick_text(long long k, const TickStep& step) {
    const long long multiple = k * step.unit;
    if (step.power >= 0) {
        std::string text = std::to_string(multiple);
        if (multiple != 0) text.append(static_cast<std::size_t>(step.power), '0');
        return text;
    }
    const bool negative = multiple < 0;
    std::string digits = std::to_string(negative ? -multiple : multiple);
    const std::size_t places = static_cast<std::size_t>(-step.power);
    // Pads so that a digit stands before the point: 15 with two places becomes 015, then 0.15.
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, ".");
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.ends_with('.')) digits.pop_back();
    return (negative && digits != "0" ? "-" : "") + digits;
}

std::string tick_text_within(long long k, const TickStep& step, std::size_t room) {
    std::string text = tick_text(k, step);
    if (text.size() <= room) return text;
    long long multiple = k * step.unit;
    int power = step.power;
    // Zero has to stop the loop, since it divides by 10 forever.
    while (multiple != 0 && multiple % 10 == 0) {
        multiple /= 10;
        ++power;
    }
    // With k = 4 and a step of 5 × 10^6, 20 becomes 2 and the text 2e7. It is returned even if
    // longer than `room`.
    return std::to_string(multiple) + "e" + std::to_string(power);
}

}  // namespace acbus
