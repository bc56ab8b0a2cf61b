#pragma once
// Every exit status the program returns, in one place.

namespace acbus {

// The run ended as it should: the report was written, or batch use answered.
inline constexpr int STATUS_NORMAL = 0;
// A design check answered, and a check failed: the memory does not meet the
// bus (as cmp and grep answer "differ" or "not found").
inline constexpr int STATUS_CHECK_FAILED = 1;
// A usage error on the command line, or a terminal too small for the screen:
// nothing was computed.
inline constexpr int STATUS_USAGE = 2;
inline constexpr int STATUS_NO_CONSOLE = 2;
// A run-time error or a break ended the run.
inline constexpr int STATUS_ABANDONED = 3;

}  // namespace acbus
