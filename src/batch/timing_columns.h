#pragma once
// The timings as a table: one row per parameter, one column per combination
// headed by its crystal and wait states, each value in the screen's field.

#include "batch/combination_timings.h"
#include "batch/format_text.h"

namespace acbus {

void write_table(const BatchTimings& timings, TextPieces& out);

}  // namespace acbus
