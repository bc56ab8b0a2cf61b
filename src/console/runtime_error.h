#pragma once
// Run-time errors: how a failing operation abandons itself and reaches the
// current error hook. An error travels as a RuntimeError exception; the hook is
// whoever catches it (the numeric entry while a number is read, main otherwise).

#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

namespace acbus {

// The codes this system can raise; any other code is reported as
// "Unprintable error".
enum RuntimeErrorCode : int {
    ERROR_OVERFLOW = 6,
    ERROR_DIVISION_BY_ZERO = 11,
    ERROR_BAD_FILE_NUMBER = 52,
    ERROR_BAD_FILE_MODE = 54,
    ERROR_DISK_FULL = 61,
    ERROR_TOO_MANY_FILES = 67,
    ERROR_DISK_WRITE_PROTECT = 70,
    ERROR_DISK_NOT_READY = 71,
    ERROR_DISK_MEDIA_ERROR = 72,
};

std::string_view error_message(int code);

// The place of the call that failed, shown as segment:offset.
struct FaultSite {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const FaultSite&, const FaultSite&) = default;
};

class RuntimeError : public std::exception {
  public:
    explicit RuntimeError(int code, std::optional<FaultSite> site = std::nullopt)
        : code_(code), site_(site) {}
    int code() const { return code_; }
    std::optional<FaultSite> site() const { return site_; }
    const char* what() const noexcept override;

  private:
    int code_;
    std::optional<FaultSite> site_;
};

// Abandons the current operation with error `code`. The fault site is added by
// the call site that carries one (see at_fault_site).
[[noreturn]] void raise_error(int code);

// Runs `operation` as the call at `site`: an error it raises without a site of
// its own leaves with this one.
template <class Operation>
auto at_fault_site(FaultSite site, Operation&& operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (const RuntimeError& error) {
        if (error.site()) throw;
        throw RuntimeError(error.code(), site);
    }
}

}  // namespace acbus
