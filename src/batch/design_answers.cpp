#include "batch/design_answers.h"

#include "batch/format_text.h"
#include "console/runtime_error.h"
#include "timings/timing_table.h"

namespace acbus {
namespace {

std::string named(std::string_view option, Single value) {
    return std::string(option) + " " + free_format_trimmed(value);
}

void answer_checks(const BatchRequest& request, DesignAnswers& answers) {
    const BatchTimings timings = batch_timings(request.xtal_mhz, request.wait_states);
    for_each_combination(
        timings,
        [&](const Combination& combination, const TimingTable& table) {
            const CheckResults made =
                run_checks(parameter_rows(table), combination.wait_states, request.design.values);
            answers.all_met = answers.all_met && made.all_pass;
        },
        [&](const Combination& combination, int error_code) {
            answers.failures.push_back({named("--xtal", combination.xtal_mhz) + " " +
                                            named("--wait", combination.wait_states),
                                        error_code});
        });
}

// The counts tried when --wait gives none: 0 to 15.
std::vector<Single> counts_to_try(const BatchRequest& request) {
    std::vector<Single> counts;
    if (request.wait_states.count == 0)
        for (int n = 0; n <= MOST_WAIT_STATES; ++n) counts.push_back(single_from_integer(n));
    for_each_value(request.wait_states, [&](Single count) { counts.push_back(count); });
    return counts;
}

void answer_fewest(const BatchRequest& request, DesignAnswers& answers) {
    const std::vector<Single> counts = counts_to_try(request);
    for_each_value(request.xtal_mhz, [&](Single xtal) {
        try {
            CrystalAnswer found{xtal, fewest_wait_states(xtal, counts, request.design.values)};
            answers.all_met = answers.all_met && found.answer.wait_states.has_value();
            answers.fewest.push_back(found);
        } catch (const RuntimeError& error) {
            answers.failures.push_back({named("--xtal", xtal), error.code()});
        }
    });
}

void answer_fastest(const BatchRequest& request, DesignAnswers& answers) {
    for_each_value(request.wait_states, [&](Single wait) {
        try {
            WaitStateAnswer found{wait, fastest_crystal(wait, request.design.values)};
            answers.all_met = answers.all_met && found.answer.khz.has_value();
            answers.fastest.push_back(found);
        } catch (const RuntimeError& error) {
            answers.failures.push_back({named("--wait", wait), error.code()});
        }
    });
}

}  // namespace

DesignAnswers answer_design(const BatchRequest& request) {
    DesignAnswers answers;
    if (!request.design.solve) {
        answers.kind = DesignAnswers::Kind::checks;
        answer_checks(request, answers);
    } else if (request.xtal_mhz.count > 0) {
        answers.kind = DesignAnswers::Kind::fewest_wait_states;
        answer_fewest(request, answers);
    } else {
        answers.kind = DesignAnswers::Kind::fastest_crystal;
        answer_fastest(request, answers);
    }
    return answers;
}

void for_each_checked(const BatchRequest& request, const CheckedCombination& checked) {
    const BatchTimings timings = batch_timings(request.xtal_mhz, request.wait_states);
    for_each_computed(timings, [&](const Combination& combination, const TimingTable& table) {
        checked(combination,
                run_checks(parameter_rows(table), combination.wait_states, request.design.values));
    });
}

}  // namespace acbus
