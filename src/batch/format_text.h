#pragma once
// What the batch formats share: the text shown for a value and for an entry,
// a parameter's symbol and bound, and the output gathered into pieces.

#include <functional>
#include <string>
#include <string_view>

#include "numbers/single.h"
#include "timings/timing_table.h"

namespace acbus {

// Receives the text in pieces of some tens of kilobytes.
using TextOutput = std::function<void(std::string_view)>;

// Gathers the text and hands it on in pieces; flush() hands on the rest.
struct TextPieces {
    const TextOutput& output;
    std::string text;

    TextPieces& operator<<(std::string_view more);
    void flush();
};

// The value as the screen shows it in its "###.#" field, "%" forms included.
std::string field_text(Single value);
// The positions of that field.
std::size_t field_width();
// The text the screen's format puts after the field (" nS   ").
std::string_view field_unit();
// Whether a field text is one of the "%" forms of a value too wide.
bool overflowed(std::string_view field);

// A parameter's label split into its symbol and its bound: "TAVYV max " is
// TAVYV and max, "TOSC      " is TOSC and no bound.
struct Parameter {
    std::string symbol;
    std::string bound;  // "min", "max" or empty
};
Parameter parameter_of(const TimingRow& row);

// A CSV field after RFC 4180: in double quotes when it holds a comma, a
// double quote or a line end, each double quote in it doubled.
std::string csv_field(std::string_view text);
// A JSON string of the text.
std::string json_string(std::string_view text);
// A number in free format as JSON has it: free format leaves out the 0
// before a leading point, which JSON requires.
std::string json_number(std::string text);

}  // namespace acbus
