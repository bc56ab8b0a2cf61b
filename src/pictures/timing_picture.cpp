/*
 * Joins the bus cycles, the checks and the devices' values into one diagram and its title, then
 * into an SVG document. The cycles are built first, because both the memories' lanes and the check
 * pictures are worked out from them; the layout then places everything. not_drawable has to give
 * nullopt beforehand, as the drawing relies on whole wait states. The overloads that take pointers
 * wrap a single set of values as one unlabelled device and go through the same path, except that
 * picture_title builds its text on its own.
 */
#include "pictures/timing_picture.h"

#include <algorithm>
#include <utility>

#include "numbers/whole_number.h"
#include "pictures/check_pictures.h"
#include "pictures/diagram_layout.h"
#include "pictures/memory_side.h"
#include "pictures/picture_title.h"
#include "pictures/svg_writer.h"
#include "print/combination_text.h"
#include "print/number_text.h"

namespace acbus {
namespace {

int drawn_wait_states(Single wait_states) {
    // Reads the optional without a test, so the number must have passed not_drawable; 1.5 has no
    // whole number to read.
    return static_cast<int>(*whole_number(wait_states));
}

// One device, unlabelled, or none: the values given, or none.
std::vector<DesignDevice> one_device(const DesignValues* values) {
    return {DesignDevice{std::string(), values ? *values : DesignValues{}}};
}

}  // namespace

// Gives the requirement that was not met, the crystal's first, and nullopt when both hold.
std::optional<std::string> not_drawable(Single xtal_mhz, Single wait_states) {
    if (xtal_mhz.negative() || is_zero(xtal_mhz)) return "a crystal above 0 MHz";
    const std::optional<Int128> wait = whole_number(wait_states);
    // The empty case is tested first, because the two comparisons read the optional.
    if (!wait || *wait < 0 || *wait > MAX_DRAWN_WAIT_STATES)
        return "a whole number of wait states from 0 to " + std::to_string(MAX_DRAWN_WAIT_STATES);
    return std::nullopt;
}

std::vector<BusCycle> bus_cycles(const TimingTable& table, Single wait_states) {
    const int wait = drawn_wait_states(wait_states);
    return {bus_cycle(CycleKind::read, table, wait), bus_cycle(CycleKind::write, table, wait)};
}

DiagramContent diagram_content(Single xtal_mhz, Single wait_states, const TimingTable& table,
                               std::span<const DeviceChecks> devices) {
    const std::vector<BusCycle> cycles = bus_cycles(table, wait_states);
    // Labels are added to names only when there is more than one device to tell apart.
    const bool several = devices.size() > 1;
    std::vector<MemorySide> memories;
    std::vector<CheckPicture> checks;
    for (const DeviceChecks& device : devices) {
        const std::string& label = device.device->label;
        std::vector<CheckPicture> own = check_pictures(device.results, cycles);
        // A memory's side of a cycle where it has a check there: an EPROM,
        // given only its read times, has no write cycle to draw.
        if (has_device(device.device->values))
            for (const BusCycle& cycle : cycles) {
                // Looks through this device's own checks only, so another device's write check
                // does not bring a write lane for an EPROM.
                if (std::none_of(own.begin(), own.end(), [&](const CheckPicture& check) {
                        return check.cycle == cycle.kind;
                    }))
                    continue;
                MemorySide side = memory_side(cycle, device.device->values);
                if (several)
                    for (MemoryLane& lane : side.lanes) lane.name = label + " " + lane.name;
                memories.push_back(std::move(side));
            }
        // This runs after the memories are built, since it moves the checks out of own, which the
        // search above still reads.
        for (CheckPicture& check : own) {
            if (several) check.name = label + ": " + check.name;
            checks.push_back(std::move(check));
        }
    }
    return {cycles, std::move(memories), std::move(checks),
            combination_heading(xtal_mhz, wait_states)};
}

Diagram timing_diagram(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       std::span<const DeviceChecks> devices,
                       std::optional<std::string_view> title) {
    return lay_out_diagram(diagram_content(xtal_mhz, wait_states, table, devices),
                           title.value_or(""));
}

std::string picture_title(Single xtal_mhz, Single wait_states,
                          std::span<const DeviceChecks> devices,
                          std::optional<std::string_view> title) {
    std::string text = std::string(title.value_or(DEFAULT_PICTURE_TITLE)) + ", " +
                       combination_heading(xtal_mhz, wait_states);
    std::vector<DesignDevice> parts;
    // Copied, because parts_lines takes a contiguous run of DesignDevice, while these hold
    // pointers.
    for (const DeviceChecks& device : devices) parts.push_back(*device.device);
    // Each line follows a semicolon, so the title ends like "; device EPROM: tACC 150 ns; board:
    // latch 10 ns".
    for (const std::string& line : parts_lines(parts)) text += "; " + line;
    return text;
}

std::string timing_svg(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       std::span<const DeviceChecks> devices,
                       std::optional<std::string_view> title) {
    return svg_document(timing_diagram(xtal_mhz, wait_states, table, devices, title),
                        picture_title(xtal_mhz, wait_states, devices, title));
}

Diagram timing_diagram(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       const CheckResults* checks, const DesignValues* values,
                       std::optional<std::string_view> title) {
    const std::vector<DesignDevice> device = one_device(values);
    // drawn points into the vector above, which must therefore live until the call returns; null
    // checks stand for default results.
    const DeviceChecks drawn{&device.front(), checks ? *checks : CheckResults{}};
    return timing_diagram(xtal_mhz, wait_states, table, std::span(&drawn, 1), title);
}

std::string picture_title(Single xtal_mhz, Single wait_states, const DesignValues* values,
                          std::optional<std::string_view> title) {
    std::string text = std::string(title.value_or(DEFAULT_PICTURE_TITLE)) + ", " +
                       combination_heading(xtal_mhz, wait_states);
    // Null values add no lines; a set with nothing given adds none either, as parts_lines leaves
    // out empty lines.
    if (values)
        for (const std::string& line : parts_lines(*values, std::nullopt)) text += "; " + line;
    return text;
}

std::string timing_svg(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       const CheckResults* checks, const DesignValues* values,
                       std::optional<std::string_view> title) {
    return svg_document(timing_diagram(xtal_mhz, wait_states, table, checks, values, title),
                        picture_title(xtal_mhz, wait_states, values, title));
}

}  // namespace acbus
