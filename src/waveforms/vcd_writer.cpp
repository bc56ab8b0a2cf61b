/*
 * Writes three computed bus cycles, a read, a write and a read, as the text of a VCD file.
 * add_trace turns the stretches of each drawn signal into timed level changes, bus_cycles_vcd
 * sorts them by time, and the output loop writes only those that alter a wire. Wire numbers tie
 * the parts together: they index the names, the identifier codes and the current levels. Times are
 * whole picoseconds from the first rounding on.
 */
#include "waveforms/vcd_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "numbers/binary64.h"
#include "numbers/whole_number.h"
#include "pictures/bus_cycle.h"
#include "pictures/timing_picture.h"
#include "print/combination_text.h"

namespace acbus {
namespace {

// The wires in the order they are declared.
enum Wire { clkout, ale, rd, wr, ready, buswidth, ad0 };
// Six control wires and AD0 to AD15. ad0 must stay last in the enum, as the other AD wires are
// counted on from it.
constexpr int WIRES = 6 + 16;

std::string wire_name(int wire) {
    static constexpr std::array<const char*, 6> CONTROL = {"CLKOUT", "ALE",   "RD#",
                                                           "WR#",    "READY", "BUSWIDTH"};
    return wire < ad0 ? CONTROL[wire] : "AD" + std::to_string(wire - ad0);
}

// Codes run from '!' (33) for CLKOUT to '6' (54) for AD15, one printable character each.
char code_of(int wire) {
    return static_cast<char>('!' + wire);
}

struct Change {
    long long ps;
    int wire;
    char level;
};

long long nearest_ps(long double ns) {
    return std::llround(ns * 1000.0L);
}

// Returns 0 for a level that is neither high nor low; add_trace then drops the change, and the
// wire keeps its former level.
char strobe_level(Level level) {
    return level == Level::high ? '1' : level == Level::low ? '0' : 0;
}

// The bits of AD0-AD7 (low) or AD8-AD15 (high) that a stretch of the bus holds.
std::array<char, 8> byte_levels(const Stretch& stretch, unsigned address, bool high) {
    std::array<char, 8> bits{};
    unsigned value = 0;
    // Only a valid level carries a value. A floating byte is z in all its bits, any other level x.
    if (stretch.level != Level::valid) {
        bits.fill(stretch.level == Level::floating ? 'z' : 'x');
        return bits;
    }
    if (stretch.text == "data in") {
        value = DATA_IN;
    } else if (stretch.text == "data out") {
        value = DATA_OUT;
    } else {
        // A valid stretch that is not labelled as data holds the address: for A5C3, the high half
        // gives A5 and the low half C3.
        value = high ? address >> 8 : address & 0xFF;
    }
    // Index 0 is the least significant bit, so C3 sets bits 0, 1, 6 and 7.
    for (int bit = 0; bit < 8; ++bit) bits[bit] = (value >> bit & 1) ? '1' : '0';
    return bits;
}

void add_trace(std::vector<Change>& changes, const SignalTrace& trace, const BusCycle& cycle,
               long double offset_ns, bool last) {
    const unsigned address = cycle.kind == CycleKind::read ? READ_ADDRESS : WRITE_ADDRESS;
    // Only the start of a stretch is used, since the next stretch of the same trace marks its end.
    for (const Stretch& stretch : trace.stretches) {
        // Each cycle up to the next one's ALE, the last one as far as drawn.
        if (!last && stretch.from_ns >= cycle.length_ns) continue;
        const long long ps = nearest_ps(offset_ns + stretch.from_ns);
        auto add = [&](int wire, char level) {
            if (level != 0) changes.push_back({ps, wire, level});
        };
        switch (trace.signal) {
            case Signal::clkout:
                add(clkout, strobe_level(stretch.level));
                break;
            case Signal::ale:
                add(ale, strobe_level(stretch.level));
                break;
            case Signal::rd:
                add(rd, strobe_level(stretch.level));
                break;
            case Signal::wr:
                add(wr, strobe_level(stretch.level));
                break;
            case Signal::ready:
            case Signal::buswidth: {
                // These two inputs are drawn as valid or not rather than by level, so valid is
                // written as 1 here.
                const char level = stretch.level == Level::valid || stretch.level == Level::high
                                       ? '1'
                                   : stretch.level == Level::low      ? '0'
                                   : stretch.level == Level::floating ? 'z'
                                                                      : 'x';
                add(trace.signal == Signal::ready ? ready : buswidth, level);
                break;
            }
            case Signal::ad:
            case Signal::ad_high: {
                const bool high = trace.signal == Signal::ad_high;
                const std::array<char, 8> bits = byte_levels(stretch, address, high);
                // The high trace fills AD8 to AD15: its bit 1 goes to wire 6 + 8 + 1 = 15, which
                // is AD9.
                for (int bit = 0; bit < 8; ++bit) add(ad0 + (high ? 8 : 0) + bit, bits[bit]);
                break;
            }
            // This signal has no wire in the file, so its stretches leave no changes.
            case Signal::bhe_inst:
                break;
        }
    }
}

}  // namespace

std::string bus_cycles_vcd(Single xtal_mhz, Single wait_states, const TimingTable& table) {
    // The result is dereferenced directly, so wait_states has to be a whole number.
    const int wait = static_cast<int>(*whole_number(wait_states));
    const std::array<BusCycle, 3> cycles = {bus_cycle(CycleKind::read, table, wait),
                                            bus_cycle(CycleKind::write, table, wait),
                                            bus_cycle(CycleKind::read, table, wait)};
    const long double tosc = cycles[0].tosc_ns;
    std::vector<Change> changes;
    long double offset = tosc;  // the bus at rest for one TOSC first
    for (std::size_t k = 0; k < cycles.size(); ++k) {
        for (const SignalTrace& trace : cycles[k].traces)
            add_trace(changes, trace, cycles[k], offset, k + 1 == cycles.size());
        offset += cycles[k].length_ns;
    }
    // The loop has added the full length of the last cycle, which is taken off again here because
    // that cycle runs as far as it is drawn.
    const long long end_ps = nearest_ps(offset - cycles.back().length_ns + cycles.back().drawn_ns);
    // The changes come trace by trace and have to be put in order of time. The sort is stable, so
    // if two changes of one wire round to the same picosecond, the later stretch still comes last
    // and wins.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.ps < b.ps; });

    std::string out = "$date\n    (none)\n$end\n$version\n    acbus " ACBUS_VERSION "\n$end\n";
    out += "$comment\n    8XC196KC bus cycles at " + combination_heading(xtal_mhz, wait_states) +
           ": read, write, read. Address A5C3 (read) and 5A3C (write), data in 96 and data out "
           "69 on AD0-AD7; x changing, z floating. acbus " ACBUS_VERSION "\n$end\n";
    out += "$timescale 1 ps $end\n$scope module bus $end\n";
    for (int wire = 0; wire < WIRES; ++wire)
        out += "$var wire 1 " + std::string(1, code_of(wire)) + " " + wire_name(wire) + " $end\n";
    out += "$upscope $end\n$enddefinitions $end\n";
    // At rest before the first cycle: the clock high, ALE low, the strobes
    // high, the rest not known.
    std::array<char, WIRES> levels{};
    // levels gives the starting values for $dumpvars and then tracks what a reader of the file
    // would see on each wire.
    levels.fill('x');
    levels[clkout] = '1';
    levels[ale] = '0';
    levels[rd] = '1';
    levels[wr] = '1';
    out += "#0\n$dumpvars\n";
    for (int wire = 0; wire < WIRES; ++wire)
        out += std::string(1, levels[wire]) + code_of(wire) + "\n";
    out += "$end\n";
    // Starts at 0 to match the #0 already written, so a change at 0 gets no second time line.
    long long written_time = 0;
    for (const Change& change : changes) {
        // Repeats are dropped before the time is written, so a moment at which nothing alters
        // leaves no bare time line.
        if (levels[change.wire] == change.level) continue;
        levels[change.wire] = change.level;
        if (change.ps != written_time) {
            out += "#" + std::to_string(change.ps) + "\n";
            written_time = change.ps;
        }
        out += std::string(1, change.level) + code_of(change.wire) + "\n";
    }
    // The closing time lies at least 1 ps after the last one written, so the final levels have
    // some length.
    out += "#" + std::to_string(std::max(end_ps, written_time + 1)) + "\n";
    return out;
}

}  // namespace acbus
