#include "batch/csv_json_text.h"

namespace acbus {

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
