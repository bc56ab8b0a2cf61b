#pragma once
// What every CSV and JSON output shares: a field after RFC 4180 and the line
// end, a string and a number as JSON has them, and the one shape of JSON
// written, an array of objects, one a line.

#include <span>
#include <string>
#include <string_view>

#include "batch/format_text.h"

namespace acbus {

// Every CSV line ends so, the header line too.
inline constexpr std::string_view CSV_LINE_END = "\r\n";

// The header line of the fields, in their order.
std::string csv_header(std::span<const std::string_view> fields);

// A CSV field after RFC 4180: in double quotes when it holds a comma, a
// double quote or a line end, each double quote in it doubled.
std::string csv_field(std::string_view text);
// A JSON string of the text.
std::string json_string(std::string_view text);
// A number in free format as JSON has it: free format leaves out the 0
// before a leading point, which JSON requires.
std::string json_number(std::string text);

// One object a line, in an array whose brackets stand on lines of their own.
struct JsonLines {
    TextPieces& out;
    std::string_view separator = "\n";

    explicit JsonLines(TextPieces& pieces) : out(pieces) { out << "["; }
    // One object of the fields given, written in pieces in their order.
    template <class... Pieces>
    void object(const Pieces&... fields) {
        out << separator << "  {";
        (out << ... << fields);
        out << "}";
        separator = ",\n";
    }
    void close() { out << "\n]\n"; }
};

}  // namespace acbus
