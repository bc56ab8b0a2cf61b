#include "batch/command_line/design_options.h"

#include <algorithm>
#include <cctype>

#include "batch/command_line/value_list.h"
#include "print/number_text.h"

namespace acbus {
namespace {

// A device or board file is a few hundred bytes; these bounds keep a wrong
// name (a log, a disk image) from filling memory or the terminal.
constexpr std::size_t MOST_FILE_BYTES = 64 * 1024;
constexpr std::size_t MOST_LINE_BYTES = 1024;

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The words after a value that is not a number of ns; a comma in it was
// meant as a decimal point.
std::string not_a_number(std::string_view text) {
    return text.find(',') == std::string_view::npos
               ? " is not a number of ns"
               : " is not a number of ns: decimals take a point, not a comma";
}

// The words that say where an item was given and how to name what it holds.
struct Place {
    std::string where;
    ValueSource source;
    MessageCharset charset;
};

// A device's items may also give the board's values that hold for it alone.
std::optional<DesignValue> known_name(ValueSource source, std::string_view name) {
    if (std::optional<DesignValue> value = value_named(source, name)) return value;
    if (source == ValueSource::device) return value_named(ValueSource::board, name);
    return std::nullopt;
}

// One NAME=VALUE item.
std::optional<std::string> read_item(const Place& place, std::string_view item,
                                     DesignValues& values) {
    const auto quote = [&](std::string_view text) { return quoted(text, place.charset); };
    const std::size_t equals = item.find('=');
    const std::string_view name = trimmed(item.substr(0, equals));
    if (name.empty()) return place.where + "item " + quote(item) + " has no name";
    const std::optional<DesignValue> value = known_name(place.source, name);
    if (!value)
        return place.where + "name " + quote(name) + " is not a " +
               (place.source == ValueSource::device ? "device or board" : "board") +
               " value (see acbus --help)";
    const std::string named = place.where + std::string(name_of(*value).name);
    if (equals == std::string_view::npos) return named + " has no value";
    const std::string_view text = item.substr(equals + 1);
    const std::string shown = quote(trimmed(text));
    if (trimmed(text).empty()) return named + " has no value";
    if (values[*value])
        return named + " is given twice" +
               (name == name_of(*value).name ? "" : " (as " + quote(name) + ")");
    // A data sheet's time is read as a LIST's value is: "e5" or "." is a slip,
    // not 0 ns.
    const ValueReading read = read_value(text);
    if (!read.value)
        return named + " value " + shown + (read.not_a_number ? not_a_number(text) : read.refusal);
    if (read.value->negative()) return named + " value " + shown + " is negative";
    values[*value] = *read.value;
    return std::nullopt;
}

// "tACC=1,5" splits into "tACC=1" and "5": the second is the rest of a value
// written with a decimal comma, not an item without a name.
std::optional<std::string> decimal_comma(const Place& place, std::string_view previous,
                                         std::string_view item) {
    const std::size_t equals = previous.find('=');
    if (equals == std::string_view::npos || item.find('=') != std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = trimmed(previous.substr(equals + 1));
    const std::string_view fraction = trimmed(item);
    if (whole.empty() || !is_digit(whole.back()) || fraction.empty() || !is_digit(fraction.front()))
        return std::nullopt;
    const std::optional<DesignValue> value =
        known_name(place.source, trimmed(previous.substr(0, equals)));
    if (!value) return std::nullopt;
    const std::string text = std::string(whole) + "," + std::string(fraction);
    return place.where + std::string(name_of(*value).name) + " value " +
           quoted(text, place.charset) + not_a_number(text);
}

std::optional<std::string> read_list(const Place& place, std::string_view items,
                                     DesignValues& values) {
    std::size_t start = 0;
    std::string_view previous;
    for (;;) {
        const std::size_t comma = items.find(',', start);
        const std::string_view item = items.substr(start, comma - start);
        if (start > 0)
            if (auto error = decimal_comma(place, previous, item)) return error;
        if (auto error = read_item(place, item, values)) return error;
        if (comma == std::string_view::npos) return std::nullopt;
        previous = item;
        start = comma + 1;
    }
}

std::optional<std::string> read_file(const Place& place, std::string_view path,
                                     const ArgumentSources& sources, DesignValues& values) {
    if (path.empty()) return place.where + "file cannot be read: no file name after @";
    const std::string file = place.where + "file " + quoted(path, place.charset);
    const SmallFileText read = sources.read_small_file(std::string(path), MOST_FILE_BYTES);
    if (read.outcome == SmallFileText::Outcome::refused)
        return file + " cannot be read: " + read.reason;
    if (read.outcome == SmallFileText::Outcome::too_large)
        return file + " is larger than " + std::to_string(MOST_FILE_BYTES / 1024) + " KiB";
    // An editor that writes CR LF lines may also start the file with the
    // UTF-8 byte-order mark, which would otherwise stick to the first name.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    std::string_view text = read.text;
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view content = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (content.ends_with('\r')) content.remove_suffix(1);
        const std::string line = file + " line " + std::to_string(number);
        if (content.size() > MOST_LINE_BYTES)
            return line + " is longer than " + std::to_string(MOST_LINE_BYTES / 1024) + " KiB";
        content = content.substr(0, content.find('#'));
        if (trimmed(content).empty()) continue;
        if (auto error = read_item({line + ": ", place.source, place.charset}, content, values))
            return error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_design_values(std::string_view option, ValueSource source,
                                              std::string_view items,
                                              const ArgumentSources& sources,
                                              DesignValues& values) {
    const Place place{std::string(option) + " ", source, sources.charset};
    if (items.starts_with('@')) return read_file(place, items.substr(1), sources, values);
    return read_list(place, items, values);
}

namespace {

bool is_label_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// "sram:tAA=70" is labelled "sram"; "@a:b.txt" and "tAA=7:0" are not, for a
// label stands before any "@" or "=".
struct LabelledItems {
    std::optional<std::string_view> label;
    std::string_view items;
};

LabelledItems split_label(std::string_view items) {
    const std::size_t colon = items.find(':');
    if (colon == std::string_view::npos ||
        items.substr(0, colon).find_first_of("@=") != std::string_view::npos)
        return {std::nullopt, items};
    return {trimmed(items.substr(0, colon)), items.substr(colon + 1)};
}

// A file's name without its folder and its extension: "parts/sram.txt" is
// "sram", ".sram" stays ".sram".
std::string_view file_stem(std::string_view path) {
    path = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? path : path.substr(0, dot);
}

// A label stands in every line of the outputs: a few words at most.
constexpr std::size_t MOST_LABEL_CHARACTERS = 64;

bool is_label(std::string_view label) {
    return !label.empty() && label.size() <= MOST_LABEL_CHARACTERS &&
           std::all_of(label.begin(), label.end(), is_label_character);
}

}  // namespace

std::optional<std::string> read_device(std::string_view option, std::string_view items,
                                       int& unlabelled, const ArgumentSources& sources,
                                       DesignDevice& device) {
    const LabelledItems split = split_label(items);
    std::string where = std::string(option);
    const std::string rule = " may hold only letters, digits, - and _, at most " +
                             std::to_string(MOST_LABEL_CHARACTERS) + " of them";
    if (split.label) {
        const std::string shown = quoted(*split.label, sources.charset);
        if (!is_label(*split.label)) return where + " label " + shown + rule;
        if (*split.label == BOARD_LABEL)
            return where + " label " + shown + " names the board's own answers";
        device.label = std::string(*split.label);
        where += " " + device.label + ":";
    } else if (split.items.starts_with('@')) {
        const std::string_view stem = file_stem(split.items.substr(1));
        if (!stem.empty() && !is_label(stem))
            return where + " file " + quoted(split.items.substr(1), sources.charset) +
                   " needs a label (LABEL:@FILE): a label" + rule;
        device.label = std::string(stem);
    } else {
        device.label = ++unlabelled == 1 ? "device" : "device" + std::to_string(unlabelled);
    }
    return read_design_values(where, ValueSource::device, split.items, sources, device.values);
}

std::optional<std::string> delay_bounds_error(std::string_view whose, const DesignValues& values) {
    for (const DelayBounds& bounds : DELAY_BOUNDS) {
        const std::optional<Single>& min = values[bounds.min];
        const std::optional<Single>& max = values[bounds.max];
        if (!min || !max || compare(*min, *max) != Ordering::greater) continue;
        return std::string(whose) + " " + std::string(name_of(bounds.min).name) + " " +
               free_format_trimmed(*min) + " is above " + std::string(name_of(bounds.max).name) +
               " " + free_format_trimmed(*max);
    }
    return std::nullopt;
}

}  // namespace acbus
