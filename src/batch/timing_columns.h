#pragma once
// The timings as a table: one row per parameter, one column per combination
// headed by its crystal and wait states, each value in the screen's field.

#include <optional>

#include "batch/combination_timings.h"
#include "batch/format_text.h"
#include "console/argument_sources.h"

namespace acbus {

// With `explained`, under each timing's line the work of each combination,
// indented, after the combination's heading where there are several.
void write_table(const BatchTimings& timings, std::optional<MessageCharset> explained,
                 TextPieces& out);

}  // namespace acbus
