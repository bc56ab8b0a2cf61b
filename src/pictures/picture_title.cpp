/*
 * Turns the values a design gives into short lines of text, one for the device and one for the
 * board. Both come from the same filter over the table of value names, and an empty string means
 * that nothing was given, so the line is left out.
 */
#include "pictures/picture_title.h"

#include "print/number_text.h"

namespace acbus {
namespace {

std::string values_of(const DesignValues& values, ValueSource source) {
    std::string out;
    for (const ValueName& name : value_names()) {
        const std::optional<Single>& given = values[name.value];
        if (name.source != source || !given) continue;
        // The comma goes in once out holds something, so two values read "tACC 150 ns, tOE 60 ns".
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

std::vector<std::string> parts_lines(std::span<const DesignDevice> devices) {
    if (devices.size() == 1) return parts_lines(devices.front().values, std::nullopt);
    std::vector<std::string> lines;
    bool same_board = true;
    for (const DesignDevice& device : devices) {
        std::string line = device_line(device.values, device.label);
        if (!line.empty()) lines.push_back(std::move(line));
        // The finished texts are compared, so a device without board values differs from one that
        // has some.
        same_board = same_board && board_line(device.values) == board_line(devices[0].values);
    }
    for (const DesignDevice& device : devices) {
        const std::string board = board_line(device.values);
        if (board.empty()) continue;
        // With the label sram, "board: decoder 8 ns" becomes "board of sram: decoder 8 ns"; the
        // colon is there because a line that is not empty starts with "board: ".
        lines.push_back(same_board ? board
                                   : "board of " + device.label + board.substr(board.find(':')));
        if (same_board) break;
    }
    return lines;
}

}  // namespace acbus
