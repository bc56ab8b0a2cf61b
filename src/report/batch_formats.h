#pragma once
// The computed timings of a batch run as text: the report's lines, a table
// with one column per combination, CSV or JSON. Every timing is the text the
// screen shows for it; the crystal and the wait states are written as the
// report file writes them.

#include <functional>
#include <string_view>

#include "report/batch_timings.h"
#include "report/command_line.h"

namespace acbus {

// Receives the text in pieces of some tens of kilobytes.
using TextOutput = std::function<void(std::string_view)>;

void write_timings(const BatchTimings& timings, OutputFormat format, const TextOutput& output);

// A value in free format without its sign position: "16", "-16", ".5", "1E+07".
std::string free_format_trimmed(Single value);

}  // namespace acbus
