#pragma once
// Output statements: items placed on a channel (the screen, or an open file by
// its number) with print zones, the line-fit rule and line ends.

#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#include "numbers/single.h"

namespace acbus {

inline constexpr int PRINT_ZONE_WIDTH = 14;

struct PrintChannel {
    enum class Kind { screen, file };
    Kind kind = Kind::screen;
    int file_number = 0;
};

inline constexpr PrintChannel SCREEN_CHANNEL{};
inline constexpr PrintChannel file_number_channel(int number) {
    return PrintChannel{PrintChannel::Kind::file, number};
}

// What follows an item: the next print zone, nothing, or the end of the line.
enum class Separator { zone, none, end_line };

using PrintItem = std::variant<std::string_view, Single>;

// The characters of an item: a text as it is, a Single in free format followed
// by one blank.
std::string item_text(const PrintItem& item);
// The characters of one value through a format text: the literal text around
// the field, and the field.
std::string formatted_text(std::string_view format, Single value);

// Writes the item_text, moved to a new line first when it does not fit.
void print_item(Console& console, PrintChannel channel, const PrintItem& item, Separator separator);
// Writes the formatted_text of one value through a format text such as
// "###.# nS   "; it is never moved to a new line.
void print_formatted(Console& console, PrintChannel channel, std::string_view format, Single value,
                     Separator separator);
// CR on the screen, CR LF on a file.
void new_line(Console& console, PrintChannel channel);

}  // namespace acbus
