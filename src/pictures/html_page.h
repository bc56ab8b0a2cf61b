#pragma once
// A design note as one self-contained HTML page: inline CSS and SVG, no
// script, nothing from outside. A section for each combination: the inputs,
// the timing table with every exact value, the diagram, and with a device the
// check table and each check's available time against the crystal.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "design/design_checks.h"
#include "design/design_solver.h"
#include "design/design_values.h"
#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

// The page is written in parts, a section at a time. The head holds the
// title given, or the program's own, and with devices the parts: each
// device's values and the board's.
std::string html_head(std::optional<std::string_view> title = std::nullopt,
                      std::span<const DesignDevice> devices = {});
std::string html_tail();

// A section's design checks of one device: its label and values, the checks
// made, and the fastest crystal the solver finds for it at the section's
// wait states.
struct SectionChecks {
    const DesignDevice& device;
    const CheckResults& results;
    std::optional<int> fastest_khz;
    CrystalSearch search{};  // the tolerance and bound of the run
};

// The ids that the sections of one page have taken: a combination given
// twice, or two crystals that read the same, takes "-2", "-3"... after the
// id of its first section.
struct SectionIds {
    std::unordered_map<std::string, int> taken;
};

// The section of one drawable combination and its computed table, with the
// checks of each device (none without a device); of several devices each
// named by its label. Each diagram is headed by the title given, if any.
std::string html_section(SectionIds& ids, Single xtal_mhz, Single wait_states,
                         const TimingTable& table, std::span<const SectionChecks> checks = {},
                         std::optional<std::string_view> title = std::nullopt);

}  // namespace acbus
