/*
 * Builds the pieces of text that CSV and JSON output is put together from, each function returning
 * a new string and sharing no state.
 */
#include "batch/csv_json_text.h"

namespace acbus {

std::string csv_header(std::span<const std::string_view> fields) {
    std::string line;
    for (std::string_view field : fields) {
        if (!line.empty()) line += ',';
        line += field;
    }
    return line + std::string(CSV_LINE_END);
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
    // The point is looked for after any minus sign: "-.5" becomes "-0.5", while "12.5" and an
    // empty text stay as they are.
    if (text.compare(digits, 1, ".") == 0) text.insert(digits, "0");
    return text;
}

}  // namespace acbus
