#pragma once
// The computed timings of a batch run as text for standard output: the
// report's lines, a table, CSV or JSON. Every timing is the text the screen
// shows for it; the crystal and the wait states are written in free format as
// the report file writes them, without the blanks around them.

#include <optional>
#include <string_view>

#include "batch/combination_timings.h"
#include "batch/format_text.h"
#include "batch/output_format.h"

namespace acbus {

// A picture or a page is headed by `title` when one is given.
void write_timings(const BatchTimings& timings, OutputFormat format,
                   std::optional<std::string_view> title, const TextOutput& output);

}  // namespace acbus
