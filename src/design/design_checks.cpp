#include "design/design_checks.h"

#include <algorithm>

#include "numbers/binary64.h"

namespace acbus {
namespace {

using enum DesignValue;

// The rows' labels: "TAVDV max " is the maximum of TAVDV, as the table has it.
constexpr std::string_view TAVDV = "TAVDV max ";
constexpr std::string_view TRLDV = "TRLDV max ";
constexpr std::string_view TRHDZ = "TRHDZ max ";
constexpr std::string_view TWLWH = "TWLWH min ";
constexpr std::string_view TQVWH = "TQVWH min ";
constexpr std::string_view TWHQX = "TWHQX min ";
constexpr std::string_view TAVLL = "TAVLL min ";
constexpr std::string_view TLLWL = "TLLWL min ";
constexpr std::string_view TWHLH = "TWHLH min ";
constexpr std::string_view TLLAX = "TLLAX min ";
constexpr std::string_view TLHLL = "TLHLL min ";
constexpr std::string_view TAVYV = "TAVYV max ";
constexpr std::string_view TLLYV = "TLLYV max ";

// The address reaches the memory through the latch and its chip select
// through the decoder as well; the data comes back, or goes out, through the
// buffer. A write's address is valid from TAVLL before ALE falls, and WR#
// falls TLLWL after that. A hold counts on the shortest delay of its path:
// the data stays on the buffer's far side for buffer_min longer, the latched
// address changes latch_min after ALE rises. The wait-state generator sees
// the address decoded, through the latch and the decoder, and READY must be
// valid both TAVYV after the address and TLLYV after ALE falls, which is
// TAVLL after the address at the earliest.
constexpr DesignCheck DESIGN_CHECKS[] = {
    {"address access", {TAVDV}, {latch, buffer}, tACC},
    {"chip-enable access", {TAVDV}, {latch, decoder, buffer}, tCE},
    {"output enable", {TRLDV}, {buffer}, tOE},
    {"output float", {TRHDZ}, {}, tDF},
    {"buffer float", {TRHDZ}, {}, buffer_float},
    {"write pulse", {TWLWH}, {}, tWP},
    {"data setup", {TQVWH}, {buffer}, tDW},
    {"data hold", {TWHQX}, {}, tDH, false, {buffer_min}},
    {"address to end of write", {TAVLL, TLLWL, TWLWH}, {latch}, tAW},
    {"address setup", {TAVLL, TLLWL}, {latch}, tAS},
    {"chip select to end of write", {TAVLL, TLLWL, TWLWH}, {latch, decoder}, tCW},
    {"write recovery", {TWHLH}, {}, tWR, false, {latch_min}},
    {"latch setup", {TAVLL}, {}, latch_setup},
    {"latch hold", {TLLAX}, {}, latch_hold},
    {"latch enable width", {TLHLL}, {}, latch_width},
    {"READY from address", {TAVYV}, {latch, decoder}, ready, true},
    {"READY from ALE", {TAVLL, TLLYV}, {latch, decoder}, ready, true},
};
static_assert(std::size(DESIGN_CHECKS) == DESIGN_CHECK_COUNT);

// Each check's parameters as slots of the table, and whether wait states
// mend it, found once: both are constants of the check and the table.
struct CheckSlots {
    std::array<int, MAX_CHECK_PARAMETERS> slots;
    int count;
    bool mended;
};

const std::array<CheckSlots, DESIGN_CHECK_COUNT>& check_slots() {
    static const std::array<CheckSlots, DESIGN_CHECK_COUNT> all = [] {
        const Single one = single_from_integer(1);
        const std::span<const TimingRow> rows = parameter_rows(loaded_timing_table());
        std::array<CheckSlots, DESIGN_CHECK_COUNT> found{};
        for (int c = 0; c < DESIGN_CHECK_COUNT; ++c) {
            const std::span<const std::string_view> labels = parameters_of(DESIGN_CHECKS[c]);
            found[c].count = static_cast<int>(labels.size());
            for (std::size_t p = 0; p < labels.size(); ++p) {
                found[c].slots[p] = parameter_slot(labels[p]);
                if (compare(rows[found[c].slots[p]].wait_flag, one) == Ordering::equal)
                    found[c].mended = true;
            }
        }
        return found;
    }();
    return all;
}

Single given_or_zero(const DesignValues& values, DesignValue value) {
    return values[value].value_or(SINGLE_ZERO);
}

// The binary exponent field of a non-zero Single (E + 128), or nothing.
int exponent_field(Single value) {
    return static_cast<int>(value.pattern() >> 23 & 0xFF);
}

// Every operand is a whole multiple of 2^(Emin − 24), and the sum of eight of
// them lies below 2^(Emax + 3). So when Emax − Emin ≤ 26 every partial sum
// has at most 53 significant bits, and binary64 adds and subtracts without
// rounding.
constexpr int BINARY64_EXACT_SPREAD = 53 - 3 - 24;

bool binary64_is_exact(const CheckResult& r) {
    int lowest = 255;
    int highest = 0;
    auto take = [&](Single value) {
        if (is_zero(value)) return;
        lowest = std::min(lowest, exponent_field(value));
        highest = std::max(highest, exponent_field(value));
    };
    for (Single value : r.timings) take(value);
    for (Single value : r.added) take(value);
    for (Single value : r.delays) take(value);
    take(r.required);
    return highest - lowest <= BINARY64_EXACT_SPREAD;
}

void settle(CheckResult& r) {
    r.required_ns = to_binary64(r.required);
    if (binary64_is_exact(r)) {
        r.exact = true;
        double available = 0;
        for (Single value : r.timings) available += to_binary64(value);
        for (Single value : r.added) available += to_binary64(value);
        for (Single value : r.delays) available -= to_binary64(value);
        r.available_ns = available;
        r.margin_ns = available - r.required_ns;
        r.passes = r.margin_ns >= 0;
        return;
    }
    r.exact = false;
    const ExactSum available = exact_available(r);
    const ExactSum margin = difference(available, exact_sum_of(r.required));
    r.available_ns = nearest_binary64(available);
    r.margin_ns = nearest_binary64(margin);
    r.passes = sign_of(margin) >= 0;
}

}  // namespace

std::span<const DesignCheck> design_checks() {
    return DESIGN_CHECKS;
}

std::span<const std::string_view> parameters_of(const DesignCheck& check) {
    std::size_t count = 0;
    while (count < check.parameters.size() && !check.parameters[count].empty()) ++count;
    return {check.parameters.data(), count};
}

namespace {

std::span<const std::optional<DesignValue>> given_part(
    std::span<const std::optional<DesignValue>> all) {
    std::size_t count = 0;
    while (count < all.size() && all[count]) ++count;
    return all.first(count);
}

}  // namespace

std::span<const std::optional<DesignValue>> delays_of(const DesignCheck& check) {
    return given_part(check.delays);
}

std::span<const std::optional<DesignValue>> added_of(const DesignCheck& check) {
    return given_part(check.added);
}

int parameter_slot(std::string_view label) {
    const std::span<const TimingRow> rows = parameter_rows(loaded_timing_table());
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const TimingRow& row) { return row.label == label; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

std::vector<int> slots_read(const DesignValues& values) {
    std::vector<bool> read;
    const auto& slots = check_slots();
    for (int c = 0; c < DESIGN_CHECK_COUNT; ++c) {
        if (!values[DESIGN_CHECKS[c].required]) continue;
        for (int p = 0; p < slots[c].count; ++p) {
            const auto slot = static_cast<std::size_t>(slots[c].slots[p]);
            if (read.size() <= slot) read.resize(slot + 1);
            read[slot] = true;
        }
    }
    std::vector<int> found;
    for (std::size_t slot = 0; slot < read.size(); ++slot)
        if (read[slot]) found.push_back(static_cast<int>(slot));
    return found;
}

bool mended_by_wait_states(const DesignCheck& check) {
    return check_slots()[static_cast<std::size_t>(&check - DESIGN_CHECKS)].mended;
}

namespace {

// Whether the check is made for these values at this wait-state count: its
// required value is given (and READY's only with wait states above 0).
bool check_is_made(const DesignCheck& check, const DesignValues& values, Single wait_states) {
    if (!values[check.required]) return false;
    return !check.only_with_wait_states || compare(wait_states, SINGLE_ZERO) == Ordering::greater;
}

}  // namespace

ExactSum exact_available(const CheckResult& r) {
    ExactSum sum;
    for (Single value : r.timings) add_to(sum, value);
    for (Single value : r.added) add_to(sum, value);
    for (Single value : r.delays) subtract_from(sum, value);
    return sum;
}

ExactSum exact_margin(const CheckResult& result) {
    return difference(exact_available(result), exact_sum_of(result.required));
}

namespace {}  // namespace

bool margin_below(const CheckResult& a, const CheckResult& b) {
    if (a.exact && b.exact) return a.margin_ns < b.margin_ns;
    return sign_of(difference(exact_margin(a), exact_margin(b))) < 0;
}

void run_checks(std::span<const TimingRow> computed, Single wait_states, const DesignValues& values,
                CheckResults& out) {
    out.count = 0;
    out.all_pass = true;
    const auto& slots = check_slots();
    for (int c = 0; c < DESIGN_CHECK_COUNT; ++c) {
        const DesignCheck& check = DESIGN_CHECKS[c];
        if (!check_is_made(check, values, wait_states)) continue;
        CheckResult& r = out.made[out.count++];
        r.check = &check;
        r.timings.fill(SINGLE_ZERO);
        for (int p = 0; p < slots[c].count; ++p)
            r.timings[p] = computed[slots[c].slots[p]].value_ns;
        for (std::size_t a = 0; a < MAX_CHECK_ADDED; ++a)
            r.added[a] = check.added[a] ? given_or_zero(values, *check.added[a]) : SINGLE_ZERO;
        for (std::size_t d = 0; d < MAX_CHECK_DELAYS; ++d)
            r.delays[d] = check.delays[d] ? given_or_zero(values, *check.delays[d]) : SINGLE_ZERO;
        r.required = *values[check.required];
        settle(r);
        out.all_pass = out.all_pass && r.passes;
    }
}

CheckResults run_checks(std::span<const TimingRow> computed, Single wait_states,
                        const DesignValues& values) {
    CheckResults out;
    run_checks(computed, wait_states, values, out);
    return out;
}

std::optional<CheckResult> least_margin(std::span<const CheckResult> results) {
    std::optional<CheckResult> least;
    for (const CheckResult& r : results)
        if (!least || margin_below(r, *least)) least = r;
    return least;
}

std::optional<CheckResult> least_failing(std::span<const CheckResult> results) {
    std::optional<CheckResult> least;
    for (const CheckResult& r : results)
        if (!r.passes && (!least || margin_below(r, *least))) least = r;
    return least;
}

std::optional<CheckResult> unmended_failure(std::span<const CheckResult> results) {
    std::optional<CheckResult> least;
    for (const CheckResult& r : results)
        if (!r.passes && !mended_by_wait_states(*r.check) && (!least || margin_below(r, *least)))
            least = r;
    return least;
}

bool all_devices_pass(std::span<const DeviceChecks> devices) {
    for (const DeviceChecks& device : devices)
        if (!device.results.all_pass) return false;
    return true;
}

}  // namespace acbus
