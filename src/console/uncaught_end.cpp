/*
 * Turns an exception nobody handled into one line of text and STATUS_ABANDONED. There are two ways
 * in, a catch-all around the run and a terminate handler, and both take their wording from
 * uncaught_message.
 */
#include "console/uncaught_end.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "console/exit_status.h"

namespace acbus {
namespace {

constexpr std::string_view PROGRAM = "acbus: ";

// One line, whatever the exception's text holds.
std::string one_line(std::string text) {
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, which
    // would blank them.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
    return text;
}

// The line's text after "acbus: ", for the exception being handled.
std::string uncaught_message(const std::exception_ptr& exception) {
    // Null when std::terminate was called with no exception in flight.
    if (!exception) return "internal error";
    try {
        // Rethrowing lets the handlers sort by type; bad_alloc derives from std::exception, so it
        // must come first.
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& error) {
        return "internal error: " + one_line(error.what());
    } catch (...) {
        return "internal error";
    }
}

[[noreturn]] void write_and_end() {
    const std::string line =
        std::string(PROGRAM) + uncaught_message(std::current_exception()) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Ends without running destructors or exit handlers.
    std::_Exit(STATUS_ABANDONED);
}

}  // namespace

int run_to_an_uncaught_end(const std::function<int()>& run, std::ostream& err) {
    try {
        return run();
    } catch (...) {
        err << PROGRAM << uncaught_message(std::current_exception()) << std::endl;
        return STATUS_ABANDONED;
    }
}

void end_terminate_with_a_message() {
    std::set_terminate(write_and_end);
}

}  // namespace acbus
