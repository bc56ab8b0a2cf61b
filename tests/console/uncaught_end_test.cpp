// The last end of a run: whatever exception reaches it, one line on standard
// error and status 3.

#include "console/uncaught_end.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace acbus::testing {
namespace {

// Runs functions that throw or return through run_to_an_uncaught_end and compares the status and
// the text on the given stream. A standard exception adds its what() to the line, with a line end
// inside it turned into a blank; running out of memory has its own wording, and a thrown int has
// no text to add. A function that returns normally keeps its own status, here 2, and prints
// nothing.
TEST(UncaughtEnd, AnExceptionEndsTheRunWithOneLineAndStatusThree) {
    const struct {
        std::function<int()> run;
        const char* line;
    } rows[] = {
        {[]() -> int { throw std::bad_alloc(); }, "acbus: out of memory\n"},
        {[]() -> int { throw std::length_error("vector::reserve"); },
         "acbus: internal error: vector::reserve\n"},
        {[]() -> int { throw std::runtime_error("two\nlines"); },
         "acbus: internal error: two lines\n"},
        {[]() -> int { throw 7; }, "acbus: internal error\n"},
    };
    for (const auto& row : rows) {
        std::ostringstream err;
        EXPECT_EQ(run_to_an_uncaught_end(row.run, err), 3) << row.line;
        EXPECT_EQ(err.str(), row.line);
    }
    std::ostringstream err;
    EXPECT_EQ(run_to_an_uncaught_end([] { return 2; }, err), 2);
    EXPECT_EQ(err.str(), "");
}

// The exception cannot pass noexcept, so the language calls std::terminate and no catch further
// out sees it. Asking for one element more than max_size throws before any memory is requested.
void throw_where_none_may_leave() noexcept {
    std::vector<int> values;
    values.reserve(values.max_size() + 1);  // std::length_error
}

TEST(UncaughtEndDeathTest, AnExceptionWhereNoneMayLeaveEndsWithStatusThreeNotAnAbort) {
    // The statement runs in a child process, so the terminate handler set there does not stay in
    // the other tests. It must be set before the throw; the default handler would abort instead of
    // exiting with 3. The words after "internal error:" are the standard library's own what(), as
    // libstdc++ gives it.
    EXPECT_EXIT(
        {
            end_terminate_with_a_message();
            throw_where_none_may_leave();
        },
        ::testing::ExitedWithCode(3), "^acbus: internal error: vector::reserve\n$");
}

}  // namespace
}  // namespace acbus::testing
