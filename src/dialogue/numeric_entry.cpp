#include "dialogue/numeric_entry.h"

#include <optional>

#include "console/runtime_error.h"
#include "console/screen_output.h"
#include "numbers/parse_number.h"
#include "print/print_channel.h"

namespace acbus {
namespace {

void write_line(Console& console, std::string_view text) {
    write_text(console, text);
    new_line(console, SCREEN_CHANNEL);
}

// The entry's own error hook: an error of the conversion (only "Overflow" can
// arise) is shown and the entry asked for again.
std::optional<Single> convert_entry(Console& console, std::string_view text) {
    try {
        return accept_entry(text);
    } catch (const RuntimeError& error) {
        write_line(console, error_message(error.code()));
        return std::nullopt;
    }
}

}  // namespace

Single read_number(Console& console, EntryBuffer& entry, std::string_view prompt) {
    for (;;) {
        write_text(console, prompt);
        const std::string text = edit_line(console, entry);
        new_line(console, SCREEN_CHANNEL);
        if (const std::optional<Single> value = convert_entry(console, text)) return *value;
        write_line(console, "?Redo from start");
    }
}

}  // namespace acbus
