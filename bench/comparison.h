#pragma once
// Every benchmark runs beside its nearest standard-library or hardware
// counterpart, on the same values in the same run; the ratio of the two
// medians is what the benchmark shows.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace acbus::bench {

using Body = std::function<void(benchmark::State&)>;

// Registers `name` and `counterpart_name` and prints their ratio at the end,
// against the `target` the ratio must not exceed.
void compare(const std::string& name, Body body, const std::string& counterpart_name,
             Body counterpart, double target);

void register_arithmetic();
void register_formatting();
void register_entry();
void register_design();

// Steps through a ring of inputs the same way on both sides of a comparison.
template <class Input>
class Ring {
  public:
    explicit Ring(const std::vector<Input>& inputs) : inputs_(inputs) {}
    const Input& next() {
        const Input& input = inputs_[at_];
        if (++at_ == inputs_.size()) at_ = 0;
        return input;
    }

  private:
    const std::vector<Input>& inputs_;
    std::size_t at_ = 0;
};

}  // namespace acbus::bench
