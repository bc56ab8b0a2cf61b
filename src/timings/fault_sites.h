#pragma once
// The fault sites of the run: one code segment for the whole run and a fixed
// offset for each call of an operation that can fail, so that the same fault
// always reports the same address.

#include <cstddef>
#include <iterator>

#include "console/runtime_error.h"

namespace acbus::fault_sites {

inline constexpr std::uint16_t CODE_SEGMENT = 0x1F6A;

constexpr FaultSite at(std::uint16_t offset) {
    return FaultSite{CODE_SEGMENT, offset};
}

// The timing calculation.
inline constexpr FaultSite TOSC_DIVISION = at(0x0212);
inline constexpr FaultSite FACTOR_PRODUCT = at(0x02A9);
inline constexpr FaultSite OFFSET_SUBTRACTION = at(0x02C3);
inline constexpr FaultSite PERIOD_DOUBLING = at(0x02F1);
inline constexpr FaultSite WAIT_STATE_PRODUCT = at(0x0307);
inline constexpr FaultSite WAIT_STATE_ADDITION = at(0x0321);

// The report file.
inline constexpr FaultSite REPORT_OPEN = at(0x06B4);
inline constexpr FaultSite REPORT_TITLE = at(0x06D0);
inline constexpr FaultSite REPORT_FIRST_BLANK = at(0x06E6);
inline constexpr FaultSite REPORT_FREQUENCY_LABEL = at(0x06FC);
inline constexpr FaultSite REPORT_FREQUENCY_VALUE = at(0x0714);
inline constexpr FaultSite REPORT_FREQUENCY_UNIT = at(0x072A);
inline constexpr FaultSite REPORT_WAIT_STATES_LABEL = at(0x0740);
inline constexpr FaultSite REPORT_WAIT_STATES_VALUE = at(0x0758);
inline constexpr FaultSite REPORT_SECOND_BLANK = at(0x076E);
inline constexpr FaultSite REPORT_ROW_LABEL = at(0x07A2);
inline constexpr FaultSite REPORT_ROW_VALUE = at(0x07C3);
inline constexpr FaultSite REPORT_ROW_DESCRIPTION = at(0x07E1);
inline constexpr FaultSite REPORT_CLOSE = at(0x0812);

// Every site above; a new site goes here too, so that no two can share an
// address.
inline constexpr FaultSite ALL[] = {
    TOSC_DIVISION,
    FACTOR_PRODUCT,
    OFFSET_SUBTRACTION,
    PERIOD_DOUBLING,
    WAIT_STATE_PRODUCT,
    WAIT_STATE_ADDITION,
    REPORT_OPEN,
    REPORT_TITLE,
    REPORT_FIRST_BLANK,
    REPORT_FREQUENCY_LABEL,
    REPORT_FREQUENCY_VALUE,
    REPORT_FREQUENCY_UNIT,
    REPORT_WAIT_STATES_LABEL,
    REPORT_WAIT_STATES_VALUE,
    REPORT_SECOND_BLANK,
    REPORT_ROW_LABEL,
    REPORT_ROW_VALUE,
    REPORT_ROW_DESCRIPTION,
    REPORT_CLOSE,
};

constexpr bool all_differ(const FaultSite* sites, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (sites[i] == sites[j]) return false;
    return true;
}
static_assert(all_differ(ALL, std::size(ALL)), "two fault sites share an address");

}  // namespace acbus::fault_sites
