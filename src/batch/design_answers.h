#pragma once
// The design checks and the solver's answers for a batch run: every
// combination or question computed before anything is written, and each
// fault of the calculation kept with the values that raised it. The checks
// are computed again wherever they are written, as the timings are, so that
// a run holds none of them whole; the solver's answers, one for each value
// of a list, are kept.

#include <functional>
#include <string>
#include <vector>

#include "batch/combination_timings.h"
#include "batch/command_line.h"
#include "design/design_checks.h"
#include "design/design_solver.h"

namespace acbus {

struct CrystalAnswer {
    Single xtal_mhz;
    FewestWaitStates answer;
};

struct WaitStateAnswer {
    Single wait_states;
    FastestCrystal answer;
};

struct DesignFailure {
    std::string values;  // "--xtal 0 --wait 1", "--xtal 0", "--wait 1E+38"
    int error_code;
};

struct DesignAnswers {
    enum class Kind { checks, fewest_wait_states, fastest_crystal };
    Kind kind = Kind::checks;
    std::vector<CrystalAnswer> fewest;
    std::vector<WaitStateAnswer> fastest;
    std::vector<DesignFailure> failures;
    // Every check passed, or every question has an answer.
    bool all_met = true;
};

DesignAnswers answer_design(const BatchRequest& request);

// The checks of every combination in order, each computed again.
using CheckedCombination = std::function<void(const Combination&, const CheckResults&)>;
void for_each_checked(const BatchRequest& request, const CheckedCombination& checked);

}  // namespace acbus
