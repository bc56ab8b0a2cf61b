// The solver beside the program's own timing calculation, on the same
// crystals and wait states: one fastest-crystal answer (a search by halving
// over a million 0.001 MHz steps, about 21 calculations) and one
// fewest-wait-states answer (0 to 15 tried, 1 to 5) against one computation
// of the 32 timings; both again for a crystal of 100 ppm, each crystal
// checked at the fastest of its band; and the answers of a run with both
// devices on one bus at 100 ppm, each device's and the bus's, against the
// targets of two devices.

#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "comparison.h"
#include "design/design_solver.h"
#include "numbers/parse_number.h"
#include "timings/timing_calculation.h"

namespace acbus::bench {
namespace {

// About 21 calculations, each with the checks made on it; each computes only
// the few rows its checks read, where a whole calculation computes 32.
constexpr double FASTEST_CRYSTAL_TARGET = 25;
constexpr double FEWEST_WAIT_STATES_TARGET = 16;

Single entry(const char* text) {
    return *accept_entry(text);
}

// A 150 ns EPROM and a 70 ns SRAM with its write times, behind a latch, a
// decoder and a buffer: the checks a design makes.
std::vector<DesignValues> devices() {
    using enum DesignValue;
    DesignValues eprom;
    eprom[tACC] = entry("150");
    eprom[tCE] = entry("150");
    eprom[tOE] = entry("60");
    eprom[tDF] = entry("50");
    DesignValues sram;
    for (auto [value, text] : {std::pair{tACC, "70"},
                               {tCE, "70"},
                               {tOE, "35"},
                               {tDF, "25"},
                               {tWP, "50"},
                               {tDW, "30"},
                               {tDH, "0"},
                               {tAW, "60"},
                               {tAS, "0"},
                               {tCW, "60"},
                               {tWR, "0"},
                               {latch, "10"},
                               {decoder, "10"},
                               {buffer, "8"}})
        sram[value] = entry(text);
    return {eprom, sram};
}

// 8 to 40 MHz in steps of 0.25, with 0 to 3 wait states.
struct Combination {
    Single xtal_mhz;
    Single wait_states;
};

std::vector<Combination> combinations() {
    std::vector<Combination> all;
    for (int quarter = 32; quarter <= 160; ++quarter)
        for (int wait = 0; wait <= 3; ++wait)
            all.push_back({divide(single_from_integer(quarter), single_from_integer(4)),
                           single_from_integer(wait)});
    return all;
}

void timing_calculation(benchmark::State& state) {
    const std::vector<Combination> inputs = combinations();
    Ring<Combination> ring(inputs);
    for (auto _ : state) {
        const Combination& c = ring.next();
        benchmark::DoNotOptimize(computed_timing_table(c.xtal_mhz, c.wait_states));
    }
}

// 100 ppm.
constexpr CrystalTolerance BAND{100, 1000000};

void fastest_crystal_answer(benchmark::State& state, const CrystalTolerance& tolerance) {
    const std::vector<DesignValues> values = devices();
    const std::vector<Combination> inputs = combinations();
    Ring<Combination> ring(inputs);
    std::size_t device = 0;
    for (auto _ : state) {
        const Combination& c = ring.next();
        benchmark::DoNotOptimize(
            fastest_crystal(c.wait_states, values[device], CrystalSearch{tolerance}));
        device ^= 1;
    }
}

void fewest_wait_states_answer(benchmark::State& state, const CrystalTolerance& tolerance) {
    const std::vector<DesignValues> values = devices();
    const std::vector<Combination> inputs = combinations();
    std::vector<Single> counts;
    for (int n = 0; n <= MOST_WAIT_STATES; ++n) counts.push_back(single_from_integer(n));
    const CountList tried = counts_in(counts);
    Ring<Combination> ring(inputs);
    std::size_t device = 0;
    for (auto _ : state) {
        const Combination& c = ring.next();
        benchmark::DoNotOptimize(fewest_wait_states(c.xtal_mhz, tried, values[device], tolerance));
        device ^= 1;
    }
}

std::vector<DesignDevice> bus() {
    std::vector<DesignDevice> on_bus;
    for (const DesignValues& values : devices()) on_bus.push_back({"device", values});
    return on_bus;
}

void fastest_crystal_bus(benchmark::State& state) {
    const std::vector<DesignDevice> devices = bus();
    const std::span<const DesignDevice> all(devices);
    const std::vector<Combination> inputs = combinations();
    Ring<Combination> ring(inputs);
    const CrystalSearch search{BAND};
    std::vector<FastestCrystal> each;
    for (auto _ : state) {
        const Combination& c = ring.next();
        each.clear();
        for (std::size_t d = 0; d < all.size(); ++d)
            each.push_back(fastest_crystal(c.wait_states, all.subspan(d, 1), search));
        benchmark::DoNotOptimize(bus_fastest_crystal(c.wait_states, all, each, search));
    }
}

void fewest_wait_states_bus(benchmark::State& state) {
    const std::vector<DesignDevice> devices = bus();
    const std::span<const DesignDevice> all(devices);
    const std::vector<Combination> inputs = combinations();
    std::vector<Single> counts;
    for (int n = 0; n <= MOST_WAIT_STATES; ++n) counts.push_back(single_from_integer(n));
    const CountList tried = counts_in(counts);
    Ring<Combination> ring(inputs);
    for (auto _ : state) {
        const Combination& c = ring.next();
        for (std::size_t d = 0; d < all.size(); ++d)
            benchmark::DoNotOptimize(
                fewest_wait_states(c.xtal_mhz, tried, all.subspan(d, 1), BAND));
        benchmark::DoNotOptimize(fewest_wait_states(c.xtal_mhz, tried, all, BAND));
    }
}

void fastest_crystal_exact(benchmark::State& state) {
    fastest_crystal_answer(state, {});
}
void fastest_crystal_band(benchmark::State& state) {
    fastest_crystal_answer(state, BAND);
}
void fewest_wait_states_exact(benchmark::State& state) {
    fewest_wait_states_answer(state, {});
}
void fewest_wait_states_band(benchmark::State& state) {
    fewest_wait_states_answer(state, BAND);
}

}  // namespace

void register_design() {
    compare("fastest_crystal", fastest_crystal_exact, "computed_timing_table", timing_calculation,
            FASTEST_CRYSTAL_TARGET);
    compare("fewest_wait_states", fewest_wait_states_exact, "computed_timing_table",
            timing_calculation, FEWEST_WAIT_STATES_TARGET);
    compare("fastest_crystal_100ppm", fastest_crystal_band, "computed_timing_table",
            timing_calculation, FASTEST_CRYSTAL_TARGET);
    compare("fewest_wait_states_100ppm", fewest_wait_states_band, "computed_timing_table",
            timing_calculation, FEWEST_WAIT_STATES_TARGET);
    compare("fastest_crystal_100ppm_two_devices", fastest_crystal_bus, "computed_timing_table",
            timing_calculation, 2 * FASTEST_CRYSTAL_TARGET);
    compare("fewest_wait_states_100ppm_two_devices", fewest_wait_states_bus,
            "computed_timing_table", timing_calculation, 2 * FEWEST_WAIT_STATES_TARGET);
}

}  // namespace acbus::bench
