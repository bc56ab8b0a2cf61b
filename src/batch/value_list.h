#pragma once
// The LIST of a batch option: values separated by commas, each read by the
// acceptance rule of a typed entry; for wait states also ranges such as 0-3.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/quoted_argument.h"
#include "numbers/single.h"

namespace acbus {

// The most values one range may stand for.
inline constexpr int MAX_RANGE_VALUES = 1000;

enum class Ranges { refused, allowed };

// Appends the values of `list` to `values`; on a value that the dialogue would
// refuse, gives the usage error that names it. `option` is the option as it
// was spelled, for that message.
std::optional<std::string> read_value_list(std::string_view option, std::string_view list,
                                           Ranges ranges, std::vector<Single>& values);

}  // namespace acbus
