#pragma once
// What the batch formats share: the text shown for a value and for an entry,
// a parameter's symbol and bound, and the output gathered into pieces.

#include <functional>
#include <memory>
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
    std::unique_ptr<char[]> text;  // the buffer, once anything comes
    std::size_t used = 0;          // of it, the text gathered

    TextPieces& operator<<(std::string_view more);
    // Room for a line of at most `most` characters, MOST_LINE_ROOM or fewer,
    // written in place at the end of the text; keep() takes it up to `end`.
    static constexpr std::size_t MOST_LINE_ROOM = 4096;
    char* room(std::size_t most);
    void keep(const char* end);
    void flush();
};

std::string_view trimmed(std::string_view text);

// The value as the screen shows it in its "###.#" field, "%" forms included.
std::string field_text(Single value);
// The same text without the blanks before it, written at `out`, which has
// room for FIELD_TEXT_ROOM characters; returns the end of it.
inline constexpr std::size_t FIELD_TEXT_ROOM = 32;
char* trimmed_field_text(Single value, char* out);
// The positions of that field.
std::size_t field_width();
// The text the screen's format puts after the field (" nS   ").
std::string_view field_unit();
// Whether a field text is one of the "%" forms of a value too wide.
bool overflowed(std::string_view field);

// A value in free format without the blanks around it: "16", "-16", ".5",
// "1E+07".
std::string free_format_trimmed(Single value);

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
