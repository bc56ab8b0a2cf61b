#pragma once
// The timings as records, one for each parameter and combination, with the
// fields xtal_mhz, wait_states, parameter, bound, ns and description: CSV
// after RFC 4180 (a header line, CR LF line ends), or one JSON array of
// objects, one a line.

#include "batch/combination_timings.h"
#include "batch/format_text.h"

namespace acbus {

void write_csv(const BatchTimings& timings, TextPieces& out);
void write_json(const BatchTimings& timings, TextPieces& out);

}  // namespace acbus
