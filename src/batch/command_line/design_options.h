#pragma once
// The values of --device and --board: NAME=VALUE items separated by commas, or
// @FILE, a text file of "NAME = VALUE" lines where "#" starts a comment and
// blank lines are passed over. Each value is a number of ns read as a typed
// entry is.

#include <optional>
#include <string>
#include <string_view>

#include "console/argument_sources.h"
#include "design/design_values.h"

namespace acbus {

// Adds the values that `items` gives to `values`; on an unknown name, a name
// given twice, a missing value, a value that is not a number of ns (or is
// negative), a file that cannot be read (and why) or one larger than 64 KiB
// or with a line longer than 1 KiB, gives the usage error that names it.
// `option` is the option as it was spelled; `sources` reads the file and
// says how the message may quote.
std::optional<std::string> read_design_values(std::string_view option, ValueSource source,
                                              std::string_view items,
                                              const ArgumentSources& sources, DesignValues& values);

// One --device: `items` as read_design_values reads them, after a label
// and a colon or without, when the label is the file's name without its
// extension for @FILE and otherwise "device", "device2"... by `unlabelled`,
// the count of such items so far. A device's items may give board values,
// which hold for it alone. Gives the usage error of read_design_values, or
// the one that names a label of other characters than letters, digits, "-"
// and "_", or the board's own.
std::optional<std::string> read_device(std::string_view option, std::string_view items,
                                       int& unlabelled, const ArgumentSources& sources,
                                       DesignDevice& device);

// The usage error that names a delay whose min is given above its max, both
// values shown, after `whose` ("--board"); nothing when every given min is at
// most its given max.
std::optional<std::string> delay_bounds_error(std::string_view whose, const DesignValues& values);

}  // namespace acbus
