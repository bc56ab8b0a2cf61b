#include "support/heap_peak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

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

// A block allocated before counting started may be freed while it runs, so
// the count may go below 0; the peak is what the run added.
void count_free(const volatile void* pointer) {
    if (counting && pointer)
        allocated_now -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
}

}  // namespace

std::int64_t peak_heap(const std::function<void()>& run) {
    static const bool installed = [] {
        return __sanitizer_install_malloc_and_free_hooks(count_malloc, count_free) != 0;
    }();
    EXPECT_TRUE(installed) << "the allocation hooks are not installed";
    allocated_now = allocated_peak = 0;
    counting = true;
    run();
    counting = false;
    return allocated_peak;
}

}  // namespace acbus::testing
