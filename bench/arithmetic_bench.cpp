// add, subtract, multiply and divide of Singles beside the hardware's binary32
// +, −, × and / on the same operands, in the same loop.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_values.h"
#include "comparison.h"
#include "numbers/single.h"

namespace acbus::bench {
namespace {

// Registers one comparison per operation and spread. register_arithmetic picks the operand kind,
// register_operation hands compare two bodies, and each body draws its operands when the benchmark
// library runs it, after registration. Both sides call pairs with the same arguments and get the
// same sequence, so the loops differ in operand type alone. The target bounds the ratio of the
// medians: 8 ns beside 2 ns just meets 4.0.
constexpr double ARITHMETIC_TARGET = 4.0;

template <class Operation>
Body single_body(Spread spread, PairKind kind, Operation operation) {
    // Captures copies, since the body runs after this function has returned.
    return [=](benchmark::State& state) {
        // Drawn before the timed loop, so that generation is not measured. The vector needs a name
        // because Ring holds a reference to it, not a copy.
        const std::vector<Pair> inputs = pairs(spread, kind);
        Ring<Pair> ring(inputs);
        for (auto _ : state) {
            const Pair& pair = ring.next();
            benchmark::DoNotOptimize(operation(pair.a.single, pair.b.single));
        }
    };
}

template <class Operation>
Body binary32_body(Spread spread, PairKind kind, Operation operation) {
    return [=](benchmark::State& state) {
        const std::vector<Pair> inputs = pairs(spread, kind);
        Ring<Pair> ring(inputs);
        for (auto _ : state) {
            const Pair& pair = ring.next();
            benchmark::DoNotOptimize(operation(pair.a.binary32, pair.b.binary32));
        }
    };
}

// The operations are types, so that both sides inline their operation alike.
struct Add {
    Single operator()(Single a, Single b) const { return add(a, b); }
    float operator()(float a, float b) const { return a + b; }
};
struct Subtract {
    Single operator()(Single a, Single b) const { return subtract(a, b); }
    float operator()(float a, float b) const { return a - b; }
};
struct Multiply {
    Single operator()(Single a, Single b) const { return multiply(a, b); }
    float operator()(float a, float b) const { return a * b; }
};
struct Divide {
    Single operator()(Single a, Single b) const { return divide(a, b); }
    float operator()(float a, float b) const { return a / b; }
};

template <class Operation>
void register_operation(const std::string& name, PairKind kind) {
    for (const Spread spread : SPREADS) {
        const std::string suffix = std::string("/") + spread_name(spread);
        // The summary finds medians by these names, so the two sides must differ: "add/timings"
        // style names on one side, the same with "float_" in front on the other.
        compare(name + suffix, single_body(spread, kind, Operation{}), "float_" + name + suffix,
                binary32_body(spread, kind, Operation{}), ARITHMETIC_TARGET);
    }
}

}  // namespace

void register_arithmetic() {
    register_operation<Add>("add", PairKind::sum);
    // a − b is a + (−b), so the magnitude limit for sums holds for differences too.
    register_operation<Subtract>("subtract", PairKind::sum);
    register_operation<Multiply>("multiply", PairKind::product);
    register_operation<Divide>("divide", PairKind::quotient);
}

}  // namespace acbus::bench
