#include "design/design_solver.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus {
namespace {

// The checks of every device on the bus at one combination: the bus passes
// when each device passes.
struct BusChecks {
    std::vector<CheckResults> devices;
    bool all_pass = true;
};

// A check of one of the devices, and which.
struct Deciding {
    std::optional<CheckResult> check;
    std::size_t device = 0;
};

// Of the checks of every device, the one with the least margin and its
// device, the first of equals; only those that `takes` takes.
template <class Takes>
Deciding least_of(const BusChecks& at, const Takes& takes) {
    Deciding found;
    for (std::size_t d = 0; d < at.devices.size(); ++d)
        for (const CheckResult& r : at.devices[d].results())
            if (takes(r) && (!found.check || margin_below(r, *found.check))) found = {r, d};
    return found;
}

Deciding least_margin_of(const BusChecks& at) {
    return least_of(at, [](const CheckResult&) { return true; });
}

Deciding least_failing_of(const BusChecks& at) {
    return least_of(at, [](const CheckResult& r) { return !r.passes; });
}

// The failing check with the least margin that wait states cannot mend.
Deciding unmended_of(const BusChecks& at) {
    return least_of(
        at, [](const CheckResult& r) { return !r.passes && !mended_by_wait_states(*r.check); });
}

// One loaded table, computed again for each combination tried. Where the
// calculation is sure to end without a fault, only the rows the checks read
// are computed, each as the whole calculation computes it; elsewhere every
// row is, so that a fault is raised where the calculation raises it. Each
// crystal is checked at the fastest of its band.
struct Calculation {
    TimingTable table = loaded_timing_table();
    std::vector<const DesignValues*> values;
    CrystalTolerance tolerance;
    bool table_sure = table_sure_to_compute(table);
    std::vector<int> slots;
    // Found once: the rows lie in `table` for the life of the calculation.
    std::span<TimingRow> rows = parameter_rows(table);

    Calculation(std::span<const DesignDevice> devices, const CrystalTolerance& band)
        : tolerance(band) {
        std::vector<bool> read;
        for (const DesignDevice& device : devices) {
            values.push_back(&device.values);
            for (const int slot : slots_read(device.values)) {
                const auto at = static_cast<std::size_t>(slot);
                if (read.size() <= at) read.resize(at + 1);
                read[at] = true;
            }
        }
        for (std::size_t slot = 0; slot < read.size(); ++slot)
            if (read[slot]) slots.push_back(static_cast<int>(slot));
    }
    Calculation(const Calculation&) = delete;
    Calculation& operator=(const Calculation&) = delete;

    // Into `at`, whose room is used again: a search makes some twenty.
    void checks(Single xtal_mhz, Single wait_states, BusChecks& at) {
        const Single band_xtal = fastest_of_band(xtal_mhz, tolerance);
        const Single tosc = compute_tosc(band_xtal);
        if (table_sure && combination_sure_to_compute(band_xtal, wait_states))
            compute_timings_of(rows, slots, tosc, wait_states);
        else
            compute_timings(table, tosc, wait_states);
        at.devices.resize(values.size());
        at.all_pass = true;
        for (std::size_t d = 0; d < values.size(); ++d) {
            run_checks(rows, wait_states, *values[d], at.devices[d]);
            at.all_pass = at.all_pass && at.devices[d].all_pass;
        }
    }

    BusChecks checks(Single xtal_mhz, Single wait_states) {
        BusChecks at;
        checks(xtal_mhz, wait_states, at);
        return at;
    }
};

FewestWaitStates fewest(std::optional<Single> count, const Deciding& deciding) {
    FewestWaitStates found;
    found.wait_states = count;
    found.deciding = deciding.check;
    found.deciding_device = deciding.device;
    return found;
}

// One device as the bus's only one.
std::vector<DesignDevice> alone(const DesignValues& values) {
    return {DesignDevice{std::string(), values}};
}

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
    BusChecks checks;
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
        BusChecks at = calculation.checks(xtal_mhz, *count);
        if (at.all_pass) {
            known = {*count, std::move(at)};
            high = order_key(*count);
        } else {
            low = order_key(*count) + 1;
        }
    }
    return known;
}

// A check that wait states cannot mend fails with every count, for its
// available time does not depend on the count. Counts of 0 or less do not
// check READY, so they are searched apart from those above 0. For a crystal
// above 0 the CLKOUT period is positive and every mended time grows with the
// count, in the rounded arithmetic too; below 0 they shrink as it grows, so
// that there the least count of each kind passes when any does.
FewestWaitStates fewest_found(Calculation& calculation, Single xtal_mhz, const CountList& counts) {
    BusChecks at;
    const CountsWithin up_to_zero = counts_within(counts, BELOW_EVERY_KEY, FIRST_ABOVE_ZERO);
    if (up_to_zero.any) {
        at = calculation.checks(xtal_mhz, up_to_zero.least);
        if (at.all_pass) return fewest(up_to_zero.least, least_margin_of(at));
        if (const Deciding unmended = unmended_of(at); unmended.check)
            return fewest(std::nullopt, unmended);
        if (up_to_zero.most != up_to_zero.least) {
            at = calculation.checks(xtal_mhz, up_to_zero.most);
            if (at.all_pass) {
                const Passing first =
                    least_passing(calculation, xtal_mhz, counts, order_key(up_to_zero.least) + 1,
                                  {up_to_zero.most, at});
                return fewest(first.count, least_margin_of(first.checks));
            }
        }
    }
    const CountsWithin above_zero = counts_within(counts, FIRST_ABOVE_ZERO, ABOVE_EVERY_KEY);
    if (!above_zero.any) return fewest(std::nullopt, least_margin_of(at));

    // The most wait states first: what fails there fails with every count.
    const BusChecks most = calculation.checks(xtal_mhz, above_zero.most);
    if (!most.all_pass) {
        if (const Deciding unmended = unmended_of(most); unmended.check)
            return fewest(std::nullopt, unmended);
        return fewest(std::nullopt, least_margin_of(most));
    }
    if (compare(xtal_mhz, SINGLE_ZERO) == Ordering::less && above_zero.least != above_zero.most) {
        at = calculation.checks(xtal_mhz, above_zero.least);
        if (at.all_pass) return fewest(above_zero.least, least_margin_of(at));
    }
    const Passing first =
        least_passing(calculation, xtal_mhz, counts, FIRST_ABOVE_ZERO, {above_zero.most, most});
    return fewest(first.count, least_margin_of(first.checks));
}

}  // namespace

CheckResults checks_at(Single xtal_mhz, Single wait_states, const DesignValues& values,
                       const CrystalTolerance& tolerance) {
    const std::vector<DesignDevice> device = alone(values);
    Calculation calculation(device, tolerance);
    return calculation.checks(xtal_mhz, wait_states).devices.front();
}

CountList counts_in(std::span<const Single> counts) {
    return [counts](const std::function<void(Single)>& each) {
        for (const Single count : counts) each(count);
    };
}

FewestWaitStates fewest_wait_states(Single xtal_mhz, const CountList& counts,
                                    std::span<const DesignDevice> devices,
                                    const CrystalTolerance& tolerance) {
    Calculation calculation(devices, tolerance);
    FewestWaitStates found = fewest_found(calculation, xtal_mhz, counts);
    if (!found.wait_states) return found;
    const CountsWithin below =
        counts_within(counts, BELOW_EVERY_KEY, order_key(*found.wait_states));
    if (below.any) {
        const Deciding needed = least_failing_of(calculation.checks(xtal_mhz, below.most));
        found.needed_for = needed.check;
        found.needed_for_device = needed.device;
    }
    return found;
}

FewestWaitStates fewest_wait_states(Single xtal_mhz, const CountList& counts,
                                    const DesignValues& values, const CrystalTolerance& tolerance) {
    return fewest_wait_states(xtal_mhz, counts, alone(values), tolerance);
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

FastestCrystal fastest_crystal(Single wait_states, std::span<const DesignDevice> devices,
                               const CrystalSearch& search) {
    Calculation calculation(devices, search.tolerance);
    BusChecks fastest = calculation.checks(crystal_of_khz(search.fastest_khz), wait_states);
    FastestCrystal found;
    if (fastest.all_pass) {
        const Deciding binding = least_margin_of(fastest);
        found.khz = search.fastest_khz;
        found.binding = binding.check;
        found.binding_device = binding.device;
        found.at_crystal_limit = true;
        return found;
    }
    // passes: a crystal known to pass, 0 standing for "none yet"; fails: one
    // known to fail.
    int passes = SLOWEST_CRYSTAL_KHZ - 1;
    int fails = search.fastest_khz;
    BusChecks passing;
    BusChecks failing = std::move(fastest);
    BusChecks at;
    while (fails - passes > 1) {
        const int middle = passes + (fails - passes) / 2;
        calculation.checks(crystal_of_khz(middle), wait_states, at);
        if (at.all_pass) {
            passes = middle;
            std::swap(passing, at);
        } else {
            fails = middle;
            std::swap(failing, at);
        }
    }
    if (passes < SLOWEST_CRYSTAL_KHZ) {
        const Deciding binding = least_margin_of(failing);
        found.binding = binding.check;
        found.binding_device = binding.device;
        return found;
    }
    const Deciding binding = least_margin_of(passing);
    const Deciding limited = least_failing_of(failing);
    found.khz = passes;
    found.binding = binding.check;
    found.binding_device = binding.device;
    found.limited_by = limited.check;
    found.limited_by_device = limited.device;
    return found;
}

FastestCrystal bus_fastest_crystal(Single wait_states, std::span<const DesignDevice> devices,
                                   std::span<const FastestCrystal> each,
                                   const CrystalSearch& search) {
    std::optional<int> slowest = search.fastest_khz;
    for (const FastestCrystal& answer : each)
        if (!answer.khz || *answer.khz < *slowest) slowest = answer.khz;
    Calculation calculation(devices, search.tolerance);
    FastestCrystal found;
    // With no crystal for the bus, the checks that stop it are those of
    // 0.001 MHz, where the search for it would end.
    const Deciding binding = least_margin_of(
        calculation.checks(crystal_of_khz(slowest.value_or(SLOWEST_CRYSTAL_KHZ)), wait_states));
    found.binding = binding.check;
    found.binding_device = binding.device;
    if (!slowest) return found;
    found.khz = slowest;
    if (*slowest == search.fastest_khz) {
        found.at_crystal_limit = true;
        return found;
    }
    const Deciding limited =
        least_failing_of(calculation.checks(crystal_of_khz(*slowest + 1), wait_states));
    found.limited_by = limited.check;
    found.limited_by_device = limited.device;
    return found;
}

FastestCrystal fastest_crystal(Single wait_states, const DesignValues& values,
                               const CrystalSearch& search) {
    return fastest_crystal(wait_states, alone(values), search);
}

}  // namespace acbus
