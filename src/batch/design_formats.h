#pragma once
// The design checks and the solver's answers as text: a table for a reader,
// with every time to one decimal, or CSV and JSON for a script, with every
// time as the shortest decimal that reads back to the same binary64.

#include "batch/command_line.h"
#include "batch/design_answers.h"
#include "batch/format_text.h"

namespace acbus {

void write_design(const BatchRequest& request, const DesignAnswers& answers,
                  const TextOutput& output);

}  // namespace acbus
