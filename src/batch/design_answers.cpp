/*
 * Walks the combinations, crystals or wait-state counts of a batch request and hands the results
 * to a callback as they are computed. Checks are made on a combination's timing table, recomputed
 * at the band's fastest crystal where there is a tolerance; the solver is asked for one device at
 * a time, then for the whole bus. A RuntimeError becomes a call of the fault callback and the walk
 * goes on; with an empty callback it reaches the caller. Answers hold views of the request's
 * device labels, so the request must outlive them.
 */
#include "batch/design_answers.h"

#include <optional>
#include <vector>

#include "console/runtime_error.h"
#include "design/crystal_band.h"
#include "print/number_text.h"
#include "timings/timing_calculation.h"
#include "timings/timing_table.h"

namespace acbus {
namespace {

std::string named(std::string_view option, Single value) {
    return std::string(option) + " " + free_format_trimmed(value);
}

// The counts tried: those of --wait, read again from the arguments each time
// the search goes through them, or 0 to 15 when it gives none.
CountList counts_to_try(const BatchRequest& request) {
    if (request.wait_states.count == 0)
        return [](const std::function<void(Single)>& each) {
            for (int n = 0; n <= MOST_WAIT_STATES; ++n) each(single_from_integer(n));
        };
    // The list returned refers to the request rather than copying it, so it must not be used once
    // the request is gone.
    return [&request](const std::function<void(Single)>& each) {
        for_each_value(request.wait_states, each);
    };
}

// One answer of the solver, or its fault when `fault` takes it.
template <class Answer>
void answer_or_fault(const DesignFault& fault, const std::string& values, Answer answer) {
    // Without a fault callback the answer runs outside the try and its RuntimeError reaches the
    // caller. What the answer did before it threw stays done.
    if (!fault) return answer();
    try {
        answer();
    } catch (const RuntimeError& error) {
        fault(values, error.code());
    }
}

// Where the search for the fewest wait states at `xtal` met a fault: the
// first count tried whose table cannot be computed at the band's fastest
// crystal, named as a combination is, or the crystal alone when it is at
// fault whatever the count (no count's table computes) or none is.
std::string fewest_fault_site(Single xtal, const CountList& counts,
                              const CrystalTolerance& tolerance) {
    std::string site = named("--xtal", xtal);
    Single fastest;
    try {
        fastest = fastest_of_band(xtal, tolerance);
    } catch (const RuntimeError&) {
        return site;
    }
    std::optional<Single> faulting;
    bool any_computes = false;
    counts([&](Single count) {
        // The walk cannot be stopped from in here, so once both facts are known the remaining
        // counts are passed over without computing. With counts 0, 1 and 2 of which 1 alone fails,
        // `faulting` is 1 and --wait 1 is named; were all three to fail, the crystal would stand
        // alone.
        if (faulting && any_computes) return;
        try {
            computed_timing_table(fastest, count);
            any_computes = true;
        } catch (const RuntimeError&) {
            if (!faulting) faulting = count;
        }
    });
    if (faulting && any_computes) site += " " + named("--wait", *faulting);
    return site;
}

}  // namespace

DesignQuestion design_question(const BatchRequest& request) {
    if (!request.design.solve) return DesignQuestion::checks;
    // Crystals go before counts: with both --xtal and --wait given, the counts are merely those
    // tried for each crystal.
    if (request.xtal_mhz.count > 0) return DesignQuestion::fewest_wait_states;
    return DesignQuestion::fastest_crystal;
}

void for_each_checked(const BatchRequest& request, const CheckedCombination& checked,
                      const DesignFault& fault) {
    const BatchTimings timings = batch_timings(request.xtal_mhz, request.wait_states);
    const CrystalTolerance& tolerance = request.design.search.tolerance;
    std::vector<DeviceChecks> devices;
    // The pointers lead into the request's own device vector, and callers find a device's index
    // from them. The results beside them are overwritten for each combination, so a callback must
    // not keep the span.
    for (const DesignDevice& device : request.design.devices) devices.push_back({&device, {}});
    const auto faulted = [&](const Combination& combination, int error_code) {
        fault(
            named("--xtal", combination.xtal_mhz) + " " + named("--wait", combination.wait_states),
            error_code);
    };
    const auto check_on = [&](const Combination& combination, const TimingTable& table) {
        for (DeviceChecks& device : devices)
            device.results =
                run_checks(parameter_rows(table), combination.wait_states, device.device->values);
        checked(combination, table, devices);
    };
    const auto check = [&](const Combination& combination, const TimingTable& table) {
        // Without a tolerance the table already computed serves. With one, the checks use a second
        // table, but the combination handed on still names the nominal crystal.
        if (!has_tolerance(tolerance)) return check_on(combination, table);
        // The nominal crystal computes; the band's fastest may still not.
        std::optional<TimingTable> band;
        // The values passed are empty because the wrapper ignores them and names the nominal
        // combination itself, as for a fault in the first table.
        answer_or_fault(
            fault ? DesignFault([&](const std::string&, int code) { faulted(combination, code); })
                  : DesignFault(),
            {}, [&] {
                band = computed_timing_table(fastest_of_band(combination.xtal_mhz, tolerance),
                                             combination.wait_states);
            });
        // Called outside answer_or_fault, so that an error thrown by the callback is not reported
        // as a fault of the band. After a fault `band` is still empty and the combination is
        // skipped.
        if (band) check_on(combination, *band);
    };
    if (!fault) return for_each_computed(timings, check);
    for_each_combination(timings, check, faulted);
}

void for_each_fewest(const BatchRequest& request,
                     const std::function<void(const CrystalAnswer&)>& answered,
                     const DesignFault& fault) {
    const CountList counts = counts_to_try(request);
    const CrystalTolerance& tolerance = request.design.search.tolerance;
    const std::vector<DesignDevice>& devices = request.design.devices;
    std::vector<CrystalAnswer> found;
    for_each_value(request.xtal_mhz, [&](Single xtal) {
        found.clear();
        const auto at_site = [&](const std::string&, int code) {
            // The search for the site goes through the counts once more, which is done only when a
            // fault has come up.
            fault(fewest_fault_site(xtal, counts, tolerance), code);
        };
        answer_or_fault(fault ? DesignFault(at_site) : DesignFault(), {}, [&] {
            for (std::size_t d = 0; d < devices.size(); ++d)
                found.push_back(
                    {xtal,
                     devices[d].label,
                     fewest_wait_states(xtal, counts, std::span(devices).subspan(d, 1), tolerance),
                     {},
                     {}});
            // For a single device the bus's answer would repeat the device's own, so none is
            // added.
            if (devices.size() < 2) return;
            const FewestWaitStates bus = fewest_wait_states(xtal, counts, devices, tolerance);
            found.push_back({xtal, BOARD_LABEL, bus, devices[bus.deciding_device].label,
                             devices[bus.needed_for_device].label});
        });
        // Handed on after the solving, so an error in the callback is not taken for a fault of the
        // calculation. Answers found before a fault are handed on too.
        for (const CrystalAnswer& answer : found) answered(answer);
    });
}

void for_each_fastest(const BatchRequest& request,
                      const std::function<void(const WaitStateAnswer&)>& answered,
                      const DesignFault& fault) {
    const std::vector<DesignDevice>& devices = request.design.devices;
    std::vector<WaitStateAnswer> found;
    for_each_value(request.wait_states, [&](Single wait) {
        found.clear();
        answer_or_fault(fault, named("--wait", wait), [&] {
            for (std::size_t d = 0; d < devices.size(); ++d)
                found.push_back(
                    {wait,
                     devices[d].label,
                     fastest_crystal(wait, std::span(devices).subspan(d, 1), request.design.search),
                     {},
                     {}});
            if (devices.size() < 2) return;
            std::vector<FastestCrystal> each;
            // Copied before the bus's answer joins `found`, so that `each` has one entry for each
            // device, in the order of `devices`.
            for (const WaitStateAnswer& answer : found) each.push_back(answer.answer);
            const FastestCrystal bus =
                bus_fastest_crystal(wait, devices, each, request.design.search);
            found.push_back({wait, BOARD_LABEL, bus, devices[bus.binding_device].label,
                             devices[bus.limited_by_device].label});
        });
        for (const WaitStateAnswer& answer : found) answered(answer);
    });
}

}  // namespace acbus
