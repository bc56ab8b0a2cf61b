// Cost of one Single operation on operands spread over the range: arbitrary significands,
// close and distant exponents, ties and cancellation all take their turn.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numbers/single.h"

namespace acbus {
namespace {

struct Operands {
    Single a;
    Single b;
};

// Exponents stay within ±60, so no product or quotient overflows and every call returns.
std::vector<Operands> varied_operands() {
    std::mt19937_64 random(196);
    std::uniform_int_distribution<std::uint32_t> significand(SIGNIFICAND_LEAD, (1u << 24) - 1);
    std::uniform_int_distribution<int> exponent(-60, 60);
    std::uniform_int_distribution<int> near(-3, 3);
    std::bernoulli_distribution negative(0.5);
    std::vector<Operands> operands(4096);
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const Single a{negative(random), significand(random), exponent(random)};
        // Every other pair has close exponents, where add and subtract do the most work.
        const int b_exponent = i % 2 == 0 ? a.exponent + near(random) : exponent(random);
        operands[i] = {a, Single{negative(random), significand(random), b_exponent}};
    }
    return operands;
}

template <Single (*operation)(Single, Single)>
void run_operation(benchmark::State& state) {
    const std::vector<Operands> operands = varied_operands();
    std::size_t next = 0;
    for (auto _ : state) {
        const Operands& pair = operands[next];
        benchmark::DoNotOptimize(operation(pair.a, pair.b));
        next = (next + 1) % operands.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_add(benchmark::State& state) {
    run_operation<add>(state);
}
void BM_subtract(benchmark::State& state) {
    run_operation<subtract>(state);
}
void BM_multiply(benchmark::State& state) {
    run_operation<multiply>(state);
}
void BM_divide(benchmark::State& state) {
    run_operation<divide>(state);
}

BENCHMARK(BM_add);
BENCHMARK(BM_subtract);
BENCHMARK(BM_multiply);
BENCHMARK(BM_divide);

}  // namespace
}  // namespace acbus
