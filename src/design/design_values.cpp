/*
 * Holds one constant table of the spellings of each design value and answers lookups in both
 * directions. From value to row it indexes directly, which works because two compile-time checks
 * tie the table's length and order to the enum. From text to value it scans the rows of one
 * source, so the same table serves listing, printing and parsing.
 */
#include "design/design_values.h"

namespace acbus {
namespace {

using enum DesignValue;
using enum ValueSource;

// The aliases are the symbols of the common data-sheet styles: the JEDEC
// signal names (tAVQV) and the short names of the SRAM and EPROM sheets (tAA).
constexpr ValueName VALUE_NAMES[] = {
    {tACC, device, "tACC", {"tAVQV", "tAA"}, "address access time, max"},
    {tCE, device, "tCE", {"tELQV", "tACS"}, "chip-enable access time, max"},
    {tOE, device, "tOE", {"tGLQV", "tDOE"}, "output-enable access time, max"},
    {tDF, device, "tDF", {"tGHQZ", "tEHQZ", "tOHZ", "tHZOE"}, "output float after OE high, max"},
    {tWP, device, "tWP", {"tWLWH", "tPWE"}, "write pulse width, min"},
    {tDW, device, "tDW", {"tDVWH", "tSD"}, "data setup to end of write, min"},
    {tDH, device, "tDH", {"tWHDX", "tHD"}, "data hold after end of write, min"},
    {tAW, device, "tAW", {"tAVWH"}, "address valid to end of write, min"},
    {tAS, device, "tAS", {"tAVWL", "tSA"}, "address setup to start of write, min"},
    {tCW, device, "tCW", {"tELWH", "tSCE"}, "chip select to end of write, min"},
    {tWR, device, "tWR", {"tWHAX", "tHA"}, "write recovery, min"},
    {latch, board, "latch", {}, "address latch, data in to out, max"},
    {decoder, board, "decoder", {}, "chip-select decoder, max"},
    {buffer, board, "buffer", {}, "data bus transceiver, max"},
    {latch_min, board, "latch_min", {}, "address latch, data in to out, min"},
    {buffer_min, board, "buffer_min", {}, "data bus transceiver, min"},
    {buffer_float, board, "buffer_float", {}, "data bus transceiver's output disable time, max"},
    {latch_setup, board, "latch_setup", {}, "the latch's setup time, min"},
    {latch_hold, board, "latch_hold", {}, "the latch's hold time, min"},
    {latch_width, board, "latch_width", {}, "the latch's enable pulse width, min"},
    {ready, board, "ready", {}, "wait-state generator, chip select to READY, max"},
};
static_assert(std::size(VALUE_NAMES) == DESIGN_VALUE_COUNT);

// A row out of place stops the build: with tCE and tOE swapped, row 1 would hold value 2 and the
// result is false.
constexpr bool in_value_order() {
    for (int i = 0; i < DESIGN_VALUE_COUNT; ++i)
        if (static_cast<int>(VALUE_NAMES[i].value) != i) return false;
    return true;
}
static_assert(in_value_order(), "the names are held in the order of DesignValue");

// Changes ASCII letters only, whatever the locale; digits and underscores pass through as they
// are.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below, and stop a prefix such as "tA" from matching "tAA".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace

std::span<const ValueName> value_names() {
    return VALUE_NAMES;
}

const ValueName& name_of(DesignValue value) {
    // The enum's number is the row, so a new value needs its row at the same position.
    return VALUE_NAMES[static_cast<int>(value)];
}

// The first matching row wins, so a spelling must stay unique within its source.
std::optional<DesignValue> value_named(ValueSource source, std::string_view name) {
    for (const ValueName& entry : VALUE_NAMES) {
        if (entry.source != source) continue;
        if (same_name(entry.name, name)) return entry.value;
        // Unused alias slots are empty and would equal an empty `name`: without this test, ""
        // asked of the device would give tACC.
        for (std::string_view alias : entry.aliases)
            if (!alias.empty() && same_name(alias, name)) return entry.value;
    }
    return std::nullopt;
}

}  // namespace acbus
