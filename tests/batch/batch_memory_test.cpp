// The heap a batch run takes, counted through the address sanitizer's
// allocation hooks: it does not grow with the lists or the combinations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "support/scripted_console.h"

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace acbus::testing {
namespace {

// The bytes allocated since counting started, and the most there were.
std::int64_t allocated_now = 0;
std::int64_t allocated_peak = 0;
bool counting = false;

void count_malloc(const volatile void*, std::size_t size) {
    if (!counting) return;
    allocated_now += static_cast<std::int64_t>(size);
    allocated_peak = std::max(allocated_peak, allocated_now);
}

void count_free(const volatile void* pointer) {
    if (counting && pointer)
        allocated_now -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
}

template <class Run>
std::int64_t peak_heap(Run run) {
    static const bool installed = [] {
        return __sanitizer_install_malloc_and_free_hooks(count_malloc, count_free) != 0;
    }();
    EXPECT_TRUE(installed);
    allocated_now = allocated_peak = 0;
    counting = true;
    run();
    counting = false;
    return allocated_peak;
}

// Standard output that keeps nothing but its length.
struct CountingBuffer : std::streambuf {
    std::uint64_t bytes = 0;
    int overflow(int c) override {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        bytes += static_cast<std::uint64_t>(count);
        return count;
    }
};

struct Measured {
    std::int64_t peak = 0;
    int status = -1;
    std::uint64_t out_bytes = 0;
};

Measured measure_run(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    Measured measured;
    CountingBuffer out_buffer;
    std::ostream out(&out_buffer);
    std::ostringstream err;
    ScriptedSession session;
    measured.peak = peak_heap([&] {
        measured.status = run_without_dialogue(
            read_command_line(views), [&] { return scripted_host(session); }, out, err);
    });
    measured.out_bytes = out_buffer.bytes;
    EXPECT_EQ(err.str(), "");
    return measured;
}

// "8,8.01,8.02,...": `count` crystals.
std::string crystals(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ",8." : "8.") + std::to_string(i);
    return list;
}

constexpr std::int64_t KB = 1024;

TEST(BatchMemory, TheListsAreNotHeldValueByValue) {
    // 20,000 crystals and a million wait states.
    std::string waits = "0-999";
    for (int i = 1; i < 1000; ++i) waits += ",0-999";
    const std::string xtals = crystals(20000);
    CommandLine command;
    const std::int64_t peak = peak_heap([&] {
        command = read_command_line({"-x", xtals, "-w", waits});
    });
    ASSERT_EQ(command.action, CommandLine::Action::batch) << command.usage_error;
    EXPECT_EQ(command.batch.xtal_mhz.count, 20000u);
    EXPECT_EQ(command.batch.wait_states.count, 1000000u);
    EXPECT_LT(peak, 16 * KB);
}

// A thousand combinations need no more heap than two.
TEST(BatchMemory, ARunTakesTheSameHeapForManyCombinationsAsForFew) {
    for (const char* format : {"csv", "json", "report", "table"}) {
        const bool table = std::string_view(format) == "table";
        const Measured few = measure_run({"-x", "8,9", "-w", "0", "--format", format});
        // A table computes every column again for each of its lines: fewer of them.
        const Measured many = measure_run(
            {"-x", crystals(table ? 200 : 100), "-w", table ? "0" : "0-9", "--format", format});
        EXPECT_EQ(few.status, 0);
        EXPECT_EQ(many.status, 0);
        EXPECT_GT(many.out_bytes, 50 * few.out_bytes) << format;
        EXPECT_LT(many.peak - few.peak, 64 * KB)
            << format << ": " << few.peak << " then " << many.peak;
    }
}

}  // namespace
}  // namespace acbus::testing
