#include "print/print_channel.h"

#include <string>

#include "console/file_channel.h"
#include "console/screen_output.h"
#include "print/free_format.h"
#include "print/numeric_field.h"

namespace acbus {
namespace {

// One output statement on a selected channel. Selecting a file channel checks
// that the number is open for output before anything is written.
struct Output {
    Console& console;
    FileChannel* file;

    int column() const { return file ? file_column(*file) : screen_column(console); }
    int width() const { return file ? file_width(*file) : screen_width(console); }

    void put(std::uint8_t byte) {
        if (file) {
            file_write_char(console, *file, byte);
        } else {
            write_char(console, byte);
        }
    }
    void put(std::string_view text) {
        for (char c : text) put(static_cast<std::uint8_t>(c));
    }
    void end_line() {
        put('\r');
        if (file) put('\n');
    }

    // Whether `positions` more characters still fit on the line, by the
    // comparison shared by the fit rule and the zone step.
    bool fits(int positions) const {
        return positions <= UNLIMITED_WIDTH && positions <= width() - column();
    }

    // An item that does not fit starts on a new line, unless the line is
    // still empty; a file line is never broken.
    void fit(int positions) {
        if (width() == UNLIMITED_WIDTH || fits(positions)) return;
        if (column() != 0) end_line();
    }

    // The zone step always moves on, so at the very start of a zone it moves a
    // whole zone; on a limited line it needs room for one more whole zone.
    void zone_step() {
        const int blanks = PRINT_ZONE_WIDTH - column() % PRINT_ZONE_WIDTH;
        if (width() != UNLIMITED_WIDTH && !fits(blanks + PRINT_ZONE_WIDTH)) {
            if (column() != 0) end_line();
            return;
        }
        put(std::string(blanks, ' '));
    }

    void separate(Separator separator) {
        switch (separator) {
            case Separator::zone:
                zone_step();
                break;
            case Separator::none:
                break;
            case Separator::end_line:
                end_line();
                break;
        }
    }
};

Output start_output(Console& console, PrintChannel channel) {
    if (channel.kind == PrintChannel::Kind::screen) return Output{console, nullptr};
    return Output{console, &file_channel(console, channel.file_number)};
}

}  // namespace

std::string item_text(const PrintItem& item) {
    if (const auto* text = std::get_if<std::string_view>(&item)) return std::string(*text);
    // The blank after a number is part of the item, written before any line end.
    return free_format(std::get<Single>(item)) + ' ';
}

std::string formatted_text(std::string_view format, Single value) {
    const FormatText parts = read_format(format);
    return parts.before + format_field(value, parts.field) + parts.after;
}

void print_item(Console& console, PrintChannel channel, const PrintItem& item,
                Separator separator) {
    Output output = start_output(console, channel);
    const std::string text = item_text(item);
    output.fit(static_cast<int>(text.size()));
    output.put(text);
    output.separate(separator);
}

void print_formatted(Console& console, PrintChannel channel, std::string_view format, Single value,
                     Separator separator) {
    Output output = start_output(console, channel);
    // A formatted value is never moved to a new line; it wraps at the edge.
    output.put(formatted_text(format, value));
    output.separate(separator);
}

void new_line(Console& console, PrintChannel channel) {
    start_output(console, channel).end_line();
}

}  // namespace acbus
