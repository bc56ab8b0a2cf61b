#pragma once
// The most heap a run holds at once, counted through the address sanitizer's
// allocation hooks (the test build always runs under it): what a test needs
// to show that memory does not grow with the input.

#include <cstdint>
#include <functional>

namespace acbus::testing {

// The peak of the bytes allocated and not yet freed while `run` runs,
// counted from 0 at its start.
std::int64_t peak_heap(const std::function<void()>& run);

}  // namespace acbus::testing
