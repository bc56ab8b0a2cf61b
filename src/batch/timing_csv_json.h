#pragma once
// The timings as records, one for each parameter and combination, with the
// fields xtal_mhz, wait_states, parameter, bound, ns, description and
// exact_ns: CSV after RFC 4180 (a header line, CR LF line ends), or one
// JSON array of objects, one a line. exact_ns is the shortest decimal that
// reads back to the computed value, where ns is the screen's one decimal.

#include "batch/combination_timings.h"
#include "batch/format_text.h"

namespace acbus {

void write_csv(const BatchTimings& timings, TextPieces& out);
void write_json(const BatchTimings& timings, TextPieces& out);

}  // namespace acbus
