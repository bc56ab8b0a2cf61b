#pragma once
// The timings as records, one for each parameter and combination, with the
// fields xtal_mhz, wait_states, parameter, bound, ns, description and
// exact_ns: CSV after RFC 4180 (a header line, CR LF line ends), or one
// JSON array of objects, one a line. exact_ns is the shortest decimal that
// reads back to the computed value, where ns is the screen's one decimal.

#include <array>
#include <string_view>

#include "batch/combination_timings.h"
#include "batch/format_text.h"

namespace acbus {

// The fields of a record, in the order of the CSV's columns. exact_ns comes
// last, so that the columns before it stay where scripts written for the
// one-decimal text find them.
inline constexpr std::array<std::string_view, 7> TIMING_FIELDS = {
    "xtal_mhz", "wait_states", "parameter", "bound", "ns", "description", "exact_ns"};

void write_csv(const BatchTimings& timings, TextPieces& out);
void write_json(const BatchTimings& timings, TextPieces& out);

}  // namespace acbus
