#pragma once
// What the batch formats share: a parameter's symbol and bound, the quoting
// of CSV and JSON, and the output gathered into pieces.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// A parameter's label split into its symbol and its bound: "TAVYV max " is
// TAVYV and max, "TOSC      " is TOSC and no bound.
struct Parameter {
    std::string symbol;
    std::string bound;  // "min", "max" or empty
};
Parameter parameter_of(const TimingRow& row);

}  // namespace acbus
