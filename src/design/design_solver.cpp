#include "design/design_solver.h"

#include <algorithm>
#include <vector>

#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus {
namespace {

// One loaded table, computed again for each combination tried: compute_timings
// writes every value, so nothing of the last combination stays.
struct Calculation {
    TimingTable table{};
    const DesignValues& values;

    explicit Calculation(const DesignValues& given) : values(given) { load_timing_table(table); }

    CheckResults checks(Single xtal_mhz, Single wait_states) {
        compute_timings(table, compute_tosc(xtal_mhz), wait_states);
        return run_checks(parameter_rows(table), wait_states, values);
    }
};

bool ascending(Single a, Single b) {
    return compare(a, b) == Ordering::less;
}

}  // namespace

CheckResults checks_at(Single xtal_mhz, Single wait_states, const DesignValues& values) {
    Calculation calculation(values);
    return calculation.checks(xtal_mhz, wait_states);
}

FewestWaitStates fewest_wait_states(Single xtal_mhz, std::span<const Single> counts,
                                    const DesignValues& values) {
    std::vector<Single> tried(counts.begin(), counts.end());
    std::sort(tried.begin(), tried.end(), ascending);
    tried.erase(std::unique(tried.begin(), tried.end()), tried.end());
    Calculation calculation(values);

    // Counts of 0 or less one by one: READY is not checked there, so the
    // checks made differ from those above 0. A failure that wait states cannot
    // mend fails with every count.
    std::size_t first_above_zero = 0;
    CheckResults at;
    for (; first_above_zero < tried.size(); ++first_above_zero) {
        const Single count = tried[first_above_zero];
        if (compare(count, SINGLE_ZERO) == Ordering::greater) break;
        at = calculation.checks(xtal_mhz, count);
        if (at.all_pass) return {count, least_margin(at.results())};
        if (auto unmended = unmended_failure(at.results())) return {std::nullopt, unmended};
    }
    if (first_above_zero == tried.size()) return {std::nullopt, least_margin(at.results())};

    // Above 0 the same checks are made for every count. The most wait states
    // first: what fails there fails with every count.
    const CheckResults last = calculation.checks(xtal_mhz, tried.back());
    if (!last.all_pass) {
        if (auto unmended = unmended_failure(last.results())) return {std::nullopt, unmended};
        return {std::nullopt, least_margin(last.results())};
    }
    // A mended time only grows with the count for a crystal above 0, where
    // the CLKOUT period is positive: the first count that passes is found by
    // halving. Below 0 the times shrink as the count grows, and the counts
    // are tried one by one.
    if (compare(xtal_mhz, SINGLE_ZERO) == Ordering::less) {
        for (std::size_t i = first_above_zero; i + 1 < tried.size(); ++i) {
            at = calculation.checks(xtal_mhz, tried[i]);
            if (at.all_pass) return {tried[i], least_margin(at.results())};
        }
        return {tried.back(), least_margin(last.results())};
    }
    // tried[passes] passes; every count below tried[fails + 1] fails (fails
    // may stand just before the counts above 0, which is not tried).
    std::size_t fails = first_above_zero;  // one past the count known to fail
    std::size_t passes = tried.size() - 1;
    CheckResults passing = last;
    while (passes > fails) {
        const std::size_t middle = fails + (passes - fails) / 2;
        at = calculation.checks(xtal_mhz, tried[middle]);
        if (at.all_pass) {
            passes = middle;
            passing = at;
        } else {
            fails = middle + 1;
        }
    }
    return {tried[passes], least_margin(passing.results())};
}

std::string khz_text(int khz) {
    std::string text = std::to_string(khz / 1000);
    std::string fraction = std::to_string(1000 + khz % 1000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

Single crystal_of_khz(int khz) {
    return divide(single_from_integer(khz), single_from_integer(1000));
}

FastestCrystal fastest_crystal(Single wait_states, const DesignValues& values) {
    Calculation calculation(values);
    const CheckResults fastest =
        calculation.checks(crystal_of_khz(FASTEST_CRYSTAL_KHZ), wait_states);
    if (fastest.all_pass) return {FASTEST_CRYSTAL_KHZ, least_margin(fastest.results())};
    // passes: a crystal known to pass, 0 standing for "none yet"; fails: one
    // known to fail.
    int passes = SLOWEST_CRYSTAL_KHZ - 1;
    int fails = FASTEST_CRYSTAL_KHZ;
    CheckResults passing;
    CheckResults failing = fastest;
    while (fails - passes > 1) {
        const int middle = passes + (fails - passes) / 2;
        CheckResults at = calculation.checks(crystal_of_khz(middle), wait_states);
        if (at.all_pass) {
            passes = middle;
            passing = at;
        } else {
            fails = middle;
            failing = at;
        }
    }
    if (passes < SLOWEST_CRYSTAL_KHZ) return {std::nullopt, least_margin(failing.results())};
    return {passes, least_margin(passing.results())};
}

}  // namespace acbus
