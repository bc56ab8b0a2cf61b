#pragma once
// The 32 external-bus AC timing parameters of the 8XC196KC, each a formula in
// the oscillator period TOSC, in a fixed table closed by an end row.

#include <array>
#include <span>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

struct TimingRow {
    std::string_view label;  // 10 characters for a parameter, trailing blanks included
    Single tosc_factor;
    Single offset_ns;  // subtracted; a negative offset adds
    Single wait_flag;  // 1: one more CLKOUT period for every wait state
    std::string_view description;
    Single value_ns;  // computed; zero until then
};

inline constexpr int TIMING_ROW_CAPACITY = 41;
inline constexpr std::string_view END_LABEL = "X";

using TimingTable = std::array<TimingRow, TIMING_ROW_CAPACITY>;

inline bool is_end_row(const TimingRow& row) {
    return row.label == END_LABEL;
}

// Fills an empty table: the parameters from slot 0, then the end row.
void load_timing_table(TimingTable& table);

// A table loaded once for the whole run, for every combination to start from
// a copy of.
const TimingTable& loaded_timing_table();

// The parameters of a loaded table in slot order: every row before the end
// row (all 32 of them), and neither the end row nor the empty slots after it.
std::span<const TimingRow> parameter_rows(const TimingTable& table);
std::span<TimingRow> parameter_rows(TimingTable& table);

}  // namespace acbus
