// The free format and the VALUE_FORMAT field of Singles beside the standard
// library's shortest and fixed-point texts of the same values as binary32.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "bench_values.h"
#include "comparison.h"
#include "print/free_format.h"
#include "print/numeric_field.h"

namespace acbus::bench {
namespace {

constexpr double FORMATTING_TARGET = 1.0;
// Room for the longest fixed-point text of a binary32: 39 digits, sign, point, one decimal.
constexpr std::size_t TEXT_ROOM = 64;
constexpr NumericField VALUE_FIELD{3, true, 1};

template <class Write>
Body body(Spread spread, Write write) {
    return [=](benchmark::State& state) {
        const std::vector<Value> inputs = values(spread);
        Ring<Value> ring(inputs);
        std::array<char, TEXT_ROOM> text{};
        benchmark::DoNotOptimize(text.data());
        for (auto _ : state) {
            benchmark::DoNotOptimize(write(ring.next(), text.data()));
            benchmark::ClobberMemory();
        }
    };
}

}  // namespace

void register_formatting() {
    for (const Spread spread : SPREADS) {
        const std::string suffix = std::string("/") + spread_name(spread);
        const auto shortest = [](const Value& v, char* text) {
            return std::to_chars(text, text + TEXT_ROOM, v.binary32).ptr;
        };
        const auto fixed_1 = [](const Value& v, char* text) {
            return std::to_chars(text, text + TEXT_ROOM, v.binary32, std::chars_format::fixed, 1)
                .ptr;
        };
        // The buffer forms, which write where to_chars writes, and the string
        // forms the print channels use.
        compare(
            "free_format" + suffix,
            body(spread, [](const Value& v, char* text) { return free_format(v.single, text); }),
            "to_chars_shortest" + suffix, body(spread, shortest), FORMATTING_TARGET);
        compare("free_format/string" + suffix,
                body(spread, [](const Value& v, char*) { return free_format(v.single); }),
                "to_chars_shortest" + suffix, body(spread, shortest), FORMATTING_TARGET);
        compare("format_field_VALUE_FORMAT" + suffix,
                body(spread, [](const Value& v,
                                char* text) { return format_field(v.single, VALUE_FIELD, text); }),
                "to_chars_fixed_1" + suffix, body(spread, fixed_1), FORMATTING_TARGET);
        compare(
            "format_field_VALUE_FORMAT/string" + suffix,
            body(spread, [](const Value& v, char*) { return format_field(v.single, VALUE_FIELD); }),
            "to_chars_fixed_1" + suffix, body(spread, fixed_1), FORMATTING_TARGET);
    }
}

}  // namespace acbus::bench
