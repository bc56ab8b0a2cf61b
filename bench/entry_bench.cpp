// parse_number beside the standard library's from_chars on the same texts:
// the numbers as the program shows them.

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench_values.h"
#include "comparison.h"
#include "numbers/parse_number.h"

namespace acbus::bench {
namespace {

// Times two readers over one list of texts per spread. body builds the list before its timed loop
// and steps through it with a Ring, and register_entry passes each reader in as a lambda. A ratio
// of medians up to this target counts as met, such as 30 ns beside 20 ns.
constexpr double ENTRY_TARGET = 1.5;

template <class Read>
Body body(Spread spread, Read read) {
    return [=](benchmark::State& state) {
        const std::vector<std::string> inputs = texts(spread);
        Ring<std::string> ring(inputs);
        for (auto _ : state) benchmark::DoNotOptimize(read(ring.next()));
    };
}

}  // namespace

void register_entry() {
    for (const Spread spread : SPREADS) {
        const std::string suffix = std::string("/") + spread_name(spread);
        compare("parse_number" + suffix,
                body(spread, [](const std::string& text) { return parse_number(text); }),
                "from_chars" + suffix,
                body(spread,
                     [](const std::string& text) {
                         // from_chars leaves the value untouched when it fails, so it needs a
                         // defined start.
                         float value = 0;
                         const auto result =
                             std::from_chars(text.data(), text.data() + text.size(), value);
                         // Returns the end position with the value, so that DoNotOptimize keeps
                         // both results alive.
                         return std::make_pair(value, result.ptr);
                     }),
                ENTRY_TARGET);
    }
}

}  // namespace acbus::bench
