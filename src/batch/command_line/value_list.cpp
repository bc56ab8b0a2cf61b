#include "batch/command_line/value_list.h"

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

// What one value of a list stands for: `count` whole numbers from `first`, one
// apart, counting down when `down` is set; a single value has a count of 1.
struct Item {
    Single first;
    int count = 1;
    bool down = false;
};

// An item, or why it is refused: the message after its quoted text.
struct ItemReading {
    std::optional<Item> item;
    bool is_range = false;  // the message names a range, not a value
    std::string refusal;
};

ItemReading accepted(Item item) {
    return ItemReading{item, false, {}};
}

ItemReading refused(bool is_range, std::string refusal) {
    return ItemReading{std::nullopt, is_range, std::move(refusal)};
}

// Every whole number from the first end to the last, up or down.
ItemReading range_item(Range range) {
    const std::optional<Int128> first = whole_number(range.first);
    const std::optional<Int128> last = whole_number(range.last);
    if (!first || !last) return refused(true, " needs whole-number ends");
    // Further out the steps of the range would repeat values, and an end
    // typed as 16777217 is read as 16777216.
    if (magnitude(*first) > LARGEST_RANGE_END || magnitude(*last) > LARGEST_RANGE_END)
        return refused(true, " needs ends between -" + std::to_string(LARGEST_RANGE_END) + " and " +
                                 std::to_string(LARGEST_RANGE_END));
    const bool down = *last < *first;
    const Int128 span = down ? *first - *last : *last - *first;
    if (span >= MAX_RANGE_VALUES)
        return refused(true, " holds more than " + std::to_string(MAX_RANGE_VALUES) + " values");
    return accepted(Item{range.first, static_cast<int>(span) + 1, down});
}

ItemReading read_item(std::string_view text, Ranges ranges) {
    const ValueReading value = read_value(text);
    if (value.value) return accepted(Item{*value.value, 1, false});
    if (!value.not_a_number) return refused(false, value.refusal);
    if (ranges == Ranges::refused) return refused(false, value.refusal);
    const Split split = split_range(text);
    if (split.range) return range_item(*split.range);
    if (split.end_without_digits) return refused(true, " has an end without a digit");
    return refused(false, value.refusal + " or a range");
}

// Each comma-separated item of `list`; stops at the first for which `each`
// gives false.
template <class Each>
void for_each_item(std::string_view list, Each each) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        if (!each(list.substr(start, comma - start)) || comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

}  // namespace

ValueReading read_value(std::string_view text) {
    // The line editor holds no more than this; a longer value could not be typed.
    if (text.size() > static_cast<std::size_t>(MAX_ENTRY_LENGTH))
        return {std::nullopt,
                " is longer than an entry (" + std::to_string(MAX_ENTRY_LENGTH) + " characters)",
                false};
    const Entry entry = read_entry(text);
    if (entry.value && !entry.has_digits) return {std::nullopt, without_digits(text), false};
    if (entry.value) return {entry.value, {}, false};
    if (entry.overflow)
        return {std::nullopt, ": " + std::string(error_message(ERROR_OVERFLOW)), false};
    return {std::nullopt, " is not a number", true};
}

std::optional<std::string> add_value_list(std::string_view option, std::string_view list,
                                          MessageCharset charset, ValueList& values) {
    std::optional<std::string> error;
    std::uint64_t count = 0;
    for_each_item(list, [&](std::string_view text) {
        const ItemReading reading = read_item(text, values.ranges);
        if (reading.item) {
            count += static_cast<std::uint64_t>(reading.item->count);
            return true;
        }
        error = std::string(option) + (reading.is_range ? " range " : " value ") +
                quoted(text, charset) + reading.refusal;
        return false;
    });
    if (error) return error;
    values.lists.push_back(list);
    values.count += count;
    return std::nullopt;
}

void for_each_value(const ValueList& values, const std::function<void(Single)>& each) {
    for (const std::string_view list : values.lists) {
        for_each_item(list, [&](std::string_view text) {
            const Item item = *read_item(text, values.ranges).item;
            for (int step = 0; step < item.count; ++step) {
                const Single offset = single_from_integer(step);
                each(item.down ? subtract(item.first, offset) : add(item.first, offset));
            }
            return true;
        });
    }
}

}  // namespace acbus
