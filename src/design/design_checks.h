#pragma once
// The design checks: does a memory behind its latch, decoder and data buffer
// meet the chip's bus? Each check is "available ≥ required": the available
// time is a sum of the chip's computed timings less board delays, the
// required one a device or board value. All of them are in one table, in the
// order they are listed.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "design/design_values.h"
#include "design/exact_sum.h"
#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

inline constexpr int MAX_CHECK_PARAMETERS = 3;
inline constexpr int MAX_CHECK_DELAYS = 3;
inline constexpr int MAX_CHECK_ADDED = 1;

struct DesignCheck {
    std::string_view name;  // "address access"
    // Labels of the timing table, as its rows spell them ("TAVDV max "), whose
    // values are added; empty after the last.
    std::array<std::string_view, MAX_CHECK_PARAMETERS> parameters;
    // Board delays subtracted from that sum; nothing after the last.
    std::array<std::optional<DesignValue>, MAX_CHECK_DELAYS> delays;
    DesignValue required;
    // Made only with wait states above 0: READY matters only then.
    bool only_with_wait_states = false;
    // Board delays added to the sum: a hold gains the shortest delay on its
    // path. Nothing after the last.
    std::array<std::optional<DesignValue>, MAX_CHECK_ADDED> added{};
};

inline constexpr int DESIGN_CHECK_COUNT = 17;

// Every check, in the order the checks are listed.
std::span<const DesignCheck> design_checks();

// The labels and delays a check uses, without the empty places.
std::span<const std::string_view> parameters_of(const DesignCheck& check);
std::span<const std::optional<DesignValue>> delays_of(const DesignCheck& check);
std::span<const std::optional<DesignValue>> added_of(const DesignCheck& check);

// The slot of a check's parameter in the loaded timing table.
int parameter_slot(std::string_view label);

// The slots of the timing table that the checks made for these values read,
// with any wait-state count, each once and in table order: the rest of the
// table does not decide them.
std::vector<int> slots_read(const DesignValues& values);

// Whether more wait states lengthen the available time: one of the check's
// parameters carries the table's wait flag.
bool mended_by_wait_states(const DesignCheck& check);

// One check at one combination. The three times are binary64; each is the
// exact value wherever `exact` is set, which it is whenever the operands'
// binary exponents lie within 26 of each other (every realistic case), and
// otherwise the binary64 nearest to it. `passes` is decided on the exact
// values in every case.
struct CheckResult {
    const DesignCheck* check = nullptr;
    double available_ns = 0;
    double required_ns = 0;
    double margin_ns = 0;  // available − required
    bool passes = false;
    bool exact = false;
    // The operands: the timings and the board delays added, the delays
    // subtracted, the required value; zero in the unused places.
    std::array<Single, MAX_CHECK_PARAMETERS> timings{};
    std::array<Single, MAX_CHECK_ADDED> added{};
    std::array<Single, MAX_CHECK_DELAYS> delays{};
    Single required{};
};

// The available time and the margin without any rounding.
ExactSum exact_available(const CheckResult& result);
ExactSum exact_margin(const CheckResult& result);

struct CheckResults {
    std::array<CheckResult, DESIGN_CHECK_COUNT> made{};
    int count = 0;
    bool all_pass = true;

    std::span<const CheckResult> results() const { return {made.data(), std::size_t(count)}; }
};

// One device's checks at a combination.
struct DeviceChecks {
    const DesignDevice* device = nullptr;
    CheckResults results;
};

// Whether every check of every device passes.
bool all_devices_pass(std::span<const DeviceChecks> devices);

// Every check that is made, in table order, on the computed rows of one
// combination (parameter_rows of a computed table).
CheckResults run_checks(std::span<const TimingRow> computed, Single wait_states,
                        const DesignValues& values);
// The same into `out`, whose places past the checks made keep what they
// held: a search makes some twenty rounds of checks into the same room.
void run_checks(std::span<const TimingRow> computed, Single wait_states, const DesignValues& values,
                CheckResults& out);

// Whether a's margin is below b's, exactly.
bool margin_below(const CheckResult& a, const CheckResult& b);

// Of the results, the one with the least margin, the first of equals;
// nothing when there are none.
std::optional<CheckResult> least_margin(std::span<const CheckResult> results);
// Of the failing results, the one with the least margin; nothing when every
// one passes.
std::optional<CheckResult> least_failing(std::span<const CheckResult> results);
// Of the failing results that wait states cannot mend, the one with the least
// margin; nothing when there are none.
std::optional<CheckResult> unmended_failure(std::span<const CheckResult> results);

}  // namespace acbus
