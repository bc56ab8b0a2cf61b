#include "batch/value_list.h"

#include "console/runtime_error.h"
#include "numbers/parse_number.h"
#include "numbers/whole_number.h"

namespace acbus {
namespace {

// An entry as the dialogue would take it: the value, or nothing when it would
// be refused. `overflow` tells an "Overflow" from a "?Redo from start".
struct Entry {
    std::optional<Single> value;
    bool overflow = false;
    bool has_digits = false;
};

Entry read_entry(std::string_view text) {
    try {
        const ParsedNumber parsed = parse_number(text);
        if (parsed.end != text.size()) return Entry{};
        return Entry{parsed.value, false, parsed.has_digits};
    } catch (const RuntimeError& error) {
        if (error.code() != ERROR_OVERFLOW) throw;
        return Entry{std::nullopt, true};
    }
}

// What the dialogue would take as 0 for want of a digit is refused here: in
// batch use it is far more likely a slip than a request for 0.
std::string without_digits(std::string_view text) {
    if (text.find_first_not_of(" ") == std::string_view::npos) return " is empty";
    if (text.find_first_of("0123456789") == std::string_view::npos) return " has no digit";
    return " has no digit before its exponent";
}

// Below 2^24 in magnitude a Single holds every whole number.
constexpr int LARGEST_RANGE_END = (1 << SINGLE_SIGNIFICAND_BITS) - 1;

Int128 magnitude(Int128 value) {
    return value < 0 ? -value : value;
}

struct Range {
    Single first;
    Single last;
};

// "A-B" with both ends accepted entries that have digits; the first "-" that
// splits the text so is taken, which leaves a leading minus sign to the first
// end. `end_without_digits` tells whether a "-" split it into accepted entries
// one of which has no digit, as "5-" does.
struct Split {
    std::optional<Range> range;
    bool end_without_digits = false;
};

Split split_range(std::string_view text) {
    Split split;
    for (std::size_t dash = text.find('-', 1); dash != std::string_view::npos;
         dash = text.find('-', dash + 1)) {
        const Entry first = read_entry(text.substr(0, dash));
        const Entry last = read_entry(text.substr(dash + 1));
        if (!first.value || !last.value) continue;
        if (first.has_digits && last.has_digits) {
            split.range = Range{*first.value, *last.value};
            return split;
        }
        split.end_without_digits = true;
    }
    return split;
}

// Every whole number from the first end to the last, up or down.
std::optional<std::string> add_range(std::string_view option, std::string_view text, Range range,
                                     std::vector<Single>& values) {
    const std::optional<Int128> first = whole_number(range.first);
    const std::optional<Int128> last = whole_number(range.last);
    const std::string name = std::string(option) + " range " + quoted(text);
    if (!first || !last) return name + " needs whole-number ends";
    // Further out the steps of the range would repeat values, and an end
    // typed as 16777217 is read as 16777216.
    if (magnitude(*first) > LARGEST_RANGE_END || magnitude(*last) > LARGEST_RANGE_END)
        return name + " needs ends between -" + std::to_string(LARGEST_RANGE_END) + " and " +
               std::to_string(LARGEST_RANGE_END);
    const bool down = *last < *first;
    // The difference of two values below 2^127 in magnitude fits 128 bits unsigned.
    const UInt128 span = down ? static_cast<UInt128>(*first) - static_cast<UInt128>(*last)
                              : static_cast<UInt128>(*last) - static_cast<UInt128>(*first);
    if (span >= MAX_RANGE_VALUES)
        return name + " holds more than " + std::to_string(MAX_RANGE_VALUES) + " values";
    for (int step = 0; step <= static_cast<int>(span); ++step) {
        const Single offset = single_from_integer(step);
        values.push_back(down ? subtract(range.first, offset) : add(range.first, offset));
    }
    return std::nullopt;
}

std::optional<std::string> add_item(std::string_view option, std::string_view text, Ranges ranges,
                                    std::vector<Single>& values) {
    const std::string name = std::string(option) + " value " + quoted(text);
    // The line editor holds no more than this; a longer value could not be typed.
    if (text.size() > static_cast<std::size_t>(MAX_ENTRY_LENGTH))
        return name + " is longer than an entry (" + std::to_string(MAX_ENTRY_LENGTH) +
               " characters)";
    const Entry entry = read_entry(text);
    if (entry.value) {
        if (!entry.has_digits) return name + without_digits(text);
        values.push_back(*entry.value);
        return std::nullopt;
    }
    if (ranges == Ranges::allowed) {
        const Split split = split_range(text);
        if (split.range) return add_range(option, text, *split.range, values);
        if (split.end_without_digits)
            return std::string(option) + " range " + quoted(text) + " has an end without a digit";
    }
    if (entry.overflow) return name + ": " + std::string(error_message(ERROR_OVERFLOW));
    return name + (ranges == Ranges::allowed ? " is not a number or a range" : " is not a number");
}

}  // namespace

std::optional<std::string> read_value_list(std::string_view option, std::string_view list,
                                           Ranges ranges, std::vector<Single>& values) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item = list.substr(start, comma - start);
        if (auto error = add_item(option, item, ranges, values)) return error;
        if (comma == std::string_view::npos) return std::nullopt;
        start = comma + 1;
    }
}

}  // namespace acbus
