#pragma once
// The timing diagram of one combination of crystal and wait states: its
// read and write cycle laid out, and as an SVG document.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_checks.h"
#include "design/design_values.h"
#include "numbers/single.h"
#include "pictures/bus_cycle.h"
#include "pictures/diagram.h"
#include "pictures/diagram_layout.h"
#include "timings/timing_table.h"

namespace acbus {

// The most wait states a picture draws: each lengthens the cycle by 2 TOSC.
inline constexpr int MAX_DRAWN_WAIT_STATES = 15;

// Why a combination cannot be drawn, or nothing when it can: the grid of the
// cycle needs a crystal above 0 and a whole number of wait states from 0 to
// MAX_DRAWN_WAIT_STATES.
std::optional<std::string> not_drawable(Single xtal_mhz, Single wait_states);

// The read and the write cycle of a drawable combination's computed table.
std::vector<BusCycle> bus_cycles(const TimingTable& table, Single wait_states);

// Its diagram, with the checks made (if any) drawn under their cycles, and
// with a device among the values, the memory's side of each cycle under the
// chip's lanes; headed by the title given, if any.
Diagram timing_diagram(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       const CheckResults* checks = nullptr, const DesignValues* values = nullptr,
                       std::optional<std::string_view> title = std::nullopt);

// What the SVG's <title> says: the title given or the program's own, the
// combination, and the device's and the board's values given.
std::string picture_title(Single xtal_mhz, Single wait_states, const DesignValues* values,
                          std::optional<std::string_view> title);

std::string timing_svg(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       const CheckResults* checks = nullptr, const DesignValues* values = nullptr,
                       std::optional<std::string_view> title = std::nullopt);

// The same for several devices on the bus: each device's checks and memory's
// side, named by its label when there are more than one, and each device's
// values in the SVG's <title>.
DiagramContent diagram_content(Single xtal_mhz, Single wait_states, const TimingTable& table,
                               std::span<const DeviceChecks> devices);
Diagram timing_diagram(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       std::span<const DeviceChecks> devices,
                       std::optional<std::string_view> title = std::nullopt);
std::string picture_title(Single xtal_mhz, Single wait_states,
                          std::span<const DeviceChecks> devices,
                          std::optional<std::string_view> title);
std::string timing_svg(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       std::span<const DeviceChecks> devices,
                       std::optional<std::string_view> title = std::nullopt);

}  // namespace acbus
