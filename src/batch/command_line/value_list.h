#pragma once
// The LIST of a batch option: values separated by commas, each read by the
// acceptance rule of a typed entry; for wait states also ranges such as 0-3.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_line/quoted_argument.h"
#include "numbers/single.h"

namespace acbus {

// The most values one range may stand for.
inline constexpr int MAX_RANGE_VALUES = 1000;

enum class Ranges { refused, allowed };

// The values of one option as they were given: the LIST of each time it was
// given, read again whenever the values are gone through. A run so holds no
// more than its command line, however many values the lists stand for.
struct ValueList {
    Ranges ranges = Ranges::refused;
    std::vector<std::string_view> lists;  // views into the arguments, in order
    std::uint64_t count = 0;              // the values they stand for
};

// One value as batch use takes it: an entry the dialogue would take, with a
// digit of its own before any exponent. Its value, or why it is refused.
struct ValueReading {
    std::optional<Single> value;
    // The words after the value's quoted text in the message: " has no digit",
    // ": Overflow"; empty when it is taken.
    std::string refusal;
    // Refused as the dialogue refuses an entry that is not one number ("5ns",
    // "0-3"), rather than for its length, its size or want of a digit.
    bool not_a_number = false;
};
ValueReading read_value(std::string_view text);

// Adds `list` to `values` when every value in it is one the dialogue would
// take; otherwise gives the usage error that names the first that is not.
// `option` is the option as it was spelled, for that message, which quotes
// in `charset`.
std::optional<std::string> add_value_list(std::string_view option, std::string_view list,
                                          MessageCharset charset, ValueList& values);

// Each value of the lists, in order; a range gives each of its values.
void for_each_value(const ValueList& values, const std::function<void(Single)>& each);

}  // namespace acbus
