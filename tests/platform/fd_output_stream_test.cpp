// The output stream on a descriptor: every byte in order, whatever the sizes
// of the writes, and nothing more once a write has failed.

#include "platform/fd_output_stream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace acbus {
namespace {

std::string contents_of(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(FdOutputBuffer, EveryByteArrivesInOrderWhateverTheSizesOfTheWrites) {
    for (const std::size_t buffer_size : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE(buffer_size);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::string expected;
        {
            FdOutputBuffer buffer(fileno(file), buffer_size);
            std::ostream out(&buffer);
            for (const std::string piece : {"a", "bcdefg", "hijklmnopqrstu", "v", "", "wxyz0123"}) {
                out << piece;
                expected += piece;
            }
            out.put('!');
            expected += '!';
            out.flush();
            EXPECT_TRUE(out);
            out << "held";
            expected += "held";
        }
        EXPECT_EQ(contents_of(file), expected);
        std::fclose(file);
    }
}

// A descriptor that takes writes again after it failed once gets none of them.
TEST(FdOutputBuffer, NothingIsWrittenAfterAFailedWrite) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int status_of_child = [&] {
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGPIPE, SIG_IGN);
            int ends[2];
            if (pipe(ends) != 0) _exit(10);
            close(ends[0]);  // nobody reads: the write fails
            FdOutputBuffer buffer(ends[1], 4);
            std::ostream out(&buffer);
            out << "refused" << std::flush;
            if (out) _exit(11);
            dup2(fileno(file), ends[1]);  // a descriptor that would take them
            std::ostream again(&buffer);
            again << "ab" << std::flush;
            if (again) _exit(12);
            again.clear();
            again << "more than the buffer holds" << std::flush;
            if (again) _exit(13);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }();
    EXPECT_EQ(status_of_child, 0);
    EXPECT_EQ(contents_of(file), "");
    std::fclose(file);
}

}  // namespace
}  // namespace acbus
