#include "batch/format_text.h"

#include "print/number_text.h"

namespace acbus {
namespace {

constexpr std::size_t PIECE_SIZE = 1 << 16;

}  // namespace

// The pieces are gathered in one buffer of a fixed size, so that the output
// takes the same memory however long it is.
TextPieces& TextPieces::operator<<(std::string_view more) {
    if (text.size() + more.size() > PIECE_SIZE) flush();
    if (more.size() > PIECE_SIZE) {
        output(more);
        return *this;
    }
    if (text.capacity() < PIECE_SIZE) text.reserve(PIECE_SIZE);
    text += more;
    return *this;
}

void TextPieces::flush() {
    if (!text.empty()) output(text);
    text.clear();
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
