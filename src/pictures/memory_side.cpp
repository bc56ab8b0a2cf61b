/*
 * Turns a chip's bus cycle and one set of design values into lanes and timed intervals by adding
 * delays, one after another, to the chip's event times. The same running sums serve as lane edges
 * and as the starts of the access times, so the two agree. A read goes on to a data lane built
 * from the ends of those accesses. Intervals refer to lanes by index, so the order in which lanes
 * are pushed must match the numbers passed to add_time.
 */
#include "pictures/memory_side.h"

#include <algorithm>

#include "numbers/binary64.h"

namespace acbus {
namespace {

double delay(const DesignValues& values, DesignValue value) {
    const std::optional<Single>& given = values[value];
    return given ? to_binary64(*given) : 0;
}

// The time of `value` from `from`, when it is given.
void add_time(MemorySide& side, const DesignValues& values, DesignValue value, int lane,
              double from) {
    // A value not given adds nothing, so a caller may read times.back() as its own entry only
    // after checking that the value is given.
    const std::optional<Single>& given = values[value];
    if (!given) return;
    const ValueName& name = name_of(value);
    side.times.push_back(
        {std::string(name.name), name.source, *given, lane, from, from + to_binary64(*given)});
}

// The pointer refers into the cycle's own stretches, and is null when the signal never goes low.
const Stretch* first_low(const BusCycle& cycle, Signal signal) {
    for (const Stretch& s : cycle.traces[static_cast<int>(signal)].stretches)
        if (s.level == Level::low) return &s;
    return nullptr;
}

}  // namespace

bool has_device(const DesignValues& values) {
    // Board delays alone do not count.
    for (const ValueName& name : value_names())
        if (name.source == ValueSource::device && values[name.value]) return true;
    return false;
}

MemorySide memory_side(const BusCycle& cycle, const DesignValues& values) {
    const bool read = cycle.kind == CycleKind::read;
    const double end = cycle.drawn_ns;
    const double next = cycle.length_ns;  // the next cycle's ALE rise
    // The cycle must hold an interval of this name.
    const double valid = first_event(*interval_named(cycle, "TAVLL min"));
    const double latched = valid + delay(values, DesignValue::latch);
    const double selected = latched + delay(values, DesignValue::decoder);
    // As ALE rises again the latch passes the next cycle's address, which
    // reaches its output as this one did.
    const double reopened = next + delay(values, DesignValue::latch);
    // With valid 20, latch 10, decoder 15 and next 400: latched 30, selected 45, reopened 410,
    // next_latched 430.
    const double next_latched = next + latched;

    MemorySide side{cycle.kind, {}, {}, std::nullopt};
    add_time(side, values, DesignValue::latch, 0, valid);
    add_time(side, values, DesignValue::decoder, 1, latched);
    side.lanes.push_back({"latched address", Stretches{end, {}}
                                                 .then(0, latched, Level::changing)
                                                 .then(latched, reopened, Level::valid, "address")
                                                 .then(reopened, next_latched, Level::changing)
                                                 .then(next_latched, end, Level::valid, "address")
                                                 .list});
    side.lanes.push_back({"CE#", Stretches{end, {}}
                                     .then(0, selected, Level::changing)
                                     .then(selected, reopened, Level::low)
                                     .then(reopened, end, Level::changing)
                                     .list});
    const Signal strobe_signal = read ? Signal::rd : Signal::wr;
    // The chip's strobe is taken over unchanged, with no board delay.
    side.lanes.push_back(
        {read ? "OE#" : "WE#", cycle.traces[static_cast<int>(strobe_signal)].stretches});
    const Stretch* strobe = first_low(cycle, strobe_signal);
    // A write, or a read without a low strobe, ends with three lanes and no data_valid_ns.
    if (!read || !strobe) return side;

    // The data out, at the chip's side of the buffer.
    const int data_lane = static_cast<int>(side.lanes.size());
    const double buffer = delay(values, DesignValue::buffer);
    struct Access {
        DesignValue value;
        double from;
    };
    const Access accesses[] = {{DesignValue::tACC, latched},
                               {DesignValue::tCE, selected},
                               {DesignValue::tOE, strobe->from_ns}};
    std::optional<double> latest;
    for (const Access& access : accesses) {
        if (!values[access.value]) continue;
        add_time(side, values, access.value, data_lane, access.from);
        // Accesses ending at 150, 160 and 140 leave 160; a buffer of 10 then makes the data valid
        // at 170.
        latest = std::max(latest.value_or(side.times.back().end_ns), side.times.back().end_ns);
    }
    if (latest) {
        side.data_valid_ns = *latest + buffer;
        add_time(side, values, DesignValue::buffer, data_lane, *latest);
    }
    const double opened = strobe->from_ns + buffer;
    const double released = strobe->to_ns;
    Stretches data{end, {}};
    data.then(0, opened, Level::floating);
    if (side.data_valid_ns) {
        data.then(opened, *side.data_valid_ns, Level::changing)
            .then(*side.data_valid_ns, released, Level::valid, "data out");
    } else {
        // Without any access time nothing tells when the data becomes valid.
        data.then(opened, released, Level::undefined);
    }
    if (values[DesignValue::tDF]) {
        add_time(side, values, DesignValue::tDF, data_lane, released);
        const double floated = side.times.back().end_ns;
        data.then(released, floated, Level::changing).then(floated, end, Level::floating);
    } else {
        data.then(released, end, Level::undefined);
    }
    side.lanes.push_back({"data out", data.list});
    return side;
}

}  // namespace acbus
