#pragma once
// The design checks and the solver's answers as text: a table for a reader,
// with every time to one decimal, or CSV and JSON for a script, with every
// time as the shortest decimal that reads back to the same binary64.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "batch/command_line/command_line.h"
#include "batch/design_answers.h"
#include "batch/format_text.h"

namespace acbus {

// The fields of the CSV and JSON records: of the checks of each combination,
// of the fewest wait states for each crystal, and of the fastest crystal for
// each wait-state count.
inline constexpr std::array<std::string_view, 10> CHECK_FIELDS = {
    "xtal_mhz", "wait_states",           "check",  "available_ns",  "required_ns", "margin_ns",
    "result",   "mended_by_wait_states", "device", "xtal_worst_mhz"};
inline constexpr std::array<std::string_view, 7> FEWEST_WAIT_STATES_FIELDS = {
    "xtal_mhz", "wait_states", "check", "margin_ns", "needed_for", "device", "xtal_worst_mhz"};
inline constexpr std::array<std::string_view, 7> FASTEST_CRYSTAL_FIELDS = {
    "wait_states", "xtal_mhz", "check", "margin_ns", "limited_by", "device", "xtal_worst_mhz"};

// What the first time through a design run finds, so that the second can
// write it: whether a fault kept any answer from being computed, and whether
// every check passed (or every question has an answer).
class DesignSurvey {
  public:
    bool faulted = false;
    bool all_met = true;

  private:
    // For the table of the solver's answers, the width of each column: the
    // writer's own measure.
    std::vector<std::size_t> widths_;

    friend DesignSurvey survey_design(const BatchRequest& request, const DesignFault& fault);
    friend void write_design(const BatchRequest& request, const DesignSurvey& survey,
                             const TextOutput& output);
};

// Every answer computed once, each fault to `fault` as it comes.
DesignSurvey survey_design(const BatchRequest& request, const DesignFault& fault);

// Every answer computed again and written, for a run whose survey found no
// fault.
void write_design(const BatchRequest& request, const DesignSurvey& survey,
                  const TextOutput& output);

}  // namespace acbus
