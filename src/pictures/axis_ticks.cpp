#include "pictures/axis_ticks.h"

#include <cmath>

namespace acbus {

double TickStep::step() const {
    return unit * std::pow(10.0, power);
}

TickStep tick_step(double least) {
    TickStep step{1, static_cast<int>(std::floor(std::log10(least)))};
    while (step.step() < least) {
        if (step.unit == 1) {
            step.unit = 2;
        } else if (step.unit == 2) {
            step.unit = 5;
        } else {
            step.unit = 1;
            ++step.power;
        }
    }
    return step;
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
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, ".");
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.ends_with('.')) digits.pop_back();
    return (negative && digits != "0" ? "-" : "") + digits;
}

}  // namespace acbus
