#pragma once
// The design checks and the solver's answers for a batch run, each computed
// when it is gone through and none of them kept, so that a run needs no more
// memory for a million of them than for one. A run goes through them twice:
// once to find every fault of the calculation before anything is written,
// and again as they are written.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "batch/combination_timings.h"
#include "batch/command_line/command_line.h"
#include "design/design_checks.h"
#include "design/design_solver.h"

namespace acbus {

// What a design run answers: the checks of each combination, the fewest wait
// states for each crystal (--solve with --xtal), or the fastest crystal for
// each wait-state count (--solve with --wait alone).
enum class DesignQuestion { checks, fewest_wait_states, fastest_crystal };
DesignQuestion design_question(const BatchRequest& request);

// The answer for one device, or with several, the bus's for all of them
// (`device` is BOARD_LABEL), whose checks are then those of the devices
// named beside them.
struct CrystalAnswer {
    Single xtal_mhz;
    std::string_view device;
    FewestWaitStates answer;
    std::string_view deciding_device;
    std::string_view needed_for_device;
};

struct WaitStateAnswer {
    Single wait_states;
    std::string_view device;
    FastestCrystal answer;
    std::string_view binding_device;
    std::string_view limited_by_device;
};

// A fault of the calculation, with the values that raised it: "--xtal 0
// --wait 1", "--xtal 0", "--wait 1E+38".
using DesignFault = std::function<void(const std::string& values, int error_code)>;

// Each in order, computed again. A fault goes to `fault` and the run goes on
// with the next; without one it is raised. A combination's checks come with
// the timing table they were made on, a set for each device in the order
// given; each crystal's or count's answers one for each device, then with
// several, the bus's.
using CheckedCombination =
    std::function<void(const Combination&, const TimingTable&, std::span<const DeviceChecks>)>;
void for_each_checked(const BatchRequest& request, const CheckedCombination& checked,
                      const DesignFault& fault = {});
void for_each_fewest(const BatchRequest& request,
                     const std::function<void(const CrystalAnswer&)>& answered,
                     const DesignFault& fault = {});
void for_each_fastest(const BatchRequest& request,
                      const std::function<void(const WaitStateAnswer&)>& answered,
                      const DesignFault& fault = {});

}  // namespace acbus
