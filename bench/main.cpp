// Runs every comparison a few times, shows the usual table of the benchmark
// library, and ends with one line per comparison: both medians and their ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comparison.h"

namespace acbus::bench {
namespace {

constexpr int REPETITIONS = 5;
constexpr double MIN_TIME_SECONDS = 0.1;

struct Comparison {
    std::string name;
    std::string counterpart;
    double target;
};

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> all;
    return all;
}

// The console table as usual, keeping the median CPU time of every benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // In colour only on a terminal, so that a saved run reads plainly.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> medians;  // nanoseconds per operation
};

void print_summary(const std::map<std::string, double>& medians) {
    std::printf("\n%-48s %-34s %9s %9s %7s %7s\n", "operation", "counterpart", "ns", "ns", "ratio",
                "target");
    bool all_met = true;
    for (const Comparison& c : comparisons()) {
        const auto own = medians.find(c.name);
        const auto other = medians.find(c.counterpart);
        if (own == medians.end() || other == medians.end()) continue;
        const double ratio = own->second / other->second;
        const bool met = ratio <= c.target;
        all_met = all_met && met;
        std::printf("%-48s %-34s %9.2f %9.2f %7.2f %7.2f %s\n", c.name.c_str(),
                    c.counterpart.c_str(), own->second, other->second, ratio, c.target,
                    met ? "met" : "MISSED");
    }
    std::printf("ratios of medians of %d runs of CPU time: %s\n", REPETITIONS,
                all_met ? "every target met" : "some targets missed");
}

benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b) {
    return b->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly(true)
        ->MinTime(MIN_TIME_SECONDS)
        ->Unit(benchmark::kNanosecond);
}

}  // namespace

void compare(const std::string& name, Body body, const std::string& counterpart_name,
             Body counterpart, double target) {
    configure(benchmark::RegisterBenchmark(name.c_str(), std::move(body)));
    // A counterpart shared by two comparisons is measured once.
    static std::set<std::string> counterparts;
    if (counterparts.insert(counterpart_name).second)
        configure(benchmark::RegisterBenchmark(counterpart_name.c_str(), std::move(counterpart)));
    comparisons().push_back({name, counterpart_name, target});
}

}  // namespace acbus::bench

int main(int argc, char** argv) {
    using namespace acbus::bench;
    register_arithmetic();
    register_formatting();
    register_entry();
    register_design();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_summary(reporter.medians);
    return 0;
}
