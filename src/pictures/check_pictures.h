#pragma once
// The design checks in pictures: each check under the cycle that holds its
// timings, the chip's available time over the memory's required time from
// the same edge; and for the page, each check's available time against the
// crystal frequency.

#include <optional>
#include <string>
#include <vector>

#include "design/design_checks.h"
#include "design/design_solver.h"
#include "design/design_values.h"
#include "numbers/single.h"
#include "pictures/bus_cycle.h"
#include "pictures/diagram_layout.h"

namespace acbus {

// Each check of `results` placed on the cycles: under the first of them that
// holds all its timings, from the first event its first timing names (where
// a setup time begins, the signal valid).
std::vector<CheckPicture> check_pictures(const CheckResults& results,
                                         const std::vector<BusCycle>& cycles);

// One check's available time at crystals around the one drawn and the
// fastest that the solver finds for the wait states.
struct CheckPlot {
    std::string check;
    double required_ns;
    std::string required_label;  // "tACC 150.0 ns"
    std::vector<double> xtal_mhz;
    std::vector<double> available_ns;  // at each crystal
    double drawn_mhz;                  // the crystal of the section
    double drawn_available_ns;         // and the available time there
    std::optional<double> fastest_mhz;
};

// Whether a crystal lies among those the solver searches, 0.001 MHz to its
// bound (1000 MHz unless a run gives another): only there can a plot show it
// beside the fastest crystal.
bool within_searched_crystals(Single xtal_mhz, int fastest_khz = FASTEST_CRYSTAL_KHZ);

// The plot of every check made at the combination, none when its crystal is
// not within the searched crystals; `fastest_khz` is the solver's answer for
// its wait states, made with `search`, whose tolerance the plotted checks
// take too.
std::vector<CheckPlot> check_plots(Single xtal_mhz, Single wait_states, const DesignValues& values,
                                   const CheckResults& results, std::optional<int> fastest_khz,
                                   const CrystalSearch& search = {});

}  // namespace acbus
