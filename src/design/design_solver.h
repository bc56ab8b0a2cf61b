#pragma once
// The questions a designer asks of the checks: the fewest wait states a
// memory needs at a crystal, and the fastest crystal it allows at a number of
// wait states. Both are answered with the program's own timing calculation,
// and a fault of that calculation (a crystal of 0, an overflow) is raised as
// the calculation raises it.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "design/crystal_band.h"
#include "design/design_checks.h"
#include "design/design_values.h"
#include "numbers/single.h"

namespace acbus {

// The counts tried when none are given: 0 to 15.
inline constexpr int MOST_WAIT_STATES = 15;

struct FewestWaitStates {
    // The fewest of the counts tried with which every check passes; nothing
    // when none does.
    std::optional<Single> wait_states;
    // With a count: the check with the least margin there. Without: the
    // failing check that wait states cannot mend, or when every failing check
    // could be mended, the one with the least margin at the most wait states
    // tried. Nothing when no check is made.
    std::optional<CheckResult> deciding;
    // With a count: of the checks that fail at the count tried just below it,
    // the one with the least margin, which the count was needed for.
    // Nothing at the least count tried, or without a count.
    std::optional<CheckResult> needed_for;
    // Of several devices, the ones whose checks `deciding` and `needed_for`
    // are.
    std::size_t deciding_device = 0;
    std::size_t needed_for_device = 0;
};

// The wait-state counts to try: each of them handed to `each`, in any order,
// repeats allowed. The search goes through them as often as it needs, so that
// it holds none of them however many there are.
using CountList = std::function<void(const std::function<void(Single)>& each)>;

// The counts of a span, which must outlive the list.
CountList counts_in(std::span<const Single> counts);

// Each of `counts` is tried as a wait-state count, every check made at the
// fastest crystal of `xtal_mhz`'s band.
FewestWaitStates fewest_wait_states(Single xtal_mhz, const CountList& counts,
                                    const DesignValues& values,
                                    const CrystalTolerance& tolerance = {});
// The same for the devices on one bus, which has one count for all: the
// fewest with which every device passes, decided as for one device over the
// checks of all of them.
FewestWaitStates fewest_wait_states(Single xtal_mhz, const CountList& counts,
                                    std::span<const DesignDevice> devices,
                                    const CrystalTolerance& tolerance = {});

// The crystals searched: every whole number of thousandths of a MHz from
// 0.001 to 1000 (or the bound a run gives), each the Single an entry of that
// decimal gives.
inline constexpr int SLOWEST_CRYSTAL_KHZ = 1;
inline constexpr int FASTEST_CRYSTAL_KHZ = 1000000;
// The most a run may set the bound to, so that every kHz fits an int.
inline constexpr int MOST_CRYSTAL_KHZ = 1000000000;

// How the fastest crystal is searched: the nominal crystals up to
// `fastest_khz`, each checked at the fastest crystal of its band.
struct CrystalSearch {
    CrystalTolerance tolerance;
    int fastest_khz = FASTEST_CRYSTAL_KHZ;
};
Single crystal_of_khz(int khz);
// 14634 kHz is "14.634", 24000 "24", 1 "0.001": the decimal that an entry
// reads as the crystal tried.
std::string khz_text(int khz);

struct FastestCrystal {
    // The fastest nominal crystal with which every check passes, in kHz; a
    // check fails at 1 kHz more (unless it is the search's bound). Nothing
    // when a check fails even at 0.001 MHz.
    std::optional<int> khz;
    // The check with the least margin at that crystal, or at 0.001 MHz when
    // there is none. Nothing when no check is made.
    std::optional<CheckResult> binding;
    // With a crystal below the bound: of the checks that fail at 1 kHz more,
    // the one with the least margin. At the bound nothing, and
    // `at_crystal_limit` says so.
    std::optional<CheckResult> limited_by;
    bool at_crystal_limit = false;
    // Of several devices, the ones whose checks `binding` and `limited_by`
    // are.
    std::size_t binding_device = 0;
    std::size_t limited_by_device = 0;
};

// Found by halving: every available time grows as the crystal slows, in the
// rounded arithmetic too, since each step of the calculation is a rounding
// of a monotone function (with wait states of 0 or more).
// The band's fastest crystal grows with the nominal one, as a rounding of a
// monotone product.
FastestCrystal fastest_crystal(Single wait_states, const DesignValues& values,
                               const CrystalSearch& search = {});
// The fastest crystal with which every device on one bus passes.
FastestCrystal fastest_crystal(Single wait_states, std::span<const DesignDevice> devices,
                               const CrystalSearch& search = {});
// The same from each device's own answer, `each` in the order of `devices`:
// the slowest of them, for every device passes at each crystal below its own
// and fails above it; two calculations where the search takes some twenty.
FastestCrystal bus_fastest_crystal(Single wait_states, std::span<const DesignDevice> devices,
                                   std::span<const FastestCrystal> each,
                                   const CrystalSearch& search = {});

// The checks at one combination, by the program's calculation, made at the
// fastest crystal of `xtal_mhz`'s band.
CheckResults checks_at(Single xtal_mhz, Single wait_states, const DesignValues& values,
                       const CrystalTolerance& tolerance = {});

}  // namespace acbus
