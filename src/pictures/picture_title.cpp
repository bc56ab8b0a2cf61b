#include "pictures/picture_title.h"

#include "print/number_text.h"

namespace acbus {
namespace {

std::string values_of(const DesignValues& values, ValueSource source) {
    std::string out;
    for (const ValueName& name : value_names()) {
        const std::optional<Single>& given = values[name.value];
        if (name.source != source || !given) continue;
        out += (out.empty() ? "" : ", ") + std::string(name.name) + " " +
               free_format_trimmed(*given) + " ns";
    }
    return out;
}

}  // namespace

std::string device_line(const DesignValues& values, std::optional<std::string_view> label) {
    const std::string given = values_of(values, ValueSource::device);
    if (given.empty()) return given;
    return "device" + (label ? " " + std::string(*label) : std::string()) + ": " + given;
}

std::string board_line(const DesignValues& values) {
    const std::string given = values_of(values, ValueSource::board);
    return given.empty() ? given : "board: " + given;
}

std::vector<std::string> parts_lines(const DesignValues& values,
                                     std::optional<std::string_view> device_label) {
    std::vector<std::string> lines;
    for (std::string line : {device_line(values, device_label), board_line(values)})
        if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace acbus
