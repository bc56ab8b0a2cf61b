#pragma once
// The text of --help, put together from the tables the program runs on: the
// names of the device's and the board's values with their meanings, the
// design checks with the sums they compare, and the fields of each CSV and
// JSON output as its writer heads them. A name, a check or a field added to
// a table is in the help with it.

#include <string>

namespace acbus {

// Lines of at most 80 columns, the last pointing to the manual page, which
// is the whole reference.
std::string help_text();

}  // namespace acbus
