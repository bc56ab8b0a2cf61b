/*
 * Turns the results of the design checks into pictures under the bus cycles and into plots against
 * crystal frequency. A picture takes its place from the cycle's intervals and its numbers and
 * texts from the check's result. The plots start with one entry per result, in the same order, and
 * are then filled by running the checks again at evenly spaced crystals, which are matched back to
 * their plots by the check they point to.
 */
#include "pictures/check_pictures.h"

#include <algorithm>
#include <cmath>

#include "design/check_text.h"
#include "design/design_solver.h"
#include "numbers/binary64.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// Samples of a plot, evenly spaced in whole kHz.
constexpr int PLOT_SAMPLES = 60;

// The intervals carry trimmed names, so a padded label must be trimmed to match one.
const Interval* interval_of(const BusCycle& cycle, std::string_view label) {
    return interval_named(cycle, trimmed(label));
}

// Once this returns true, the intervals of the check's parameters can be dereferenced without a
// null test.
bool holds_all(const BusCycle& cycle, const DesignCheck& check) {
    for (std::string_view label : parameters_of(check))
        if (!interval_of(cycle, label)) return false;
    return true;
}

// "TAVDV max - latch - buffer", as the check computes it.
std::string how_made(const DesignCheck& check) {
    std::string text;
    for (std::string_view label : parameters_of(check)) {
        if (!text.empty()) text += " + ";
        text += trimmed(label);
    }
    for (const std::optional<DesignValue>& added : added_of(check))
        text += " + " + std::string(name_of(*added).name);
    for (const std::optional<DesignValue>& delay : delays_of(check))
        if (delay) text += " - " + std::string(name_of(*delay).name);
    return text;
}

}  // namespace

std::vector<CheckPicture> check_pictures(const CheckResults& results,
                                         const std::vector<BusCycle>& cycles) {
    std::vector<CheckPicture> pictures;
    for (const CheckResult& r : results.results()) {
        const DesignCheck& check = *r.check;
        // The order of the cycles decides where a check goes, as the first that fits ends the
        // search. One with TAVDV max fits only a read cycle; a check that fits none gets no
        // picture.
        for (const BusCycle& cycle : cycles) {
            if (!holds_all(cycle, check)) continue;
            const std::string required_name(name_of(check.required).name);
            pictures.push_back({std::string(check.name), cycle.kind,
                                first_event(*interval_of(cycle, parameters_of(check).front())),
                                r.available_ns, full_decimal(r.available_ns),
                                how_made(check) + " " + available_text(r) + " ns", required_name,
                                r.required_ns, full_decimal(r.required_ns),
                                required_name + " " + required_text(r) + " ns", r.passes,
                                full_decimal(r.margin_ns), "margin " + margin_text(r) + " ns"});
            break;
        }
    }
    return pictures;
}

// Both ends count as within.
bool within_searched_crystals(Single xtal_mhz, int fastest_khz) {
    const double mhz = to_binary64(xtal_mhz);
    return mhz >= to_binary64(crystal_of_khz(SLOWEST_CRYSTAL_KHZ)) &&
           mhz <= to_binary64(crystal_of_khz(fastest_khz));
}

std::vector<CheckPlot> check_plots(Single xtal_mhz, Single wait_states, const DesignValues& values,
                                   const CheckResults& results, std::optional<int> fastest_khz,
                                   const CrystalSearch& search) {
    std::vector<CheckPlot> plots;
    if (!within_searched_crystals(xtal_mhz, search.fastest_khz)) return plots;
    const double drawn = to_binary64(xtal_mhz);
    // Without an answer from the solver the drawn crystal stands in for it, so the range is built
    // around that alone.
    const double fastest = fastest_khz ? *fastest_khz / 1000.0 : drawn;
    // From half the slower to one and a half times the faster of the two,
    // both within the searched crystals, so that each fits an int.
    const int from_khz =
        std::max(SLOWEST_CRYSTAL_KHZ, static_cast<int>(std::floor(std::min(drawn, fastest) * 500)));
    // The bound is applied as a double, before the cast. Crystals of 16 and 20 MHz give 8000 to
    // 30000 kHz.
    const int to_khz = static_cast<int>(std::min(static_cast<double>(search.fastest_khz),
                                                 std::ceil(std::max(drawn, fastest) * 1500)));
    for (const CheckResult& r : results.results())
        plots.push_back(
            {std::string(r.check->name),
             r.required_ns,
             std::string(name_of(r.check->required).name) + " " + required_text(r) + " ns",
             {},
             {},
             drawn,
             r.available_ns,
             fastest_khz ? std::optional<double>(fastest) : std::nullopt});
    // Both ends are sampled, which makes 61 points.
    for (int i = 0; i <= PLOT_SAMPLES; ++i) {
        // The product is formed in long long so that it cannot overflow an int. From 8000 to 30000
        // kHz, sample 1 is 8000 + 22000 / 60, cut to 8366. A range narrower than 60 kHz repeats
        // some crystals.
        const int khz =
            from_khz +
            static_cast<int>((static_cast<long long>(to_khz - from_khz) * i) / PLOT_SAMPLES);
        const CheckResults at =
            checks_at(crystal_of_khz(khz), wait_states, values, search.tolerance);
        for (std::size_t p = 0; p < plots.size(); ++p) {
            for (const CheckResult& r : at.results()) {
                // Plot p belongs to result p, so its check identifies it whatever the order of the
                // new results. The frequency and the time are added together, which keeps the two
                // lists equal in length.
                if (r.check != results.results()[p].check) continue;
                plots[p].xtal_mhz.push_back(khz / 1000.0);
                plots[p].available_ns.push_back(r.available_ns);
            }
        }
    }
    return plots;
}

}  // namespace acbus
