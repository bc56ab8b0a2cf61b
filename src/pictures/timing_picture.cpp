#include "pictures/timing_picture.h"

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
    return static_cast<int>(*whole_number(wait_states));
}

}  // namespace

std::optional<std::string> not_drawable(Single xtal_mhz, Single wait_states) {
    if (xtal_mhz.negative() || is_zero(xtal_mhz)) return "a crystal above 0 MHz";
    const std::optional<Int128> wait = whole_number(wait_states);
    if (!wait || *wait < 0 || *wait > MAX_DRAWN_WAIT_STATES)
        return "a whole number of wait states from 0 to " + std::to_string(MAX_DRAWN_WAIT_STATES);
    return std::nullopt;
}

std::vector<BusCycle> bus_cycles(const TimingTable& table, Single wait_states) {
    const int wait = drawn_wait_states(wait_states);
    return {bus_cycle(CycleKind::read, table, wait), bus_cycle(CycleKind::write, table, wait)};
}

Diagram timing_diagram(Single xtal_mhz, Single wait_states, const TimingTable& table,
                       const CheckResults* checks, const DesignValues* values,
                       std::optional<std::string_view> title) {
    const std::vector<BusCycle> cycles = bus_cycles(table, wait_states);
    std::vector<MemorySide> memories;
    if (values && has_device(*values))
        for (const BusCycle& cycle : cycles) memories.push_back(memory_side(cycle, *values));
    return lay_out_diagram(cycles, memories,
                           checks ? check_pictures(*checks, cycles) : std::vector<CheckPicture>{},
                           combination_heading(xtal_mhz, wait_states), title.value_or(""));
}

std::string picture_title(Single xtal_mhz, Single wait_states, const DesignValues* values,
                          std::optional<std::string_view> title) {
    std::string text = std::string(title.value_or(DEFAULT_PICTURE_TITLE)) + ", " +
                       combination_heading(xtal_mhz, wait_states);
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
