#include "design/design_solver.h"

#include <cstdint>

#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus {
namespace {

// One loaded table, computed again for each combination tried: compute_timings
// writes every value, so nothing of the last combination stays. Each crystal
// is checked at the fastest of its band.
struct Calculation {
    TimingTable table = loaded_timing_table();
    const DesignValues& values;
    CrystalTolerance tolerance;

    Calculation(const DesignValues& given, const CrystalTolerance& band)
        : values(given), tolerance(band) {}

    CheckResults checks(Single xtal_mhz, Single wait_states) {
        compute_timings(table, compute_tosc(fastest_of_band(xtal_mhz, tolerance)), wait_states);
        return run_checks(parameter_rows(table), wait_states, values);
    }
};

// A count's place in the order of the values: the pattern holds the
// magnitude in order, the sign apart. Counts of 0 or less lie below
// FIRST_ABOVE_ZERO, the least key of a count above 0.
std::int64_t order_key(Single count) {
    const std::int64_t magnitude = count.pattern() & 0x7fffffffu;
    return count.negative() ? -magnitude : magnitude;
}
constexpr std::int64_t FIRST_ABOVE_ZERO = 1;
constexpr std::int64_t BELOW_EVERY_KEY = -(std::int64_t{1} << 31);
constexpr std::int64_t ABOVE_EVERY_KEY = std::int64_t{1} << 31;

// The least and the most of the counts whose keys lie in [low, high).
struct CountsWithin {
    bool any = false;
    Single least;
    Single most;
};

CountsWithin counts_within(const CountList& counts, std::int64_t low, std::int64_t high) {
    CountsWithin found;
    counts([&](Single count) {
        const std::int64_t key = order_key(count);
        if (key < low || key >= high) return;
        if (!found.any || key < order_key(found.least)) found.least = count;
        if (!found.any || key > order_key(found.most)) found.most = count;
        found.any = true;
    });
    return found;
}

struct Passing {
    Single count;
    CheckResults checks;
};

// Of the counts with keys in [low, high), the least in the upper half of the
// keys, or when it holds none, the most in the lower half.
std::optional<Single> next_to_try(const CountList& counts, std::int64_t low, std::int64_t high) {
    const std::int64_t middle = low + (high - low) / 2;
    const CountsWithin upper = counts_within(counts, middle, high);
    if (upper.any) return upper.least;
    const CountsWithin lower = counts_within(counts, low, middle);
    if (lower.any) return lower.most;
    return std::nullopt;
}

// The least count that passes of those with keys from `low` to `known`'s,
// which passes, where every count below `low` fails and a count that passes
// makes every greater one pass. Halving the keys, not the counts, needs
// nothing held: each step goes through the counts again for the one to try.
Passing least_passing(Calculation& calculation, Single xtal_mhz, const CountList& counts,
                      std::int64_t low, Passing known) {
    // The counts with keys in [low, high) are yet to be tried; between high
    // and known's key there are none.
    std::int64_t high = order_key(known.count);
    while (low < high) {
        const std::optional<Single> count = next_to_try(counts, low, high);
        if (!count) break;
        const CheckResults at = calculation.checks(xtal_mhz, *count);
        if (at.all_pass) {
            known = {*count, at};
            high = order_key(*count);
        } else {
            low = order_key(*count) + 1;
        }
    }
    return known;
}

}  // namespace

CheckResults checks_at(Single xtal_mhz, Single wait_states, const DesignValues& values,
                       const CrystalTolerance& tolerance) {
    Calculation calculation(values, tolerance);
    return calculation.checks(xtal_mhz, wait_states);
}

CountList counts_in(std::span<const Single> counts) {
    return [counts](const std::function<void(Single)>& each) {
        for (const Single count : counts) each(count);
    };
}

// A check that wait states cannot mend fails with every count, for its
// available time does not depend on the count. Counts of 0 or less do not
// check READY, so they are searched apart from those above 0. For a crystal
// above 0 the CLKOUT period is positive and every mended time grows with the
// count, in the rounded arithmetic too; below 0 they shrink as it grows, so
// that there the least count of each kind passes when any does.
namespace {

FewestWaitStates fewest_found(Calculation& calculation, Single xtal_mhz, const CountList& counts) {
    CheckResults at;
    const CountsWithin up_to_zero = counts_within(counts, BELOW_EVERY_KEY, FIRST_ABOVE_ZERO);
    if (up_to_zero.any) {
        at = calculation.checks(xtal_mhz, up_to_zero.least);
        if (at.all_pass) return {up_to_zero.least, least_margin(at.results()), std::nullopt};
        if (auto unmended = unmended_failure(at.results()))
            return {std::nullopt, unmended, std::nullopt};
        if (up_to_zero.most != up_to_zero.least) {
            at = calculation.checks(xtal_mhz, up_to_zero.most);
            if (at.all_pass) {
                const Passing first =
                    least_passing(calculation, xtal_mhz, counts, order_key(up_to_zero.least) + 1,
                                  {up_to_zero.most, at});
                return {first.count, least_margin(first.checks.results()), std::nullopt};
            }
        }
    }
    const CountsWithin above_zero = counts_within(counts, FIRST_ABOVE_ZERO, ABOVE_EVERY_KEY);
    if (!above_zero.any) return {std::nullopt, least_margin(at.results()), std::nullopt};

    // The most wait states first: what fails there fails with every count.
    const CheckResults most = calculation.checks(xtal_mhz, above_zero.most);
    if (!most.all_pass) {
        if (auto unmended = unmended_failure(most.results()))
            return {std::nullopt, unmended, std::nullopt};
        return {std::nullopt, least_margin(most.results()), std::nullopt};
    }
    if (compare(xtal_mhz, SINGLE_ZERO) == Ordering::less && above_zero.least != above_zero.most) {
        at = calculation.checks(xtal_mhz, above_zero.least);
        if (at.all_pass) return {above_zero.least, least_margin(at.results()), std::nullopt};
    }
    const Passing first =
        least_passing(calculation, xtal_mhz, counts, FIRST_ABOVE_ZERO, {above_zero.most, most});
    return {first.count, least_margin(first.checks.results()), std::nullopt};
}

}  // namespace

FewestWaitStates fewest_wait_states(Single xtal_mhz, const CountList& counts,
                                    const DesignValues& values, const CrystalTolerance& tolerance) {
    Calculation calculation(values, tolerance);
    FewestWaitStates found = fewest_found(calculation, xtal_mhz, counts);
    if (!found.wait_states) return found;
    const CountsWithin below =
        counts_within(counts, BELOW_EVERY_KEY, order_key(*found.wait_states));
    if (below.any)
        found.needed_for = least_failing(calculation.checks(xtal_mhz, below.most).results());
    return found;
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

FastestCrystal fastest_crystal(Single wait_states, const DesignValues& values,
                               const CrystalSearch& search) {
    Calculation calculation(values, search.tolerance);
    const CheckResults fastest =
        calculation.checks(crystal_of_khz(search.fastest_khz), wait_states);
    if (fastest.all_pass)
        return {search.fastest_khz, least_margin(fastest.results()), std::nullopt, true};
    // passes: a crystal known to pass, 0 standing for "none yet"; fails: one
    // known to fail.
    int passes = SLOWEST_CRYSTAL_KHZ - 1;
    int fails = search.fastest_khz;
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
    if (passes < SLOWEST_CRYSTAL_KHZ)
        return {std::nullopt, least_margin(failing.results()), std::nullopt};
    return {passes, least_margin(passing.results()), least_failing(failing.results())};
}

}  // namespace acbus
