/*
 * Turns the time-ordered level changes of a capture into the least and greatest of each bus
 * interval. start comes first, since change looks roles up in the table it builds; change drops
 * repeated levels and passes the rest through line_change to the ALE, strobe, AD or clock
 * handling. These share cycle_, which one rise of ALE opens and the next closes, and close_cycle
 * then records the cycle's intervals. The AD change times, the last strobe rise and the data hold
 * wait live outside cycle_, because they reach across that boundary.
 */
#include "waveforms/bus_measurement.h"

#include <string>
#include <utility>

#include "waveforms/capture_error.h"
#include "waveforms/exact_interval.h"

namespace acbus {
namespace {

// Indexed by the enumerator's value, so the order must follow Measured: entry 3 is "TLHLH" because
// tlhlh is the fourth enumerator. An entry left out would still compile and leave an empty label
// at the end.
constexpr std::string_view LABELS[MEASURED_COUNT] = {
    "TCLCL",     "TAVDV max", "TRLDV max", "TLHLH",     "TLHLL min", "TLHLL max",
    "TAVLL min", "TLLAX min", "TLLRL min", "TRLRH min", "TRHLH min", "TRHLH max",
    "TLLWL min", "TQVWH min", "TWLWH min", "TWHQX min", "TWHLH min", "TWHLH max",
};

bool has(const std::array<bool, ROLE_COUNT>& present, Role role) {
    return present[static_cast<int>(role)];
}

}  // namespace

std::string_view measured_label(Measured parameter) {
    return LABELS[static_cast<int>(parameter)];
}

// One AD line of the sixteen is enough for the address and data parameters. The three ALE
// parameters need no test, as start refuses a capture without ALE.
bool measurable(Measured parameter, const std::array<bool, ROLE_COUNT>& present) {
    bool ad = false;
    for (int bit = 0; bit < AD_LINES; ++bit) ad = ad || has(present, ad_line(bit));
    const bool rd = has(present, Role::rd);
    const bool wr = has(present, Role::wr);
    switch (parameter) {
        case Measured::tclcl:
            return has(present, Role::clkout);
        case Measured::tavdv_max:
        case Measured::trldv_max:
            return rd && ad;
        case Measured::tlhlh:
        case Measured::tlhll_min:
        case Measured::tlhll_max:
            return true;
        case Measured::tavll_min:
        case Measured::tllax_min:
            return ad;
        case Measured::tllrl_min:
        case Measured::trlrh_min:
        case Measured::trhlh_min:
        case Measured::trhlh_max:
            return rd;
        case Measured::tllwl_min:
        case Measured::twlwh_min:
        case Measured::twhlh_min:
        case Measured::twhlh_max:
            return wr;
        case Measured::tqvwh_min:
        case Measured::twhqx_min:
            return wr && ad;
    }
    return false;
}

// The watcher may be null, so each call to it is guarded. It is not owned and must outlive the
// streaming.
BusMeasurement::BusMeasurement(std::vector<ChannelMapping> mappings, IdleLimits idle,
                               CycleWatcher* watcher)
    : mappings_(std::move(mappings)), idle_(idle), watcher_(watcher) {}

void BusMeasurement::start(const CaptureHeader& header) {
    header_ = header;
    // A mapping to a channel the capture lacks is refused here, before roles are assigned, so the
    // message can name the channel and its role.
    for (const ChannelMapping& mapping : mappings_) {
        bool found = false;
        for (const std::string& name : header.channel_names)
            found = found || same_name(name, mapping.channel);
        if (!found)
            throw CaptureUnreadable{"no channel named \"" + mapping.channel +
                                    "\", which --channels gives for " + role_name(mapping.role)};
    }
    roles_ = roles_of_channels(header.channel_names, mappings_);
    // A negative role marks a channel that plays no part on the bus; change skips it by the same
    // test.
    for (int role : roles_)
        if (role >= 0) present_[role] = true;
    // Bounds the message however many channels there are: 40 characters a name, 300 for the list
    // before the dots.
    auto names = [&] {
        std::string list;
        for (const std::string& name : header.channel_names) {
            if (!list.empty()) list += ", ";
            list += name.substr(0, 40);
        }
        return list.size() > 300 ? list.substr(0, 300) + "..." : list;
    };
    if (!has(present_, Role::ale))
        throw CaptureUnreadable{"no ALE channel among its channels (" + names() +
                                "); --channels ALE=NAME maps one"};
    // One strobe is enough: a capture with RD# alone still gives its read cycles.
    if (!has(present_, Role::rd) && !has(present_, Role::wr))
        throw CaptureUnreadable{"neither a RD# nor a WR# channel among its channels (" + names() +
                                "); --channels RD#=NAME maps one"};
    if (watcher_) watcher_->capture_started(header_);
}

// The count of zero lets the first interval set both extremes; compared with the initial 0, a
// least of 40 would never be taken. The strict comparisons keep the earliest record of a tie: 50,
// 30, 30 at 100, 200, 300 leaves the least at 200.
void BusMeasurement::record(Measured parameter, std::int64_t interval, std::int64_t at) {
    Extremes& extremes = extremes_[static_cast<int>(parameter)];
    if (extremes.cycles == 0 || interval < extremes.least) {
        extremes.least = interval;
        extremes.least_at = at;
    }
    if (extremes.cycles == 0 || interval > extremes.greatest) {
        extremes.greatest = interval;
        extremes.greatest_at = at;
    }
    ++extremes.cycles;
    if (watcher_) watcher_->measured(parameter, interval, at);
}

// Two remembered times suffice because the queries concern the present edge: if the latest change
// shares its tick, the one before it is the answer. Changes at 40 and 50, asked before 50 from 30,
// give 40. The lower bound is inclusive, and found is left alone on failure.
bool BusMeasurement::ad_change_before(std::int64_t time, std::int64_t after,
                                      std::int64_t& found) const {
    if (!any_ad_change_) return false;
    std::int64_t candidate = last_ad_change_;
    if (candidate >= time) {
        if (!earlier_ad_change_) return false;
        candidate = ad_change_before_last_;
    }
    if (candidate < after || candidate >= time) return false;
    found = candidate;
    return true;
}

void BusMeasurement::ad_change(std::int64_t time, bool low_byte) {
    // Lines that move in the same tick count as one change. Otherwise the second of them would
    // push the shared time into ad_change_before_last_ and lose the earlier one.
    if (!any_ad_change_ || time != last_ad_change_) {
        if (any_ad_change_) {
            ad_change_before_last_ = last_ad_change_;
            earlier_ad_change_ = true;
        }
        last_ad_change_ = time;
        any_ad_change_ = true;
    }
    if (cycle_.address_hold_waiting && time > cycle_.ale_fall) {
        cycle_.address_hold_waiting = false;
        cycle_.address_hold_found = true;
        cycle_.address_hold = time - cycle_.ale_fall;
    }
    // The data may change only after the next ALE rise, when cycle_ is already another cycle, so
    // the interval is recorded at once under the write's own start. High-byte changes leave the
    // wait running.
    if (data_hold_waiting_ && low_byte && time > data_hold_from_) {
        data_hold_waiting_ = false;
        record(Measured::twhqx_min, time - data_hold_from_, data_hold_cycle_);
    }
}

// Kept back because an interval counts only once its cycle closes; strobe_edge accepts one strobe
// rise a cycle, so one slot for each parameter is enough.
void BusMeasurement::hold(Measured parameter, std::int64_t interval) {
    cycle_.held[static_cast<int>(parameter)] = true;
    cycle_.held_interval[static_cast<int>(parameter)] = interval;
}

void BusMeasurement::close_cycle(std::int64_t time) {
    const Cycle& cycle = cycle_;
    if (cycle.kind == Cycle::Kind::other) {
        ++counts_.other;
        return;
    }
    const bool read = cycle.kind == Cycle::Kind::read;
    ++(read ? counts_.read : counts_.written);
    const std::int64_t at = cycle.start;
    for (int index = 0; index < MEASURED_COUNT; ++index)
        if (cycle.held[index]) record(static_cast<Measured>(index), cycle.held_interval[index], at);
    // Without a fall of ALE there is no reference for these intervals, and they are left out
    // rather than measured from zero.
    if (cycle.ale_fell) {
        record(Measured::tlhll_min, cycle.ale_fall - cycle.start, at);
        record(Measured::tlhll_max, cycle.ale_fall - cycle.start, at);
        if (cycle.address_valid_found)
            record(Measured::tavll_min, cycle.ale_fall - cycle.address_valid, at);
        if (cycle.address_hold_found) record(Measured::tllax_min, cycle.address_hold, at);
        record(read ? Measured::tllrl_min : Measured::tllwl_min, cycle.strobe_fall - cycle.ale_fall,
               at);
    }
    bool idle = false;
    // The minimum is recorded even before an idle bus, but the maximum and TLHLH are not, as the
    // wait would swell them. With a limit of 90 ns and a period of 125 ns, an ALE rise 215 ns
    // after the strobe still counts and one at 216 ns means idle.
    if (cycle.strobe_rose) {
        const std::int64_t after = time - cycle.strobe_rise;
        record(read ? Measured::trhlh_min : Measured::twhlh_min, after, at);
        idle = compare_interval({after, 0, 1}, header_.base,
                                {read ? idle_.trhlh_max : idle_.twhlh_max, idle_.tclcl}) > 0;
        if (idle) {
            ++counts_.idle_after;
        } else {
            record(read ? Measured::trhlh_max : Measured::twhlh_max, after, at);
        }
    }
    if (!idle) record(Measured::tlhlh, time - cycle.start, at);
}

// One rise closes the old cycle and opens the new at the same time, in that order, so the watcher
// hears the close before the start. The first rise has nothing to close, and falls after the first
// in a cycle are ignored.
void BusMeasurement::ale_edge(std::int64_t time, bool rising) {
    if (rising) {
        if (cycle_.open) {
            close_cycle(time);
            if (watcher_) watcher_->cycle_closed(cycle_.start, time, cycle_.kind);
        }
        cycle_ = Cycle{};
        cycle_.open = true;
        cycle_.start = time;
        if (watcher_) watcher_->cycle_started(time);
        return;
    }
    if (!cycle_.open || cycle_.ale_fell) return;
    cycle_.ale_fell = true;
    cycle_.ale_fall = time;
    // The address was set since the last strobe rose, or since this cycle began.
    const std::int64_t since = last_strobe_rise_known_ && last_strobe_rise_ < cycle_.start
                                   ? last_strobe_rise_
                                   : cycle_.start;
    // With a strobe rise at 80, ALE up at 100 and down at 140, a last AD change at 90 gives TAVLL
    // 50; one at 70 lies before the window and gives none.
    std::int64_t valid = 0;
    if (ad_change_before(time, since, valid)) {
        cycle_.address_valid_found = true;
        cycle_.address_valid = valid;
    }
    cycle_.address_hold_waiting = true;
}

// The first strobe to fall fixes the cycle's kind; later falls, and rises of the other strobe,
// change nothing. A strobe that rises only after the next ALE rise finds a fresh cycle of kind
// other and is not measured.
void BusMeasurement::strobe_edge(std::int64_t time, bool read, bool rising) {
    if (!cycle_.open) return;
    const Cycle::Kind kind = read ? Cycle::Kind::read : Cycle::Kind::write;
    if (!rising) {
        if (cycle_.kind != Cycle::Kind::other) return;
        cycle_.kind = kind;
        cycle_.strobe_fall = time;
        return;
    }
    if (cycle_.kind != kind || cycle_.strobe_rose) return;
    cycle_.strobe_rose = true;
    cycle_.strobe_rise = time;
    last_strobe_rise_known_ = true;
    last_strobe_rise_ = time;
    hold(read ? Measured::trlrh_min : Measured::twlwh_min, time - cycle_.strobe_fall);
    // After ALE falls the bus turns from the address: for a read, its last
    // change before RD# rises is the memory's answer as the chip sees it,
    // for a write the data the chip drives.
    const std::int64_t after = cycle_.ale_fell ? cycle_.ale_fall : cycle_.start;
    std::int64_t last = 0;
    // The + 1 shuts out a change in the very tick ALE falls. With the address valid at 90, RD# low
    // from 200 to 300 and the last change at 260, TRLDV is 60, TAVDV 170 and TRLRH 100.
    if (read) {
        if (ad_change_before(time, after + 1, last)) {
            hold(Measured::trldv_max, last - cycle_.strobe_fall);
            if (cycle_.address_valid_found) hold(Measured::tavdv_max, last - cycle_.address_valid);
        }
        return;
    }
    if (ad_change_before(time, after + 1, last)) hold(Measured::tqvwh_min, time - last);
    data_hold_waiting_ = true;
    data_hold_from_ = time;
    data_hold_cycle_ = cycle_.start;
}

void BusMeasurement::change(std::int64_t time, int channel, char level) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= roles_.size()) return;
    const int role = roles_[channel];
    if (role < 0) return;
    const char before = levels_[role];
    if (before == level) return;
    // Levels start as a zero character, which equals no real level, so a channel's first value
    // passes the test above.
    levels_[role] = level;
    line_change(time, role, before, level);
    // After the edge's own work, so that ALE's rise is the first edge of the
    // cycle it starts.
    if (watcher_) watcher_->line_changed(time, static_cast<Role>(role), level);
}

void BusMeasurement::line_change(std::int64_t time, int role, char before, char level) {
    // Any new level of an AD line counts as a change, first values, x and z included, so this
    // comes before the filter for clean edges.
    if (role >= static_cast<int>(Role::ad0)) {
        ad_change(time, role < static_cast<int>(ad_line(8)));
        return;
    }
    // A control line's edge is a change between 0 and 1; a first value, or
    // one through x or z, is none.
    if ((before != '0' && before != '1') || (level != '0' && level != '1')) return;
    const bool rising = level == '1';
    switch (static_cast<Role>(role)) {
        case Role::ale:
            ale_edge(time, rising);
            break;
        case Role::rd:
            strobe_edge(time, true, rising);
            break;
        case Role::wr:
            strobe_edge(time, false, rising);
            break;
        case Role::clkout:
            if (!rising) break;
            // The clock is measured from rise to rise outside any bus cycle, so its place is the
            // earlier rise, not an ALE rise.
            if (clock_rose_) record(Measured::tclcl, time - clock_rise_, clock_rise_);
            clock_rose_ = true;
            clock_rise_ = time;
            break;
        default:
            break;
    }
}

// A cycle still open here is not closed, since no ALE rise ends it; its held intervals and its
// count are dropped.
void BusMeasurement::finish(std::int64_t, std::int64_t least_row_step) {
    least_row_step_ = least_row_step;
    if (watcher_) watcher_->capture_finished();
}

}  // namespace acbus
