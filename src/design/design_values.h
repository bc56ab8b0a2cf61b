#pragma once
// The values a design check reads: the memory's data-sheet times (the
// device) and the path between the chip and the memory (the board), each in
// ns, each known by one name and the other names data sheets give it.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numbers/single.h"

namespace acbus {

enum class DesignValue {
    // The device: read times, each a maximum.
    tACC,
    tCE,
    tOE,
    tDF,
    // The device: write times, each a minimum.
    tWP,
    tDW,
    tDH,
    tAW,
    tAS,
    tCW,
    tWR,
    // The board: delays, each a maximum, 0 when not given.
    latch,
    decoder,
    buffer,
    // The board: the shortest delays, which a hold counts on; 0 when not
    // given.
    latch_min,
    buffer_min,
    // The board: the data buffer's output disable time, a maximum.
    buffer_float,
    // The board: what the address latch and the wait-state generator need.
    latch_setup,
    latch_hold,
    latch_width,
    ready,
};
inline constexpr int DESIGN_VALUE_COUNT = 21;

enum class ValueSource { device, board };

inline constexpr int MAX_ALIASES = 4;

struct ValueName {
    DesignValue value;
    ValueSource source;
    std::string_view name;                              // as --help and the messages spell it
    std::array<std::string_view, MAX_ALIASES> aliases;  // empty after the last
    std::string_view meaning;
};

// Every value in the order of DesignValue.
std::span<const ValueName> value_names();
const ValueName& name_of(DesignValue value);

// The value of `source` called `name` or one of its aliases, case not
// counted; nothing for a name that `source` does not know.
std::optional<DesignValue> value_named(ValueSource source, std::string_view name);

// A delay's shortest value and its longest, which it must not exceed.
struct DelayBounds {
    DesignValue min;
    DesignValue max;
};
inline constexpr DelayBounds DELAY_BOUNDS[] = {
    {DesignValue::latch_min, DesignValue::latch},
    {DesignValue::buffer_min, DesignValue::buffer},
};

// The device's and the board's values as given; a board delay that is not
// given counts as 0.
struct DesignValues {
    std::array<std::optional<Single>, DESIGN_VALUE_COUNT> given{};

    std::optional<Single>& operator[](DesignValue value) { return given[static_cast<int>(value)]; }
    const std::optional<Single>& operator[](DesignValue value) const {
        return given[static_cast<int>(value)];
    }
};

// One memory on the bus: the label that names it in every output, and its
// values together with the board's that it does not give itself.
struct DesignDevice {
    std::string label;
    DesignValues values;
};

// The label of the bus's own answers when several devices share it.
inline constexpr std::string_view BOARD_LABEL = "board";

}  // namespace acbus
