/*
 * Maps run-time error codes to their message texts and throws the exception that carries a code up
 * to whoever ends the run.
 */
#include "console/runtime_error.h"

namespace acbus {

std::string_view error_message(int code) {
    switch (code) {
        case ERROR_OVERFLOW:
            return "Overflow";
        case ERROR_DIVISION_BY_ZERO:
            return "Division by zero";
        case ERROR_BAD_FILE_NUMBER:
            return "Bad file number";
        case ERROR_BAD_FILE_MODE:
            return "Bad file mode";
        case ERROR_DISK_FULL:
            return "Disk full";
        case ERROR_TOO_MANY_FILES:
            return "Too many files";
        case ERROR_DISK_WRITE_PROTECT:
            return "Disk Write Protect";
        case ERROR_DISK_NOT_READY:
            return "Disk not Ready";
        case ERROR_DISK_MEDIA_ERROR:
            return "Disk Media Error";
        default:
            return "Unprintable error";
    }
}

const char* RuntimeError::what() const noexcept {
    // Handing out data() as a C string works only because error_message returns whole string
    // literals, which end in a zero; a text cut from a longer one would break this.
    return error_message(code_).data();
}

void raise_error(int code) {
    // Callers such as the disk error switch have no break after this call and rely on it not
    // returning.
    throw RuntimeError(code);
}

}  // namespace acbus
