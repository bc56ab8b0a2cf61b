#include "batch/format_text.h"

#include <algorithm>
#include <cassert>

#include "print/free_format.h"
#include "print/numeric_field.h"

namespace acbus {
namespace {

constexpr std::size_t PIECE_SIZE = 1 << 16;

const FormatText& value_format() {
    static const FormatText format = read_format(VALUE_FORMAT);
    return format;
}

const NumericField& value_field() {
    return value_format().field;
}

}  // namespace

// The pieces are gathered in one buffer of a fixed size, so that the output
// takes the same memory however long it is. Each piece handed on is at least
// PIECE_SIZE long, but the last and one before a text of more than a line,
// so that an output that holds as much takes it without a copy.
TextPieces& TextPieces::operator<<(std::string_view more) {
    if (more.size() <= MOST_LINE_ROOM) {
        keep(std::ranges::copy(more, room(more.size())).out);
        return *this;
    }
    flush();
    if (more.size() >= PIECE_SIZE) {
        output(more);
        return *this;
    }
    keep(std::ranges::copy(more, room(0)).out);
    return *this;
}

// The buffer is left as it comes: only what is written into it is touched.
char* TextPieces::room([[maybe_unused]] std::size_t most) {
    assert(most <= MOST_LINE_ROOM);
    if (used >= PIECE_SIZE) flush();
    if (!text) text.reset(new char[PIECE_SIZE + MOST_LINE_ROOM]);
    return text.get() + used;
}

void TextPieces::keep(const char* end) {
    used = static_cast<std::size_t>(end - text.get());
}

void TextPieces::flush() {
    if (used > 0) output(std::string_view(text.get(), used));
    used = 0;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string field_text(Single value) {
    return format_field(value, value_field());
}

char* trimmed_field_text(Single value, char* out) {
    // The field's positions are fewer than the format's characters.
    static_assert(FIELD_TEXT_ROOM >= VALUE_FORMAT.size() + field_text_room({0, false, 0}));
    char* const end = format_field(value, value_field(), out);
    // The text has blanks only before its first character.
    char* const first = std::find_if(out, end, [](char c) { return c != ' '; });
    return std::copy(first, end, out);
}

std::size_t field_width() {
    const NumericField& field = value_field();
    return field.integer_positions + (field.point ? 1 : 0) + field.fraction_positions;
}

std::string_view field_unit() {
    return value_format().after;
}

bool overflowed(std::string_view field) {
    return field.find('%') != std::string_view::npos;
}

std::string free_format_trimmed(Single value) {
    return std::string(trimmed(free_format(value)));
}

Parameter parameter_of(const TimingRow& row) {
    const std::string_view label = trimmed(row.label);
    const std::size_t blank = label.rfind(' ');
    if (blank != std::string_view::npos) {
        const std::string_view bound = label.substr(blank + 1);
        if (bound == "min" || bound == "max")
            return {std::string(trimmed(label.substr(0, blank))), std::string(bound)};
    }
    return {std::string(label), ""};
}

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string json_number(std::string text) {
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.compare(digits, 1, ".") == 0) text.insert(digits, "0");
    return text;
}

}  // namespace acbus
