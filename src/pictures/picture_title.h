#pragma once
// What heads a page and each of its pictures: the title, given or the
// program's own, and the parts the design is checked with, the device's
// values and the board's.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_values.h"

namespace acbus {

inline constexpr std::string_view DEFAULT_PAGE_TITLE = "Bus timings of the 8XC196KC";
inline constexpr std::string_view DEFAULT_PICTURE_TITLE = "Bus cycles of the 8XC196KC";

// The device's values given, in the order of their names, after its label
// where it has one: "device EPROM: tACC 150 ns, tOE 60 ns"; empty when none
// is given.
std::string device_line(const DesignValues& values, std::optional<std::string_view> label);

// The board's values given: "board: latch 10 ns, buffer 5 ns"; empty when
// none is given.
std::string board_line(const DesignValues& values);

// Both lines that are not empty, the device's first.
std::vector<std::string> parts_lines(const DesignValues& values,
                                     std::optional<std::string_view> device_label);

// The same for the devices on one bus: one device as above; of several, each
// device's line after its label, then the board's line, or where the devices'
// board values differ, each device's board line after its label ("board of
// sram: decoder 8 ns").
std::vector<std::string> parts_lines(std::span<const DesignDevice> devices);

}  // namespace acbus
