#include "batch/design_value_list.h"

#include <cstdio>
#include <sstream>

#include "batch/value_list.h"

namespace acbus {
namespace {

std::string_view without_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One NAME=VALUE item; `where` names its place for the messages.
std::optional<std::string> read_item(const std::string& where, ValueSource source,
                                     std::string_view item, DesignValues& values) {
    const std::size_t equals = item.find('=');
    const std::string_view name = without_blanks(item.substr(0, equals));
    if (name.empty()) return where + "item " + quoted(item) + " has no name";
    const std::optional<DesignValue> value = value_named(source, name);
    if (!value)
        return where + "name " + quoted(name) + " is not a " +
               (source == ValueSource::device ? "device" : "board") + " value (see acbus --help)";
    const std::string named = where + std::string(name_of(*value).name);
    if (equals == std::string_view::npos) return named + " has no value";
    const std::string_view text = item.substr(equals + 1);
    const std::string shown = quoted(without_blanks(text));
    if (without_blanks(text).empty()) return named + " has no value";
    if (values[*value])
        return named + " is given twice" +
               (name == name_of(*value).name ? "" : " (as " + quoted(name) + ")");
    // A data sheet's time is read as a LIST's value is: "e5" or "." is a slip,
    // not 0 ns.
    const ValueReading read = read_value(text);
    if (!read.value)
        return named + " value " + shown +
               (read.not_a_number ? " is not a number of ns" : read.refusal);
    if (read.value->negative()) return named + " value " + shown + " is negative";
    values[*value] = *read.value;
    return std::nullopt;
}

// The whole file, or nothing when it cannot be opened or a read fails: a
// directory opens and fails on its first read, and a medium can fail half-way,
// where the lines read so far would pass for the whole part and leave its
// last checks unmade.
std::optional<std::string> whole_file(std::string_view path) {
    std::FILE* file = std::fopen(std::string(path).c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

std::optional<std::string> read_file(const std::string& where, ValueSource source,
                                     std::string_view path, DesignValues& values) {
    const std::optional<std::string> whole = whole_file(path);
    if (!whole) return where + "file " + quoted(path) + " cannot be read";
    // An editor that writes CR LF lines may also start the file with the
    // UTF-8 byte-order mark, which would otherwise stick to the first name.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    std::istringstream text(
        whole->starts_with(BYTE_ORDER_MARK) ? whole->substr(BYTE_ORDER_MARK.size()) : *whole);
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        std::string_view content = line;
        if (content.ends_with('\r')) content.remove_suffix(1);
        content = content.substr(0, content.find('#'));
        if (without_blanks(content).empty()) continue;
        const std::string place =
            where + "file " + quoted(path) + " line " + std::to_string(number) + ": ";
        if (auto error = read_item(place, source, content, values)) return error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_design_values(std::string_view option, ValueSource source,
                                              std::string_view items, DesignValues& values) {
    const std::string where = std::string(option) + " ";
    if (items.starts_with('@')) return read_file(where, source, items.substr(1), values);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = items.find(',', start);
        const std::string_view item = items.substr(start, comma - start);
        if (auto error = read_item(where, source, item, values)) return error;
        if (comma == std::string_view::npos) return std::nullopt;
        start = comma + 1;
    }
}

}  // namespace acbus
